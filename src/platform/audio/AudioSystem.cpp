/*
 * Keeps the list of sounding voices and tells the output when to start, re-level or stop them.
 * Whether a voice still plays is worked out from clip length, pitch and the clock, not asked of
 * the device. Sounds and songs alike start through StartVoiceAt, which gives each voice a new id.
 * Playlist controllers hold the ids of their current and fading songs and choose what follows.
 * Update, hooked into the Render phase, starts due delayed sounds, advances fades, runs the
 * controllers, drops ended voices and then sends changed levels.
 */
#include "platform/audio/AudioSystem.h"

#include <algorithm>
#include <cmath>
#include <utility>

#include "platform/system/Log.h"
#include "platform/time/Time.h"
#include "platform/world/Runtime.h"

namespace Platform {

namespace {

// The result points into the vector, so it must not be kept across a call that adds to the list.
template <class T>
const T* FindNamed(const std::vector<T>& list, const std::string& name) {
    for (const T& item : list)
        if (item.name == name) return &item;
    return nullptr;
}

// A configuration replaces the one of the same name, in its place; a new name goes last.
template <class T>
void ReplaceOrAdd(std::vector<T>& list, T item) {
    for (T& existing : list) {
        if (existing.name == item.name) {
            existing = std::move(item);
            return;
        }
    }
    list.push_back(std::move(item));
}
AudioSystem* s_current = nullptr;
// Smaller changes are not sent. They are measured against the last value sent, so a slow fade
// still gets through once its small steps add up.
constexpr float kVolumeEpsilon = 1e-4f;

std::string SongName(const PlaylistSong& s) { return !s.name.empty() ? s.name : (s.clip ? s.clip->name : std::string()); }
} // namespace

// ---- playlist controller ----

const PlaylistConfig* PlaylistController::Playlist() const { return _playlist.empty() ? nullptr : _system->FindPlaylist(_playlist); }

std::string PlaylistController::PlaylistName() const { return _playlist; }

bool PlaylistController::IsPlaying() const { return _voice != 0 && _system->IsVoicePlaying(_voice); }

bool PlaylistController::IsCrossFading() const { return _fadingVoice != 0 && _system->IsVoicePlaying(_fadingVoice); }

std::string PlaylistController::CurrentSongName() const {
    const PlaylistConfig* p = Playlist();
    // The playlist may have been changed or replaced by a shorter one since the song began, so the
    // index is checked again.
    if (!p || !IsPlaying() || _songIndex < 0 || _songIndex >= static_cast<int>(p->songs.size())) return {};
    return SongName(p->songs[static_cast<size_t>(_songIndex)]);
}

bool PlaylistController::ChangePlaylist(const std::string& playlistName, bool playFirstSong) {
    if (!_system->HasPlaylist(playlistName)) {
        Log::Warning("No playlist " + playlistName);
        return false;
    }
    // Only the name is kept and looked up at each use, so a configuration replaced under the same
    // name takes effect without a dangling pointer.
    _playlist = playlistName;
    // A song still sounding plays on; when it ends, Update adds 1 and begins the new playlist at
    // index 0.
    _songIndex = -1;
    return playFirstSong ? PlayIndex(0) : true;
}

bool PlaylistController::PlaySong(const std::string& songName) {
    const PlaylistConfig* p = Playlist();
    if (p) {
        // With duplicate names the first song wins.
        for (size_t i = 0; i < p->songs.size(); ++i)
            if (SongName(p->songs[i]) == songName) return PlayIndex(static_cast<int>(i));
    }
    Log::Warning("No song " + songName + " in playlist " + (_playlist.empty() ? std::string("(none)") : _playlist));
    return false;
}

bool PlaylistController::PlayRandomSong() {
    const PlaylistConfig* p = Playlist();
    if (!p || p->songs.empty()) {
        Log::Warning("No song to play in playlist " + (_playlist.empty() ? std::string("(none)") : _playlist));
        return false;
    }
    int n = static_cast<int>(p->songs.size());
    return PlayIndex(n == 1 ? 0 : _system->_random.Next(0, n));
}

bool PlaylistController::PlayIndex(int index) {
    const PlaylistConfig* p = Playlist();
    if (!p || index < 0 || index >= static_cast<int>(p->songs.size())) return false;
    const PlaylistSong& song = p->songs[static_cast<size_t>(index)];
    if (!song.clip) {
        Log::Warning("Song " + SongName(song) + " of playlist " + p->name + " has no clip");
        return false;
    }
    float crossFade = _system->CrossFadeTime();
    // A song past its end but not yet removed counts as silence. Once _voice moves on, the sweep
    // in AudioSystem::Update drops it.
    bool fromSilence = !IsPlaying();
    // At most two songs overlap: one still fading from an earlier change is cut before the current
    // song takes its place.
    if (_fadingVoice) _system->StopVoice(_fadingVoice);
    _fadingVoice = 0;
    if (!fromSilence) {
        // With a cross-fade time of 0 this stops the voice at once. The id kept below then matches
        // no voice, and Update clears it.
        _system->FadeVoice(_voice, 0.0f, crossFade, true);
        _fadingVoice = _voice;
    }
    // Songs cross-fade into each other; a start from silence is at full level at once.
    bool fadeIn = !fromSilence && crossFade > 0;
    // Passing this controller makes its volume, and so its fades, scale the voice in
    // EffectiveVolume.
    _voice = _system->StartVoiceAt(song.clip, AudioBus::Music, p->name, song.volume, song.pitch, song.loop, this, fadeIn ? 0.0f : 1.0f);
    if (fadeIn) _system->FadeVoice(_voice, 1.0f, crossFade, false);
    _songIndex = index;
    _stopAfterSong = false;
    _lastSongFading = false;
    _system->SendVolumes();
    return true;
}

void PlaylistController::FadeToVolume(float target, float seconds) {
    target = std::clamp(target, 0.0f, 1.0f);
    // Negative seconds ask for the system's cross-fade time; 0 sets the level at once.
    if (seconds < 0) seconds = _system->CrossFadeTime();
    if (seconds <= 0) {
        SetVolume(target);
        return;
    }
    // Starting from the level reached so far lets a new fade take over from a running one without
    // a jump.
    _fadeFrom = _volume;
    _fadeTo = target;
    _fadeStart = _system->Now();
    _fadeDuration = seconds;
    _fading = true;
}

void PlaylistController::SetVolume(float volume) {
    _volume = std::clamp(volume, 0.0f, 1.0f);
    // A running fade would otherwise overwrite this level in the next Update.
    _fading = false;
    _system->SendVolumes();
}

void PlaylistController::Stop() {
    if (_voice) _system->StopVoice(_voice);
    if (_fadingVoice) _system->StopVoice(_fadingVoice);
    // With no current voice Update returns before it chooses a next song, so the playlist stays
    // silent until a song is played again.
    _voice = _fadingVoice = 0;
    _stopAfterSong = false;
}

void PlaylistController::StopAfterCurrentSong() {
    _stopAfterSong = true;
    auto* v = _system->FindVoice(_voice);
    // A song that does not loop already has an end, and the flag alone keeps Update from going on
    // to the next one.
    if (!v || !v->loop) return;
    // StartVoiceAt replaces a pitch of 0 or less by 1, so this division is sound.
    double pass = v->clip->length / v->pitch;
    double now = _system->Now();
    // Rounds up to the end of the pass now playing. A 10-second clip at pitch 2 has passes of 5
    // seconds; started at 100 and asked at 112, it is 2.4 passes in, so it ends after 3, at 115. A
    // clip of zero length ends at its start time.
    double passes = pass > 0 ? std::ceil((now - v->start) / pass) : 0.0;
    v->end = v->start + std::max(passes, 0.0) * pass;
}

std::vector<int> PlaylistController::Voices() const {
    std::vector<int> voices;
    if (IsPlaying()) voices.push_back(_voice);
    if (IsCrossFading()) voices.push_back(_fadingVoice);
    return voices;
}

// Takes a list such as Voices() gave earlier, so a song started since then is left alone.
void PlaylistController::StopVoices(const std::vector<int>& voices) {
    auto listed = [&](int id) { return id != 0 && std::find(voices.begin(), voices.end(), id) != voices.end(); };
    if (listed(_fadingVoice)) {
        _system->StopVoice(_fadingVoice);
        _fadingVoice = 0;
    }
    if (listed(_voice)) {
        _system->StopVoice(_voice);
        _voice = 0;
        _stopAfterSong = false;
    }
}

void PlaylistController::Update(double now) {
    if (_fading) {
        // A fade from 1 to 0 over 2 seconds is at t = 0.25 after half a second, giving 0.75. The
        // level goes out with SendVolumes at the end of AudioSystem::Update.
        double t = _fadeDuration > 0 ? std::min(1.0, (now - _fadeStart) / _fadeDuration) : 1.0;
        _volume = _fadeFrom + (_fadeTo - _fadeFrom) * static_cast<float>(t);
        if (t >= 1.0) _fading = false;
    }
    if (_fadingVoice && !_system->IsVoicePlaying(_fadingVoice)) _fadingVoice = 0;
    if (!_voice) return;
    const PlaylistConfig* p = Playlist();
    const auto* v = _system->FindVoice(_voice);
    // Fades the last song of a playlist that does not repeat. A song looping without an end has no
    // point to fade towards and is left out.
    if (v && p && !_stopAfterSong && !p->repeat && p->fadeOutLastSong && !_lastSongFading &&
        _songIndex == static_cast<int>(p->songs.size()) - 1 && std::isfinite(v->end)) {
        double left = v->end - now;
        if (left <= _system->CrossFadeTime()) {
            // Keeps the fade from being restarted each frame.
            _lastSongFading = true;
            // The fade takes the time that is left, so it reaches 0 as the song ends. It does not
            // stop the voice itself; the code below does that.
            _system->FadeVoice(_voice, 0.0f, static_cast<float>(std::max(0.0, left)), false);
        }
    }
    // A voice stopped from outside is no longer found and counts as ended, so the playlist moves
    // on.
    if (v && now < v->end) return;
    // The song ran to its end; the device ends it by itself unless it loops there.
    _system->RemoveVoice(_voice, v && v->loop);
    // Cleared before PlayIndex, which then sees silence and starts the next song at full level
    // without a cross-fade.
    _voice = 0;
    if (_stopAfterSong || !p) {
        _stopAfterSong = false;
        return;
    }
    int next = _songIndex + 1;
    if (next >= static_cast<int>(p->songs.size())) {
        if (!p->repeat) return;
        next = 0;
    }
    // If the next song has no clip, no voice is set and the playlist halts here.
    PlayIndex(next);
}

// ---- audio system ----

AudioSystem::AudioSystem(Runtime& runtime, std::unique_ptr<IAudioOutput> output)
    : _runtime(&runtime), _output(output ? std::move(output) : std::make_unique<RecordingAudioOutput>()), _random(Random::Seed()) {
    RegisterAudioClipLoader(runtime.GetResources());
    _controllers.push_back(std::unique_ptr<PlaylistController>(new PlaylistController(*this, "PlaylistController")));
    // The hook captures this object, which is why the destructor takes it out again.
    _hook = runtime.AddPhaseHook(FramePhase::Render, [this] { Update(); });
    // Systems can nest: the earlier one becomes current again when this one goes.
    _previous = s_current;
    s_current = this;
}

AudioSystem::~AudioSystem() {
    // The runtime is touched only while it is still the current one.
    if (Runtime::Current() == _runtime) _runtime->RemovePhaseHook(_hook);
    if (s_current == this) s_current = _previous;
}

AudioSystem* AudioSystem::Current() { return s_current; }

double AudioSystem::Now() const { return Time::TimeSinceStart(); }

const SoundGroupConfig* AudioSystem::FindGroup(const std::string& name) const { return FindNamed(_groups, name); }

void AudioSystem::AddSoundGroup(SoundGroupConfig group) {
    // A changed group is judged afresh.
    _silentGroups.erase(group.name);
    ReplaceOrAdd(_groups, std::move(group));
}

bool AudioSystem::CreateSoundGroup(const std::string& name, std::shared_ptr<AudioClip> clip, const std::string& variationName) {
    // Unlike AddSoundGroup, an existing group is kept and the call answers false.
    if (HasSoundGroup(name)) return false;
    SoundGroupConfig g;
    g.name = name;
    SoundVariation v;
    v.name = variationName;
    v.clip = std::move(clip);
    g.variations.push_back(std::move(v));
    _groups.push_back(std::move(g));
    return true;
}

bool AudioSystem::PlaySound(const std::string& groupName, float volume, float delay, const std::string& variationName) {
    const SoundGroupConfig* g = FindGroup(groupName);
    if (!g) {
        WarnSilent(groupName, "No sound group " + groupName);
        return false;
    }
    if (g->variations.empty()) {
        WarnSilent(groupName, "Sound group " + groupName + " has no variations");
        return false;
    }
    // A named variation is looked up; without a name, one is drawn at random when there are
    // several.
    size_t variation = 0;
    if (!variationName.empty()) {
        auto it = std::find_if(g->variations.begin(), g->variations.end(), [&](const SoundVariation& v) { return v.name == variationName; });
        if (it == g->variations.end()) {
            Log::Warning("Sound group " + groupName + " has no variation " + variationName);
            return false;
        }
        variation = static_cast<size_t>(it - g->variations.begin());
    } else if (g->variations.size() > 1) {
        variation = static_cast<size_t>(_random.Next(0, static_cast<int>(g->variations.size())));
    }
    if (delay > 0) {
        // The group's name and an index are stored, not a pointer, because the group may be
        // replaced before the sound is due.
        _pending.push_back(Pending{groupName, variation, volume, Now() + delay});
        return true;
    }
    // True means the request was accepted: a variation without a clip warns and stays silent, yet
    // still answers true.
    StartGroupVoice(*g, variation, volume);
    return true;
}

void AudioSystem::StartGroupVoice(const SoundGroupConfig& g, size_t variation, float volume) {
    const SoundVariation& v = g.variations[variation];
    if (!v.clip) {
        WarnSilent(g.name, "Sound group " + g.name + " variation " + v.name + " has no clip");
        return;
    }
    // The three levels multiply: 0.5 asked, 0.8 for the group and 0.5 for the variation give 0.2.
    StartVoice(v.clip, AudioBus::Effects, g.name, volume * g.volume * v.volume, v.pitch, v.loop);
}

void AudioSystem::WarnSilent(const std::string& group, const std::string& why) {
    // insert reports true only for a name not yet in the set, so each group warns once until
    // AddSoundGroup clears it.
    if (_silentGroups.insert(group).second) Log::Warning(why + " (further plays of it stay silent without a warning)");
}

void AudioSystem::StopAllOfSound(const std::string& group) {
    // Delayed plays go too, or they would start after the stop.
    _pending.erase(std::remove_if(_pending.begin(), _pending.end(), [&](const Pending& p) { return p.group == group; }), _pending.end());
    // Ids are gathered first because StopVoice erases from the list being walked.
    std::vector<int> ids;
    for (const auto& v : _voices)
        if (v.bus == AudioBus::Effects && v.owner == group) ids.push_back(v.id);
    for (int id : ids) StopVoice(id);
}

void AudioSystem::FadeOutAllOfSound(const std::string& group, float seconds) {
    if (seconds <= 0) {
        StopAllOfSound(group);
        return;
    }
    _pending.erase(std::remove_if(_pending.begin(), _pending.end(), [&](const Pending& p) { return p.group == group; }), _pending.end());
    // Fading inside the loop works because seconds is above 0 here; at 0 FadeVoice would erase the
    // voice during the walk.
    for (auto& v : _voices)
        if (v.bus == AudioBus::Effects && v.owner == group) FadeVoice(v.id, 0.0f, seconds, true);
}

int AudioSystem::PlayingCount(const std::string& group) const {
    double now = Now();
    // Voices fading out still count; delayed plays that have not started do not.
    return static_cast<int>(std::count_if(_voices.begin(), _voices.end(),
                                          [&](const Voice& v) { return v.bus == AudioBus::Effects && v.owner == group && now < v.end; }));
}

bool AudioSystem::IsSoundPlaying(const std::string& group) const { return PlayingCount(group) > 0; }

std::vector<int> AudioSystem::PlayingVoicesOf(const std::string& group) const {
    double now = Now();
    std::vector<int> ids;
    for (const auto& v : _voices)
        if (v.bus == AudioBus::Effects && v.owner == group && now < v.end) ids.push_back(v.id);
    return ids;
}

// Muted voices keep running at level 0, so unmuting brings them back partway through.
void AudioSystem::SetEffectsMuted(bool muted) {
    _effectsMuted = muted;
    SendVolumes();
}

void AudioSystem::SetMusicMuted(bool muted) {
    _musicMuted = muted;
    SendVolumes();
}

const PlaylistConfig* AudioSystem::FindPlaylist(const std::string& name) const { return FindNamed(_playlists, name); }

void AudioSystem::AddPlaylist(PlaylistConfig playlist) { ReplaceOrAdd(_playlists, std::move(playlist)); }

bool AudioSystem::CreatePlaylist(const std::string& name, std::shared_ptr<AudioClip> clip, bool lastSongFadesOut) {
    if (HasPlaylist(name)) return false;
    PlaylistConfig p;
    p.name = name;
    // A playlist made here either repeats or fades out its last song, never both.
    p.repeat = !lastSongFadesOut;
    p.fadeOutLastSong = lastSongFadesOut;
    PlaylistSong s;
    // The song gets no name of its own, so it is found by its clip's name.
    s.clip = std::move(clip);
    p.songs.push_back(std::move(s));
    _playlists.push_back(std::move(p));
    return true;
}

PlaylistController* AudioSystem::FindController(const std::string& name) {
    for (auto& c : _controllers)
        if (c->Name() == name) return c.get();
    return nullptr;
}

PlaylistController& AudioSystem::AddController(const std::string& name) {
    if (PlaylistController* c = FindController(name)) return *c;
    // Controllers are held by pointer, so references handed out earlier stay valid when the list
    // grows.
    _controllers.push_back(std::unique_ptr<PlaylistController>(new PlaylistController(*this, name)));
    return *_controllers.back();
}

void AudioSystem::StopAllPlaylistsAfterCurrentSong() {
    for (auto& c : _controllers) c->StopAfterCurrentSong();
}

int AudioSystem::PlayClip(std::shared_ptr<AudioClip> clip, float volume, float pitch) {
    if (!clip) return 0;
    // Copied first, as the clip is moved away in the call. With the clip's name as owner on the
    // effects bus, StopAllOfSound and PlayingCount reach these voices by that name.
    const std::string owner = clip->name;
    return StartVoice(std::move(clip), AudioBus::Effects, owner, volume, pitch, false);
}

int AudioSystem::StartVoice(std::shared_ptr<AudioClip> clip, AudioBus bus, const std::string& owner, float volume, float pitch, bool loop) {
    return StartVoiceAt(std::move(clip), bus, owner, volume, pitch, loop, nullptr, 1.0f);
}

int AudioSystem::StartVoiceAt(std::shared_ptr<AudioClip> clip, AudioBus bus, const std::string& owner, float volume, float pitch, bool loop,
                              PlaylistController* controller, float fade) {
    if (!clip) return 0;
    Voice v;
    v.id = _nextVoice++;
    v.clip = std::move(clip);
    v.bus = bus;
    v.owner = owner;
    v.volume = volume;
    v.pitch = pitch > 0 ? pitch : 1.0f;
    v.loop = loop;
    v.controller = controller;
    v.fade = fade;
    v.start = Now();
    // A 3-second clip at pitch 1.5 ends 2 seconds after its start. A looping voice is given no end
    // here.
    if (!loop) v.end = v.start + v.clip->length / v.pitch;
    // Mutes and fades are already in the starting level, so SendVolumes has nothing to repeat
    // until something changes.
    v.sent = EffectiveVolume(v);
    AudioVoiceStart s;
    s.voice = v.id;
    // The voice's shared pointer keeps the clip alive for this raw one while the voice is listed.
    s.clip = v.clip.get();
    s.volume = v.sent;
    s.pitch = v.pitch;
    s.loop = loop;
    s.bus = bus;
    s.owner = owner;
    s.time = v.start;
    // From here v is moved from; the start record has its own copies, which the output call and
    // the return use.
    _voices.push_back(std::move(v));
    _output->Start(s);
    return s.voice;
}

// The pointer holds only until a voice is added or removed.
AudioSystem::Voice* AudioSystem::FindVoice(int id) {
    for (auto& v : _voices)
        if (v.id == id) return &v;
    return nullptr;
}

const AudioSystem::Voice* AudioSystem::FindVoice(int id) const {
    for (const auto& v : _voices)
        if (v.id == id) return &v;
    return nullptr;
}

void AudioSystem::RemoveVoice(int id, bool tellOutput) {
    auto it = std::find_if(_voices.begin(), _voices.end(), [id](const Voice& v) { return v.id == id; });
    // An unknown or already removed id does nothing, and the output is not told a second time.
    if (it == _voices.end()) return;
    _voices.erase(it);
    if (tellOutput) _output->Stop(id, Now());
}

void AudioSystem::StopVoice(int voice) { RemoveVoice(voice, true); }

bool AudioSystem::IsVoicePlaying(int voice) const {
    const Voice* v = FindVoice(voice);
    return v && Now() < v->end;
}

double AudioSystem::VoiceTime(int voice) const {
    const Voice* v = FindVoice(voice);
    return v ? Now() - v->start : 0.0;
}

void AudioSystem::SetVoiceVolume(int voice, float volume) {
    if (Voice* v = FindVoice(voice)) {
        v->volume = volume;
        SendVolumes();
    }
}

void AudioSystem::FadeVoice(int id, float to, float seconds, bool stopAtEnd) {
    Voice* v = FindVoice(id);
    if (!v) return;
    // StopVoice erases the voice, so v must not be used after it.
    if (seconds <= 0) {
        v->fade = to;
        v->fading = false;
        if (stopAtEnd) StopVoice(id);
        return;
    }
    // A new fade replaces a running one from its present level, along with its choice of stopping
    // at the end.
    v->fadeFrom = v->fade;
    v->fadeTo = to;
    v->fadeStart = Now();
    v->fadeDuration = seconds;
    v->fading = true;
    v->stopAtFadeEnd = stopAtEnd;
}

float AudioSystem::EffectiveVolume(const Voice& v) const {
    float gain = 1.0f;
    // Voices on the Source bus match neither test, so the effects and music mutes leave them
    // alone.
    if (v.bus == AudioBus::Effects && _effectsMuted) gain = 0.0f;
    if (v.bus == AudioBus::Music) gain = _musicMuted ? 0.0f : (v.controller ? v.controller->Volume() : 1.0f);
    // A song at 0.8, half faded, under a controller at 0.5 gives 0.2. The clamp also covers
    // volumes above 1, which are stored as given.
    return std::clamp(v.volume * v.fade * gain, 0.0f, 1.0f);
}

void AudioSystem::SendVolumes() {
    double now = Now();
    for (auto& v : _voices) {
        float e = EffectiveVolume(v);
        if (std::abs(e - v.sent) > kVolumeEpsilon) {
            v.sent = e;
            _output->SetVolume(v.id, e, now);
        }
    }
}

void AudioSystem::Update() {
    double now = Now();
    // Delayed one-shots that are due, in the order they were asked for.
    std::vector<Pending> due;
    for (auto it = _pending.begin(); it != _pending.end();) {
        if (it->due <= now) {
            due.push_back(*it);
            it = _pending.erase(it);
        } else {
            ++it;
        }
    }
    for (const Pending& p : due) {
        const SoundGroupConfig* g = FindGroup(p.group);
        // The group may have been replaced by one with fewer variations during the delay; such a
        // play is dropped.
        if (g && p.variation < g->variations.size()) StartGroupVoice(*g, p.variation, p.volume);
    }
    // Fades; voices faded out for good stop.
    std::vector<int> finished;
    for (auto& v : _voices) {
        if (!v.fading) continue;
        double t = v.fadeDuration > 0 ? std::min(1.0, (now - v.fadeStart) / v.fadeDuration) : 1.0;
        v.fade = v.fadeFrom + (v.fadeTo - v.fadeFrom) * static_cast<float>(t);
        if (t >= 1.0) {
            v.fading = false;
            if (v.stopAtFadeEnd) finished.push_back(v.id);
        }
    }
    // Stopped after the walk, since StopVoice erases from the same list.
    for (int id : finished) StopVoice(id);
    // Runs after the fades, so controllers see songs that have just faded out, and before the
    // final send, so their own volume fades go out in the same frame.
    for (auto& c : _controllers) c->Update(now);
    // Voices that ran to their end leave quietly (the device ends them by itself, except a
    // looping one cut short). A controller's current song is the controller's to end; a song it
    // is fading out can end before its fade does.
    std::vector<std::pair<int, bool>> ended;
    for (const auto& v : _voices)
        if (now >= v.end && !(v.controller && v.controller->_voice == v.id)) ended.emplace_back(v.id, v.loop);
    for (auto [id, loops] : ended) RemoveVoice(id, loops);
    SendVolumes();
}

} // namespace Platform
