#pragma once
// Field codec for references to objects and components in the same tree or scene: written as the
// object's name in the tree, plus the component's type (and index among its kind) for components.

#include <string>
#include <string_view>
#include <type_traits>

#include "platform/object/Reflection.h"
#include "platform/object/SceneObject.h"

namespace Platform {

// References to objects and components in the same tree or scene.
template <class T>
struct FieldCodec<Ref<T>> {
    static std::string Kind() { return "ref"; }
    static bool Read(const Json& j, Ref<T>& v, FieldContext& ctx);
    static Json Write(const Ref<T>& v, FieldContext& ctx);
};

template <class T>
bool FieldCodec<Ref<T>>::Read(const Json& j, Ref<T>& v, FieldContext& ctx) {
    if (j.is_null()) {
        v.Reset();
        return true;
    }
    if (!ctx.resolveObject) return ctx.Error("references cannot be resolved here"), false;
    SceneObject* o = ctx.resolveObject(j);
    if (!o) return ctx.Error("reference to a missing object: " + j.dump()), false;
    if constexpr (std::is_same_v<T, SceneObject>) {
        v.Reset(o);
    } else {
        T* target = nullptr;
        if (j.is_object() && j.contains("component") && j["component"].is_string()) {
            // "index" picks among several components of that type on the object (default: the first).
            const std::string type = j["component"].get<std::string>();
            int index = 0;
            if (auto at = j.find("index"); at != j.end() && !at->is_null()) {
                if (!ReadJsonNumber(*at, index) || index < 0)
                    return ctx.Error("a component index is a whole number from 0 up: " + j.dump()), false;
            }
            for (auto& c : o->Components()) {
                if (!c->IsAlive() || type != c->TypeName()) continue;
                if (index-- == 0) {
                    target = dynamic_cast<T*>(c.get());
                    break;
                }
            }
        } else {
            target = o->GetComponent<T>();
        }
        if (!target) return ctx.Error("referenced object has no component of the field's type: " + j.dump()), false;
        v.Reset(target);
    }
    return true;
}

template <class T>
Json FieldCodec<Ref<T>>::Write(const Ref<T>& v, FieldContext& ctx) {
    T* t = v.Get();
    if (!t || !ctx.nameObject) return nullptr;
    if constexpr (std::is_same_v<T, SceneObject>) {
        return ctx.nameObject(t);
    } else {
        Json name = ctx.nameObject(&t->Object());
        if (name.is_null()) return nullptr;
        if (!name.is_object()) name = Json{{"ref", name}};
        name["component"] = t->TypeName();
        int index = 0;
        for (auto& c : t->Object().Components()) {
            if (c.get() == t) break;
            if (c->IsAlive() && std::string_view(c->TypeName()) == t->TypeName()) ++index;
        }
        if (index > 0) name["index"] = index;
        return name;
    }
}

} // namespace Platform
