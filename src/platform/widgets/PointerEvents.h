#pragma once
// How the interface camera talks to objects. Pointer events travel as a PointerEvent value from the
// camera to the handler: components that implement PointerHandler get the typed call. Components
// that implement MessageReceiver take messages by name; they get a pointer event under its name
// ("OnClick", "OnPress", ...) and any other message sent by name. Sending to an object without any
// receiver is not an error.

#include <string>
#include <string_view>
#include <variant>

#include <glm/glm.hpp>

#include "platform/base/Delegate.h"
#include "platform/object/Component.h"
#include "platform/object/RefCodec.h"
#include "platform/object/Reflection.h"
#include "platform/object/SceneObject.h"

namespace Platform {

class SceneObject;

enum class PointerEvent { Hover, Press, Click, DoubleClick, Select, DragStart, Drag, DragEnd, Scroll };

// The name a message receiver hears for the event ("OnHover", ...).
std::string_view PointerEventName(PointerEvent event);

// What comes with an event: `on` for Hover (over), Press (down) and Select (selected), `delta` for
// Drag, `scroll` for Scroll.
struct PointerEventArgs {
    bool on = true;
    glm::vec2 delta{0.0f};
    float scroll = 0.0f;
};

class PointerHandler {
public:
    virtual ~PointerHandler() = default;
    virtual void OnHover(bool /*isOver*/) {}
    virtual void OnPress(bool /*isPressed*/) {}
    virtual void OnClick() {}
    virtual void OnDoubleClick() {}
    virtual void OnSelect(bool /*selected*/) {}
    virtual void OnDragStart() {}
    virtual void OnDrag(glm::vec2 /*delta*/) {}
    virtual void OnDragEnd() {}
    virtual void OnScroll(float /*delta*/) {}

    // Calls the hook of `event`.
    void HandlePointerEvent(PointerEvent event, const PointerEventArgs& args);
};

using MessageArg = std::variant<std::monostate, bool, int, float, std::string, glm::vec2, SceneObject*>;

class MessageReceiver {
public:
    virtual ~MessageReceiver() = default;
    // Answers whether the message was understood.
    virtual bool OnMessage(std::string_view name, const MessageArg& arg) = 0;
};

// Calls `name` on every active and enabled MessageReceiver of `object`; true when any understood it.
bool SendMessage(SceneObject* object, std::string_view name, const MessageArg& arg = {});

// Delivers a pointer event to every active, enabled PointerHandler of `object`, then to its
// message receivers under the event's name; true when any handler took it or a receiver understood it.
bool SendPointerEvent(SceneObject* object, PointerEvent event, const PointerEventArgs& args = {});

// Delivers one pointer event to every active, enabled PointerHandler of the object.
template <class Fn>
void ForEachPointerHandler(SceneObject* object, Fn&& fn);

// Delegates for pointer events of one object, for code that does not derive a component.
class PointerEventListener : public Component, public PointerHandler {
    PLATFORM_TYPE_NAME("Platform.Widgets.PointerEventListener")
public:
    static auto Fields() {
        return std::make_tuple(Field("parameter", &PointerEventListener::parameter));
    }
    static PointerEventListener* Get(SceneObject* object);

    std::string parameter; // handed back to listeners that want to tell objects apart
    Delegate<SceneObject*> onClick;
    Delegate<SceneObject*> onDoubleClick;
    Delegate<SceneObject*, bool> onHover;
    Delegate<SceneObject*, bool> onPress;
    Delegate<SceneObject*, bool> onSelect;
    Delegate<SceneObject*, glm::vec2> onDrag;
    Delegate<SceneObject*, float> onScroll;

    void OnHover(bool v) override { onHover.Invoke(ObjectPtr(), v); }
    void OnPress(bool v) override { onPress.Invoke(ObjectPtr(), v); }
    void OnClick() override { onClick.Invoke(ObjectPtr()); }
    void OnDoubleClick() override { onDoubleClick.Invoke(ObjectPtr()); }
    void OnSelect(bool v) override { onSelect.Invoke(ObjectPtr(), v); }
    void OnDrag(glm::vec2 d) override { onDrag.Invoke(ObjectPtr(), d); }
    void OnScroll(float d) override { onScroll.Invoke(ObjectPtr(), d); }
};


template <class Fn>
void ForEachPointerHandler(SceneObject* object, Fn&& fn) {
    if (!object || !object->IsAlive()) return;
    // Handlers may add or remove components: walk a snapshot of live references.
    std::vector<Ref<Component>> snapshot;
    for (auto& c : object->Components())
        if (c->IsAlive() && dynamic_cast<PointerHandler*>(c.get())) snapshot.emplace_back(c.get());
    for (auto& ref : snapshot) {
        Component* c = ref.Get();
        if (!c || !c->IsActiveAndEnabled()) continue;
        fn(*dynamic_cast<PointerHandler*>(c));
    }
}

} // namespace Platform
