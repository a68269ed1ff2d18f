#pragma once
// Paging marks: one pip per page in a table, a highlight on the current page, and the two arrows.

#include <vector>

#include "platform/object/RefCodec.h"
#include "platform/widgets/Button.h"
#include "platform/widgets/Layout.h"
#include "platform/widgets/SpriteWidget.h"

namespace QRN::Common {

class PageIndicator : public Platform::Component {
    PLATFORM_TYPE_NAME("QRN.Common.PageIndicator")
public:
    Platform::Ref<Platform::SceneObject> SpriteEmptyTemplate;
    Platform::Ref<Platform::SpriteWidget> SpriteHighlight;
    Platform::Ref<Platform::Table> IndicatorTable;
    std::vector<Platform::Ref<Platform::Button>> PageArrows;
    std::vector<Platform::Ref<Platform::SceneObject>> EmptyPageSprites;

    // 0 or 1 page: no pips, no arrows, no highlight. The same count again: back to page 0.
    // Otherwise new pips, pips and highlight shown, arrows shown. The count is kept in every case.
    void Initialize(int numOfPages);
    void UpdatePageHighlight(int newPageNum);
    void DestroyPipIndicators();
    void TogglePageArrows(bool toggle);
    void SetIndicatorsVisible(bool isVisible);
    int GetPageAmount() const { return _curPageLength; }

    static auto Fields() {
        return std::make_tuple(Platform::Field("SpriteEmptyTemplate", &PageIndicator::SpriteEmptyTemplate),
                               Platform::Field("SpriteHighlight", &PageIndicator::SpriteHighlight),
                               Platform::Field("IndicatorTable", &PageIndicator::IndicatorTable),
                               Platform::Field("PageArrows", &PageIndicator::PageArrows));
    }

private:
    int _curPageLength = 0;
};

} // namespace QRN::Common
