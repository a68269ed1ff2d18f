/*
 * Turns .wav and .ogg files into clip assets that carry only a name, a path, a length and a
 * format; the samples are not kept. One RIFF walker serves both a byte buffer and an open file,
 * each handing it a small read function, so both sources are judged by the same rules. LoadClip,
 * registered with Resources, picks the Vorbis or the WAV route by extension and reports failure as
 * a null asset plus an error text. Clips and silent WAV bytes can also be made in code, without a
 * file.
 */
#include "platform/audio/AudioClip.h"

#define STB_VORBIS_HEADER_ONLY
#include <stb_vorbis.h>

#include <fcntl.h>
#include <sys/stat.h>
#include <unistd.h>

#include <algorithm>
#include <cerrno>
#include <cstring>

#include "platform/assets/resources/Resources.h"
#include "platform/system/FileHandle.h"

namespace Platform {

std::shared_ptr<AudioClip> AudioClip::Make(std::string name, double lengthSeconds) {
    auto clip = std::make_shared<AudioClip>();
    clip->name = std::move(name);
    // A negative length and a NaN both fail the comparison and become 0.
    clip->length = lengthSeconds > 0 ? lengthSeconds : 0;
    return clip;
}

namespace {
// Shifting the value, rather than copying its memory, writes little-endian on any host: 0x124
// gives the bytes 24 01 00 00.
void Put32(std::vector<uint8_t>& b, uint32_t v) {
    for (int i = 0; i < 4; ++i) b.push_back(uint8_t(v >> (8 * i)));
}
void Put16(std::vector<uint8_t>& b, uint16_t v) {
    b.push_back(uint8_t(v));
    b.push_back(uint8_t(v >> 8));
}
} // namespace

namespace {
// Each byte is widened before its shift, so a top byte of 0x80 or more does not land in the sign
// bit of an int.
uint32_t Le32(const uint8_t* b) { return uint32_t(b[0]) | (uint32_t(b[1]) << 8) | (uint32_t(b[2]) << 16) | (uint32_t(b[3]) << 24); }
uint16_t Le16(const uint8_t* b) { return uint16_t(b[0] | (b[1] << 8)); }

// The chunk walk over a source of `total` bytes that `read(at, n, out)` copies from (answering
// how many it copied): only the headers are read, so a clip's samples stay on disk.
template <class Read>
bool ParseWav(uint64_t total, Read read, WavInfo& out, std::string& error) {
    // Holds the 12-byte file header first and is used again for the 16 bytes of the format chunk.
    uint8_t head[16];
    if (total < 12 || read(0, 12, head) != 12 || std::memcmp(head, "RIFF", 4) != 0 || std::memcmp(head + 8, "WAVE", 4) != 0) {
        error = "not a RIFF/WAVE file";
        return false;
    }
    bool haveFormat = false;
    uint32_t byteRate = 0;
    uint64_t at = 12;
    while (at + 8 <= total) {
        uint8_t chunk[8];
        if (read(at, 8, chunk) != 8) break;
        const uint64_t size = Le32(chunk + 4);
        const uint64_t body = at + 8;
        if (std::memcmp(chunk, "fmt ", 4) == 0) {
            // Only the first 16 bytes matter here; a longer format chunk is accepted and its rest
            // skipped by its declared size.
            if (size < 16 || body + 16 > total || read(body, 16, head) != 16) {
                error = "truncated format chunk";
                return false;
            }
            out.channels = Le16(head + 2);
            out.sampleRate = static_cast<int>(Le32(head + 4));
            byteRate = Le32(head + 8);
            out.bitsPerSample = Le16(head + 14);
            haveFormat = true;
        } else if (std::memcmp(chunk, "data", 4) == 0) {
            // The length is worked out from the byte rate, so the format has to be known by now.
            if (!haveFormat) {
                error = "data before the format chunk";
                return false;
            }
            // A writer that never patched the size leaves it too large; count what is there.
            out.dataBytes = std::min<uint64_t>(size, total - body);
            // Rules out a division by zero below. A rate too large for an int turns negative in
            // the cast and is refused here too.
            if (out.channels <= 0 || out.sampleRate <= 0 || byteRate == 0) {
                error = "format without channels, rate or byte rate";
                return false;
            }
            // At 44100 Hz, 16-bit stereo, the byte rate is 176400, so 352800 data bytes give 2.0
            // seconds.
            out.length = static_cast<double>(out.dataBytes) / static_cast<double>(byteRate);
            return true;
        }
        // A chunk at 12 with size 5 has its body at 20 and the next chunk at 26. The sum is
        // 64-bit, so a huge declared size ends the loop instead of wrapping back.
        at = body + size + (size & 1); // chunks are padded to even sizes
    }
    error = haveFormat ? "no data chunk" : "no format chunk";
    return false;
}
} // namespace

bool ParseWavHeader(const std::vector<uint8_t>& b, WavInfo& out, std::string& error) {
    const auto read = [&b](uint64_t at, size_t n, uint8_t* to) -> size_t {
        // Keeps the subtraction below from going under zero; the walker takes a short count as
        // missing data.
        if (at >= b.size()) return 0;
        const size_t copied = static_cast<size_t>(std::min<uint64_t>(n, b.size() - at));
        std::memcpy(to, b.data() + at, copied);
        return copied;
    };
    return ParseWav(b.size(), read, out, error);
}

namespace {
// ParseWavHeader's answer for a file, reading only the chunk headers.
bool ReadWavHeader(const std::filesystem::path& file, WavInfo& out, std::string& error) {
    FileHandle fd(::open(file.c_str(), O_RDONLY | O_CLOEXEC));
    struct stat st {};
    // The walk needs a true total size, which st_size gives for a regular file but not for a pipe
    // or device.
    if (!fd || ::fstat(fd.Get(), &st) != 0 || !S_ISREG(st.st_mode)) {
        error = "cannot read";
        return false;
    }
    const auto read = [&fd](uint64_t at, size_t n, uint8_t* to) -> size_t {
        size_t copied = 0;
        while (copied < n) {
            const ssize_t got = ::pread(fd.Get(), to + copied, n - copied, static_cast<off_t>(at + copied));
            // An interrupted read is tried again; end of file or another error ends the loop with
            // a short count.
            if (got < 0 && errno == EINTR) continue;
            if (got <= 0) break;
            copied += static_cast<size_t>(got);
        }
        return copied;
    };
    return ParseWav(static_cast<uint64_t>(st.st_size), read, out, error);
}
} // namespace

std::vector<uint8_t> MakeSilentWav(int sampleRate, int channels, int frames) {
    uint32_t dataBytes = static_cast<uint32_t>(frames) * static_cast<uint32_t>(channels) * 2;
    std::vector<uint8_t> b{'R', 'I', 'F', 'F'};
    // The 36 bytes are "WAVE" (4), the format chunk with its header (24) and the data chunk's
    // header (8). For 100 stereo frames the data is 400 bytes and this field 436.
    Put32(b, 36 + dataBytes);
    for (char c : std::string("WAVEfmt ")) b.push_back(static_cast<uint8_t>(c));
    Put32(b, 16);
    Put16(b, 1); // PCM
    Put16(b, static_cast<uint16_t>(channels));
    Put32(b, static_cast<uint32_t>(sampleRate));
    Put32(b, static_cast<uint32_t>(sampleRate * channels * 2));
    Put16(b, static_cast<uint16_t>(channels * 2));
    Put16(b, 16);
    for (char c : std::string("data")) b.push_back(static_cast<uint8_t>(c));
    Put32(b, dataBytes);
    // Zero is the silent level of signed 16-bit samples.
    b.resize(b.size() + dataBytes, 0);
    return b;
}

namespace {
std::shared_ptr<Asset> LoadClip(const std::filesystem::path& file, std::string& error) {
    auto clip = std::make_shared<AudioClip>();
    clip->name = file.stem().string();
    clip->file = file;
    if (file.extension() == ".ogg") {
        int vorbisError = 0;
        stb_vorbis* v = stb_vorbis_open_filename(file.string().c_str(), &vorbisError, nullptr);
        if (!v) {
            error = "not a readable Ogg Vorbis file (error " + std::to_string(vorbisError) + ")";
            return nullptr;
        }
        // All values are taken before the close, which ends the decoder's life; the clip keeps no
        // handle to it.
        stb_vorbis_info info = stb_vorbis_get_info(v);
        clip->channels = info.channels;
        clip->sampleRate = static_cast<int>(info.sample_rate);
        clip->length = stb_vorbis_stream_length_in_seconds(v);
        stb_vorbis_close(v);
        return clip;
    }
    WavInfo info;
    if (!ReadWavHeader(file, info, error)) return nullptr;
    clip->channels = info.channels;
    clip->sampleRate = info.sampleRate;
    clip->length = info.length;
    return clip;
}
} // namespace

void RegisterAudioClipLoader(Resources& resources) { resources.RegisterLoader<AudioClip>({".wav", ".ogg"}, LoadClip); }

} // namespace Platform
