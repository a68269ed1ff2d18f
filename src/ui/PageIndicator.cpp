/*
 * Builds one pip per page from a template and moves a single highlight sprite onto the pip of the
 * current page. Initialize comes first, as the highlight takes its position from the pips made
 * there.
 */
#include "ui/PageIndicator.h"

#include "framework/QRNTools.h"
#include "platform/object/Reflection.h"
#include "platform/object/SceneObject.h"

namespace QRN::Common {

void PageIndicator::Initialize(int numOfPages) {
    if (numOfPages <= 1) {
        DestroyPipIndicators();
        TogglePageArrows(false);
        if (SpriteHighlight) SpriteHighlight->SetAlpha(0.0f);
        _curPageLength = numOfPages;
        return;
    }
    // The pips already match, so they are kept and the highlight goes back to the first page.
    if (numOfPages == _curPageLength) {
        UpdatePageHighlight(0);
        return;
    }
    _curPageLength = numOfPages;
    DestroyPipIndicators();
    Platform::Table* table = IndicatorTable.Get();
    if (table) table->Reposition();
    EmptyPageSprites.clear();
    if (Platform::SceneObject* templ = SpriteEmptyTemplate.Get()) {
        for (int i = 0; i < numOfPages; ++i) {
            Platform::SceneObject* pip = QRNTools::Instantiate(templ, templ->GetTransform().Position(), glm::quat(1, 0, 0, 0), false);
            if (!pip) continue;
            if (table) pip->SetParent(&table->Object(), false);
            pip->SetActive(true);
            EmptyPageSprites.emplace_back(pip);
        }
    }
    // The highlight copies a pip's position, so the new pips must be laid out before it is placed.
    if (table) table->Reposition();
    UpdatePageHighlight(0);
    // Needed after a call with 0 or 1 page, which left the highlight's alpha at 0.
    SetIndicatorsVisible(true);
    TogglePageArrows(true);
}

// Page numbers start at 0: with three pips 0 to 2 are accepted, while -1 or 3 leaves the highlight
// where it is.
void PageIndicator::UpdatePageHighlight(int newPageNum) {
    if (EmptyPageSprites.empty() || newPageNum < 0 || newPageNum >= static_cast<int>(EmptyPageSprites.size())) return;
    Platform::SceneObject* pip = EmptyPageSprites[static_cast<size_t>(newPageNum)].Get();
    if (!pip || !SpriteHighlight) return;
    SpriteHighlight->GetTransform().SetPosition(pip->GetTransform().Position());
}

void PageIndicator::DestroyPipIndicators() {
    for (auto& pip : EmptyPageSprites)
        if (Platform::SceneObject* o = pip.Get()) Platform::Destroy(o);
}

void PageIndicator::TogglePageArrows(bool toggle) {
    for (auto& arrow : PageArrows)
        if (arrow) arrow->Object().SetActive(toggle);
}

void PageIndicator::SetIndicatorsVisible(bool isVisible) {
    float alpha = isVisible ? 1.0f : 0.0f;
    for (auto& pip : EmptyPageSprites)
        if (Platform::SceneObject* o = pip.Get())
            if (auto* sprite = o->GetComponent<Platform::SpriteWidget>()) sprite->SetAlpha(alpha);
    if (SpriteHighlight) SpriteHighlight->SetAlpha(alpha);
}

} // namespace QRN::Common
