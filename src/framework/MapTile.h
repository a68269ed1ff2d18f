#pragma once
// One tile of a mission's board, faded in and out through a float property of its material.
// Tiles start hidden; a revealed tile joins the tile manager, whose bounds hold the camera's focus.

#include <memory>
#include <string>
#include <vector>

#include "framework/CutsceneModel.h"
#include "platform/base/Delegate.h"
#include "platform/base/Ref.h"
#include "platform/object/Component.h"
#include "platform/object/RefCodec.h"
#include "platform/object/Reflection.h"
#include "platform/physics/Geometry.h"

namespace Platform {
class Renderer;
}

namespace QRN::Common {

class Node;
class TweenMaterialProperty;

class MapTile : public Platform::Component {
    PLATFORM_TYPE_NAME("QRN.Common.MapTile")
public:
    static constexpr const char* kFadeProperty = "_UniversalEffectSlider";
    static constexpr float kFadeDuration = 1.0f;

    std::shared_ptr<TileModel> Model;

    bool IsVisible() const;
    Platform::Bounds TileBounds() const;
    const std::string& Name() const { return _name; }
    TweenMaterialProperty* Fade() const { return _tweenShowHide.Get(); }

    virtual void Reveal(bool tween);
    virtual void Hide(bool tween);
    virtual void Initialize();
    virtual void OnTweenHideFinished();
    void InitializeTween();

    static auto Fields() {
        return std::make_tuple(Platform::Field("_name", &MapTile::_name));
    }

protected:
    void Awake() override { Initialize(); }
    void OnDestroy() override;

    std::string _name;
    Platform::Ref<Platform::Renderer> _renderer;
    Platform::Ref<TweenMaterialProperty> _tweenShowHide;

private:
    Platform::DelegateId _hideFinishedId{};
};

// The root of a board: every tile and node in its tree, inactive ones included, taken at creation.
class Map : public Platform::Component {
    PLATFORM_TYPE_NAME("QRN.Common.Map")
public:
    const std::vector<Platform::Ref<MapTile>>& Tiles() const { return _tiles; }
    const std::vector<Platform::Ref<Node>>& Nodes() const { return _nodes; }

protected:
    void Awake() override;

private:
    std::vector<Platform::Ref<MapTile>> _tiles;
    std::vector<Platform::Ref<Node>> _nodes;
};

} // namespace QRN::Common
