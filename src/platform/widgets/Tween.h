#pragma once
// Tweens: a factor from 0 to 1 over `duration` seconds, after a start delay, shaped by a method and
// an optional keyframed curve, applied to one property. The component's enabled flag is the
// running flag: a play enables it, the tween disables itself in the frame its play reaches the end
// (style Once). A tween advances only while its object is active; an enabled tween plays forwards
// by itself from its first frame.
//
// Time base: game time (frame time x time scale), like every timed wait, so "wait for the tween's
// duration" and the tween end together. Only a tween whose `ignoreTimeScale` is set (a template
// field) runs on unscaled real time.
//
// Defaults of a tween added at run time: duration 1 s, delay 0, Linear, Once, game time, factor 0,
// direction forwards, enabled (so it starts playing on its first frame; disable it or call Sample
// to hold it). The from/to values of each kind are listed in docs/widgets.md.

#include <functional>

#include "platform/base/Delegate.h"
#include "platform/object/Component.h"
#include "platform/object/RefCodec.h"
#include "platform/object/Reflection.h"
#include "platform/object/SceneObject.h"
#include "platform/routine/Routine.h"
#include "platform/widgets/AnimationCurve.h"

namespace Platform {

enum class TweenMethod { Linear = 0, EaseIn = 1, EaseOut = 2, EaseInOut = 3 };
enum class TweenStyle { Once = 0, Loop = 1, PingPong = 2 };
enum class TweenDirection { Reverse = -1, Toggle = 0, Forward = 1 };

class Tween : public Component {
    PLATFORM_TYPE_NAME("Platform.Widgets.Tween")
public:
    float Duration() const { return _duration; }
    void SetDuration(float seconds) { _duration = seconds < 0 ? 0 : seconds; }
    float StartDelay() const { return _delay; }
    void SetStartDelay(float seconds) { _delay = seconds < 0 ? 0 : seconds; }
    TweenMethod Method() const { return _method; }
    void SetMethod(TweenMethod m) { _method = m; }
    TweenStyle Style() const { return _style; }
    void SetStyle(TweenStyle s) { _style = s; }
    AnimationCurve& Curve() { return _animationCurve; }
    void SetCurve(AnimationCurve c) { _animationCurve = std::move(c); }
    bool IgnoreTimeScale() const { return _ignoreTimeScale; }
    void SetIgnoreTimeScale(bool v) { _ignoreTimeScale = v; }
    int Group() const { return _tweenGroup; }

    float Factor() const { return _factor; }
    // Sets where the tween stands (0..1) without applying it; Sample applies.
    void SetFactor(float factor);
    TweenDirection Direction() const { return _forward ? TweenDirection::Forward : TweenDirection::Reverse; }
    bool IsRunning() const { return Enabled(); }

    // Plays from where the tween stands towards 1 (forwards) or 0 (backwards). On an active object
    // the current factor is applied at once (a zero-length play ends inside the call). On an
    // inactive object the play is only armed: the running flag goes on and nothing is applied,
    // moved or finished until the object becomes active, where the play starts from where it
    // stands, its delay counting from then.
    void Play(bool forward = true);
    void PlayForward() { Play(true); }
    void PlayReverse() { Play(false); }
    // Reverses the direction of play.
    void Toggle() { Play(!_forward); }
    // Factor 0 (or 1), applied now; the start delay counts again at the next play.
    void ResetToBeginning();
    void ResetToEnd();
    // Applies the property at `factor` now, without playing or moving the factor.
    void Sample(float factor, bool isFinished = false);
    // The shaped value of a factor (method, then curve).
    float Shape(float factor) const;

    // Finished callbacks, called after the tween has switched itself off.
    DelegateId AddOnFinished(std::function<void()> fn) { return _onFinished.Add(std::move(fn)); }
    DelegateId SetOnFinished(std::function<void()> fn) { return _onFinished.Set(std::move(fn)); }
    // Bound to `owner`: dropped once the owner is destroyed.
    DelegateId AddOnFinished(const Tracked* owner, std::function<void()> fn) { return _onFinished.Add(owner, std::move(fn)); }
    DelegateId SetOnFinished(const Tracked* owner, std::function<void()> fn) { return _onFinished.Set(owner, std::move(fn)); }
    bool RemoveOnFinished(DelegateId id) { return _onFinished.Remove(id); }
    void ClearOnFinished() { _onFinished.Clear(); }
    Delegate<>& OnFinished() { return _onFinished; }
    // The tween whose finish is being announced (null otherwise).
    static Tween* Current() { return s_current; }

    // The tween of kind T on the object (added when missing), reset to factor 0, set to `duration`
    // and playing forwards.
    template <class T>
    static T* Begin(SceneObject* object, float duration);
    template <class T>
    static T* GetOrAdd(SceneObject* object);
    // Waits for the end of a play: `co_await Tween::WaitForEnd(tween)` resumes once the running
    // flag is off (tested at once, then each frame), or once the tween is destroyed.
    static WaitWhile WaitForEnd(Ref<Tween> tween) {
        return WaitWhile{[tween] { return tween->IsRunning(); }, tween};
    }

    // The template fields of every tween; a kind of tween adds its own after them.
    static auto Fields() {
        return std::make_tuple(Field("duration", &Tween::_duration), Field("delay", &Tween::_delay), Field("method", &Tween::_method),
                               Field("style", &Tween::_style), Field("animationCurve", &Tween::_animationCurve),
                               Field("ignoreTimeScale", &Tween::_ignoreTimeScale), Field("tweenGroup", &Tween::_tweenGroup));
    }

protected:
    // Applies the property at a shaped factor.
    virtual void OnUpdate(float shapedFactor, bool isFinished) = 0;
    void OnEnable() override;
    void Update() override;

    float _duration = 1.0f;
    float _delay = 0.0f;
    TweenMethod _method = TweenMethod::Linear;
    TweenStyle _style = TweenStyle::Once;
    AnimationCurve _animationCurve;
    bool _ignoreTimeScale = false;
    int _tweenGroup = 0;

private:
    void Advance(float dt);
    float Now() const;

    float _factor = 0.0f;
    bool _forward = true;
    bool _started = false;
    double _startTime = 0;
    Delegate<> _onFinished;
    static inline Tween* s_current = nullptr;
};


template <class T>
T* Tween::GetOrAdd(SceneObject* object) {
    if (!object) return nullptr;
    if (T* t = object->GetComponent<T>()) return t;
    return object->AddComponent<T>();
}

template <class T>
T* Tween::Begin(SceneObject* object, float duration) {
    T* t = GetOrAdd<T>(object);
    if (!t) return nullptr;
    t->SetDuration(duration);
    t->_factor = 0;
    t->_started = false;
    t->Play(true);
    return t;
}

} // namespace Platform
