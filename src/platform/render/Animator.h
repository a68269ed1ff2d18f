#pragma once
// Animators play named states, one at a time, whose lengths come from content. Poses are not
// simulated: an animator keeps the current state, its time and whether it has finished, which is
// what the game reads. A disabled animator stops advancing and keeps its last time.

#include <memory>
#include <string>
#include <vector>

#include "platform/assets/resources/Asset.h"
#include "platform/assets/resources/AssetCodec.h"
#include "platform/base/Delegate.h"
#include "platform/object/Component.h"
#include "platform/object/RefCodec.h"
#include "platform/object/Reflection.h"

namespace Platform {

class Resources;

struct AnimatorState {
    std::string name;
    float length = 1.0f; // seconds at speed 1
    bool loop = false;
};

PLATFORM_JSON_RECORD(AnimatorState, name, length, loop)

// A set of states from a JSON file (".anim"):
//   { "default": "Idle", "states": [ { "name": "Idle", "length": 1.5, "loop": true } ] }
class AnimationSet : public Asset {
public:
    const char* Kind() const override { return "animation set"; }
    std::string defaultState;
    std::vector<AnimatorState> states;
};

class Animator : public Component {
    PLATFORM_TYPE_NAME("Platform.Animator")
public:
    static auto Fields() {
        return std::make_tuple(Field("controller", &Animator::controller), Field("states", &Animator::states),
                               Field("defaultState", &Animator::defaultState), Field("speed", &Animator::speed));
    }
    bool HasState(const std::string& name) const { return FindState(name) != nullptr; }
    // Length in seconds of a state; 0 for an unknown one.
    float StateLength(const std::string& name) const;
    // Plays a state from a normalised time, stopping whatever played; false (and a warning) for
    // an unknown state.
    bool Play(const std::string& name, float normalizedTime = 0.0f);
    void Stop() { _playing = false; }
    // Back to the start of the current state.
    void Rewind() { _time = 0.0f; }
    // Applies the pose at the current time; listeners of Sampled see it.
    void Sample() { Sampled.Invoke(_current, NormalizedTime()); }
    // Shows a state's pose at a normalised time without playing it (it becomes the current
    // state, stopped); false (and a warning) for an unknown state.
    bool Sample(const std::string& name, float normalizedTime);

    const std::string& CurrentState() const { return _current; }
    bool IsPlaying() const { return _playing; }
    bool IsPlaying(const std::string& name) const { return _playing && _current == name; }
    // Time over length; grows past 1 for a looping state; 1 for a state of no length.
    float NormalizedTime() const;
    void SetNormalizedTime(float t);
    // A non-looping state that reached its end.
    bool IsFinished() const;
    float Speed() const { return speed; }
    void SetSpeed(float s) { speed = s; }

    // Called once when a non-looping state reaches its end.
    Delegate<const std::string&> StateFinished;
    Delegate<const std::string&, float> Sampled;

    // Configured fields: states from an animation set and/or listed here (the list wins on a
    // name in both), the state played on enable, speed.
    std::shared_ptr<AnimationSet> controller;
    std::vector<AnimatorState> states;
    std::string defaultState;
    float speed = 1.0f;

protected:
    void OnEnable() override;
    void Update() override;

private:
    const AnimatorState* FindState(const std::string& name) const;
    std::string _current;
    float _time = 0.0f;
    bool _playing = false;
    bool _finishAnnounced = false;
};

void RegisterAnimationLoader(Resources& resources);

} // namespace Platform
