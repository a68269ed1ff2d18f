#pragma once
// A headless board for the board tests: the boot object (for the input delay), the node-highlight
// pool, the tile manager and helpers that lay tiles and nodes.

#include <memory>

#include <glm/glm.hpp>

#include "BoardRig.h"
#include "framework/CameraController.h"
#include "framework/FrameworkRegistration.h"
#include "framework/UIDraggableCameraNew.h"
#include "framework/MapTile.h"
#include "framework/MapTileManager.h"
#include "framework/Node.h"
#include "framework/PersistentSceneObject.h"
#include "platform/object/Reflection.h"
#include "platform/object/Template.h"
#include "platform/physics/Collider.h"
#include "platform/render/Camera.h"
#include "platform/render/Renderer.h"
#include "platform/render/Texture.h"
#include "platform/system/Json.h"
#include "platform/widgets/WidgetTestSupport.h"
#include "ui/GameViewHighlight.h"
#include "ui/TemplatePool.h"
#include "ui/UiTypes.h"

namespace BoardTests {

class BoardTest : public WidgetTests::WidgetTest {
protected:
    void SetUp() override {
        WidgetTest::SetUp();
        QRN::KX::RegisterUiTypes();
        QRN::Common::RegisterFrameworkTypes();
        // The boot object only for its input delay: its start-up sequence stays off.
        boot = Platform::SceneObject::Create("Boot")->AddComponent<QRN::Common::PersistentSceneObject>();
        boot->SetEnabled(false);
        tiles = Platform::SceneObject::Create("Tiles")->AddComponent<QRN::Common::MapTileManager>();
    }

    QRN::Common::TemplatePool* MakeHighlightPool(int size) {
        Platform::SceneObject* o = Platform::SceneObject::Create("Highlights");
        o->SetActive(false);
        auto* pool = o->AddComponent<QRN::Common::TemplatePool>();
        pool->Template = std::make_shared<Platform::TemplateAsset>();
        pool->Template->tree = Platform::Json::parse(R"({"name": "Marker",
            "components": [{"type": "QRN.Common.GameViewHighlight",
                            "fields": {"MainHighlight": {"ref": "main"}, "Circle": {"ref": "circle"}}}],
            "children": [{"name": "Main", "id": "main"}, {"name": "Circle", "id": "circle"}]})");
        pool->Size = size;
        o->SetActive(true);
        auto* manager = Platform::SceneObject::Create("HighlightManager")->AddComponent<QRN::Common::GameViewHighlightManager>();
        manager->PoolNodeHighlights.Reset(pool);
        return pool;
    }

    // A sprite of `size` world units.
    static std::shared_ptr<Platform::Sprite> SpriteOfSize(float size) {
        auto sprite = std::make_shared<Platform::Sprite>();
        sprite->rect = {0, 0, size * 100.0f, size * 100.0f};
        sprite->pixelsPerUnit = 100.0f;
        return sprite;
    }

    // A node with a sprite and a box collider on the board layer, made the way a scene makes it.
    template <class T = QRN::Common::Node>
    T* MakeNode(const char* name, glm::vec3 position = glm::vec3(0.0f)) {
        Platform::SceneObject* o = Platform::SceneObject::Create(name);
        o->SetActive(false);
        o->SetLayer(8);
        o->GetTransform().SetPosition(position);
        o->AddComponent<Platform::SpriteRenderer>()->SetSprite(SpriteOfSize(1.0f));
        o->AddComponent<Platform::BoxCollider>();
        T* node = o->AddComponent<T>();
        o->SetActive(true);
        return node;
    }

    // A tile whose renderer covers min..max in the board plane, its object at the centre.
    QRN::Common::MapTile* MakeTile(const char* name, glm::vec2 min, glm::vec2 max) {
        Platform::SceneObject* o = Platform::SceneObject::Create(name);
        glm::vec2 centre = (min + max) * 0.5f;
        o->GetTransform().SetPosition(glm::vec3(centre, 0.0f));
        auto* mesh = o->AddComponent<Platform::MeshRenderer>();
        mesh->boundsCenter = glm::vec3(0.0f);
        mesh->boundsSize = glm::vec3(max - min, 0.0f);
        return o->AddComponent<QRN::Common::MapTile>();
    }

    QRN::Common::CameraController* MakeCameraRig(bool withTouch = false) {
        BoardRig rig = MakeBoardRig(withTouch);
        touch = rig.touch;
        drag = rig.drag;
        return rig.controller;
    }

    QRN::Common::PersistentSceneObject* boot = nullptr;
    QRN::Common::UIDraggableCameraNew* touch = nullptr;
    QRN::Common::UIDragCameraNew* drag = nullptr;
    QRN::Common::MapTileManager* tiles = nullptr;
};

} // namespace BoardTests
