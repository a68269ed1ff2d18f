/*
 * Fills a map overlay from a location's model, switches its activity icons and turns a click into
 * a zoom of the map. Icon access goes through the range check in Icon(), and a missing widget is
 * skipped, so a partly wired overlay still works. Reset() and Clear() return the icons and the
 * pictures to a neutral state before the overlay serves another location.
 */
#include "frontend/KX_LocationUIOverlay.h"

#include "content/KX_CampaignTaskModel.h"
#include "content/KX_MissionModel.h"
#include "content/GameFsmVariables.h"
#include "content/KX_GameData.h"
#include "frontend/KX_CampaignLocation.h"
#include "frontend/KX_GalaxyController.h"
#include "ingame/KX_UI_Game.h"
#include "platform/widgets/Button.h"
#include "platform/object/SceneObject.h"
#include "platform/render/Texture.h"
#include "platform/widgets/Localization.h"
#include "platform/widgets/Tweens.h"

namespace QRN::KX {

void KX_LocationUIOverlay::Awake() {
    if (auto* button = GetComponent<Platform::Button>()) button->onClick.AddOnce(this, [this] { OnClicked(); });
    // Used only when no tween has been assigned: a half-second fade from 0 to 1, left disabled so
    // that it waits until something plays it.
    if (!Tweener) {
        auto* fade = Platform::Tween::GetOrAdd<Platform::TweenAlpha>(ObjectPtr());
        fade->from = 0.0f;
        fade->to = 1.0f;
        fade->SetDuration(0.5f);
        fade->SetEnabled(false);
        Tweener = fade;
    }
}

// With three icons, indices 0 to 2 reach an entry, while -1 and 3 give null. An entry in range may
// itself be empty, so callers test the result either way.
Platform::SpriteWidget* KX_LocationUIOverlay::Icon(int index) const {
    if (index < 0 || index >= static_cast<int>(SpriteIcons.size())) return nullptr;
    return SpriteIcons[static_cast<size_t>(index)].Get();
}

void KX_LocationUIOverlay::LoadModel(KX_CampaignLocation* node) {
    Node = node;
    KX_CampaignLocationModel* model = node ? node->Model : nullptr;
    // Node has already been replaced here, so a null node detaches the overlay while its old
    // pictures and name stay until Clear() or the next load.
    if (!model) return;
    if (Platform::SpriteWidget* image = SpriteImage.Get()) image->ShowSprite(model->Image.Asset().get());
    if (Platform::SpriteWidget* glow = SpriteGlow.Get()) {
        glow->ShowSprite(model->Glow.Asset().get());
        glow->Object().GetTransform().SetLocalScale(glm::vec3(model->GlowScale));
    }
    if (Platform::Label* name = PacketName.Get()) name->SetText(Platform::Localization::Get(model->NameKey));
    // Rewinds the fade, so the next showing starts from its first value.
    if (Platform::Tween* fade = Tweener.Get()) fade->ResetToBeginning();
}

void KX_LocationUIOverlay::SetActivity(int index, const ICampaignActivity* model) {
    Platform::SpriteWidget* icon = Icon(index);
    if (!icon) return;
    // Shown before the type is known: a model that is neither mission nor task, or null, leaves
    // the icon visible with the sprite it had.
    icon->Object().SetActive(true);
    if (const auto* mission = dynamic_cast<const KX_MissionModel*>(model))
        icon->SetSpriteName(mission->Type == Mission::Side ? KX_MissionModel::ICON_NAME_SIDE_MISSION : KX_MissionModel::ICON_NAME_MISSION);
    else if (const auto* task = dynamic_cast<const KX_CampaignTaskModel*>(model))
        icon->SetSpriteName(task->IsAnAllyEncounter() ? KX_CampaignTaskModel::ICON_NAME_ALLY_TASK : KX_CampaignTaskModel::ICON_NAME_TASK);
    if (Platform::Table* table = TableIcons.Get()) table->Reposition();
}

void KX_LocationUIOverlay::OnClicked() {
    // The gate counts only when the game UI exists; without it the click goes straight on to the
    // map's own check.
    if (KX_UI_Game::IsInitialized() && !KX_UI_Game::Instance()->CanClickElement(UI_Element::CampaignLocation)) return;
    KX_GalaxyController* galaxy = KX_GalaxyController::IsInitialized() ? KX_GalaxyController::Instance() : nullptr;
    if (!galaxy || !galaxy->CanZoom()) return;
    // The map receives this overlay while it is still active; it is hidden only at the end of the
    // click.
    galaxy->ZoomTowardPlanet(this);
    const GameFsmVariables* globals = KX_GameData::GlobalVariables();
    if (globals && globals->IsTutorial()) KX_UI_Game::LastTutorialClicked = UI_Element::CampaignLocation;
    // The substitute picture takes its place.
    Object().SetActive(false);
}

void KX_LocationUIOverlay::ClearIndex(int index) {
    if (Platform::SpriteWidget* icon = Icon(index)) icon->Object().SetActive(false);
}

void KX_LocationUIOverlay::Reset() {
    for (int i = 0; i < static_cast<int>(SpriteIcons.size()); ++i) {
        ClearIndex(i);
        if (Platform::SpriteWidget* icon = Icon(i)) icon->SetSpriteName(KX_MissionModel::ICON_NAME_MISSION);
    }
}

void KX_LocationUIOverlay::Clear() {
    for (Platform::SpriteWidget* widget : {SpriteImage.Get(), SpriteGlow.Get()})
        if (widget) widget->ShowSprite(nullptr);
}

} // namespace QRN::KX
