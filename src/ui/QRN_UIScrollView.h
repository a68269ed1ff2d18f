#pragma once
// A scroll view that snaps a vertical grid to whole cells: after each drag, and when asked to
// focus a cell or go back to the top, it springs its panel to a cell boundary.

#include "platform/object/RefCodec.h"
#include "platform/routine/Routine.h"
#include "platform/widgets/Layout.h"
#include "platform/widgets/ScrollView.h"

namespace QRN::Common {

class QRN_UIScrollView : public Platform::ScrollView {
    PLATFORM_TYPE_NAME("QRN.Common.QRN_UIScrollView")
public:
    static constexpr float kSpringStrength = 8.0f;

    Platform::Ref<Platform::Grid> RelatedGrid;
    // Cells visible at once.
    int ElementShownCount = 0;

    void SnapGridCell();
    // Springs so that the cell sits about mid-view; nothing for a negative index, while springing
    // or when every cell fits.
    void FocusOnElement(int index);
    void ResetToTop();
    // A spring movement it started is running.
    bool IsMoving() const { return _isSpringActive; }
    bool isSpringActive() const { return _isSpringActive; }
    // The vertical offset that shows the first cell.
    float BaseValue() const { return _baseValue; }

    static auto Fields() {
        return std::tuple_cat(std::make_tuple(Platform::Field("RelatedGrid", &QRN_UIScrollView::RelatedGrid),
                                              Platform::Field("ElementShownCount", &QRN_UIScrollView::ElementShownCount)), Platform::ScrollView::Fields());
    }

protected:
    void Awake() override;
    // A spring watched when the list was hidden is watched again, so the list does not stay
    // marked as springing (and deaf to snaps) for ever.
    void OnEnable() override;
    void OnDestroy() override;

private:
    void SpringTo(float offset);
    Platform::Routine CoroutineWatchSpring();
    float CellHeight() const;
    int CellCount() const;

    Platform::Ref<Platform::SpringPanel> _springPanel;
    bool _isSpringActive = false;
    float _baseValue = 0.0f;
    Platform::DelegateId _dragFinished = 0;
};

} // namespace QRN::Common
