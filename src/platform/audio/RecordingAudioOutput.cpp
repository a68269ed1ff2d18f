/*
 * Appends one event to a single list for each start, volume change and stop of a voice, so events
 * stand in call order. The queries answer by scanning that list from the front.
 */
#include "platform/audio/AudioClip.h"
#include "platform/audio/AudioOutput.h"

namespace Platform {

void RecordingAudioOutput::Start(const AudioVoiceStart& s) {
    AudioEvent e;
    e.kind = AudioEvent::Kind::Play;
    e.voice = s.voice;
    e.clip = s.clip ? s.clip->name : std::string();
    e.owner = s.owner;
    e.bus = s.bus;
    e.volume = s.volume;
    e.pitch = s.pitch;
    e.loop = s.loop;
    e.time = s.time;
    _events.push_back(std::move(e));
}

void RecordingAudioOutput::SetVolume(int voice, float volume, double time) {
    AudioEvent e;
    e.kind = AudioEvent::Kind::Volume;
    e.voice = voice;
    e.volume = volume;
    e.time = time;
    _events.push_back(std::move(e));
}

void RecordingAudioOutput::Stop(int voice, double time) {
    AudioEvent e;
    e.kind = AudioEvent::Kind::Stop;
    e.voice = voice;
    e.time = time;
    _events.push_back(std::move(e));
}

// An empty clip name matches every play; the copies keep their recorded order.
std::vector<AudioEvent> RecordingAudioOutput::Plays(const std::string& clip) const {
    std::vector<AudioEvent> out;
    for (const auto& e : _events)
        if (e.kind == AudioEvent::Kind::Play && (clip.empty() || e.clip == clip)) out.push_back(e);
    return out;
}

// The start counts as a volume: a voice played at 0.5 and later set to 0.2 answers 0.2, even after
// its stop. With neither event recorded the answer is -1.
float RecordingAudioOutput::LastVolume(int voice) const {
    float v = -1.0f;
    for (const auto& e : _events)
        if (e.voice == voice && e.kind != AudioEvent::Kind::Stop) v = e.volume;
    return v;
}

bool RecordingAudioOutput::WasStopped(int voice) const {
    for (const auto& e : _events)
        if (e.voice == voice && e.kind == AudioEvent::Kind::Stop) return true;
    return false;
}

} // namespace Platform
