#pragma once
// Sound clips as assets: WAV or Ogg Vorbis files under the resources folder. A clip knows its
// length and format; the sound itself is read by the device output from `file`.

#include <cstdint>
#include <filesystem>
#include <string>
#include <vector>

#include "platform/assets/resources/Asset.h"

namespace Platform {

class Resources;

class AudioClip : public Asset {
public:
    const char* Kind() const override { return "audio clip"; }
    std::string name;            // the file name without extension
    std::filesystem::path file;  // empty for clips made in code
    double length = 0;           // seconds
    int channels = 0;
    int sampleRate = 0;

    // A clip made in code (tests, generated sounds).
    static std::shared_ptr<AudioClip> Make(std::string name, double lengthSeconds);
};

struct WavInfo {
    int channels = 0;
    int sampleRate = 0;
    int bitsPerSample = 0;
    uint64_t dataBytes = 0;
    double length = 0;
};

// Reads the RIFF header of a WAV file; false with a reason for anything malformed or truncated.
bool ParseWavHeader(const std::vector<uint8_t>& bytes, WavInfo& out, std::string& error);
// A 16-bit PCM WAV of silence (tests and generated content).
std::vector<uint8_t> MakeSilentWav(int sampleRate, int channels, int frames);

// Loader for .wav and .ogg clips.
void RegisterAudioClipLoader(Resources& resources);

} // namespace Platform
