#pragma once
// A cell of a menu: it reports clicks, shows and hides itself (derived cells tween), and in its
// model-bound form shows one model and a selection tint. MiniViewBase<> is the untyped base every
// menu holds; MiniViewBase<T> binds a model of type T.

#include <string>

#include "framework/QRNDebug.h"
#include "platform/base/Delegate.h"
#include "platform/object/SceneObject.h"
#include "platform/routine/Routine.h"
#include "platform/system/Color.h"
#include "platform/widgets/SpriteWidget.h"
#include "platform/widgets/Widget.h"

namespace QRN::Common {

template <class T = void>
class MiniViewBase;

template <>
class MiniViewBase<void> : public Platform::Component {
    PLATFORM_TYPE_NAME("QRN.Common.MiniViewBase")
public:
    using ViewClickedDelegate = Platform::Delegate<MiniViewBase<>* /*miniView*/>;
    ViewClickedDelegate ViewClicked;

    // Colours the derived cells share.
    static constexpr Platform::Color LightBlue{0.0f, 0.75f, 1.0f, 1.0f};
    static constexpr Platform::Color LightRed{1.0f, 0.258f, 0.258f, 1.0f};
    static constexpr Platform::Color Disabled{0.4f, 0.4f, 0.4f, 0.95f};
    static constexpr Platform::Color DarkBlue{0.0f, 0.0f, 0.258f, 1.0f};
    static constexpr Platform::Color DarkRed{0.367f, 0.0f, 0.0f, 1.0f};
    static constexpr Platform::Color DarkGrey{0.125f, 0.125f, 0.125f, 1.0f};
    static constexpr Platform::Color MildGrey{0.3125f, 0.3125f, 0.3125f, 1.0f};
    static constexpr Platform::Color EnemyRed{0.578f, 0.105f, 0.113f, 1.0f};

    // The derived cell calls it from its button.
    virtual void OnMiniViewButtonClicked() {
        if (ViewClicked.HasListeners()) ViewClicked.Invoke(this);
    }
    // Shows or hides the cell in its first step; derived cells tween.
    virtual Platform::Routine CoroutineTweenVisibility(bool isVisible) {
        Object().SetActive(isVisible);
        co_return;
    }

protected:
    // When the cell is destroyed.
    virtual void OnViewDestroyed() { ViewClicked.Clear(); }
    void OnDestroy() override { OnViewDestroyed(); }
};

template <class T>
class MiniViewBase : public MiniViewBase<void> {
public:
    // The cell's picture, used by the derived cells.
    Platform::Ref<Platform::SpriteWidget> Image;

    T* Model() const { return _model; }
    // An equal model refreshes the cell; a first or different one is stored and loaded.
    void SetModel(T* model) {
        if (_model && model && SameModel(*_model, *model)) {
            Refresh();
            return;
        }
        _model = model;
        LoadModel();
    }

    virtual bool IsSelected() const { return _isSelected; }
    // Tints the cell's own widget white when selected, grey otherwise.
    virtual void SetIsSelected(bool isSelected) {
        _isSelected = isSelected;
        if (!_widget) _widget.Reset(GetComponent<Platform::Widget>());
        if (!_widget) {
            QRNDebug::LogError("A menu cell needs a widget on its object for the selection tint", this);
            return;
        }
        _widget->SetColor(isSelected ? Platform::Color{1, 1, 1, 1} : Platform::Color{0.5f, 0.5f, 0.5f, 1});
    }
    virtual void Refresh() { LoadModel(); }
    // Fills the cell from its model.
    virtual void LoadModel() = 0;

protected:
    void OnViewDestroyed() override {
        _model = nullptr;
        MiniViewBase<void>::OnViewDestroyed();
    }

private:
    static bool SameModel(const T& a, const T& b) {
        if constexpr (requires { a == b; })
            return a == b;
        else
            return &a == &b;
    }

    T* _model = nullptr;
    Platform::Ref<Platform::Widget> _widget;
    bool _isSelected = false;
};

} // namespace QRN::Common
