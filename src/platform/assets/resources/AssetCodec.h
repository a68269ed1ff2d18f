#pragma once
// Field codec for assets: written as their resource path, loaded through the current resources.

#include <memory>
#include <string>
#include <type_traits>

#include "platform/assets/resources/Resources.h"
#include "platform/object/Reflection.h"

namespace Platform {

// Asset fields are written as their resource path.
template <class T>
struct FieldCodec<std::shared_ptr<T>, std::enable_if_t<std::is_base_of_v<Asset, T>>> {
    static std::string Kind() { return "asset"; }
    static bool Read(const Json& j, std::shared_ptr<T>& v, FieldContext& ctx) {
        if (j.is_null() || (j.is_string() && j.get<std::string>().empty())) {
            v.reset();
            return true;
        }
        if (!j.is_string()) return ctx.Error("expected an asset path"), false;
        Resources* r = Resources::Current();
        v = r ? r->Load<T>(j.get<std::string>()) : nullptr;
        if (!v) return ctx.Error("missing asset: " + j.get<std::string>()), false;
        return true;
    }
    static Json Write(const std::shared_ptr<T>& v, FieldContext&) { return v ? Json(v->Path()) : Json(nullptr); }
};

} // namespace Platform
