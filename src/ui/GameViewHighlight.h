#pragma once
// The marker shown on a board node or location, and the singleton holding the two pools of them.

#include "framework/SingletonBehaviour.h"
#include "platform/object/RefCodec.h"
#include "platform/system/Color.h"
#include "ui/TemplatePool.h"

namespace QRN::Common {

class GameViewHighlight : public Platform::Component {
    PLATFORM_TYPE_NAME("QRN.Common.GameViewHighlight")
public:
    static constexpr const char* kDynamicColorTag = "HighlightDynamicColor";

    // The parts its users switch on and off to choose the marker's look.
    Platform::Ref<Platform::SceneObject> MainHighlight;
    Platform::Ref<Platform::SceneObject> Circle;
    Platform::Ref<Platform::SceneObject> Reticle;

    // Only the sprite renderers tagged for it, at any depth, take the colour.
    void SetColor(const Platform::Color& color);
    static void SetSpriteRendererColorRecursive(Platform::Transform* go, const Platform::Color& color);

    static auto Fields() {
        return std::make_tuple(Platform::Field("MainHighlight", &GameViewHighlight::MainHighlight),
                               Platform::Field("Circle", &GameViewHighlight::Circle),
                               Platform::Field("Reticle", &GameViewHighlight::Reticle));
    }
};

class GameViewHighlightManager : public SingletonBehaviour<GameViewHighlightManager> {
    PLATFORM_TYPE_NAME("QRN.Common.GameViewHighlightManager")
public:
    Platform::Ref<TemplatePool> PoolNodeHighlights;
    Platform::Ref<TemplatePool> PoolLocationHighlights;

    static auto Fields() {
        return std::make_tuple(Platform::Field("PoolNodeHighlights", &GameViewHighlightManager::PoolNodeHighlights),
                               Platform::Field("PoolLocationHighlights", &GameViewHighlightManager::PoolLocationHighlights));
    }
};

} // namespace QRN::Common
