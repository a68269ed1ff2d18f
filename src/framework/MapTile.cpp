/*
 * Shows and hides a board tile by switching its renderer while a tween drives the fade. Reveal
 * switches the renderer on and joins the manager at once. Hide leaves the manager at once, but a
 * tweened hide keeps the renderer on until OnTweenHideFinished. Both need the renderer that
 * Initialize fetches and return early without it.
 */
#include "framework/MapTile.h"

#include "framework/MapTileManager.h"
#include "framework/Node.h"
#include "framework/TweenMaterialProperty.h"
#include "platform/object/SceneObject.h"
#include "platform/render/Renderer.h"

namespace QRN::Common {

// A tile that is fading out still counts as visible, because its renderer stays on until the fade
// ends.
bool MapTile::IsVisible() const {
    Platform::Renderer* r = _renderer.Get();
    return Object().ActiveInHierarchy() && r && r->Enabled();
}

Platform::Bounds MapTile::TileBounds() const {
    Platform::Renderer* r = _renderer.Get();
    return r ? r->WorldBounds() : Platform::Bounds();
}

void MapTile::Initialize() {
    _renderer.Reset(GetComponent<Platform::Renderer>());
    if (auto* r = _renderer.Get()) r->SetEnabled(false);
}

void MapTile::InitializeTween() {
    if (_tweenShowHide.Get()) return;
    auto* fade = Platform::Tween::GetOrAdd<TweenMaterialProperty>(ObjectPtr());
    // Left enabled: a new fade plays forwards from 0 on its own, so a first reveal fades in.
    fade->from = 0.0f;
    fade->to = 1.0f;
    fade->SetDuration(kFadeDuration);
    fade->PropertyName = kFadeProperty;
    _tweenShowHide.Reset(fade);
}

void MapTile::Reveal(bool tween) {
    if (!_renderer.Get() || IsVisible()) return;
    // Read before InitializeTween, after which a fade exists in either case. A new fade is left to
    // play its first fade-in even when tween is false.
    const bool fadeExisted = _tweenShowHide.Get() != nullptr;
    InitializeTween();
    TweenMaterialProperty* fade = _tweenShowHide.Get();
    if (tween) {
        fade->SetFactor(0.0f);
        fade->Play(true);
    } else if (fadeExisted && !(fade->IsRunning() && fade->Direction() == Platform::TweenDirection::Forward)) {
        // A tile that counts as shown must be seen: an earlier fade-out would leave it invisible.
        fade->SetEnabled(false);
        fade->ResetToEnd();
    }
    // Must precede UpdateBounds, which skips tiles that are not visible.
    _renderer->SetEnabled(true);
    if (MapTileManager* manager = MapTileManager::Instance()) {
        manager->AddTile(this, true);
        manager->UpdateBounds();
    }
}

void MapTile::Hide(bool tween) {
    if (!_renderer.Get() || !IsVisible()) return;
    const bool fadeExisted = _tweenShowHide.Get() != nullptr;
    InitializeTween();
    TweenMaterialProperty* fade = _tweenShowHide.Get();
    if (tween) {
        // Hide can run again during a fade-out; clearing first leaves a single finish handler, and
        // drops those added by others too.
        fade->ClearOnFinished();
        _hideFinishedId = fade->AddOnFinished(this, [this] { OnTweenHideFinished(); });
        fade->SetFactor(1.0f);
        fade->Play(false);
    } else {
        if (fadeExisted) {
            fade->SetEnabled(false);
            fade->ResetToBeginning();
        }
        OnTweenHideFinished();
    }
    // After a tweened hide the tile is off the list now, but the rectangle shrinks only when the
    // fade ends.
    if (MapTileManager* manager = MapTileManager::Instance()) manager->RemoveTile(this);
}

void MapTile::OnTweenHideFinished() {
    if (auto* r = _renderer.Get()) r->SetEnabled(false);
    // Reveals use the same tween, so a handler left in place would switch the renderer off at the
    // end of the next fade-in.
    if (auto* fade = _tweenShowHide.Get()) fade->RemoveOnFinished(_hideFinishedId);
    _hideFinishedId = {};
    if (MapTileManager* manager = MapTileManager::Instance()) manager->UpdateBounds();
}

void MapTile::OnDestroy() {
    // Released explicitly, since other holders of the shared pointer may keep the model alive.
    if (Model) {
        Model->ReleaseData();
        Model.reset();
    }
}

void Map::Awake() {
    for (MapTile* tile : Object().GetComponentsInChildren<MapTile>(true)) _tiles.emplace_back(tile);
    for (Node* node : Object().GetComponentsInChildren<Node>(true)) _nodes.emplace_back(node);
}

} // namespace QRN::Common
