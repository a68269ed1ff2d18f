/*
 * Delivers a pointer event to one object by two routes: first as typed hook calls on its pointer
 * handlers, then as a named message to its message receivers. Both walks hold references instead
 * of raw pointers and check a component again just before its call, since an earlier one may have
 * removed or disabled it.
 */
#include "platform/widgets/PointerEvents.h"

namespace Platform {

std::string_view PointerEventName(PointerEvent event) {
    switch (event) {
    case PointerEvent::Hover: return "OnHover";
    case PointerEvent::Press: return "OnPress";
    case PointerEvent::Click: return "OnClick";
    case PointerEvent::DoubleClick: return "OnDoubleClick";
    case PointerEvent::Select: return "OnSelect";
    case PointerEvent::DragStart: return "OnDragStart";
    case PointerEvent::Drag: return "OnDrag";
    case PointerEvent::DragEnd: return "OnDragEnd";
    case PointerEvent::Scroll: return "OnScroll";
    }
    // Reached only by a value outside the enum. Having no default case lets compilers point out an
    // event that was left out.
    return "";
}

void PointerHandler::HandlePointerEvent(PointerEvent event, const PointerEventArgs& args) {
    switch (event) {
    case PointerEvent::Hover: OnHover(args.on); break;
    case PointerEvent::Press: OnPress(args.on); break;
    case PointerEvent::Click: OnClick(); break;
    case PointerEvent::DoubleClick: OnDoubleClick(); break;
    case PointerEvent::Select: OnSelect(args.on); break;
    case PointerEvent::DragStart: OnDragStart(); break;
    case PointerEvent::Drag: OnDrag(args.delta); break;
    case PointerEvent::DragEnd: OnDragEnd(); break;
    case PointerEvent::Scroll: OnScroll(args.scroll); break;
    }
}

namespace {

// The values already have the exact type of a variant alternative, so a receiver can read them as
// bool, vec2 or float; events without data carry the empty monostate.
MessageArg AsMessageArg(PointerEvent event, const PointerEventArgs& args) {
    switch (event) {
    case PointerEvent::Hover:
    case PointerEvent::Press:
    case PointerEvent::Select: return args.on;
    case PointerEvent::Drag: return args.delta;
    case PointerEvent::Scroll: return args.scroll;
    default: return {};
    }
}

} // namespace

bool SendMessage(SceneObject* object, std::string_view name, const MessageArg& arg) {
    if (!object || !object->IsAlive()) return false;
    // Receivers may add or remove components: walk a snapshot of live references.
    std::vector<Ref<Component>> snapshot;
    for (auto& c : object->Components())
        if (c->IsAlive() && dynamic_cast<MessageReceiver*>(c.get())) snapshot.emplace_back(c.get());
    bool understood = false;
    for (auto& ref : snapshot) {
        Component* c = ref.Get();
        if (!c || !c->IsActiveAndEnabled()) continue;
        // There is no early exit: later receivers hear the message even after one has understood
        // it.
        if (dynamic_cast<MessageReceiver*>(c)->OnMessage(name, arg)) understood = true;
    }
    return understood;
}

// SendMessage stands left of the || so that it runs even when a handler took the event. A
// component that is both handler and receiver therefore hears the event twice.
bool SendPointerEvent(SceneObject* object, PointerEvent event, const PointerEventArgs& args) {
    bool taken = false;
    ForEachPointerHandler(object, [&](PointerHandler& h) {
        // Set before the call, so a handler counts as taking the event even when its hook is the
        // empty default.
        taken = true;
        h.HandlePointerEvent(event, args);
    });
    // The name is made only for receivers that take messages by name.
    return SendMessage(object, PointerEventName(event), AsMessageArg(event, args)) || taken;
}

// Adds the listener on first use; later calls find the same one, so its subscribers share the
// delegates.
PointerEventListener* PointerEventListener::Get(SceneObject* object) {
    if (!object) return nullptr;
    if (auto* l = object->GetComponent<PointerEventListener>()) return l;
    return object->AddComponent<PointerEventListener>();
}

} // namespace Platform
