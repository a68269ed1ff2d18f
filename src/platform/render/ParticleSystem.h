#pragma once
// Particle systems: emission over time with lifetimes, counted rather than drawn in detail.
// Play, stop and clear act on the system and, by default, on the systems below it.

#include <vector>

#include "platform/object/Component.h"
#include "platform/object/RefCodec.h"
#include "platform/object/Reflection.h"

namespace Platform {

class ParticleSystem : public Component {
    PLATFORM_TYPE_NAME("Platform.ParticleSystem")
public:
    static auto Fields() {
        return std::make_tuple(Field("playOnAwake", &ParticleSystem::playOnAwake), Field("loop", &ParticleSystem::loop),
                               Field("duration", &ParticleSystem::duration), Field("emissionRate", &ParticleSystem::emissionRate),
                               Field("lifetime", &ParticleSystem::lifetime), Field("maxParticles", &ParticleSystem::maxParticles));
    }
    void Play(bool withChildren = true);
    // Stops emitting; live particles run out their lifetime unless cleared.
    void Stop(bool withChildren = true, bool clear = false);
    void Clear(bool withChildren = true);

    // Emitting, or not yet stopped with particles still alive.
    bool IsPlaying() const { return _playing; }
    bool IsEmitting() const { return _emitting; }
    int ParticleCount() const { return static_cast<int>(_ages.size()); }
    // Seconds since the last start.
    float PlayTime() const { return _time; }

    // Configured fields.
    bool playOnAwake = true;
    bool loop = true;
    float duration = 5.0f;      // seconds of emission per cycle
    float emissionRate = 10.0f; // particles per second
    float lifetime = 5.0f;      // seconds a particle lives
    int maxParticles = 1000;

protected:
    void Awake() override;
    void Update() override;

private:
    std::vector<ParticleSystem*> Targets(bool withChildren);
    bool _playing = false;
    bool _emitting = false;
    float _time = 0.0f;
    float _toEmit = 0.0f;
    std::vector<float> _ages;
};

} // namespace Platform
