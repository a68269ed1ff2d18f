/*
 * Declares the cell that shows one player and the page that holds a list of such cells, a name
 * input and a warning. The page is driven through ISelectionMenu: Show and Hide start the matching
 * coroutines, and the continue and back buttons answer through MenuNavResult. Fields() in both
 * classes lists the references by name, while _model and _isAnimating are run-time state left out
 * of it.
 */
#pragma once
// The party page of the new-game set-up: the chosen heroes with icon and name, and the party's
// name, which may be anything but the default text. Its member cell is reused by the recaps.

#include <memory>
#include <vector>

#include "engine/KX_Player.h"
#include "frontend/ISelectionMenu.h"
#include "platform/object/Component.h"
#include "platform/object/RefCodec.h"
#include "platform/object/Reflection.h"
#include "platform/routine/Routine.h"
#include "platform/widgets/Button.h"
#include "platform/widgets/Label.h"
#include "platform/widgets/Layout.h"
#include "platform/widgets/SpriteWidget.h"
#include "platform/widgets/Tweens.h"

namespace QRN::KX {

class KX_GameSetupController;

// One party member: icon and name.
class KX_PartyOverviewManager : public Platform::Component {
    PLATFORM_TYPE_NAME("QRN.KX.KX_PartyOverviewManager")
public:
    Platform::Ref<Platform::SpriteWidget> HeroImage;
    Platform::Ref<Platform::Label> HeroName;

    void ResetDisplay() { Object().SetActive(false); }
    void DisplayHero(std::shared_ptr<KX_Player> player);
    // Null until DisplayHero has been given a player; ResetDisplay does not clear it.
    const std::shared_ptr<KX_Player>& Model() const { return _model; }

    static auto Fields() {
        using Platform::Field;
        return std::make_tuple(Field("HeroImage", &KX_PartyOverviewManager::HeroImage), Field("HeroName", &KX_PartyOverviewManager::HeroName));
    }

private:
    std::shared_ptr<KX_Player> _model;
};

class KX_PartyOverviewController : public Platform::Component, public ISelectionMenu {
    PLATFORM_TYPE_NAME("QRN.KX.KX_PartyOverviewController")
public:
    // A localization key, not the text: the name refused by OnButtonContinue is whatever
    // Localization yields for this key.
    static constexpr const char* kDefaultNameKey = "UI_PARTY_NAME_DEFAULT";

    Platform::Ref<Platform::Table> HerosTable;
    // Cell i shows player i of the set-up; null entries are skipped.
    std::vector<Platform::Ref<KX_PartyOverviewManager>> OverviewItems;
    // The label of the name input.
    Platform::Ref<Platform::Label> PartyName;
    Platform::Ref<Platform::TweenAlpha> NameWarningDialogue;
    Platform::Ref<Platform::Button> ButtonContinue, ButtonBack, ButtonCloseWarning;

    // Looked up on each call and may be null, so callers test the result.
    KX_GameSetupController* SetupController() const;
    void Show() override;
    void Hide() override;
    Platform::Routine CoroutineShow();
    Platform::Routine CoroutineHide();
    void LoadPage();
    void OnButtonContinue();
    // Leaves at once, with no name check and nothing stored.
    void OnButtonBack() { MenuNavResult.Invoke(false); }
    void DisplayWarning(Platform::Ref<Platform::TweenAlpha> tween);
    void HideWarning(Platform::Ref<Platform::TweenAlpha> tween);

    static auto Fields() {
        using Platform::Field;
        using C = KX_PartyOverviewController;
        return std::make_tuple(Field("HerosTable", &C::HerosTable), Field("OverviewItems", &C::OverviewItems), Field("PartyName", &C::PartyName),
                               Field("NameWarningDialogue", &C::NameWarningDialogue), Field("ButtonContinue", &C::ButtonContinue),
                               Field("ButtonBack", &C::ButtonBack), Field("ButtonCloseWarning", &C::ButtonCloseWarning));
    }

protected:
    void Awake() override;
    // CoroutineShow loads the page as well, so LoadPage must stay repeatable.
    void OnEnable() override { LoadPage(); }

private:
    Platform::Routine CoroutineHideWarning(Platform::Ref<Platform::TweenAlpha> tween);
    // Set while CoroutineHideWarning runs; DisplayWarning and HideWarning return at once
    // meanwhile.
    bool _isAnimating = false;
};

} // namespace QRN::KX
