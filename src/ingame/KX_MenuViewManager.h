#pragma once
// Base of the three trackers: a side menu of model-bound views with two drawers (a question with
// its confirm button, and the tracker's other buttons) that slide out beside the selected view.

#include <algorithm>
#include <functional>
#include <optional>
#include <vector>

#include "ingame/KX_AudioExtension.h"
#include "ingame/KX_ConfirmationDrawer.h"
#include "platform/widgets/Widget.h"
#include "ui/LocalizationPacket.h"
#include "ui/MenuViewManager.h"

namespace QRN::KX {

// What the trackers ask of the interface hub (none of it happens without a hub).
namespace TrackerHub {
// The full-screen catcher behind open drawers.
void SetCloseDrawerCatcher(bool active);
// The hub's interrupt dialog is open.
bool IsInterruptDialogOpen();
// Only one side's drawers are out at a time: the other trackers close theirs (tweened).
void CloseOtherTrackersDrawers(const Platform::Component* tracker);
// A question on the interrupt dialog (confirm and cancel, top placement); false without a hub.
bool AskOnInterruptDialog(const Common::LocalizationPacket& message, const Common::LocalizationPacket& confirm,
                          std::function<void(bool)> answer);
// A message on the interrupt dialog that a tap anywhere continues.
bool TellOnInterruptDialog(const Common::LocalizationPacket& message, std::function<void()> next);
void HideInterruptDialog();
// The running enemy activation (its state other than Inactive) is paused for a prompt, with its
// paused marker hidden, or resumed after the answer.
void PauseEnemyActivation();
void ResumeEnemyActivation();
} // namespace TrackerHub

// The picks of a tracker's selection mode: one flag per view (seat), made on the first reset.
class SelectionPicks {
public:
    explicit SelectionPicks(size_t slots) : _slots(slots) {}
    bool Active() const { return _active; }
    bool SingleSelect() const { return _singleSelect; }
    void Enter(bool singleSelect) {
        Reset();
        _singleSelect = singleSelect;
        _active = true;
    }
    void Leave() {
        Reset();
        _active = false;
        _singleSelect = false;
    }
    void Reset() {
        if (!_flags) _flags.emplace(_slots, false);
        std::fill(_flags->begin(), _flags->end(), false);
    }
    // Null outside selection mode.
    const std::vector<bool>* Flags() const { return _active && _flags ? &*_flags : nullptr; }
    bool Any() const { return _active && _flags && std::find(_flags->begin(), _flags->end(), true) != _flags->end(); }
    // The view's new pick; none for an index beyond the seats.
    std::optional<bool> Flip(int index) {
        if (!_flags) Reset();
        if (index < 0 || static_cast<size_t>(index) >= _flags->size()) return std::nullopt;
        const bool picked = !(*_flags)[static_cast<size_t>(index)];
        (*_flags)[static_cast<size_t>(index)] = picked;
        return picked;
    }

private:
    size_t _slots;
    bool _active = false;
    bool _singleSelect = false;
    std::optional<std::vector<bool>> _flags;
};

template <class T>
class KX_MenuViewManager : public Common::MenuViewManager<T> {
    using Base = Common::MenuViewManager<T>;

public:
    using View = Common::MiniViewBase<>;

    Platform::Ref<KX_ConfirmationDrawer> _confirmDrawer;
    Platform::Ref<KX_ConfirmationDrawer> _infoDrawer;

    // Every view reloads its model's look.
    void Refresh() {
        if (!this->Items) return;
        for (const auto& ref : *this->Items)
            if (auto* view = dynamic_cast<Common::MiniViewBase<T>*>(ref.Get())) view->Refresh();
    }

    // Only the drawer hook: the views and the grid come from the scene.
    void Initialize() override {
        if (KX_ConfirmationDrawer* drawer = _confirmDrawer.Get())
            drawer->VisibilityChanging.AddOnce(this, [this](bool isVisible) { OnDrawerVisibilityChanged(isVisible); });
    }

