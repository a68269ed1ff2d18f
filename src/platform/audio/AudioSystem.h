#pragma once
// The audio package: named sound groups for effects, playlists for music (played by playlist
// controllers, with cross-fades), mute switches for both, and the voices of scene audio sources.
// Everything is timed in game time and decided here, so a recording output shows exactly what
// the device would play.

#include <limits>
#include <memory>
#include <set>
#include <string>
#include <vector>

#include "platform/assets/resources/AssetCodec.h"
#include "platform/assets/resources/Resources.h"
#include "platform/audio/AudioClip.h"
#include "platform/audio/AudioOutput.h"
#include "platform/system/Random.h"

namespace Platform {

class Runtime;
class AudioSystem;

struct SoundVariation {
    std::string name;
    std::shared_ptr<AudioClip> clip;
    float volume = 1.0f;
    float pitch = 1.0f;
    bool loop = false;
};

struct SoundGroupConfig {
    std::string name;
    float volume = 1.0f;
    std::vector<SoundVariation> variations;
};

struct PlaylistSong {
    std::string name; // the clip's name when empty
    std::shared_ptr<AudioClip> clip;
    float volume = 1.0f;
    float pitch = 1.0f;
    bool loop = false; // the song repeats itself until another is played
};

struct PlaylistConfig {
    std::string name;
    std::vector<PlaylistSong> songs;
    bool repeat = true;           // after the last song, start again from the first
    bool fadeOutLastSong = false; // without repeat: the last song fades out over the cross-fade time
};

// Plays one playlist at a time.
class PlaylistController {
public:
    const std::string& Name() const { return _name; }
    // The assigned playlist's name; empty when none.
    std::string PlaylistName() const;
    bool IsPlaying() const;
    bool IsCrossFading() const;
    bool IsPlayingOrCrossFading() const { return IsPlaying() || IsCrossFading(); }
    std::string CurrentSongName() const;
    // The controller's volume (faded by FadeToVolume), before the music mute.
    float Volume() const { return _volume; }
    bool StopsAfterCurrentSong() const { return _stopAfterSong; }

    // Assigns a playlist; with playFirstSong its first song starts. False for an unknown playlist.
    bool ChangePlaylist(const std::string& playlistName, bool playFirstSong = false);
    bool StartPlaylist(const std::string& playlistName) { return ChangePlaylist(playlistName, true); }
    // Starts a song of the assigned playlist by name, cross-fading from the current one.
    bool PlaySong(const std::string& songName);
    // Starts a random song of the assigned playlist.
    bool PlayRandomSong();
    // Fades the controller's volume to target over seconds: at once for 0, over the cross-fade
    // time for a negative time.
    void FadeToVolume(float target, float seconds);
    void SetVolume(float volume);
    // Stops every voice now; the playlist stays assigned.
    void Stop();
    // The playing song ends the playlist; a looping song stops at the end of the pass it is in.
    void StopAfterCurrentSong();
    // The voices it plays now: the current song and the one it is cross-fading from.
    std::vector<int> Voices() const;
    // Stops those of its voices that are listed; songs started since keep playing. Stopping the
    // current song leaves the controller silent, as Stop does.
    void StopVoices(const std::vector<int>& voices);

private:
    friend class AudioSystem;
    PlaylistController(AudioSystem& system, std::string name) : _system(&system), _name(std::move(name)) {}
    const PlaylistConfig* Playlist() const;
    bool PlayIndex(int index);
    void Update(double now);

    AudioSystem* _system;
    std::string _name;
    std::string _playlist;
    int _songIndex = -1;
    int _voice = 0;        // the current song
    int _fadingVoice = 0;  // the song being faded out by a cross-fade
    float _volume = 1.0f;
    float _fadeFrom = 1.0f, _fadeTo = 1.0f;
    double _fadeStart = 0, _fadeDuration = 0;
    bool _fading = false;
    bool _stopAfterSong = false;
    bool _lastSongFading = false;
};

class AudioSystem {
public:
    static constexpr float kDefaultCrossFadeTime = 1.0f;

    // Installs the package on a runtime: the clip loader on its resources and the per-frame hook.
    // A null output records. Destroy the system before its runtime.
    AudioSystem(Runtime& runtime, std::unique_ptr<IAudioOutput> output);
    ~AudioSystem();
    AudioSystem(const AudioSystem&) = delete;
    AudioSystem& operator=(const AudioSystem&) = delete;

    static AudioSystem* Current();
    IAudioOutput& Output() { return *_output; }
    // The recording output, when that is the one in use.
    RecordingAudioOutput* Recording() { return dynamic_cast<RecordingAudioOutput*>(_output.get()); }

