#pragma once
// The tutorial's arrows: a fixed pool of arrow objects in the interface, taken from the front one
// by one and placed on named places of the interface (a tracker view, a text of the activation
// card, a HUD button), all returned at once.

#include <string>
#include <tuple>
#include <vector>

#include <glm/glm.hpp>

#include "framework/SingletonBehaviour.h"
#include "platform/base/Ref.h"
#include "platform/object/RefCodec.h"
#include "platform/object/Reflection.h"
#include "platform/object/SceneObject.h"
#include "platform/system/Color.h"
#include "platform/system/EnumNames.h"

namespace QRN::KX {

class KX_TutorialArrowController : public Common::SingletonBehaviour<KX_TutorialArrowController> {
    PLATFORM_TYPE_NAME("QRN.KX.KX_TutorialArrowController")
public:
    // The values of the interface elements of the same places.
    enum class UI_Positions : int {
        Invalid = 0, Hero1 = 1, Hero2 = 2, Hero3 = 3, Hero4 = 4, Ally1 = 5, Medpacks = 10, Enemy = 20, EnemyInfoButton = 21,
        ActivationEnemyInstructions = 31, ActivationBonus = 32, ActivationSurgePriority = 33, ActivationFinish = 34, ActivationInfo = 35,
        StoreOpen = 41, StoreClose = 42, Skills = 50, Inventory = 51, Log = 52, TrainingInventoryLogFullscreen = 53, InGameMenu = 60
    };
    enum class ArrowDirection : int { N = 0, NE = 1, E = 2, SE = 3, S = 4, SW = 5, W = 6, NW = 7 };

    static constexpr const char* kPoolExhausted = "No more tutorial arrows to reserve!";

    std::vector<Platform::Ref<Platform::SceneObject>> Arrows;
    // Markers set in the scene: each, when set, stands for its place instead of the default widget.
    Platform::Ref<Platform::SceneObject> PositionEnemyInfo, PositionActivationBonus, PositionActivationEnemyInstructions, PositionSurgePriority,
        PositionSkillsButton, PositionInventoryButton, PositionLogButton, PositionInGameMenuButton, PositionMedpackButton, PositionStoreOpenButton,
        PositionStoreCloseButton, PositionHero1, PositionHero2, PositionHero3, PositionHero4, PositionAlly1, PositionEnemy;

    void Initialize() override { ClearAll(); }
    // Every arrow of the pool off; the pool is free again.
    void ClearAll();
    // The next free arrow on the place, turned 90 - 45 x direction degrees and tinted.
    void ShowArrow(UI_Positions location, ArrowDirection direction, bool reset, const Platform::Color& color);
    // The world position of the place: its marker, else its default widget, else the origin (also
    // for a tracker view the tracker does not hold).
    glm::vec3 GetWidgetPosition(UI_Positions location) const;
    int UsedCount() const { return _usedCount; }

    static auto Fields() {
        using C = KX_TutorialArrowController;
        using Platform::Field;
        return std::make_tuple(
            Field("Arrows", &C::Arrows), Field("PositionEnemyInfo", &C::PositionEnemyInfo), Field("PositionActivationBonus", &C::PositionActivationBonus),
            Field("PositionActivationEnemyInstructions", &C::PositionActivationEnemyInstructions), Field("PositionSurgePriority", &C::PositionSurgePriority),
            Field("PositionSkillsButton", &C::PositionSkillsButton), Field("PositionInventoryButton", &C::PositionInventoryButton),
            Field("PositionLogButton", &C::PositionLogButton), Field("PositionInGameMenuButton", &C::PositionInGameMenuButton),
            Field("PositionMedpackButton", &C::PositionMedpackButton), Field("PositionStoreOpenButton", &C::PositionStoreOpenButton),
            Field("PositionStoreCloseButton", &C::PositionStoreCloseButton), Field("PositionHero1", &C::PositionHero1),
            Field("PositionHero2", &C::PositionHero2), Field("PositionHero3", &C::PositionHero3), Field("PositionHero4", &C::PositionHero4),
            Field("PositionAlly1", &C::PositionAlly1), Field("PositionEnemy", &C::PositionEnemy));
    }

private:
    // The place's own widget, without its marker; null where there is none.
    static Platform::SceneObject* DefaultWidget(UI_Positions location);
    int _usedCount = 0;
};

PLATFORM_ENUM_NAMES(KX_TutorialArrowController::UI_Positions, {KX_TutorialArrowController::UI_Positions::Invalid, "Invalid"},
                    {KX_TutorialArrowController::UI_Positions::Hero1, "Hero1"}, {KX_TutorialArrowController::UI_Positions::Hero2, "Hero2"},
                    {KX_TutorialArrowController::UI_Positions::Hero3, "Hero3"}, {KX_TutorialArrowController::UI_Positions::Hero4, "Hero4"},
                    {KX_TutorialArrowController::UI_Positions::Ally1, "Ally1"}, {KX_TutorialArrowController::UI_Positions::Medpacks, "Medpacks"},
                    {KX_TutorialArrowController::UI_Positions::Enemy, "Enemy"},
                    {KX_TutorialArrowController::UI_Positions::EnemyInfoButton, "EnemyInfoButton"},
                    {KX_TutorialArrowController::UI_Positions::ActivationEnemyInstructions, "ActivationEnemyInstructions"},
                    {KX_TutorialArrowController::UI_Positions::ActivationBonus, "ActivationBonus"},
                    {KX_TutorialArrowController::UI_Positions::ActivationSurgePriority, "ActivationSurgePriority"},
                    {KX_TutorialArrowController::UI_Positions::ActivationFinish, "ActivationFinish"},
                    {KX_TutorialArrowController::UI_Positions::ActivationInfo, "ActivationInfo"},
                    {KX_TutorialArrowController::UI_Positions::StoreOpen, "StoreOpen"},
                    {KX_TutorialArrowController::UI_Positions::StoreClose, "StoreClose"},
                    {KX_TutorialArrowController::UI_Positions::Skills, "Skills"}, {KX_TutorialArrowController::UI_Positions::Inventory, "Inventory"},
                    {KX_TutorialArrowController::UI_Positions::Log, "Log"},
                    {KX_TutorialArrowController::UI_Positions::TrainingInventoryLogFullscreen, "TrainingInventoryLogFullscreen"},
                    {KX_TutorialArrowController::UI_Positions::InGameMenu, "InGameMenu"})
PLATFORM_ENUM_NAMES(KX_TutorialArrowController::ArrowDirection, {KX_TutorialArrowController::ArrowDirection::N, "N"},
                    {KX_TutorialArrowController::ArrowDirection::NE, "NE"}, {KX_TutorialArrowController::ArrowDirection::E, "E"},
                    {KX_TutorialArrowController::ArrowDirection::SE, "SE"}, {KX_TutorialArrowController::ArrowDirection::S, "S"},
                    {KX_TutorialArrowController::ArrowDirection::SW, "SW"}, {KX_TutorialArrowController::ArrowDirection::W, "W"},
                    {KX_TutorialArrowController::ArrowDirection::NW, "NW"})

} // namespace QRN::KX
