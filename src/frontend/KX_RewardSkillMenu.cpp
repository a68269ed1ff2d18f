/*
 * Pages a list of item views that the base class holds in Items. Both page buttons go through
 * LoadPage, which moves only to a page with at least one view, switches the views on or off by
 * index, then shows each button only if its neighbour page has views. The current page number is
 * the state they share.
 */
#include "frontend/KX_RewardSkillMenu.h"

#include "ingame/KX_AudioExtension.h"
#include "platform/object/SceneObject.h"
#include "platform/widgets/Layout.h"

namespace QRN::KX {

namespace {
void ShowButton(const Platform::Ref<Platform::SpriteWidget>& button, bool visible) {
    if (button) button->Object().SetActive(visible);
}
} // namespace

void KX_RewardSkillMenu::Initialize() {
    MenuViewManager::Initialize();
    ShowButton(ButtonUp, false);
    ShowButton(ButtonDown, false);
}

int KX_RewardSkillMenu::NumItemsOnPage(int pageIndex) const {
    if (pageIndex < 0 || !Items) return 0;
    // Counted in 64 bits so a large page number cannot overflow; page 2 starts at index 8 and ends
    // before 12.
    const long long first = static_cast<long long>(pageIndex) * SkillsPerPage;
    int count = 0;
    for (long long i = first; i < first + SkillsPerPage && i < static_cast<long long>(Items->size()); ++i)
        if ((*Items)[static_cast<size_t>(i)]) ++count;
    return count;
}

void KX_RewardSkillMenu::LoadPage(int pageIndex) {
    if (NumItemsOnPage(pageIndex) > 0) {
        _curPageNum = pageIndex;
        ShowCurrentPageRewardSkills();
    }
    // Runs even when the page was refused, since views may have gone since the last sync.
    SyncPageButtonVisibility();
}

void KX_RewardSkillMenu::ShowCurrentPageRewardSkills() {
    if (!Items) return;
    for (size_t i = 0; i < Items->size(); ++i)
        if (Common::MiniViewBase<>* view = (*Items)[i].Get()) view->Object().SetActive(IsIndexInCurrentPage(static_cast<int>(i)));
    // Comes after the switching, so the layout works on the page's final set of active views.
    if (Platform::Grid* grid = _grid.Get()) grid->Reposition();
}

void KX_RewardSkillMenu::SyncPageButtonVisibility() {
    ShowButton(ButtonUp, NumItemsOnPage(_curPageNum - 1) > 0);
    ShowButton(ButtonDown, NumItemsOnPage(_curPageNum + 1) > 0);
}

void KX_RewardSkillMenu::OnButtonUpClicked() {
    KX_AudioExtension::PlayDefaultClickSound();
    LoadPage(_curPageNum - 1);
}

void KX_RewardSkillMenu::OnButtonDownClicked() {
    KX_AudioExtension::PlayDefaultClickSound();
    LoadPage(_curPageNum + 1);
}

bool KX_RewardSkillMenu::IsIndexInCurrentPage(int index) const {
    const long long first = static_cast<long long>(_curPageNum) * SkillsPerPage;
    return index >= first && index < first + SkillsPerPage;
}

Platform::Routine KX_RewardSkillMenu::CoroutineLoadPage(float delay) {
    if (delay > 0.0f) co_await Platform::WaitSeconds{delay};
    // Steps back one page at most: with page 0 empty it asks for page -1, which is refused, and
    // only the buttons change.
    LoadPage(NumItemsOnPage(_curPageNum) > 0 ? _curPageNum : _curPageNum - 1);
}

} // namespace QRN::KX
