/*
 * Declares components that share one pattern: public members are settings, listed in Fields for
 * reflection, and private members are working state. That state is prepared in Awake or Start and
 * then advanced by the frame callbacks, so it does not belong in the configured fields.
 * AlignToViewPlane differs in acting once, at its start.
 */
#pragma once
// Small components that scene content puts on objects to animate materials and orientations.
// All settings are configured fields; times are game time.

#include <memory>
#include <string>

#include <glm/glm.hpp>

#include "platform/base/Ref.h"
#include "platform/object/Component.h"
#include "platform/object/Reflection.h"
#include "platform/object/RefCodec.h"
#include "platform/render/Camera.h"
#include "platform/render/Renderer.h"
#include "platform/render/Material.h"

namespace Platform {
class Camera;
class Renderer;
} // namespace Platform

namespace QRN::Common {

// Scrolls a texture's offset; each coordinate that leaves -1..1 starts again from 0.
class AnimateUV : public Platform::Component {
    PLATFORM_TYPE_NAME("QRN.Common.AnimateUV")
public:
    std::string TextureName;
    // Texture offset per second. At 0.2 a coordinate needs about five seconds to get from 0 to the
    // limit of 1, where it restarts.
    glm::vec2 AnimationSpeed{0.0f, 0.2f};
    glm::vec2 InitialOffset{0.0f, 0.0f};
    // When set, the offset is written to the renderer's shared material, so other users of that
    // material scroll along. Read only in Awake; later changes have no effect.
    bool UseSharedMaterial = false;
    // Optional; when unset, the renderer on the same object supplies the material.
    Platform::Ref<Platform::Renderer> TargetRenderer;

    glm::vec2 Offset() const { return _offset; }
    static auto Fields() {
        return std::make_tuple(Platform::Field("TextureName", &AnimateUV::TextureName),
                               Platform::Field("AnimationSpeed", &AnimateUV::AnimationSpeed),
                               Platform::Field("InitialOffset", &AnimateUV::InitialOffset),
                               Platform::Field("UseSharedMaterial", &AnimateUV::UseSharedMaterial),
                               Platform::Field("TargetRenderer", &AnimateUV::TargetRenderer));
    }

protected:
    void Awake() override;
    // Runs the scroll after the Update calls of the frame.
    void LateUpdate() override;

private:
    std::shared_ptr<Platform::Material> _sharedMaterial; // keeps a shared material alive
    // Not owned. It points at the shared material held above or at the one the renderer hands out,
    // and stays null when no renderer was found; the offset then advances without being written.
    Platform::Material* _material = nullptr;
    glm::vec2 _offset{0.0f};
};

// An intensity that wanders between two limits in segments of random length.
class FakeFlickeringLight : public Platform::Component {
    PLATFORM_TYPE_NAME("QRN.Common.FakeFlickeringLight")
public:
    static constexpr const char* kIntensityProperty = "_Intensity";
    // Both setting and output: the configured value is where the first segment starts, and Update
    // then overwrites it every frame. A start outside the limits is brought inside them during
    // that first segment.
    float Intensity = 0.0f;
    // The end value of each segment is drawn between these two. If they are equal, the intensity
    // settles there after one segment.
    float MinIntensity = 0.0f;
    float MaxIntensity = 0.0f;
    // Bounds, in seconds, for the random length of a segment; shorter ones make the flicker more
    // nervous.
    float MinDuration = 0.1f;
    float MaxDuration = 0.2f;
    // Falls back to the renderer on the same object at Start. While it is null, Update does
    // nothing.
    Platform::Ref<Platform::Renderer> Renderer;

    static auto Fields() {
        return std::make_tuple(Platform::Field("Intensity", &FakeFlickeringLight::Intensity),
                               Platform::Field("MinIntensity", &FakeFlickeringLight::MinIntensity),
                               Platform::Field("MaxIntensity", &FakeFlickeringLight::MaxIntensity),
                               Platform::Field("MinDuration", &FakeFlickeringLight::MinDuration),
                               Platform::Field("MaxDuration", &FakeFlickeringLight::MaxDuration),
                               Platform::Field("Renderer", &FakeFlickeringLight::Renderer));
    }

protected:
    void Start() override;
    void Update() override;

private:
    // Kept between frames so that each update changes only the intensity and sends the other
    // values along unchanged.
    Platform::MaterialPropertyBlock _block;
    // Looked up from the property name once in Start, which spares a lookup by name every frame.
    int _propertyId = -1;
    float _start = 0.0f;
    float _end = 0.0f;
    float _duration = 0.0f;
    // Seconds spent in the current segment. It restarts at 0, so time beyond a segment's end is
    // not credited to the next.
    float _elapsed = 0.0f;
    // Starts true so that the first Update chooses an end value and duration before it
    // interpolates.
    bool _segmentDone = true;
};

// Turns its object at a constant rate, independent of the frame rate because each step is scaled
// by delta time.
class RotateObject : public Platform::Component {
    PLATFORM_TYPE_NAME("QRN.Common.RotateObject")
public:
    // Turn per second about each axis. With the default, a frame of 0.02 seconds turns 0.8 about
    // y.
    glm::vec3 speed{0.0f, 40.0f, 0.0f};
    static auto Fields() {
        return std::make_tuple(Platform::Field("speed", &RotateObject::speed));
    }

protected:
    void Update() override;
};

// Turns its object towards the main camera.
class Billboard : public Platform::Component {
    PLATFORM_TYPE_NAME("QRN.Common.Billboard")
protected:
    void Update() override;
};

// Aligns its object once, at Start. Later camera movement is not followed, unlike Billboard, which
// turns every frame.
class AlignToViewPlane : public Platform::Component {
    PLATFORM_TYPE_NAME("QRN.Common.AlignToViewPlane")
public:
    bool LocalRotation = false;
    static auto Fields() {
        return std::make_tuple(Platform::Field("LocalRotation", &AlignToViewPlane::LocalRotation));
    }

protected:
    void Start() override;
};

// Places its object where another one shows on screen, as seen by a second camera.
class WorldToScreenTest : public Platform::Component {
    PLATFORM_TYPE_NAME("QRN.Common.WorldToScreenTest")
public:
    // Both references and a main camera are needed; if one is missing the object stays where it
    // was.
    Platform::Ref<Platform::SceneObject> ToFollow;
    Platform::Ref<Platform::Camera> SceneCamera;
    static auto Fields() {
        return std::make_tuple(Platform::Field("ToFollow", &WorldToScreenTest::ToFollow),
                               Platform::Field("SceneCamera", &WorldToScreenTest::SceneCamera));
    }

protected:
    void Update() override;
};

// Kept for the scenes that carry them; they do nothing.
class IncrementRenderQueue : public Platform::Component {
    PLATFORM_TYPE_NAME("QRN.Common.IncrementRenderQueue")
};

class TrackMouseMovement : public Platform::Component {
    PLATFORM_TYPE_NAME("QRN.Common.TrackMouseMovement")
};

class ParticleScaler : public Platform::Component {
    PLATFORM_TYPE_NAME("QRN.Common.ParticleScaler")
public:
    float particleScale = 1.0f;
    bool alsoScaleGameobject = true;
    static auto Fields() {
        return std::make_tuple(Platform::Field("particleScale", &ParticleScaler::particleScale),
                               Platform::Field("alsoScaleGameobject", &ParticleScaler::alsoScaleGameobject));
    }
};

} // namespace QRN::Common
