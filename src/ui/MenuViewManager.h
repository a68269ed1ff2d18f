#pragma once
// A menu of cells, one per model: cells are made from a template into a grid and kept in menu
// order; the menu tracks the selected cell and shows and hides itself with a visibility event.
// T is the model type of its cells; the concrete menus derive from it.

#include <algorithm>
#include <functional>
#include <optional>
#include <utility>
#include <vector>

#include "framework/QRNTools.h"
#include "platform/widgets/Layout.h"
#include "ui/GameViewButton.h"
#include "ui/MiniViewBase.h"

namespace QRN::Common {

template <class T>
class MenuViewManager : public Platform::Component {
public:
    using VisibilityChangedDelegate = Platform::Delegate<bool /*visibility*/>;
    using ViewFilter = std::function<bool(MiniViewBase<>*)>;

    VisibilityChangedDelegate VisibilityChanged;
    // Configured: the cell template, the optional unselect button and the grid (found among the
    // menu's descendants, inactive ones included, when not set).
    Platform::Ref<Platform::SceneObject> _templateItemView;
    Platform::Ref<GameViewButton> _buttonUnselect;
    Platform::Ref<Platform::Grid> _grid;
    // The cells in menu order (their order under the grid too); absent until initialized.
    std::optional<std::vector<Platform::Ref<MiniViewBase<>>>> Items;

    virtual bool ViewsStartActive() const { return true; }
    virtual void Unselect() { _selectedMiniView.Reset(); }

    // Once; later calls do nothing.
    virtual void Initialize() {
        if (_isInitialized) return;
        if (!_grid) _grid.Reset(GetComponentInChildren<Platform::Grid>(true));
        HookUnselectButton(true);
        EnsureItems();
        _isInitialized = true;
    }

    virtual void Shutdown() {
        HookUnselectButton(false);
        Clear();
        Items.reset();
        _selectedMiniView.Reset();
    }

    virtual void OnMiniViewClicked(MiniViewBase<>* /*miniView*/) {}
    virtual void SelectMiniView(MiniViewBase<>* miniView) { _selectedMiniView.Reset(miniView); }
    virtual void OnUnselectButtonClicked(GameViewButton* /*button*/) {}

    // A cell of type K at the end of the menu, or at `index`; null without template, grid or
    // a K on the copy (a copy without one is not kept).
    template <class K>
    K* CreateNewView() {
        return MakeView<K>(std::nullopt);
    }
    template <class K>
    K* CreateNewView(int index) {
        return MakeView<K>(index);
    }

    // Out of the menu at once; destroyed after its hide sequence while the menu is visible.
    void RemoveView(MiniViewBase<>* view) {
        if (!view) return;
        if (Items) std::erase_if(*Items, [view](const auto& ref) { return ref.Get() == view || !ref; });
        Unhook(view);
        if (Object().ActiveInHierarchy())
            StartCoroutine(CoroutineRemoveView(Platform::Ref<MiniViewBase<>>(view)));
        else
            DestroyView(view);
    }

    void Clear() {
        while (Items && !Items->empty()) {
            MiniViewBase<>* first = Items->front().Get();
            if (!first) {
                Items->erase(Items->begin());
                continue;
            }
            RemoveView(first);
        }
    }

    MiniViewBase<>* FindView(const ViewFilter& filter) const {
        if (!Items || !filter) return nullptr;
        for (const auto& ref : *Items)
            if (MiniViewBase<>* view = ref.Get(); view && filter(view)) return view;
        return nullptr;
    }
    // None (not an empty list) while the list is absent.
    std::optional<std::vector<MiniViewBase<>*>> FindViews(const ViewFilter& filter) const {
        if (!Items) return std::nullopt;
        std::vector<MiniViewBase<>*> found;
        for (const auto& ref : *Items)
            if (MiniViewBase<>* view = ref.Get(); view && filter && filter(view)) found.push_back(view);
        return found;
    }
    int IndexOf(const MiniViewBase<>* miniView) const {
        if (!Items || !miniView) return -1;
        for (size_t i = 0; i < Items->size(); ++i)
            if ((*Items)[i].Get() == miniView) return static_cast<int>(i);
        return -1;
    }
    bool SelectIndex(int index) {
        if (!Items || index < 0 || index >= static_cast<int>(Items->size())) return false;
        MiniViewBase<>* view = (*Items)[static_cast<size_t>(index)].Get();
        if (!view) return false;
        SelectMiniView(view);
        return true;
    }
    MiniViewBase<>* SelectedMiniView() const { return _selectedMiniView.Get(); }

