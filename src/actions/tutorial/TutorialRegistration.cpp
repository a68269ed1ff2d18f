/*
 * Registers the tutorial's script actions in one call; an action class added to TutorialActions.h
 * is registered here only once it joins the type list.
 */
#include "actions/ScriptActions.h"
#include "actions/tutorial/TutorialActions.h"

namespace QRN::KX::Actions {

void RegisterTutorialActions() {
    RegisterActions<DisplayTutorialMessage, SetForcedUI, ClearForcedUI, SetLockedUI, WaitForUI, ShowTutorialArrow, HideTutorialArrows,
                    SelectMenuIndex, UnselectMenuItem, SetPageVisibility, SetArmoryHighlight, SetHeroHighlights, ClearHeroHighlights,
                    SetObjective, EditStoryBackground>();
}

} // namespace QRN::KX::Actions
