#include "platform/widgets/PointerEvents.h"

namespace Platform {

namespace {

bool DeliverPointerEvent(SceneObject* object, std::string_view name, const MessageArg& arg) {
    auto asBool = [&] { return std::holds_alternative<bool>(arg) ? std::get<bool>(arg) : true; };
    bool any = false;
    ForEachPointerHandler(object, [&](PointerHandler& h) {
        any = true;
        if (name == "OnClick") h.OnClick();
        else if (name == "OnDoubleClick") h.OnDoubleClick();
        else if (name == "OnPress") h.OnPress(asBool());
        else if (name == "OnHover") h.OnHover(asBool());
        else if (name == "OnSelect") h.OnSelect(asBool());
        else if (name == "OnDragStart") h.OnDragStart();
        else if (name == "OnDragEnd") h.OnDragEnd();
        else if (name == "OnDrag") h.OnDrag(std::holds_alternative<glm::vec2>(arg) ? std::get<glm::vec2>(arg) : glm::vec2(0.0f));
        else if (name == "OnScroll") h.OnScroll(std::holds_alternative<float>(arg) ? std::get<float>(arg) : 0.0f);
        else if (name == "OnLocalize") h.OnLocalize();
        else any = false;
    });
    return any;
}

} // namespace

bool SendMessage(SceneObject* object, std::string_view name, const MessageArg& arg) {
    if (!object || !object->IsAlive()) return false;
    bool understood = DeliverPointerEvent(object, name, arg);
    std::vector<Ref<Component>> snapshot;
    for (auto& c : object->Components())
        if (c->IsAlive() && dynamic_cast<MessageReceiver*>(c.get())) snapshot.emplace_back(c.get());
    for (auto& ref : snapshot) {
        Component* c = ref.Get();
        if (!c || !c->IsActiveAndEnabled()) continue;
        if (dynamic_cast<MessageReceiver*>(c)->OnMessage(name, arg)) understood = true;
    }
    return understood;
}

PointerEventListener* PointerEventListener::Get(SceneObject* object) {
    if (!object) return nullptr;
    if (auto* l = object->GetComponent<PointerEventListener>()) return l;
    return object->AddComponent<PointerEventListener>();
}

} // namespace Platform