    void Show() {
        if (IsVisible()) return;
        Object().SetActive(true);
        VisibilityChanged.Invoke(true);
    }
    void Hide() {
        if (!IsVisible()) return;
        Object().SetActive(false);
        VisibilityChanged.Invoke(false);
    }
    void ToggleVisibility() {
        if (IsVisible())
            Hide();
        else
            Show();
    }
    bool IsVisible() const { return Object().ActiveInHierarchy(); }
    Platform::SceneObject* GetMiniviewTemplate() const { return _templateItemView.Get(); }

protected:
    void Awake() override { Initialize(); }
    // Hides that stopped with the menu would leave their cells in the grid: they go now.
    void OnDisable() override {
        if (IsDestroyed()) return;
        auto removing = std::move(_removing);
        _removing.clear();
        for (auto& view : removing) DestroyView(view.Get());
    }

    Platform::Ref<MiniViewBase<>> _selectedMiniView;
    bool _isInitialized = false;

private:
    template <class K>
    K* MakeView(std::optional<int> index) {
        if (!_isInitialized) Initialize();
        Platform::SceneObject* templ = _templateItemView.Get();
        Platform::Grid* grid = _grid.Get();
        if (!templ || !grid) return nullptr;
        Platform::SceneObject* copy = QRNTools::Instantiate(templ, {1000.0f, 0.0f, 0.0f}, glm::quat(1, 0, 0, 0), false);
        if (!copy) return nullptr;
        copy->SetActive(ViewsStartActive());
        K* cell = copy->GetComponent<K>();
        if (!cell) {
            Platform::DestroyImmediate(copy);
            return nullptr;
        }
        Hook(cell);
        copy->SetParent(&grid->Object(), true);
        // A menu shut down makes its cells into a new list.
        EnsureItems();
        if (index) {
            int at = std::clamp(*index, 0, static_cast<int>(Items->size()));
            copy->SetSiblingIndex(at);
            Items->insert(Items->begin() + at, Platform::Ref<MiniViewBase<>>(cell));
        } else {
            Items->emplace_back(cell);
        }
        copy->GetTransform().SetLocalScale({1.0f, 1.0f, 1.0f});
        return cell;
    }

    Platform::Routine CoroutineRemoveView(Platform::Ref<MiniViewBase<>> view) {
        if (!view) co_return;
        _removing.push_back(view);
        co_await view->CoroutineTweenVisibility(false);
        std::erase_if(_removing, [&view](const auto& ref) { return ref.Get() == view.Get() || !ref; });
        DestroyView(view.Get());
    }

    void DestroyView(MiniViewBase<>* view) {
        if (!view) return;
        if (Platform::Grid* grid = _grid.Get()) {
            view->Object().SetParent(nullptr, true);
            grid->repositionNow = true;
        }
        Platform::Destroy(view->ObjectPtr());
    }

    void EnsureItems() {
        if (Items) return;
        Items.emplace();
        Items->reserve(32);
    }

    // The menu hears each cell's clicks once.
    void Hook(MiniViewBase<>* view) {
        view->ViewClicked.AddOnce(this, [this](MiniViewBase<>* clicked) { OnMiniViewClicked(clicked); });
    }
    void Unhook(MiniViewBase<>* view) {
        if (view) view->ViewClicked.RemoveOwnedBy(this);
    }
    void HookUnselectButton(bool hook) {
        if (GameViewButton* hooked = _hookedUnselect.Get()) hooked->Clicked.RemoveOwnedBy(this);
        _hookedUnselect.Reset();
        GameViewButton* button = _buttonUnselect.Get();
        if (!hook || !button) return;
        button->Clicked.AddOnce(this, [this](GameViewButton* clicked) { OnUnselectButtonClicked(clicked); });
        _hookedUnselect.Reset(button);
    }

    Platform::Ref<GameViewButton> _hookedUnselect;
    // Cells playing their hide before they are destroyed.
    std::vector<Platform::Ref<MiniViewBase<>>> _removing;
};

} // namespace QRN::Common
