#include "platform/widgets/Tween.h"

#include <algorithm>
#include <cmath>
#include <numbers>

#include "platform/time/Time.h"

namespace Platform {

namespace {
// Float steps of the frame time do not land exactly on the end; this close counts as there.
constexpr float kEndTolerance = 1e-5f;
} // namespace

float Tween::Now() const { return static_cast<float>(_ignoreTimeScale ? Time::RealtimeSinceStartup() : Time::TimeSinceStart()); }

void Tween::SetFactor(float factor) { _factor = factor < 0 ? 0 : (factor > 1 ? 1 : factor); }

float Tween::Shape(float f) const {
    constexpr float pi = std::numbers::pi_v<float>;
    float v = f;
    switch (_method) {
    case TweenMethod::Linear: break;
    case TweenMethod::EaseIn: v = 1.0f - std::sin(0.5f * pi * (1.0f - f)); break;
    case TweenMethod::EaseOut: v = std::sin(0.5f * pi * f); break;
    case TweenMethod::EaseInOut: v = f - std::sin(2.0f * pi * f) / (2.0f * pi); break;
    }
    return _animationCurve.Empty() ? v : _animationCurve.Evaluate(v);
}

void Tween::Sample(float factor, bool isFinished) { OnUpdate(Shape(factor < 0 ? 0 : (factor > 1 ? 1 : factor)), isFinished); }

void Tween::Play(bool forward) {
    _forward = forward;
    if (!Enabled()) {
        _started = false;
        SetEnabled(true);
    }
    // Applies the current factor at once (and finishes a zero-length play now); an inactive object
    // starts the play when it becomes active (OnEnable).
    if (Object().ActiveInHierarchy()) Advance(0.0f);
}

void Tween::ResetToBeginning() {
    _started = false;
    _factor = 0;
    Sample(0);
}

void Tween::ResetToEnd() {
    _started = false;
    _factor = 1;
    Sample(1);
}

void Tween::OnEnable() {
    // A re-enabled tween waits out its delay again from the frame it resumes.
    _started = false;
}

void Tween::Update() {
    float dt = _ignoreTimeScale ? Time::UnscaledDeltaTime() : Time::DeltaTime();
    Advance(dt);
}

void Tween::Advance(float dt) {
    float now = Now();
    if (!_started) {
        // The first step of a play only applies where the tween stands; time counts from here.
        _started = true;
        _startTime = now + _delay;
        dt = 0;
    }
    if (now < _startTime) return;
    // Only the part of the frame after the delay moves the tween.
    float step = std::min(dt, static_cast<float>(now - _startTime));
    float sign = _forward ? 1.0f : -1.0f;
    _factor += _duration <= 0.0f ? sign : sign * step / _duration;

    if (_style == TweenStyle::Loop) {
        if (_factor > 1.0f) _factor -= std::floor(_factor);
        if (_factor < 0.0f) _factor += 1.0f + std::floor(-_factor);
    } else if (_style == TweenStyle::PingPong) {
        if (_factor > 1.0f) {
            _factor = 1.0f - (_factor - std::floor(_factor));
            _forward = false;
        } else if (_factor < 0.0f) {
            _factor = -_factor;
            _factor -= std::floor(_factor);
            _forward = true;
        }
    }

    bool reachedEnd = _style == TweenStyle::Once &&
                      (_duration <= 0.0f || (_forward && _factor >= 1.0f - kEndTolerance) || (!_forward && _factor <= kEndTolerance));
    if (!reachedEnd) {
        Sample(_factor, false);
        return;
    }
    _factor = _forward ? 1.0f : 0.0f;
    Sample(_factor, true);
    SetEnabled(false);
    Tween* outer = s_current;
    s_current = this;
    _onFinished.Invoke();
    s_current = outer;
}

} // namespace Platform
