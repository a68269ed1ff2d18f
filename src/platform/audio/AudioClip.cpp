#include "platform/audio/AudioClip.h"

#define STB_VORBIS_HEADER_ONLY
#include <stb_vorbis.h>

#include <algorithm>

#include "platform/assets/resources/Resources.h"
#include "platform/system/FileSystem.h"

namespace Platform {

std::shared_ptr<AudioClip> AudioClip::Make(std::string name, double lengthSeconds) {
    auto clip = std::make_shared<AudioClip>();
    clip->name = std::move(name);
    clip->length = lengthSeconds > 0 ? lengthSeconds : 0;
    return clip;
}

namespace {
uint32_t U32(const std::vector<uint8_t>& b, size_t at) {
    return uint32_t(b[at]) | (uint32_t(b[at + 1]) << 8) | (uint32_t(b[at + 2]) << 16) | (uint32_t(b[at + 3]) << 24);
}
uint16_t U16(const std::vector<uint8_t>& b, size_t at) { return uint16_t(b[at] | (b[at + 1] << 8)); }
void Put32(std::vector<uint8_t>& b, uint32_t v) {
    for (int i = 0; i < 4; ++i) b.push_back(uint8_t(v >> (8 * i)));
}
void Put16(std::vector<uint8_t>& b, uint16_t v) {
    b.push_back(uint8_t(v));
    b.push_back(uint8_t(v >> 8));
}
} // namespace

bool ParseWavHeader(const std::vector<uint8_t>& b, WavInfo& out, std::string& error) {
    if (b.size() < 12 || std::string(b.begin(), b.begin() + 4) != "RIFF" || std::string(b.begin() + 8, b.begin() + 12) != "WAVE") {
        error = "not a RIFF/WAVE file";
        return false;
    }
    bool haveFormat = false;
    uint32_t byteRate = 0;
    size_t at = 12;
    while (at + 8 <= b.size()) {
        std::string id(b.begin() + static_cast<long>(at), b.begin() + static_cast<long>(at) + 4);
        uint64_t size = U32(b, at + 4);
        size_t body = at + 8;
        if (id == "fmt ") {
            if (size < 16 || body + 16 > b.size()) {
                error = "truncated format chunk";
                return false;
            }
            out.channels = U16(b, body + 2);
            out.sampleRate = static_cast<int>(U32(b, body + 4));
            byteRate = U32(b, body + 8);
            out.bitsPerSample = U16(b, body + 14);
            haveFormat = true;
        } else if (id == "data") {
            if (!haveFormat) {
                error = "data before the format chunk";
                return false;
            }
            // A writer that never patched the size leaves it too large; count what is there.
            out.dataBytes = std::min<uint64_t>(size, b.size() - body);
            if (out.channels <= 0 || out.sampleRate <= 0 || byteRate == 0) {
                error = "format without channels, rate or byte rate";
                return false;
            }
            out.length = static_cast<double>(out.dataBytes) / static_cast<double>(byteRate);
            return true;
        }
        at = body + size + (size & 1); // chunks are padded to even sizes
    }
    error = haveFormat ? "no data chunk" : "no format chunk";
    return false;
}

std::vector<uint8_t> MakeSilentWav(int sampleRate, int channels, int frames) {
    uint32_t dataBytes = static_cast<uint32_t>(frames) * static_cast<uint32_t>(channels) * 2;
    std::vector<uint8_t> b{'R', 'I', 'F', 'F'};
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
        stb_vorbis_info info = stb_vorbis_get_info(v);
        clip->channels = info.channels;
        clip->sampleRate = static_cast<int>(info.sample_rate);
        clip->length = stb_vorbis_stream_length_in_seconds(v);
        stb_vorbis_close(v);
        return clip;
    }
    auto bytes = FileSystem::ReadBytes(file);
    if (!bytes) {
        error = "cannot read";
        return nullptr;
    }
    WavInfo info;
    if (!ParseWavHeader(*bytes, info, error)) return nullptr;
    clip->channels = info.channels;
    clip->sampleRate = info.sampleRate;
    clip->length = info.length;
    return clip;
}
} // namespace

void RegisterAudioClipLoader(Resources& resources) { resources.RegisterLoader<AudioClip>({".wav", ".ogg"}, LoadClip); }

} // namespace Platform
