/*
 * Takes arrows from the pool in order and puts each on a place of the interface. ShowArrow picks
 * the arrow at the used count and asks GetWidgetPosition where it goes; that prefers a marker set
 * in the scene and falls back to DefaultWidget, which looks the widget up through the game's
 * interface hub. The used count is the shared state: ClearAll sets it back to zero, and each arrow
 * shown moves it on by one.
 */
#include "ingame/KX_TutorialArrowController.h"

#include <glm/gtc/quaternion.hpp>

#include "framework/QRNDebug.h"
#include "ingame/KX_UI_Game.h"
#include "platform/widgets/SpriteWidget.h"

namespace QRN::KX {

namespace {

Platform::SceneObject* ObjectOf(const Platform::Component* component) { return component ? component->ObjectPtr() : nullptr; }

// The tracker's view at `index`; null when the tracker holds fewer or that view is not in use (a
// seat the party does not fill).
template <class Menu>
Platform::SceneObject* ViewOf(const Menu* menu, size_t index) {
    if (!menu || !menu->Items || index >= menu->Items->size()) return nullptr;
    Platform::SceneObject* view = ObjectOf((*menu->Items)[index].Get());
    return view && view->ActiveSelf() ? view : nullptr;
}

} // namespace

void KX_TutorialArrowController::ClearAll() {
    for (const auto& arrow : Arrows)
        if (arrow) arrow->SetActive(false);
    _usedCount = 0;
}

void KX_TutorialArrowController::ShowArrow(UI_Positions location, ArrowDirection direction, bool reset, const Platform::Color& color) {
    if (reset) ClearAll();
    // With three arrows in the pool, a fourth call without reset logs the error and leaves the
    // three as they are.
    if (_usedCount >= static_cast<int>(Arrows.size())) {
        Common::QRNDebug::LogError(kPoolExhausted, this);
        return;
    }
    Platform::SceneObject* arrow = Arrows[static_cast<size_t>(_usedCount)].Get();
    if (!arrow) return;
    Platform::Transform& transform = arrow->GetTransform();
    transform.SetPosition(GetWidgetPosition(location));
    // The world position brings the widget's depth with it, so the local z is flattened
    // afterwards; in the other order the depth would come back.
    glm::vec3 local = transform.LocalPosition();
    local.z = 0.0f;
    transform.SetLocalPosition(local);
    // N gives 90 degrees, E 0, S -90 and NW -225, so the unturned picture stands for E.
    const float degrees = 90.0f - 45.0f * static_cast<float>(static_cast<int>(direction));
    transform.SetLocalRotation(glm::angleAxis(glm::radians(degrees), glm::vec3(0.0f, 0.0f, 1.0f)));
    if (auto* sprite = arrow->GetComponentInChildren<Platform::SpriteWidget>(true)) sprite->SetColor(color);
    arrow->SetActive(true);
    ++_usedCount;
}

Platform::SceneObject* KX_TutorialArrowController::DefaultWidget(UI_Positions location) {
    KX_UI_Game* hub = KX_UI_Game::Existing();
    if (!hub) return nullptr;
    const KX_EnemyActivationPopup* card = hub->EnemyActivationPopup.Get();
    using P = UI_Positions;
    switch (location) {
    case P::Hero1:
    case P::Hero2:
    case P::Hero3:
    // Relies on Hero1 to Hero4 having consecutive values: Hero3 is 3 - 1 = index 2 in the hero
    // tracker.
    case P::Hero4: return ViewOf(hub->HeroMenu.Get(), static_cast<size_t>(static_cast<int>(location) - static_cast<int>(P::Hero1)));
    case P::Ally1: return ViewOf(hub->AllyMenu.Get(), 0);
    case P::Medpacks: return hub->ButtonMedPack.Get();
    case P::Enemy: return ObjectOf(hub->EnemyMenu.Get());
    case P::EnemyInfoButton:
    // Both places share the card's info button, but only EnemyInfoButton has a marker in
    // GetWidgetPosition.
    case P::ActivationInfo: return card ? card->ButtonEnemyInfo.Get() : nullptr;
    case P::ActivationEnemyInstructions: return card ? ObjectOf(card->LabelActivationText.Get()) : nullptr;
    case P::ActivationBonus: return card ? ObjectOf(card->LabelBonusText.Get()) : nullptr;
    case P::ActivationSurgePriority: return card ? ObjectOf(card->LabelSurgesPriorityText.Get()) : nullptr;
    case P::ActivationFinish: return card ? card->ButtonFinish.Get() : nullptr;
    case P::Skills: return hub->ButtonTraining.Get();
    case P::Inventory: return hub->ButtonInventory.Get();
    case P::Log: return hub->ButtonLog.Get();
    // StoreOpen, StoreClose and InGameMenu end here, so they depend on their markers; without one
    // the arrow lands on the origin.
    default: return nullptr;
    }
}

glm::vec3 KX_TutorialArrowController::GetWidgetPosition(UI_Positions location) const {
    using P = UI_Positions;
    // Points at the chosen member; it stays null for a place that has no marker field, such as
    // ActivationFinish.
    const Platform::Ref<Platform::SceneObject>* marker = nullptr;
    switch (location) {
    case P::Hero1: marker = &PositionHero1; break;
    case P::Hero2: marker = &PositionHero2; break;
    case P::Hero3: marker = &PositionHero3; break;
    case P::Hero4: marker = &PositionHero4; break;
    case P::Ally1: marker = &PositionAlly1; break;
    case P::Medpacks: marker = &PositionMedpackButton; break;
    case P::Enemy: marker = &PositionEnemy; break;
    case P::EnemyInfoButton: marker = &PositionEnemyInfo; break;
    case P::ActivationEnemyInstructions: marker = &PositionActivationEnemyInstructions; break;
    case P::ActivationBonus: marker = &PositionActivationBonus; break;
    case P::ActivationSurgePriority: marker = &PositionSurgePriority; break;
    case P::StoreOpen: marker = &PositionStoreOpenButton; break;
    case P::StoreClose: marker = &PositionStoreCloseButton; break;
    case P::Skills: marker = &PositionSkillsButton; break;
    case P::Inventory: marker = &PositionInventoryButton; break;
    case P::Log: marker = &PositionLogButton; break;
    case P::InGameMenu: marker = &PositionInGameMenuButton; break;
    default: break;
    }
    // The first test asks whether the place has a marker field, the second whether the scene
    // filled it.
    if (marker && *marker) return (*marker)->GetTransform().Position();
    Platform::SceneObject* widget = DefaultWidget(location);
    return widget ? widget->GetTransform().Position() : glm::vec3(0.0f);
}

} // namespace QRN::KX
