/*
 * Looks up the click event by name, keeps the pointer in a static and sends the event to the given
 * machine.
 */
#include "framework/Globals.h"

#include "framework/QRNDebug.h"
#include "platform/fsm/Fsm.h"
#include "platform/fsm/FsmEvent.h"

namespace QRN::Common {

void Globals::InvokeNodeClicked(Platform::Fsm* fsm) {
    if (!fsm) return;
    // A failed lookup leaves null, so the next call searches again.
    if (!s_nodeClickEvent) s_nodeClickEvent = Platform::FsmEvent::Find(EVENT_ON_NODE_CLICKED);
    if (!s_nodeClickEvent) {
        QRNDebug::LogErrorFormat("Unable to find {0} FSM Event", EVENT_ON_NODE_CLICKED);
        return;
    }
    fsm->Event(s_nodeClickEvent);
}

} // namespace QRN::Common