    virtual void SetDrawersVisibility(bool visible, bool tween) {
        if (KX_ConfirmationDrawer* drawer = _confirmDrawer.Get()) {
            if (visible) {
                KX_AudioExtension::PlayOpenDrawerSound();
                drawer->Show(tween);
            } else {
                if (drawer->Object().ActiveSelf()) KX_AudioExtension::PlayCloseDrawerSound();
                drawer->Hide(tween);
            }
        }
        if (KX_ConfirmationDrawer* drawer = _infoDrawer.Get()) {
            if (visible) {
                drawer->ConfirmButtonVisibility(true);
                drawer->Show(tween);
            } else {
                drawer->Hide(tween);
            }
        }
        TrackerHub::SetCloseDrawerCatcher(visible);
    }

protected:
    virtual bool CanClickMiniView() { return true; }
    // Puts both drawers at the height of the view.
    virtual void ShowDrawers(View* miniView) {
        SnapConfirmDrawerToMiniView(miniView, _confirmDrawer.Get());
        SnapConfirmDrawerToMiniView(miniView, _infoDrawer.Get());
    }
    virtual void OnDrawerVisibilityChanged(bool isVisible) = 0;

    void OnMiniViewClicked(View* miniView) override {
        if (!CanClickMiniView()) return;
        SelectMiniView(miniView);
    }
    void SelectMiniView(View* miniView) override {
        if (miniView && miniView == this->_selectedMiniView.Get())
            this->Unselect();
        else
            Base::SelectMiniView(miniView);
    }

    T* GetSelectedModel() const {
        auto* view = dynamic_cast<Common::MiniViewBase<T>*>(this->_selectedMiniView.Get());
        return view ? view->Model() : nullptr;
    }
    int GetSelectedIndex() const { return this->IndexOf(this->_selectedMiniView.Get()); }
    template <class V>
    V* ViewAt(int index) const {
        if (!this->Items || index < 0 || static_cast<size_t>(index) >= this->Items->size()) return nullptr;
        return dynamic_cast<V*>((*this->Items)[static_cast<size_t>(index)].Get());
    }
    static bool IsConfirmationDialogOpen() { return TrackerHub::IsInterruptDialogOpen(); }
    bool IsConfirmDrawerOpen() const { return _confirmDrawer && _confirmDrawer->Object().ActiveSelf(); }

    // The views made in the scene, in their order under the tracker, when no list was given.
    template <class V>
    void CollectSceneViews() {
        if (this->Items) return;
        this->Items.emplace();
        for (V* view : this->Object().template GetComponentsInChildren<V>(true)) this->Items->emplace_back(view);
    }

    Platform::Routine CoroutineHideThenShowDrawers(Platform::Ref<View> miniView) {
        KX_ConfirmationDrawer* confirm = _confirmDrawer.Get();
        if (confirm) confirm->Hide(true);
        if (_infoDrawer) _infoDrawer->Hide(true);
        const float wait = confirm && confirm->Tweener ? confirm->Tweener->Duration() : 0.0f;
        co_await Platform::WaitSeconds{wait};
        if (!miniView) co_return;
        ShowDrawers(miniView.Get());
    }

    // A tap that passed the tracker's gates: the selected view closes the drawers and is
    // unselected, another goes through the base click.
    void TapView(View* miniView) {
        if (miniView != this->_selectedMiniView.Get()) {
            KX_MenuViewManager::OnMiniViewClicked(miniView);
            return;
        }
        SetDrawersVisibility(false, true);
        this->Unselect();
    }
    // Opens the drawers beside a view: at once, or once the open ones have slid away.
    void OpenDrawers(View* miniView) {
        const bool out = (_confirmDrawer && _confirmDrawer->Object().ActiveSelf()) || (_infoDrawer && _infoDrawer->Object().ActiveSelf());
        if (out)
            this->StartCoroutine(CoroutineHideThenShowDrawers(Platform::Ref<View>(miniView)));
        else
            ShowDrawers(miniView);
    }

    void SetSecondStateButton(bool secondState) {
        if (_infoDrawer) _infoDrawer->SetSecondState(secondState);
    }

    static void SnapConfirmDrawerToMiniView(View* miniView, KX_ConfirmationDrawer* drawer) {
        if (!miniView || !drawer || !drawer->template GetComponent<Platform::Widget>()) return;
        float y = miniView->GetTransform().Position().y;
        if (auto* widget = miniView->template GetComponent<Platform::Widget>()) y = widget->WorldCenter().y;
        glm::vec3 position = drawer->GetTransform().Position();
        position.y = y;
        drawer->GetTransform().SetPosition(position);
    }
};

} // namespace QRN::KX
