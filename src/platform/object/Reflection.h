#pragma once
// The one reflection mechanism: types that content names (components, machine actions) register
// once by full type name with a factory and a table of configured fields. Templates, cloning and
// machine content read and write fields through it.

#include <functional>
#include <map>
#include <memory>
#include <optional>
#include <string>
#include <string_view>
#include <tuple>
#include <type_traits>
#include <typeindex>
#include <vector>

#include <glm/glm.hpp>
#include <glm/gtc/quaternion.hpp>

#include "platform/base/Ref.h"
#include "platform/base/Reflectable.h"
#include "platform/system/Color.h"
#include "platform/system/JsonRecord.h"

namespace Platform {

class SceneObject;
class Component;

// What a field reader and writer need besides the value: how references inside the tree map.
struct FieldContext {
    // Reading: resolve a reference written in a template ({"ref": id} or {"path": "A/B"}).
    std::function<SceneObject*(const Json& reference)> resolveObject;
    // Writing: how to name an object for a later read (null: not nameable).
    std::function<Json(const SceneObject* object)> nameObject;
    // Where errors go; each names the file and entry in `where`.
    std::vector<std::string>* errors = nullptr;
    std::string where;

    void Error(const std::string& message) const;
};

// Reads and writes one kind of field value. Specialise it for a game type (content models by id).
template <class T, class Enable = void>
struct FieldCodec;

template <class T>
concept Codable = requires(const Json& j, T& v, const T& cv, FieldContext& ctx) {
    { FieldCodec<T>::Read(j, v, ctx) } -> std::same_as<bool>;
    { FieldCodec<T>::Write(cv, ctx) } -> std::same_as<Json>;
    { FieldCodec<T>::Kind() } -> std::convertible_to<std::string>;
};

struct FieldInfo {
    std::string name;
    std::string kind;
    std::function<bool(Reflectable&, const Json&, FieldContext&)> read;
    std::function<Json(const Reflectable&, FieldContext&)> write;
};

// A field of class C; usable in the registration of any type derived from C.
template <class C>
struct FieldSpec {
    std::string name;
    std::string kind;
    std::function<bool(C&, const Json&, FieldContext&)> read;
    std::function<Json(const C&, FieldContext&)> write;
};

template <class C, class M>
FieldSpec<C> Field(std::string name, M C::*member) {
    static_assert(Codable<M>, "no FieldCodec for this field type");
    FieldSpec<C> spec;
    spec.name = std::move(name);
    spec.kind = FieldCodec<M>::Kind();
    spec.read = [member](C& obj, const Json& j, FieldContext& ctx) { return FieldCodec<M>::Read(j, obj.*member, ctx); };
    spec.write = [member](const C& obj, FieldContext& ctx) { return FieldCodec<M>::Write(obj.*member, ctx); };
    return spec;
}

struct TypeInfo {
    std::string name;
    std::type_index type{typeid(void)};
    std::function<std::unique_ptr<Reflectable>()> create;
    size_t size = 0; // of an object `create` makes; 0 without `create`
    std::function<bool(const Reflectable*)> isInstance;
    std::vector<FieldInfo> fields;

    const FieldInfo* FindField(const std::string& fieldName) const;
    template <class Base>
    std::unique_ptr<Base> CreateAs() const {
        if (!create) return nullptr;
        std::unique_ptr<Reflectable> r = create();
        if (auto* b = dynamic_cast<Base*>(r.get())) {
            r.release();
            return std::unique_ptr<Base>(b);
        }
        return nullptr;
    }
};

class TypeRegistry {
public:
    static TypeRegistry& Instance();

    template <class T, class... Cs>
    void Register(std::string fullName, FieldSpec<Cs>... fields) {
        static_assert(std::is_base_of_v<Reflectable, T>);
        if (Has(fullName)) return; // the first table stays
        TypeInfo info;
        info.name = fullName;
        info.type = std::type_index(typeid(T));
        if constexpr (std::is_default_constructible_v<T> && !std::is_abstract_v<T>) {
            info.create = [] { return std::unique_ptr<Reflectable>(new T()); };
            info.size = sizeof(T);
        }
        info.isInstance = [](const Reflectable* r) { return dynamic_cast<const T*>(r) != nullptr; };
        (info.fields.push_back(Adapt<T>(std::move(fields))), ...);
        Add(std::move(info));
    }

    // Adds fields to a registered type (a derived type listing its base's fields).
    void AppendFields(const std::string& fullName, const std::string& fromType);

    const TypeInfo* Find(const std::string& fullName) const;
    const TypeInfo* Find(std::type_index type) const;
    bool Has(std::string_view fullName) const { return _byName.find(fullName) != _byName.end(); }
    std::vector<std::string> Names() const;

