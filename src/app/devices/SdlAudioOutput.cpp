/*
 * Plays sounds by giving a voice a mixer channel, with two maps tying voice and channel together
 * in both directions. Open must succeed first; until then Start, SetVolume and Stop do nothing.
 * Start loads a clip's chunk on first use and keeps it until the destructor, while the maps let
 * later calls find the channel from the voice number. A voice that ends by itself stays in the
 * maps until it is stopped or its channel is reused.
 */
#include "app/devices/SdlAudioOutput.h"

#include <SDL.h>
#include <SDL_mixer.h>

#include <algorithm>
#include <cmath>
#include <dlfcn.h>
#include <map>

#include "platform/audio/AudioClip.h"
#include "platform/system/Log.h"

namespace App {
using Platform::AudioClip;
using Platform::Log;

namespace {
constexpr int kChannels = 32;

// ALSA writes its own error lines to the terminal when there is no sound card; the app says it
// once instead. The library is the one SDL opens itself, so it is only looked up here.
void IgnoreAlsaError(const char*, int, const char*, int, const char*, ...) {}

void SilenceAlsa() {
    using Handler = void (*)(const char*, int, const char*, int, const char*, ...);
    void* alsa = dlopen("libasound.so.2", RTLD_LAZY | RTLD_LOCAL);
    // Without the library there is no handler to set, and opening goes on.
    if (!alsa) return;
    if (auto set = reinterpret_cast<int (*)(Handler)>(dlsym(alsa, "snd_lib_error_set_handler"))) set(&IgnoreAlsaError);
}
} // namespace

// The two maps mirror each other, so entries are removed in pairs through Forget.
struct SdlAudioOutput::Impl {
    std::map<std::string, Mix_Chunk*> chunks; // by file
    std::map<int, int> channelOfVoice;
    std::map<int, int> voiceOfChannel;
    bool sdlStarted = false;

    Mix_Chunk* ChunkFor(const AudioClip& clip) {
        std::string key = clip.file.string();
        auto it = chunks.find(key);
        if (it != chunks.end()) return it->second;
        Mix_Chunk* chunk = Mix_LoadWAV(key.c_str());
        if (!chunk) Log::Warning("Cannot decode sound " + key + ": " + Mix_GetError());
        // A failed load is stored as null too, so a broken file is tried and logged once.
        chunks[key] = chunk;
        return chunk;
    }
    void Forget(int voice) {
        auto it = channelOfVoice.find(voice);
        if (it == channelOfVoice.end()) return;
        // Erased first, because it still needs the channel number held by the other entry.
        voiceOfChannel.erase(it->second);
        channelOfVoice.erase(it);
    }
};

SdlAudioOutput::SdlAudioOutput() : _impl(std::make_unique<Impl>()) {}

SdlAudioOutput::~SdlAudioOutput() {
    if (_open) {
        // Channels stop before their chunks are freed, or the mixer would read freed memory.
        Mix_HaltChannel(-1);
        for (auto& [file, chunk] : _impl->chunks)
            if (chunk) Mix_FreeChunk(chunk);
        Mix_CloseAudio();
    }
    if (_impl->sdlStarted) SDL_QuitSubSystem(SDL_INIT_AUDIO);
}

bool SdlAudioOutput::Open(std::string& error) {
    if (_open) return true;
    SilenceAlsa();
    if (SDL_InitSubSystem(SDL_INIT_AUDIO) != 0) {
        error = std::string("no audio device: ") + SDL_GetError();
        return false;
    }
    // Set before the mixer opens, so the destructor shuts SDL audio down even if that step fails.
    _impl->sdlStarted = true;
    if (Mix_OpenAudio(44100, MIX_DEFAULT_FORMAT, 2, 1024) != 0) {
        error = std::string("cannot open the audio device: ") + Mix_GetError();
        return false;
    }
    Mix_Init(MIX_INIT_OGG);
    Mix_AllocateChannels(kChannels);
    _open = true;
    return true;
}

void SdlAudioOutput::Start(const Platform::AudioVoiceStart& s) {
    if (!_open || !s.clip || s.clip->file.empty()) return;
    Mix_Chunk* chunk = _impl->ChunkFor(*s.clip);
    if (!chunk) return;
    // Pitch is not applied by the mixer; the audio system still times the voice by it.
    int channel = Mix_PlayChannel(-1, chunk, s.loop ? -1 : 0);
    if (channel < 0) {
        Log::Warning(std::string("No free sound channel for ") + s.clip->name);
        return;
    }
    // The mixer may hand out a channel whose sound has ended. Its old voice is forgotten here, or
    // stopping that voice later would halt the new sound.
    if (auto old = _impl->voiceOfChannel.find(channel); old != _impl->voiceOfChannel.end()) _impl->Forget(old->second);
    _impl->channelOfVoice[s.voice] = channel;
    _impl->voiceOfChannel[channel] = s.voice;
    // Volume is clamped to 0..1 and scaled to the mixer's range: 0.5 of 128 gives 64.
    Mix_Volume(channel, static_cast<int>(std::lround(std::clamp(s.volume, 0.0f, 1.0f) * MIX_MAX_VOLUME)));
}

void SdlAudioOutput::SetVolume(int voice, float volume, double) {
    auto it = _impl->channelOfVoice.find(voice);
    if (!_open || it == _impl->channelOfVoice.end()) return;
    Mix_Volume(it->second, static_cast<int>(std::lround(std::clamp(volume, 0.0f, 1.0f) * MIX_MAX_VOLUME)));
}

void SdlAudioOutput::Stop(int voice, double) {
    auto it = _impl->channelOfVoice.find(voice);
    if (!_open || it == _impl->channelOfVoice.end()) return;
    Mix_HaltChannel(it->second);
    _impl->Forget(voice);
}

} // namespace App
