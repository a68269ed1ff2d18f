#pragma once
// The tutorial's actions: a message that waits for one control's click (or locks the interface
// until the players tap on), the click gate's forced and locked controls, waits for a click,
// arrows, tracker selections, pages, hero highlights, the armory glow, the objective line and the
// story background. All act on the interface hub and finish at once unless they say otherwise.

#include <string>
#include <tuple>

#include "actions/ActionSupport.h"
#include "actions/story/MessageActions.h"
#include "ingame/GamePageType.h"
#include "ingame/KX_TutorialArrowController.h"
#include "ingame/UI_Element.h"
#include "platform/fsm/FsmFields.h"
#include "platform/fsm/FsmStateAction.h"
#include "platform/system/EnumNames.h"

namespace QRN::KX::Actions {

inline constexpr const char* kNeedsElement = "A valid UI Element must be selected.";

// A tutorial message: with WaitForUI it stays until the players click UIToWaitFor (the only
// control they can click meanwhile); without, the interface is locked until they tap on. Its lock
// or forced control lasts exactly as long as its state, and it is logged when the state is left.
class DisplayTutorialMessage : public DisplayMessage {
    PLATFORM_TYPE_NAME("QRN.KX.Actions.DisplayTutorialMessage")
public:
    bool WaitForUI = false;
    UI_Element UIToWaitFor = UI_Element::Invalid;
    bool ClearArrowsOnExit = true;

    void OnReset() override;
    void OnEnter() override;
    void OnUpdate() override;
    void OnExit() override;
    std::string Validate() override;
    Common::MessagePopup* LoadPopup() override;
    void PerformAction() override;

    static auto Fields() {
        using Platform::Field;
        using A = DisplayTutorialMessage;
        return std::tuple_cat(DisplayMessage::Fields(), std::make_tuple(Field("WaitForUI", &A::WaitForUI), Field("UIToWaitFor", &A::UIToWaitFor),
                                                                        Field("ClearArrowsOnExit", &A::ClearArrowsOnExit)));
    }

protected:
    bool PausesActivation() const override { return false; }

private:
    void Progress();
    bool _isWaiting = false;
    bool _uiLockPrevValue = false;
    bool _finishedAction = false;
};

class SetForcedUI : public Platform::FsmStateAction {
    PLATFORM_TYPE_NAME("QRN.KX.Actions.SetForcedUI")
public:
    UI_Element ForcedElement = UI_Element::Invalid;
    Platform::FsmBool IsForced;

    void OnEnter() override;
    static auto Fields() {
        using Platform::Field;
        return std::make_tuple(Field("ForcedElement", &SetForcedUI::ForcedElement), Field("IsForced", &SetForcedUI::IsForced));
    }
};

class ClearForcedUI : public Platform::FsmStateAction {
    PLATFORM_TYPE_NAME("QRN.KX.Actions.ClearForcedUI")
public:
    // Part of the content's form; every forced control is released.
    UI_Element ForcedElement = UI_Element::Invalid;

    void OnEnter() override;
    static auto Fields() { return std::make_tuple(Platform::Field("ForcedElement", &ClearForcedUI::ForcedElement)); }
};

class SetLockedUI : public Platform::FsmStateAction {
    PLATFORM_TYPE_NAME("QRN.KX.Actions.SetLockedUI")
public:
    bool SetAll = false;
    UI_Element Element = UI_Element::Invalid;
    Platform::FsmBool IsLocked;

    void OnEnter() override;
    static auto Fields() {
        using Platform::Field;
        return std::make_tuple(Field("SetAll", &SetLockedUI::SetAll), Field("Element", &SetLockedUI::Element), Field("IsLocked", &SetLockedUI::IsLocked));
    }
};

// Waits for a click on one control; a click made earlier and not yet taken counts.
class WaitForUI : public Platform::FsmStateAction {
    PLATFORM_TYPE_NAME("QRN.KX.Actions.WaitForUI")
public:
    UI_Element UIToWaitFor = UI_Element::Invalid;

