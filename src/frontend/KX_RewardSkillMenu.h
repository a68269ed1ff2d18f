#pragma once
// A side menu of item views shown in pages of four, with up and down buttons. The hub holds it;
// nothing in the game fills it yet.

#include "content/KX_InventoryItemModel.h"
#include "platform/object/RefCodec.h"
#include "platform/object/Reflection.h"
#include "platform/routine/Routine.h"
#include "platform/widgets/SpriteWidget.h"
#include "ui/MenuViewManager.h"

namespace QRN::KX {

class KX_RewardSkillMenu : public Common::MenuViewManager<KX_InventoryItemModel> {
    PLATFORM_TYPE_NAME("QRN.KX.KX_RewardSkillMenu")
public:
    static constexpr int SkillsPerPage = 4;

    Platform::Ref<Platform::SpriteWidget> ButtonUp;
    Platform::Ref<Platform::SpriteWidget> ButtonDown;

    // New views start hidden: only the current page shows.
    bool ViewsStartActive() const override { return false; }
    // The base's, then both page buttons hidden.
    void Initialize() override;

    // Non-null views on the page; 0 for a negative page or without a view list.
    int NumItemsOnPage(int pageIndex) const;
    // Shows that page when it has views; the buttons follow in any case.
    void LoadPage(int pageIndex);
    void ShowCurrentPageRewardSkills();
    void SyncPageButtonVisibility();
    void OnButtonUpClicked();
    void OnButtonDownClicked();
    bool IsIndexInCurrentPage(int index) const;
    // After `delay` seconds: the current page again while it has views, else the page before.
    Platform::Routine CoroutineLoadPage(float delay);
    int CurrentPage() const { return _curPageNum; }

    static auto Fields() {
        using Platform::Field;
        using M = KX_RewardSkillMenu;
        return std::make_tuple(Field("_templateItemView", &M::_templateItemView), Field("_grid", &M::_grid),
                               Field("ButtonUp", &M::ButtonUp), Field("ButtonDown", &M::ButtonDown));
    }

private:
    int _curPageNum = 0;
};

} // namespace QRN::KX
