#pragma once
// Pulls its object towards a target with the toolkit's frame-rate independent spring, and stops
// (without snapping) once it is within a share of the distance it started from.

#include <functional>
#include <string>

#include <glm/glm.hpp>

#include "platform/base/Ref.h"
#include "platform/object/Component.h"
#include "platform/object/RefCodec.h"
#include "platform/object/Reflection.h"

namespace Platform {
class ScrollView;
}

namespace QRN::Common {

class SpringPositionNew : public Platform::Component {
    PLATFORM_TYPE_NAME("QRN.Common.SpringPositionNew")
public:
    using OnFinished = std::function<void()>;

    // The spring whose finish is being announced; null otherwise.
    static SpringPositionNew* current;

    glm::vec3 target{0.0f};
    float strength = 10.0f;
    bool worldSpace = false;
    bool ignoreTimeScale = false;
    bool updateScrollView = false;
    OnFinished onFinished;
    Platform::Ref<Platform::SceneObject> eventReceiver;
    std::string callWhenFinished;

    float Threshold() const { return mThreshold; }

    // Sets the target of the object's spring (added when missing) and starts it when stopped; a
    // running spring keeps its stopping distance.
    static SpringPositionNew* Begin(Platform::SceneObject* go, glm::vec3 pos, float strength);

    static auto Fields() {
        return std::make_tuple(Platform::Field("target", &SpringPositionNew::target),
                               Platform::Field("strength", &SpringPositionNew::strength),
                               Platform::Field("worldSpace", &SpringPositionNew::worldSpace),
                               Platform::Field("ignoreTimeScale", &SpringPositionNew::ignoreTimeScale),
                               Platform::Field("updateScrollView", &SpringPositionNew::updateScrollView),
                               Platform::Field("eventReceiver", &SpringPositionNew::eventReceiver),
                               Platform::Field("callWhenFinished", &SpringPositionNew::callWhenFinished));
    }

protected:
    void Start() override;
    void Update() override;

private:
    float mThreshold = 0.0f;
    Platform::Ref<Platform::ScrollView> mSv;
};

} // namespace QRN::Common
