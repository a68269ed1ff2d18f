/*
 * Keeps a vertical list resting on cell boundaries by springing its panel to a computed offset.
 * Drag ends, focus requests and returns to the top each pick an offset and pass it to SpringTo.
 * That raises a flag which turns further requests away until a per-frame coroutine sees the spring
 * stop.
 */
#include "ui/QRN_UIScrollView.h"

#include <cmath>

#include "platform/object/Reflection.h"
#include "platform/object/SceneObject.h"
#include "platform/widgets/Panel.h"

namespace QRN::Common {

void QRN_UIScrollView::Awake() {
    _springPanel.Reset();
    _isSpringActive = false;
    // Taken once, from the cell height at this moment: cells 100 high give 207. Without a grid it
    // stays 0.
    if (RelatedGrid) _baseValue = 2.0f * CellHeight() + 7.0f;
    _dragFinished = onDragFinished.Add(this, [this] { SnapGridCell(); });
}

void QRN_UIScrollView::OnEnable() {
    ScrollView::OnEnable();
    if (_isSpringActive) StartCoroutine(CoroutineWatchSpring());
}

void QRN_UIScrollView::OnDestroy() { onDragFinished.Remove(_dragFinished); }

float QRN_UIScrollView::CellHeight() const { return RelatedGrid ? RelatedGrid->CellHeight() : 0.0f; }

int QRN_UIScrollView::CellCount() const { return RelatedGrid ? static_cast<int>(RelatedGrid->Object().ChildCount()) : 0; }

void QRN_UIScrollView::SnapGridCell() {
    if (_isSpringActive) return;
    const float c = CellHeight();
    const int n = CellCount();
    const float y = GetTransform().LocalPosition().y;
    // With base 207, cells 100 high, 10 cells and 4 shown, the last stop is 207 + 100 * 6 = 807.
    const float last = _baseValue + c * static_cast<float>(n - ElementShownCount);
    float target;
    if (n <= ElementShownCount || y < _baseValue)
        target = _baseValue;
    else if (y > last)
        target = last;
    else
        target = c > 0 ? c * std::nearbyint(y / c) : _baseValue;
    SpringTo(target);
}

void QRN_UIScrollView::FocusOnElement(int index) {
    const int n = CellCount();
    if (index < 0 || _isSpringActive || n <= ElementShownCount) return;
    const float c = CellHeight();
    // With 10 cells and 5 shown, half is 3: indexes 0 to 2 rest at the top, 3 scrolls one cell, 6
    // scrolls four, and 7 to 9 share the end stop of five.
    const int half = static_cast<int>(std::ceil(static_cast<float>(ElementShownCount) * 0.5f));
    float target;
    if (index < half)
        target = _baseValue;
    else if (index < n - half)
        target = _baseValue + c * static_cast<float>(index - half + 1);
    else
        target = _baseValue + c * static_cast<float>(n - ElementShownCount);
    SpringTo(target);
}

void QRN_UIScrollView::ResetToTop() {
    if (_isSpringActive) return;
    if (CellCount() > ElementShownCount) SpringTo(_baseValue);
}

void QRN_UIScrollView::SpringTo(float offset) {
    if (!GetPanel()) return;
    _springPanel.Reset(Platform::SpringPanel::Begin(ObjectPtr(), {0.0f, offset, 0.0f}, kSpringStrength));
    _isSpringActive = true;
    StartCoroutine(CoroutineWatchSpring());
}

Platform::Routine QRN_UIScrollView::CoroutineWatchSpring() {
    while (_springPanel && _springPanel->IsActiveAndEnabled()) co_await Platform::WaitNextFrame{};
    _isSpringActive = false;
}

} // namespace QRN::Common
