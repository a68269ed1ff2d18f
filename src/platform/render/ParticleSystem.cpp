/*
 * Simulates particles as a list of ages: Update advances them, drops those that reach their
 * lifetime, then adds new ones at the emission rate. Play, Stop and Clear only change the flags,
 * counters and ages that Update works from, on this system alone or with those below it.
 */
#include "platform/render/ParticleSystem.h"

#include <algorithm>

#include "platform/object/SceneObject.h"
#include "platform/time/Time.h"

namespace Platform {

std::vector<ParticleSystem*> ParticleSystem::Targets(bool withChildren) {
    if (!withChildren) return {this};
    return Object().GetComponentsInChildren<ParticleSystem>(true);
}

void ParticleSystem::Play(bool withChildren) {
    for (ParticleSystem* p : Targets(withChildren)) {
        // A system that is still emitting keeps its clock and fractional carry, so repeated calls
        // do not restart the cycle.
        if (!p->_emitting) {
            p->_time = 0.0f;
            p->_toEmit = 0.0f;
        }
        p->_playing = true;
        p->_emitting = true;
    }
}

void ParticleSystem::Stop(bool withChildren, bool clear) {
    for (ParticleSystem* p : Targets(withChildren)) {
        p->_emitting = false;
        p->_playing = false;
        if (clear) p->_ages.clear();
    }
}

void ParticleSystem::Clear(bool withChildren) {
    for (ParticleSystem* p : Targets(withChildren)) p->_ages.clear();
}

void ParticleSystem::Awake() {
    if (playOnAwake) Play(false);
}

void ParticleSystem::Update() {
    float dt = Time::DeltaTime();
    for (float& age : _ages) age += dt;
    _ages.erase(std::remove_if(_ages.begin(), _ages.end(), [this](float age) { return age >= lifetime; }), _ages.end());
    if (!_emitting) {
        if (_ages.empty()) _playing = false; // a finished cycle ends when its last particle dies
        return;
    }
    float before = _time;
    _time += dt;
    // Emission stops at the end of a non-looping cycle; only the part of the frame inside it counts.
    float emitting = (!loop && _time > duration) ? std::max(0.0f, duration - before) : dt;
    // The fraction carries over: at 10 per second and 0.25 s frames, 2.5 emits two and keeps 0.5,
    // so the next frame emits three. At maxParticles the units are still spent, which prevents a
    // later burst.
    _toEmit += emitting * emissionRate;
    while (_toEmit >= 1.0f) {
        _toEmit -= 1.0f;
        if (static_cast<int>(_ages.size()) < maxParticles) _ages.push_back(0.0f);
    }
    if (!loop && _time >= duration) {
        _emitting = false;
        _playing = !_ages.empty();
    }
}

} // namespace Platform