    void OnEnter() override { _isWaiting = true; }
    void OnUpdate() override;
    std::string Validate() override { return UIToWaitFor == UI_Element::Invalid ? kNeedsElement : std::string(); }
    static auto Fields() { return std::make_tuple(Platform::Field("UIToWaitFor", &WaitForUI::UIToWaitFor)); }

private:
    bool _isWaiting = false;
};

class ShowTutorialArrow : public Platform::FsmStateAction {
    PLATFORM_TYPE_NAME("QRN.KX.Actions.ShowTutorialArrow")
public:
    KX_TutorialArrowController::UI_Positions Location = KX_TutorialArrowController::UI_Positions::Invalid;
    KX_TutorialArrowController::ArrowDirection Orientation = KX_TutorialArrowController::ArrowDirection::N;
    Platform::FsmColor ArrowColor = Platform::Color{1.0f, 1.0f, 1.0f, 1.0f};
    bool ClearCurrentArrows = true;

    void OnReset() override;
    void OnEnter() override;
    static auto Fields() {
        using Platform::Field;
        using A = ShowTutorialArrow;
        return std::make_tuple(Field("Location", &A::Location), Field("Orientation", &A::Orientation), Field("ArrowColor", &A::ArrowColor),
                               Field("ClearCurrentArrows", &A::ClearCurrentArrows));
    }
};

class HideTutorialArrows : public Platform::FsmStateAction {
    PLATFORM_TYPE_NAME("QRN.KX.Actions.HideTutorialArrows")
public:
    void OnEnter() override;
};

class SelectMenuIndex : public Platform::FsmStateAction {
    PLATFORM_TYPE_NAME("QRN.KX.Actions.SelectMenuIndex")
public:
    enum class MenuType : int { HeroMenu = 0, AllyMenu = 1, EnemyMenu = 2 };

    MenuType Menu = MenuType::HeroMenu;
    Platform::FsmInt Index;

    void OnReset() override { Menu = MenuType::HeroMenu; }
    void OnEnter() override;
    static auto Fields() {
        using Platform::Field;
        return std::make_tuple(Field("Menu", &SelectMenuIndex::Menu), Field("Index", &SelectMenuIndex::Index));
    }
};

class UnselectMenuItem : public Platform::FsmStateAction {
    PLATFORM_TYPE_NAME("QRN.KX.Actions.UnselectMenuItem")
public:
    SelectMenuIndex::MenuType Menu = SelectMenuIndex::MenuType::HeroMenu;

    void OnReset() override { Menu = SelectMenuIndex::MenuType::HeroMenu; }
    void OnEnter() override;
    static auto Fields() { return std::make_tuple(Platform::Field("Menu", &UnselectMenuItem::Menu)); }
};

class SetPageVisibility : public Platform::FsmStateAction {
    PLATFORM_TYPE_NAME("QRN.KX.Actions.SetPageVisibility")
public:
    GamePageType Page = GamePageType::None;
    Platform::FsmBool IsVisible;

    void OnEnter() override;
    static auto Fields() {
        using Platform::Field;
        return std::make_tuple(Field("Page", &SetPageVisibility::Page), Field("IsVisible", &SetPageVisibility::IsVisible));
    }
};

class SetArmoryHighlight : public Platform::FsmStateAction {
    PLATFORM_TYPE_NAME("QRN.KX.Actions.SetArmoryHighlight")
public:
    bool isVisible = false;

    void OnEnter() override;
    static auto Fields() { return std::make_tuple(Platform::Field("isVisible", &SetArmoryHighlight::isVisible)); }
};

class SetHeroHighlights : public Platform::FsmStateAction {
    PLATFORM_TYPE_NAME("QRN.KX.Actions.SetHeroHighlights")
public:
    // A bit per hero view, as a hero choice writes it.
    Platform::FsmInt SelectionStorage;

    void OnEnter() override;
    static auto Fields() { return std::make_tuple(Platform::Field("SelectionStorage", &SetHeroHighlights::SelectionStorage)); }
};

class ClearHeroHighlights : public Platform::FsmStateAction {
    PLATFORM_TYPE_NAME("QRN.KX.Actions.ClearHeroHighlights")
public:
    void OnEnter() override;
};

// The mission's objective: shown on the log page and kept in the saved game in its log form, so a
// loaded game shows it again in the language of the day.
class SetObjective : public Platform::FsmStateAction {
    PLATFORM_TYPE_NAME("QRN.KX.Actions.SetObjective")
public:
    KX_LocalizationPacket Message;

