/*
 * Hands the story messages, their shared base and the rule action to RegisterActions in one call,
 * as the story group's single entry point.
 */
#include "actions/ScriptActions.h"
#include "actions/story/DisplayMessageBase.h"
#include "actions/story/MessageActions.h"

namespace QRN::KX::Actions {

void RegisterStoryActions() {
    RegisterActions<DisplayMessageBase, DisplayMessage, DisplayMessageAndReveal, DisplayMessageCancelConfirm, DisplayMessageMultipleChoice,
                    DisplayMessageChallenge, DisplayMessageHeroChoice, DisplayRule>();
}

} // namespace QRN::KX::Actions
