/*
 * Moves an object a little closer to its target each frame, disables itself once near enough, then
 * tells its callback and its receiver. Begin starts or redirects the spring. A threshold of zero
 * means that the stopping distance is still to be measured, which the next update does.
 */
#include "framework/SpringPositionNew.h"

#include "platform/object/RefCodec.h"
#include "platform/object/SceneObject.h"
#include "platform/object/Transform.h"
#include "platform/time/Time.h"
#include "platform/widgets/PointerEvents.h"
#include "platform/widgets/ScrollView.h"
#include "platform/widgets/SpringMath.h"

namespace QRN::Common {

SpringPositionNew* SpringPositionNew::current = nullptr;

namespace {
float SquaredDistance(const glm::vec3& a, const glm::vec3& b) {
    glm::vec3 d = a - b;
    return glm::dot(d, d);
}
} // namespace

void SpringPositionNew::Start() {
    if (updateScrollView) mSv.Reset(GetComponentInParent<Platform::ScrollView>());
}

void SpringPositionNew::Update() {
    const float dt = ignoreTimeScale ? Platform::Time::UnscaledDeltaTime() : Platform::Time::DeltaTime();
    Platform::Transform& t = GetTransform();
    glm::vec3 position = worldSpace ? t.Position() : t.LocalPosition();
    // The threshold is compared with squared distances: a local move of 100 units gives 10000 *
    // 0.00001 = 0.1, so it stops within about 0.32 units.
    if (mThreshold == 0.0f) mThreshold = SquaredDistance(position, target) * (worldSpace ? 0.001f : 0.00001f);
    position = Platform::SpringMath::Lerp(position, target, strength, dt);
    if (worldSpace)
        t.SetPosition(position);
    else
        t.SetLocalPosition(position);
    if (SquaredDistance(position, target) <= mThreshold) {
        // Disabled before the announcements, so that a callback calling Begin finds a stopped
        // spring and its restart is not undone afterwards.
        SetEnabled(false);
        current = this;
        if (onFinished) onFinished();
        if (Platform::SceneObject* receiver = eventReceiver.Get(); receiver && !callWhenFinished.empty())
            Platform::SendMessage(receiver, callWhenFinished);
        current = nullptr;
    }
    if (auto* sv = mSv.Get()) sv->UpdateScrollbars(false);
}

SpringPositionNew* SpringPositionNew::Begin(Platform::SceneObject* go, glm::vec3 pos, float springStrength) {
    if (!go) return nullptr;
    SpringPositionNew* spring = go->GetComponent<SpringPositionNew>();
    if (!spring) spring = go->AddComponent<SpringPositionNew>();
    spring->target = pos;
    spring->strength = springStrength;
    // Drops the previous caller's callback; a new one is set on the returned spring.
    spring->onFinished = nullptr;
    if (!spring->Enabled()) {
        spring->mThreshold = 0.0f;
        spring->SetEnabled(true);
    }
    return spring;
}

} // namespace QRN::Common
