#include "ingame/KX_AllyMenu.h"

#include <algorithm>

#include "content/KX_GameData.h"
#include "engine/KX_EnemyActivationController.h"
#include "ingame/KX_HeroMenu.h"
#include "ingame/KX_UI_Game.h"
#include "ingame/ViewLooks.h"

namespace QRN::KX {

namespace {

bool MayTapAllies(const KX_UI_Game* hub) {
    if (!hub) return true;
    const bool forced = hub->IsForcedElement(UI_Element::AllyActivation);
    return hub->CanClickElement(UI_Element::AllyActivation) && (forced || !hub->IsShowingMessage());
}

} // namespace

void KX_AllyMenu::Initialize() {
    KX_MenuViewManager<KX_Ally>::Initialize();
    CollectSceneViews<KX_AllyMiniView>();
}

void KX_AllyMenu::Initialize(const Allies& allies) {
    Initialize();
    for (const auto& ref : *Items) {
        if (View* view = ref.Get()) {
            view->Object().SetActive(false);
            view->ViewClicked.RemoveOwnedBy(this);
        }
    }
    size_t next = 0;
    for (const auto& ally : allies) {
        if (!ally || !ally->InMission()) continue;
        if (next >= Items->size() || static_cast<int>(next) >= kMaxAllies) break;
        auto* view = dynamic_cast<KX_AllyMiniView*>((*Items)[next].Get());
        ++next;
        if (!view) continue;
        view->SetModel(ally.get());
        view->ViewClicked.AddOnce(this, [this](View* clicked) { OnMiniViewClicked(clicked); });
        view->Object().SetActive(true);
    }
    if (_grid) _grid->repositionNow = true;
    SetBeamHeight(static_cast<int>(next));
}

KX_AllyMiniView* KX_AllyMenu::FindView(const KX_Ally* ally) const {
    if (!ally || !Items) return nullptr;
    for (const auto& ref : *Items)
        if (auto* view = dynamic_cast<KX_AllyMiniView*>(ref.Get()); view && view->Model() == ally) return view;
    return nullptr;
}

void KX_AllyMenu::SetAllyViewActivationStatus(KX_Ally* ally, bool activation) {
    if (KX_AllyMiniView* view = FindView(ally)) view->SetActivationStatus(activation);
}

void KX_AllyMenu::SetBeamHeight(int allyCount) {
    if (SpriteAllyBeam) SpriteAllyBeam->SetHeight(allyCount == 1 ? 90 : (allyCount == 2 ? 180 : 0));
    for (size_t i = 0; i < AllyBanners.size(); ++i) ViewLooks::SetActive(AllyBanners[i], static_cast<int>(i) + 1 == allyCount);
}

void KX_AllyMenu::OnMiniViewClicked(View* miniView) {
    if (!MayTapAllies(KX_UI_Game::Existing())) return;
    TapView(miniView);
}

void KX_AllyMenu::SelectMiniView(View* miniView) {
    KX_MenuViewManager<KX_Ally>::SelectMiniView(miniView);
    if (_selectedMiniView) OpenDrawers(miniView);
}

void KX_AllyMenu::ShowDrawers(View* miniView) {
    auto* view = dynamic_cast<KX_AllyMiniView*>(_selectedMiniView.Get());
    KX_ConfirmationDrawer* confirm = _confirmDrawer.Get();
    if (view && confirm) {
        KX_Ally* ally = view->Model();
        confirm->SetMessage(ViewLooks::FormatKey("UI_HERO_END_TURN_FORMATTED", {ally ? ally->Name() : std::string()}),
                            [this](bool confirmed) { OnActivateDecision(confirmed); });
        SetDrawersVisibility(true, true);
        if (!ally || !ally->CanActivate() || KX_EnemyActivationController::IsEnemyActivationRunning())
            confirm->Object().SetActive(false);
    }
    KX_MenuViewManager<KX_Ally>::ShowDrawers(miniView);
}

void KX_AllyMenu::OnActivateDecision(bool confirm) {
    KX_UI_Game* hub = KX_UI_Game::Existing();
    auto* view = dynamic_cast<KX_AllyMiniView*>(_selectedMiniView.Get());
    if (confirm && view && view->Model() && MayTapAllies(hub)) {
        KX_AudioExtension::PlaySoftClickSound();
        if (view->Model()->Activate()) TrackerHub::CloseOtherTrackersDrawers(this);
        GameFsmVariables* globals = KX_GameData::GlobalVariables();
        if (globals && globals->IsTutorial()) KX_UI_Game::LastTutorialClicked = UI_Element::AllyActivation;
    }
    SetDrawersVisibility(false, true);
    Unselect();
}

void KX_AllyMenu::OnDrawerVisibilityChanged(bool isVisible) {
    if (isVisible && KX_LevelLoader::CurrentScene() == Scene::Game) TrackerHub::CloseOtherTrackersDrawers(this);
}

} // namespace QRN::KX
