#include "ingame/KX_HeroMenu.h"

#include "content/KX_GameData.h"
#include "engine/KX_EnemyActivationController.h"
#include "content/KX_HeroModel.h"
#include "ingame/KX_UI_Game.h"
#include "ingame/ViewLooks.h"

namespace QRN::KX {

namespace {

int NonNullCount(const KX_HeroMenu::Players* players) {
    int count = 0;
    if (players)
        for (const auto& player : *players) count += player ? 1 : 0;
    return count;
}

bool IsEnemyActivationRunning() { return KX_EnemyActivationController::IsEnemyActivationRunning(); }

bool IsTutorial() {
    GameFsmVariables* globals = KX_GameData::GlobalVariables();
    return globals && globals->IsTutorial();
}

} // namespace

void KX_HeroMenu::Initialize() {
    KX_MenuViewManager<KX_Player>::Initialize();
    CollectSceneViews<KX_HeroMiniView>();
}

void KX_HeroMenu::Start() { SetBeamHeight(NonNullCount(KX_GameData::Players())); }

void KX_HeroMenu::Hook(View* view) {
    view->ViewClicked.AddOnce(this, [this](View* clicked) { OnMiniViewClicked(clicked); });
}

void KX_HeroMenu::Initialize(const Players& players) {
    Initialize();
    for (const auto& ref : *Items) {
        if (View* view = ref.Get()) {
            view->Object().SetActive(false);
            view->ViewClicked.RemoveOwnedBy(this);
        }
    }
    const int count = NonNullCount(&players);
    const int extraHealth = count == 2 ? 10 : (count == 3 ? 3 : 0);
    for (size_t i = 0; i < players.size() && i < Items->size(); ++i) {
        auto* view = dynamic_cast<KX_HeroMiniView*>((*Items)[i].Get());
        if (!view || !players[i]) continue;
        view->SetModel(players[i].get());
        view->SetExtraHealth(extraHealth);
        Hook(view);
        view->Object().SetActive(true);
    }
    SetBeamHeight(NonNullCount(KX_GameData::Players()));
}

KX_HeroMiniView* KX_HeroMenu::FindView(const KX_Hero* hero) const {
    if (!hero || !Items) return nullptr;
    for (const auto& ref : *Items)
        if (auto* view = dynamic_cast<KX_HeroMiniView*>(ref.Get()); view && view->Hero() == hero) return view;
    return nullptr;
}

void KX_HeroMenu::SetHeroViewStatus(KX_Hero* hero, KX_Hero::HeroStatus status) {
    if (KX_HeroMiniView* view = FindView(hero)) view->SetHeroStatus(status);
}

void KX_HeroMenu::SetHeroViewActivationStatus(KX_Hero* hero, bool primaryActivation, bool secondaryActivation) {
    if (KX_HeroMiniView* view = FindView(hero)) view->SetActivationStatus(primaryActivation, secondaryActivation);
}

void KX_HeroMenu::UpdateMiniviewsActivationStatus() {
    if (!Items) return;
    for (const auto& ref : *Items) {
        auto* view = dynamic_cast<KX_HeroMiniView*>(ref.Get());
        const KX_Hero* hero = view ? view->Hero() : nullptr;
        if (hero && hero->RemainingActivation() >= 1 && hero->ActivationsUsed() >= 1)
            view->SetActivationStatus(!hero->CanActivate(), KX_GameData::HasAllHeroesActivatedOnceThisRound(false));
    }
}

void KX_HeroMenu::SetBeamHeight(int heroCount) {
    if (SpriteHeroBeam) SpriteHeroBeam->SetHeight(heroCount == 2 ? 180 : (heroCount == 3 ? 275 : 370));
    if (HeroBanners.empty()) return;
    for (size_t i = 0; i < HeroBanners.size(); ++i) ViewLooks::SetActive(HeroBanners[i], static_cast<int>(i) + 2 == heroCount);
}

// ---- taps ----

bool KX_HeroMenu::CanClickMiniView() { return !IsConfirmationDialogOpen(); }

void KX_HeroMenu::OnMiniViewClicked(View* miniView) {
    KX_UI_Game* hub = KX_UI_Game::Existing();
    if (hub) {
        const bool forced = hub->IsForcedElement(UI_Element::HeroActivation);
        if (!hub->CanClickElement(UI_Element::HeroActivation) || !(forced || !hub->IsShowingMessage())) return;
    }
    auto* view = dynamic_cast<KX_HeroMiniView*>(miniView);
    if (view && view->Hero() && view->Hero()->Status() == KX_Hero::HeroStatus::Withdrawn) return;
    TapView(miniView);
}

void KX_HeroMenu::SelectMiniView(View* miniView) {
    KX_MenuViewManager<KX_Player>::SelectMiniView(miniView);
    if (_selectedMiniView) OpenDrawers(miniView);
}

void KX_HeroMenu::ShowDrawers(View* miniView) {
    auto* view = dynamic_cast<KX_HeroMiniView*>(_selectedMiniView.Get());
    KX_ConfirmationDrawer* confirm = _confirmDrawer.Get();
    if (view && confirm) {
        KX_Hero* hero = view->Hero();
        const std::string name = hero && hero->Model() ? Platform::Localization::Get(hero->Model()->NameKey) : std::string();
        confirm->SetMessage(ViewLooks::FormatKey("UI_HERO_END_TURN_FORMATTED", {name}), [this](bool confirmed) { OnActivateDecision(confirmed); });
        SetDrawersVisibility(true, true);
        // A hero that cannot activate now gets only the info drawer.
        if (!hero || !hero->CanActivate() || IsEnemyActivationRunning()) confirm->Object().SetActive(false);
    }
    KX_MenuViewManager<KX_Player>::ShowDrawers(miniView);
}

void KX_HeroMenu::OnActivateDecision(bool confirm) {
    if (confirm) ActivateHero(_selectedMiniView.Get());
    SetDrawersVisibility(false, true);
    Unselect();
}

void KX_HeroMenu::ActivateHero(View* miniView) {
    KX_UI_Game* hub = KX_UI_Game::Existing();
    if (hub && (!hub->CanClickElement(UI_Element::HeroActivation) ||
                !(hub->IsForcedElement(UI_Element::HeroActivation) || !hub->IsShowingMessage())))
        return;
    KX_AudioExtension::PlaySoftClickSound();
    auto* view = dynamic_cast<KX_HeroMiniView*>(miniView);
    KX_Hero* hero = view ? view->Hero() : nullptr;
    if (!hero) return;
    if (hero->Activate()) TrackerHub::CloseOtherTrackersDrawers(this);
    Unselect();
    if (IsTutorial()) KX_UI_Game::LastTutorialClicked = UI_Element::HeroActivation;
}

void KX_HeroMenu::OnDrawerVisibilityChanged(bool isVisible) {
    if (isVisible && KX_LevelLoader::CurrentScene() == Scene::Game) TrackerHub::CloseOtherTrackersDrawers(this);
}

} // namespace QRN::KX