    // ---- sound groups ----
    bool HasSoundGroup(const std::string& name) const { return FindGroup(name) != nullptr; }
    const SoundGroupConfig* FindGroup(const std::string& name) const;
    // Adds or replaces a group.
    void AddSoundGroup(SoundGroupConfig group);
    // A group of one variation of the clip (volume 1, pitch 1); false when the name is taken.
    bool CreateSoundGroup(const std::string& name, std::shared_ptr<AudioClip> clip, const std::string& variationName);
    // Plays the group once at volume after delay seconds: the named variation, or a random one
    // when variationName is empty. False (and a warning) for an unknown group or variation.
    bool PlaySound(const std::string& group, float volume = 1.0f, float delay = 0.0f, const std::string& variationName = "");
    // Plays a clip once on the effects bus (interface sounds): silent while effects are muted, like
    // every effect. The voice, or 0 for no clip.
    int PlayClip(std::shared_ptr<AudioClip> clip, float volume = 1.0f, float pitch = 1.0f);
    // Stops every playing instance of the group, and its delayed ones.
    void StopAllOfSound(const std::string& group);
    // Fades every playing instance out over seconds, then stops it; delayed ones are dropped.
    void FadeOutAllOfSound(const std::string& group, float seconds);
    bool IsSoundPlaying(const std::string& group) const;
    // The group's voices playing now (delayed ones not yet started are not among them).
    std::vector<int> PlayingVoicesOf(const std::string& group) const;
    // Fades one voice out over seconds, then stops it (at once for 0 or less).
    void FadeOutVoice(int voice, float seconds) { FadeVoice(voice, 0.0f, seconds, true); }
    int PlayingCount(const std::string& group) const;

    // ---- mute switches ----
    void SetEffectsMuted(bool muted);
    bool EffectsMuted() const { return _effectsMuted; }
    void SetMusicMuted(bool muted);
    bool MusicMuted() const { return _musicMuted; }

    // ---- playlists ----
    bool HasPlaylist(const std::string& name) const { return FindPlaylist(name) != nullptr; }
    const PlaylistConfig* FindPlaylist(const std::string& name) const;
    void AddPlaylist(PlaylistConfig playlist);
    // A playlist of one song (no song loop, volume 1, pitch 1); the last song fades out when
    // lastSongFadesOut, else the playlist repeats. False when the name is taken.
    bool CreatePlaylist(const std::string& name, std::shared_ptr<AudioClip> clip, bool lastSongFadesOut);
    float CrossFadeTime() const { return _crossFadeTime; }
    void SetCrossFadeTime(float seconds) { _crossFadeTime = seconds < 0 ? 0 : seconds; }
    // The first controller always exists.
    PlaylistController& FirstController() { return *_controllers.front(); }
    PlaylistController* FindController(const std::string& name);
    PlaylistController& AddController(const std::string& name);
    const std::vector<std::unique_ptr<PlaylistController>>& Controllers() const { return _controllers; }
    void StopAllPlaylistsAfterCurrentSong();

    // ---- voices (audio sources use these) ----
    int StartVoice(std::shared_ptr<AudioClip> clip, AudioBus bus, const std::string& owner, float volume, float pitch, bool loop);
    void StopVoice(int voice);
    bool IsVoicePlaying(int voice) const;
    void SetVoiceVolume(int voice, float volume);
    // Seconds into the voice; 0 when it is not playing.
    double VoiceTime(int voice) const;

    // Advances delays, fades and song ends to the current game time (the frame hook calls it).
    void Update();

private:
    friend class PlaylistController;
    struct Voice {
        int id = 0;
        std::shared_ptr<AudioClip> clip;
        AudioBus bus = AudioBus::Effects;
        std::string owner;
        float volume = 1.0f;
        float pitch = 1.0f;
        bool loop = false;
        double start = 0;
        double end = std::numeric_limits<double>::infinity();
        PlaylistController* controller = nullptr;
        float fade = 1.0f, fadeFrom = 1.0f, fadeTo = 1.0f;
        double fadeStart = 0, fadeDuration = 0;
        bool fading = false;
        bool stopAtFadeEnd = false;
        float sent = -1.0f;
    };
    struct Pending {
        std::string group;
        size_t variation = 0;
        float volume = 1.0f;
        double due = 0;
    };

    double Now() const;
    int StartVoiceAt(std::shared_ptr<AudioClip> clip, AudioBus bus, const std::string& owner, float volume, float pitch, bool loop,
                     PlaylistController* controller, float fade);
    Voice* FindVoice(int id);
    const Voice* FindVoice(int id) const;
    void StartGroupVoice(const SoundGroupConfig& group, size_t variation, float volume);
    void FadeVoice(int id, float to, float seconds, bool stopAtEnd);
    float EffectiveVolume(const Voice& v) const;
    void SendVolumes();
    void RemoveVoice(int id, bool tellOutput);
    void WarnSilent(const std::string& group, const std::string& why);

    Runtime* _runtime;
    std::unique_ptr<IAudioOutput> _output;
    int _hook = 0;
    AudioSystem* _previous = nullptr;
    std::vector<SoundGroupConfig> _groups;
    std::vector<PlaylistConfig> _playlists;
    std::vector<std::unique_ptr<PlaylistController>> _controllers;
    std::vector<Voice> _voices;
    std::vector<Pending> _pending;
    // Groups that stayed silent and were warned about: once each, not at every play.
    std::set<std::string, std::less<>> _silentGroups;
    int _nextVoice = 1;
    float _crossFadeTime = kDefaultCrossFadeTime;
    bool _effectsMuted = false;
    bool _musicMuted = false;
    // Variation and song choices draw from their own generator, so sounds never shift the game's
    // random sequence.
    SeededRandom _random;
};

PLATFORM_JSON_RECORD(SoundVariation, name, clip, volume, pitch, loop)
PLATFORM_JSON_RECORD(SoundGroupConfig, name, volume, variations)
PLATFORM_JSON_RECORD(PlaylistSong, name, clip, volume, pitch, loop)
PLATFORM_JSON_RECORD(PlaylistConfig, name, songs, repeat, fadeOutLastSong)

} // namespace Platform