    void OnEnter() override;
    static auto Fields() { return std::make_tuple(Platform::Field("Message", &SetObjective::Message)); }
};

// Fades the full-screen story background in with a picture, out, or swaps its picture live.
class EditStoryBackground : public Platform::FsmStateAction {
    PLATFORM_TYPE_NAME("QRN.KX.Actions.EditStoryBackground")
public:
    enum class BackgroundEffect : int { Enable = 0, Disable = 4, ChangeImageLive = 8 };
    enum class BackgroundImage : int {
        BG_Wilderness = 4, BG_ShipInterior = 8, BG_City = 12, BG_WarRoom = 16, BG_Emberdusk = 20, BG_City02 = 24, BG_Ombrevale = 28,
        BG_Ombrevale02 = 32, BG_Veyloria = 36, BG_Veyloria02 = 40, BG_Desert = 44, BG_ForestWaterfall = 48, BG_Hideout = 52, BG_IcePlanet = 56,
        BG_CommandCenter = 60, BG_Quelmora = 64, BG_Swamp = 68, BG_Sareth = 72, BG_Quelmora02 = 76, BG_BrakkusPalace = 80, BG_Mountains = 84
    };
    static constexpr const char* kFolder = "Textures_Runtime/StoryBackgrounds/";

    BackgroundEffect Effect = BackgroundEffect::Enable;
    // 0, like every value outside the table, is the war room.
    BackgroundImage Image{};

    void OnEnter() override;
    // The picture's resource path; any value outside the table is the war room.
    static std::string ImagePath(BackgroundImage image);
    static auto Fields() {
        using Platform::Field;
        return std::make_tuple(Field("Effect", &EditStoryBackground::Effect), Field("Image", &EditStoryBackground::Image));
    }

private:
    Platform::Routine CoroutineEffect(BackgroundEffect effect, std::string path);
    EntryGuard _guard{*this};
};

PLATFORM_ENUM_NAMES(SelectMenuIndex::MenuType, {SelectMenuIndex::MenuType::HeroMenu, "HeroMenu"}, {SelectMenuIndex::MenuType::AllyMenu, "AllyMenu"},
                    {SelectMenuIndex::MenuType::EnemyMenu, "EnemyMenu"})
PLATFORM_ENUM_NAMES(EditStoryBackground::BackgroundEffect, {EditStoryBackground::BackgroundEffect::Enable, "Enable"},
                    {EditStoryBackground::BackgroundEffect::Disable, "Disable"},
                    {EditStoryBackground::BackgroundEffect::ChangeImageLive, "ChangeImageLive"})
PLATFORM_ENUM_NAMES(EditStoryBackground::BackgroundImage, {EditStoryBackground::BackgroundImage::BG_Wilderness, "BG_Wilderness"}, {EditStoryBackground::BackgroundImage::BG_ShipInterior, "BG_ShipInterior"}, {EditStoryBackground::BackgroundImage::BG_City, "BG_City"}, {EditStoryBackground::BackgroundImage::BG_WarRoom, "BG_WarRoom"}, {EditStoryBackground::BackgroundImage::BG_Emberdusk, "BG_Emberdusk"}, {EditStoryBackground::BackgroundImage::BG_City02, "BG_City02"}, {EditStoryBackground::BackgroundImage::BG_Ombrevale, "BG_Ombrevale"}, {EditStoryBackground::BackgroundImage::BG_Ombrevale02, "BG_Ombrevale02"}, {EditStoryBackground::BackgroundImage::BG_Veyloria, "BG_Veyloria"}, {EditStoryBackground::BackgroundImage::BG_Veyloria02, "BG_Veyloria02"}, {EditStoryBackground::BackgroundImage::BG_Desert, "BG_Desert"}, {EditStoryBackground::BackgroundImage::BG_ForestWaterfall, "BG_ForestWaterfall"}, {EditStoryBackground::BackgroundImage::BG_Hideout, "BG_Hideout"}, {EditStoryBackground::BackgroundImage::BG_IcePlanet, "BG_IcePlanet"}, {EditStoryBackground::BackgroundImage::BG_CommandCenter, "BG_CommandCenter"}, {EditStoryBackground::BackgroundImage::BG_Quelmora, "BG_Quelmora"}, {EditStoryBackground::BackgroundImage::BG_Swamp, "BG_Swamp"}, {EditStoryBackground::BackgroundImage::BG_Sareth, "BG_Sareth"}, {EditStoryBackground::BackgroundImage::BG_Quelmora02, "BG_Quelmora02"}, {EditStoryBackground::BackgroundImage::BG_BrakkusPalace, "BG_BrakkusPalace"}, {EditStoryBackground::BackgroundImage::BG_Mountains, "BG_Mountains"})

} // namespace QRN::KX::Actions
