#pragma once
// On a row of a recycling list: dragging it drags the scroll view, and so does the wheel.

#include "platform/widgets/ScrollView.h"

namespace QRN::Common {

class UIDragScrollViewInfinite : public Platform::DragScrollView {
    PLATFORM_TYPE_NAME("QRN.Common.UIDragScrollViewInfinite")
public:
    void OnScroll(float delta) override {
        Platform::ScrollView* view = GetScrollView();
        if (view && IsActiveAndEnabled()) view->Scroll(delta);
    }
};

} // namespace QRN::Common
