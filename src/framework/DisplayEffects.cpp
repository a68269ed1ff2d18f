/*
 * Runs the per-frame work of the display components. The animated ones keep their progress in
 * members and advance it by the frame's delta time, then write the result to a material or
 * property block. The orienting ones read the current cameras and set their own transform, doing
 * nothing for a frame in which a needed object is absent.
 */
#include "framework/DisplayEffects.h"

#include <algorithm>

#include "framework/CameraController.h"
#include "platform/object/RefCodec.h"
#include "platform/object/SceneObject.h"
#include "platform/render/Camera.h"
#include "platform/render/Renderer.h"
#include "platform/system/Random.h"
#include "platform/time/Time.h"

namespace QRN::Common {

using Platform::Time;

void AnimateUV::Awake() {
    // A configured renderer takes precedence; the one on this object is the fallback.
    Platform::Renderer* target = TargetRenderer.Get() ? TargetRenderer.Get() : GetComponent<Platform::Renderer>();
    if (!target) return;
    if (UseSharedMaterial) {
        _sharedMaterial = target->SharedMaterial();
        _material = _sharedMaterial.get();
    } else {
        _material = target->GetMaterial();
    }
    _offset = InitialOffset;
    if (_material) _material->SetTextureOffset(TextureName, _offset);
}

void AnimateUV::LateUpdate() {
    _offset += AnimationSpeed * Time::DeltaTime();
    // The overshoot is dropped, not carried over: an offset of 1.02 becomes 0, not 0.02.
    for (int i = 0; i < 2; ++i)
        if (_offset[i] < -1.0f || _offset[i] > 1.0f) _offset[i] = 0.0f;
    Platform::Renderer* own = GetComponent<Platform::Renderer>();
    if (_material && own && own->Enabled()) _material->SetTextureOffset(TextureName, _offset);
}

void FakeFlickeringLight::Start() {
    if (!Renderer.Get()) Renderer.Reset(GetComponent<Platform::Renderer>());
    // Begins with the renderer's present values, so writing the block back later keeps its other
    // properties.
    if (auto* r = Renderer.Get()) r->GetPropertyBlock(_block);
    _propertyId = Platform::Shader::PropertyToID(kIntensityProperty);
}

void FakeFlickeringLight::Update() {
    Platform::Renderer* r = Renderer.Get();
    if (!r) return;
    if (_segmentDone) {
        // Each segment begins where the last one ended, which keeps the intensity free of jumps.
        _start = Intensity;
        _end = MinIntensity + Platform::Random::Value() * (MaxIntensity - MinIntensity);
        _duration = Platform::Random::Range(MinDuration, MaxDuration);
        _elapsed = 0.0f;
        _segmentDone = false;
    }
    _elapsed += Time::DeltaTime();
    // A duration of zero counts as finished at once and avoids the division. Otherwise 0.05 of 0.2
    // seconds gives a share of 0.25, so going from 1 to 3 yields 1.5.
    float share = _duration > 0.0f ? std::min(_elapsed / _duration, 1.0f) : 1.0f;
    if (share >= 1.0f) _segmentDone = true;
    Intensity = _start + (_end - _start) * share;
    _block.SetFloat(_propertyId, Intensity);
    r->SetPropertyBlock(_block);
}

void RotateObject::Update() { GetTransform().Rotate(speed * Time::DeltaTime(), false); }

void Billboard::Update() {
    if (Platform::Camera* main = Platform::Camera::Main()) GetTransform().LookAt(main->GetTransform().Position(), glm::vec3(0, 1, 0));
}

void AlignToViewPlane::Start() { CameraAlignment::AlignToViewPlane(&GetTransform(), LocalRotation); }

void WorldToScreenTest::Update() {
    Platform::Camera* main = Platform::Camera::Main();
    Platform::SceneObject* follow = ToFollow.Get();
    Platform::Camera* sceneCamera = SceneCamera.Get();
    if (!main || !follow || !sceneCamera) return;
    glm::vec3 screen = main->WorldToScreenPoint(follow->GetTransform().Position());
    // Only the screen x and y are carried over; the first camera's depth has no meaning for the
    // second.
    screen.z = 0.0f;
    GetTransform().SetPosition(sceneCamera->ScreenToWorldPoint(screen));
}

} // namespace QRN::Common
