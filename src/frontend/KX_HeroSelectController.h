/*
 * Declares a page component and the two kinds of cell it works with. Both cell types hold a plain
 * pointer to a hero model and a reference back to the page. A strip cell reports a pick by passing
 * itself, and a seat is loaded from such a cell, so the hero can be read through the cell's
 * Model(). The page keeps its set-up flag, current index and pick count private and exposes them
 * read-only; how the page was left goes out as a bool through MenuNavResult.
 */
#pragma once
// The hero page of the new-game set-up: a strip of the owned heroes' portraits that centres one
// of them, and the party slots filled in the order of picking; Continue needs two heroes.

#include <vector>

#include "content/KX_HeroModel.h"
#include "frontend/ISelectionMenu.h"
#include "platform/object/Component.h"
#include "platform/object/RefCodec.h"
#include "platform/object/Reflection.h"
#include "platform/routine/Routine.h"
#include "platform/widgets/Button.h"
#include "platform/widgets/Layout.h"
#include "platform/widgets/ScrollView.h"
#include "platform/widgets/SpriteWidget.h"
#include "platform/widgets/Tweens.h"

namespace QRN::KX {

// Declared ahead because both cell types hold a Ref to the page, while the page in turn holds
// lists of them.
class KX_HeroSelectController;
class KX_GameSetupController;

// One portrait of the strip.
class KX_HeroSelectionSlot : public Platform::Component {
    PLATFORM_TYPE_NAME("QRN.KX.KX_HeroSelectionSlot")
public:
    // Passes the cell rather than the hero, so a listener can reach both the widgets and Model().
    Platform::Delegate<KX_HeroSelectionSlot*> Selected;
    Platform::Ref<Platform::TextureWidget> HeroPortrait;
    Platform::Ref<Platform::SpriteWidget> HeroBorder;
    // Left out of Fields(), unlike the widgets around it, so code has to assign it.
    Platform::Ref<KX_HeroSelectController> HeroController;
    Platform::Color SelectedColor{1.0f, 0.8f, 0.3f, 1.0f};
    Platform::Ref<Platform::TweenScale> TweenSelectedScale;
    Platform::Ref<Platform::SceneObject> SelectedGlow;

    // Null until a hero is loaded and again after Unload(), so callers must test it.
    KX_HeroModel* Model() const { return _model; }
    void LoadHeroModel(KX_HeroModel* model);
    // Releases the hero's pictures and forgets the hero, its listeners and its page.
    void Unload();
    void DisplaySelected();
    void DisplayUnselected();
    void OnClicked();

    // Pairs each stored name with its member. Selected, HeroController and _model are run-time
    // state and are left out; a renamed string no longer matches data saved under the old name.
    static auto Fields() {
        using Platform::Field;
        using C = KX_HeroSelectionSlot;
        return std::make_tuple(Field("HeroPortrait", &C::HeroPortrait), Field("HeroBorder", &C::HeroBorder),
                               Field("SelectedColor", &C::SelectedColor), Field("TweenSelectedScale", &C::TweenSelectedScale),
                               Field("SelectedGlow", &C::SelectedGlow));
    }

protected:
    void Awake() override;

private:
    // A plain pointer with no destructor here to free it: the model must outlive its use in this
    // cell.
    KX_HeroModel* _model = nullptr;
};

// One seat of the party.
class KX_HeroPartySlot : public Platform::Component {
    PLATFORM_TYPE_NAME("QRN.KX.KX_HeroPartySlot")
public:
    Platform::Ref<Platform::SpriteWidget> HeroIcon;
    bool isSelected = false;
    Platform::Ref<Platform::Button> MyButton;
    // Set by the page.
    Platform::Ref<KX_HeroSelectController> HeroController;

    KX_HeroModel* Model() const { return _model; }
    // Takes the strip cell, not the model, so the seat depends on a cell that already has its
    // hero.
    void Load(KX_HeroSelectionSlot* cell);
    void Unload();
    void OnClicked();

    static auto Fields() {
        using Platform::Field;
        using C = KX_HeroPartySlot;
        return std::make_tuple(Field("HeroIcon", &C::HeroIcon), Field("MyButton", &C::MyButton));
    }

protected:
    void Awake() override;
    void Start() override;

private:
    KX_HeroModel* _model = nullptr;
};

class KX_HeroSelectController : public Platform::Component {
    PLATFORM_TYPE_NAME("QRN.KX.KX_HeroSelectController")
public:
    MenuNavResultDelegate MenuNavResult;
    std::vector<Platform::Ref<KX_HeroPartySlot>> PartyHeroes;
    // Absent from Fields(), while PartyHeroes is listed: the seats come with the scene, the strip
    // cells are made from the template at run time.
    std::vector<Platform::Ref<KX_HeroSelectionSlot>> HeroSelectionSlots;
    // An inactive strip cell that the strip copies.
    Platform::Ref<Platform::SceneObject> SelectionSlotTemplate;
    Platform::Ref<Platform::Button> ButtonLeft, ButtonRight, ButtonBack, ButtonContinue;
    Platform::Ref<Platform::Grid> HeroGrid;
    Platform::Ref<Platform::ScrollView> HeroScrollView;
    Platform::Ref<Platform::CenterOnChild> _HeroCenter;

    KX_GameSetupController* SetupController() const;
    void SetUpPage();
    void ResetSelectionSlots(bool unloadSlot);
    void Show();
    void Hide();
    Platform::Routine CoroutineShow(bool toShowHighlights);
    Platform::Routine CoroutineHide();
    void OnButtonContinue();
    // Only reports false. Hiding the page is left to whoever listens to MenuNavResult.
    void OnButtonBack() { MenuNavResult.Invoke(false); }
    void OnPageLeft();
    void OnPageRight();
    void OnSelectionSlotSelected(KX_HeroSelectionSlot* cell);
    void OnPartySlotSelected(KX_HeroPartySlot* slot);
    void OnCenter(Platform::SceneObject* centered);
    int CurrentIndex() const { return _currentIndex; }
    // Returns the stored count and does not look at the seats, so it is right only while each
    // filling or emptying of a seat also updates _curNumSelected.
    int NumSelected() const { return _curNumSelected; }
    bool IsSetUp() const { return _initialized; }

    static auto Fields() {
        using Platform::Field;
        using C = KX_HeroSelectController;
        return std::make_tuple(Field("PartyHeroes", &C::PartyHeroes), Field("SelectionSlotTemplate", &C::SelectionSlotTemplate),
                               Field("ButtonLeft", &C::ButtonLeft), Field("ButtonRight", &C::ButtonRight), Field("ButtonBack", &C::ButtonBack),
                               Field("ButtonContinue", &C::ButtonContinue), Field("HeroGrid", &C::HeroGrid),
                               Field("HeroScrollView", &C::HeroScrollView), Field("_HeroCenter", &C::_HeroCenter));
    }

protected:
    void Awake() override;
    void OnEnable() override;

private:
    Platform::Routine CoroutineResetCenter();
    void CenterOn(int index);
    void MarkSelectedCells(bool selected);
    KX_HeroPartySlot* SlotHolding(const KX_HeroModel* hero) const;
    void SetContinue(bool enabled);

    bool _initialized = false;
    bool _recentering = false;
    int _curNumSelected = 0;
    int _currentIndex = 0;
    // Both lists hold plain pointers: clearing them frees no hero, and an entry dangles if its
    // model is destroyed first.
    std::vector<KX_HeroModel*> _displayableHeroes;
    std::vector<KX_HeroModel*> _allHeroes;
    Platform::Subscription _centerSubscription;
};

} // namespace QRN::KX
