/*
 * Advances one named state by frame time, tells listeners when it ends, and loads sets of such
 * states from JSON. The current state is held by name and looked up again through FindState when
 * its length is needed, so nothing points into the state lists between calls. Play sets name, time
 * and flags together; Update moves the time and stops a non-looping state at its length. _time is
 * in seconds, while callers pass and read fractions of the length.
 */
#include "platform/render/Animator.h"

#include <algorithm>

#include "platform/assets/resources/Resources.h"
#include "platform/system/JsonRecord.h"
#include "platform/system/Log.h"
#include "platform/time/Time.h"

namespace Platform {

const AnimatorState* Animator::FindState(const std::string& name) const {
    for (const auto& s : states)
        if (s.name == name) return &s;
    if (controller)
        for (const auto& s : controller->states)
            if (s.name == name) return &s;
    return nullptr;
}

float Animator::StateLength(const std::string& name) const {
    const AnimatorState* s = FindState(name);
    return s ? s->length : 0.0f;
}

bool Animator::Play(const std::string& name, float normalizedTime) {
    const AnimatorState* s = FindState(name);
    if (!s) {
        Log::Warning("Animator has no state " + name, this);
        return false;
    }
    _current = name;
    // Clamped from below only: 1.5 on a 2 second state starts at 3 seconds, which for a loop is a
    // later round.
    _time = std::max(0.0f, normalizedTime) * s->length;
    _playing = true;
    _finishAnnounced = false;
    return true;
}

bool Animator::Sample(const std::string& name, float normalizedTime) {
    if (!Play(name, normalizedTime)) return false;
    _playing = false;
    Sample();
    return true;
}

float Animator::NormalizedTime() const {
    const AnimatorState* s = FindState(_current);
    if (!s) return 0.0f;
    return s->length > 0.0f ? _time / s->length : 1.0f;
}

void Animator::SetNormalizedTime(float t) {
    const AnimatorState* s = FindState(_current);
    if (!s) return;
    _time = std::max(0.0f, t) * s->length;
    // Moving back before the end rearms StateFinished; staying at or past it does not. _playing is
    // left alone, so a stopped state stays stopped.
    _finishAnnounced = _finishAnnounced && IsFinished();
}

bool Animator::IsFinished() const {
    const AnimatorState* s = FindState(_current);
    return s && !s->loop && _time >= s->length;
}

void Animator::OnEnable() {
    // The current state survives being disabled and enabled again; the default is only for an
    // animator that has none yet.
    if (!_current.empty()) return;
    std::string first = !defaultState.empty() ? defaultState : (controller ? controller->defaultState : std::string());
    if (!first.empty()) Play(first);
}

void Animator::Update() {
    if (!_playing) return;
    const AnimatorState* s = FindState(_current);
    if (!s) return;
    _time += Time::DeltaTime() * speed;
    if (!s->loop && _time >= s->length) {
        _time = s->length;
        // The time and both flags are set before listeners run, so a Play from one of them is not
        // overwritten afterwards.
        _playing = false;
        if (!_finishAnnounced) {
            _finishAnnounced = true;
            StateFinished.Invoke(_current);
        }
    }
}

namespace {
std::shared_ptr<Asset> LoadAnimationSet(const std::filesystem::path& file, std::string& error) {
    auto json = Resources::ReadFileJson(file, error);
    if (!json) return nullptr;
    auto& j = *json;
    if (!j.is_object() || !j.contains("states") || !j["states"].is_array()) {
        error = "expected an object with a \"states\" list";
        return nullptr;
    }
    auto set = std::make_shared<AnimationSet>();
    if (j.contains("default") && j["default"].is_string()) set->defaultState = j["default"].get<std::string>();
    for (const auto& e : j["states"]) {
        float length = 0;
        // The order matters: operator[] on a const JSON object needs the key to exist, so contains
        // comes first. One bad state rejects the whole set.
        if (!e.is_object() || !e.contains("name") || !e["name"].is_string() || !e.contains("length") ||
            !ReadJsonNumber(e["length"], length) || length < 0) {
            error = "a state needs a \"name\" and a \"length\" of 0 or more seconds";
            return nullptr;
        }
        AnimatorState s;
        s.name = e["name"].get<std::string>();
        s.length = length;
        s.loop = e.contains("loop") && e["loop"].is_boolean() && e["loop"].get<bool>();
        set->states.push_back(std::move(s));
    }
    return set;
}
} // namespace

void RegisterAnimationLoader(Resources& resources) { resources.RegisterLoader<AnimationSet>({".anim"}, LoadAnimationSet); }

} // namespace Platform