    // Reads every field present in `fields` (a JSON object); unknown fields are errors.
    bool ReadFields(Reflectable& target, const Json& fields, FieldContext& ctx) const;
    Json WriteFields(const Reflectable& source, FieldContext& ctx) const;

private:
    template <class T, class C>
    static FieldInfo Adapt(FieldSpec<C> spec) {
        static_assert(std::is_base_of_v<C, T>, "field of an unrelated class");
        FieldInfo f;
        f.name = spec.name;
        f.kind = spec.kind;
        f.read = [r = spec.read](Reflectable& obj, const Json& j, FieldContext& ctx) {
            return r(static_cast<C&>(dynamic_cast<T&>(obj)), j, ctx);
        };
        f.write = [w = spec.write](const Reflectable& obj, FieldContext& ctx) {
            return w(static_cast<const C&>(dynamic_cast<const T&>(obj)), ctx);
        };
        return f;
    }
    void Add(TypeInfo info);

    std::map<std::string, TypeInfo, std::less<>> _byName;
    std::map<std::type_index, std::string> _byType;
};

// ---- codecs of the basic kinds ----

template <>
struct FieldCodec<bool> {
    static std::string Kind() { return "bool"; }
    static bool Read(const Json& j, bool& v, FieldContext& ctx) {
        if (!j.is_boolean()) return ctx.Error("expected a bool"), false;
        v = j.get<bool>();
        return true;
    }
    static Json Write(const bool& v, FieldContext&) { return v; }
};

namespace detail {
// Numbers and enums are read as JSON records read them: checked on the wide value, finite, in range.
template <class T>
bool ReadChecked(const Json& j, T& v, FieldContext& ctx) {
    try {
        T read = v;
        JsonDetail::FromJson(j, read);
        v = read;
        return true;
    } catch (const JsonRecordError& e) {
        return ctx.Error(e.what()), false;
    }
}
template <class T>
Json WriteChecked(const T& v, FieldContext& ctx) {
    try {
        return JsonDetail::ToJson(v);
    } catch (const JsonRecordError& e) {
        ctx.Error(e.what());
        return nullptr;
    }
}
} // namespace detail

template <class T>
struct FieldCodec<T, std::enable_if_t<std::is_integral_v<T> && !std::is_same_v<T, bool>>> {
    static std::string Kind() { return "int"; }
    static bool Read(const Json& j, T& v, FieldContext& ctx) {
        if (!j.is_number()) return ctx.Error("expected an integer"), false;
        return detail::ReadChecked(j, v, ctx);
    }
    static Json Write(const T& v, FieldContext&) { return v; }
};

template <class T>
struct FieldCodec<T, std::enable_if_t<std::is_floating_point_v<T>>> {
    static std::string Kind() { return "float"; }
    static bool Read(const Json& j, T& v, FieldContext& ctx) {
        if (!j.is_number()) return ctx.Error("expected a number"), false;
        return detail::ReadChecked(j, v, ctx);
    }
    static Json Write(const T& v, FieldContext& ctx) { return detail::WriteChecked(v, ctx); }
};

// Enums are stored as int (or by member name where the enum has a name table); an enum without
// names keeps values outside its members.
template <class T>
struct FieldCodec<T, std::enable_if_t<std::is_enum_v<T>>> {
    static std::string Kind() { return "enum"; }
    static bool Read(const Json& j, T& v, FieldContext& ctx) {
        if (!j.is_number() && !(NamedEnum<T> && j.is_string())) return ctx.Error("expected an enum value (integer)"), false;
        return detail::ReadChecked(j, v, ctx);
    }
    static Json Write(const T& v, FieldContext&) { return static_cast<std::underlying_type_t<T>>(v); }
};

template <>
struct FieldCodec<std::string> {
    static std::string Kind() { return "string"; }
    static bool Read(const Json& j, std::string& v, FieldContext& ctx) {
        if (j.is_null()) {
            v.clear();
            return true;
        }
        if (!j.is_string()) return ctx.Error("expected a string"), false;
        v = j.get<std::string>();
        return true;
    }
    static Json Write(const std::string& v, FieldContext&) { return v; }
};

namespace detail {
template <int N, class V>
bool ReadFloats(const Json& j, V& v, FieldContext& ctx, const char* what) {
    if (!j.is_array() || j.size() != N) return ctx.Error(std::string("expected ") + what), false;
    for (int i = 0; i < N; ++i) {
        if (!j[i].is_number()) return ctx.Error(std::string("expected ") + what), false;
        if (!ReadChecked(j[i], v[i], ctx)) return false;
    }
    return true;
}
template <int N, class V>
Json WriteFloats(const V& v, FieldContext& ctx) {
    Json a = Json::array();
    for (int i = 0; i < N; ++i) a.push_back(WriteChecked(v[i], ctx));
    return a;
}
} // namespace detail

template <>
struct FieldCodec<glm::vec2> {
    static std::string Kind() { return "vector2"; }
    static bool Read(const Json& j, glm::vec2& v, FieldContext& c) { return detail::ReadFloats<2>(j, v, c, "[x, y]"); }
    static Json Write(const glm::vec2& v, FieldContext& ctx) { return detail::WriteFloats<2>(v, ctx); }
};
template <>
struct FieldCodec<glm::vec3> {
    static std::string Kind() { return "vector3"; }
    static bool Read(const Json& j, glm::vec3& v, FieldContext& c) { return detail::ReadFloats<3>(j, v, c, "[x, y, z]"); }
    static Json Write(const glm::vec3& v, FieldContext& ctx) { return detail::WriteFloats<3>(v, ctx); }
};
template <>
struct FieldCodec<glm::vec4> {
    static std::string Kind() { return "vector4"; }
    static bool Read(const Json& j, glm::vec4& v, FieldContext& c) { return detail::ReadFloats<4>(j, v, c, "[x, y, z, w]"); }
    static Json Write(const glm::vec4& v, FieldContext& ctx) { return detail::WriteFloats<4>(v, ctx); }
};

// Colours as {"r":..,"g":..,"b":..,"a":..}; absent channels keep their value.
template <>
struct FieldCodec<Color> {
    static std::string Kind() { return "color"; }
    static bool Read(const Json& j, Color& v, FieldContext& ctx) {
        if (j.is_string()) {
            auto c = Color::FromHex(j.get<std::string>());
            if (!c) return ctx.Error("expected a colour"), false;
            v = *c;
            return true;
        }
        if (!j.is_object()) return ctx.Error("expected a colour {r, g, b, a}"), false;
        for (auto [key, channel] : {std::pair{"r", &v.r}, {"g", &v.g}, {"b", &v.b}, {"a", &v.a}}) {
            if (!j.contains(key)) continue;
            if (!j[key].is_number()) return ctx.Error("expected a colour {r, g, b, a}"), false;
            if (!detail::ReadChecked(j[key], *channel, ctx)) return false;
        }
        return true;
    }
    static Json Write(const Color& v, FieldContext& ctx) { return detail::WriteChecked(v, ctx); }
};

template <class T>
struct FieldCodec<std::vector<T>> {
    static std::string Kind() { return "list<" + FieldCodec<T>::Kind() + ">"; }
    static bool Read(const Json& j, std::vector<T>& v, FieldContext& ctx) {
        if (j.is_null()) {
            v.clear();
            return true;
        }
        if (!j.is_array()) return ctx.Error("expected a list"), false;
        std::vector<T> out;
        out.reserve(j.size());
        bool ok = true;
        for (const auto& e : j) {
            T item{};
            if (!FieldCodec<T>::Read(e, item, ctx)) ok = false;
            out.push_back(std::move(item));
        }
        v = std::move(out);
        return ok;
    }
    static Json Write(const std::vector<T>& v, FieldContext& ctx) {
        Json a = Json::array();
        for (const auto& e : v) a.push_back(FieldCodec<T>::Write(e, ctx));
        return a;
    }
};

// Embedded records: the record's field table (platform/system/JsonRecord.h), each field read and
// written by its own codec, so records may hold references and content models.
template <class T>
struct FieldCodec<T, std::enable_if_t<Record<T>>> {
    static std::string Kind() { return "record"; }
    static bool Read(const Json& j, T& v, FieldContext& ctx) {
        if (!j.is_object()) return ctx.Error("expected a record (object)"), false;
        bool ok = true;
        ForEachField<T>([&](const auto& field) {
            using M = std::remove_cvref_t<decltype(v.*field.member)>;
            auto it = j.find(field.name);
            if (it != j.end()) ok = FieldCodec<M>::Read(*it, v.*field.member, ctx) && ok;
        });
        return ok;
    }
    static Json Write(const T& v, FieldContext& ctx) {
        Json o = Json::object();
        ForEachField<T>([&](const auto& field) {
            using M = std::remove_cvref_t<decltype(v.*field.member)>;
            o[field.name] = FieldCodec<M>::Write(v.*field.member, ctx);
        });
        return o;
    }
};

// Registers a component or action type: PLATFORM_REGISTER(T, Field("a", &T::a), ...) in a
// registration function the app calls at start-up.
template <class T, class... Cs>
void RegisterType(FieldSpec<Cs>... fields) {
    TypeRegistry::Instance().Register<T>(T::StaticTypeName(), std::move(fields)...);
}

// A registered type declares its configured fields beside its members:
//     static auto Fields() { return std::make_tuple(Field("speed", &Mover::speed), ...); }
// A type without a list of its own has its base class's, if that has one.
template <class T>
concept DeclaresFields = requires { T::Fields(); };

template <class T>
void RegisterDeclared() {
    // A repeat builds nothing: its table would be thrown away.
    if (TypeRegistry::Instance().Has(T::StaticTypeName())) return;
    if constexpr (DeclaresFields<T>) {
        std::apply([](auto&&... fields) { RegisterType<T>(std::move(fields)...); }, T::Fields());
    } else {
        RegisterType<T>();
    }
}

// A module's one registration list: RegisterTypes<A, B, C>(). Registering a type again keeps its
// first table, so start-ups and test fixtures may each register every module.
template <class... Ts>
void RegisterTypes() {
    (RegisterDeclared<Ts>(), ...);
}

} // namespace Platform
