#pragma once
// JSON records, described once by a field table beside the record:
//
//   struct Hero { std::string Id; int Health = 3; std::vector<int> Items; };
//   PLATFORM_JSON_RECORD(Hero, Id, Health, Items)     // at namespace scope, in Hero's namespace
//
// Keys are written in table order (a derived record's base first). Reading: an absent key keeps
// the value the constructor gave, unknown keys are ignored, and malformed or wrongly typed input is
// a reported failure that leaves the record as it was. Integers are checked against the field's
// range on the wide value; non-finite numbers are refused on read and never written (the write
// fails instead). Floats are written as the shortest text that reads back as the same 32-bit value.
//
// A JSON null is read like an absent key (the field keeps its value); a null list element reads as
// a default-constructed element. Enums are written as their integer value; an enum with a name
// table (platform/system/EnumNames.h) also reads its member names, and refuses values that are no
// member (for flags: bits outside the members).
//
// Values that may be absent are std::optional<T> or std::shared_ptr<T>. An absent one is written as
// T's empty form (an unset string as "", an unset list as [], a null record as a record of
// default values), so the text never holds null; reading a value engages it ([] gives an empty list,
// not an absent one).
//
// The table is a function RecordFieldsOf(const T*) found by argument-dependent look-up, returning a
// tuple of Key(name, member). The macros write it; write it by hand where a key is not the
// member's name:
//
//   inline constexpr auto RecordFieldsOf(const Hero*) { return std::make_tuple(Platform::Key("id", &Hero::Id)); }
//
// The same table serves the template and machine field codecs (platform/object/Reflection.h).

#include "platform/system/Color.h"
#include "platform/system/EnumNames.h"
#include "platform/system/Json.h"

#include <glm/vec2.hpp>
#include <glm/vec3.hpp>
#include <glm/vec4.hpp>

#include <cmath>
#include <cstdint>
#include <limits>
#include <map>
#include <memory>
#include <optional>
#include <stdexcept>
#include <string>
#include <string_view>
#include <tuple>
#include <type_traits>
#include <utility>
#include <vector>

namespace Platform {

// The float as the double nearest its shortest round-trip decimal form (0.1f → 0.1, not 0.10000000149).
double ShortFloat(float value);

// ---- the field table ----

template <class C, class M>
struct RecordField {
    const char* name;
    M C::*member;
};

template <class C, class M>
constexpr RecordField<C, M> Key(const char* name, M C::*member) {
    return {name, member};
}

template <class T>
concept Record = requires(const T* record) { RecordFieldsOf(record); };

// Calls visit(field) for each entry of T's table, in order.
template <Record T, class Visit>
constexpr void ForEachField(Visit&& visit) {
    std::apply([&](const auto&... field) { (visit(field), ...); }, RecordFieldsOf(static_cast<const T*>(nullptr)));
}

inline constexpr auto RecordFieldsOf(const Color*) {
    return std::make_tuple(Key("r", &Color::r), Key("g", &Color::g), Key("b", &Color::b), Key("a", &Color::a));
}

// Raised inside record readers only; ReadRecord turns it into false plus a message.
class JsonRecordError : public std::runtime_error {
public:
    JsonRecordError(std::string path, std::string reason);
    const std::string& Path() const { return _path; }
    const std::string& Reason() const { return _reason; }
    // The same error one level further out ("Items" + "[2].Hp" → "Items[2].Hp").
    JsonRecordError Within(std::string_view segment) const;

private:
    std::string _path;
    std::string _reason;
};

namespace JsonDetail {

template <class T> struct IsVector : std::false_type {};
template <class T, class A> struct IsVector<std::vector<T, A>> : std::true_type {};
template <class T> struct IsStringMap : std::false_type {};
template <class V, class C, class A> struct IsStringMap<std::map<std::string, V, C, A>> : std::true_type {};
template <class T> struct IsGlmVec : std::false_type {};
template <glm::length_t L, class T, glm::qualifier Q> struct IsGlmVec<glm::vec<L, T, Q>> : std::true_type {};
template <class T> struct IsOptional : std::false_type {};
template <class T> struct IsOptional<std::optional<T>> : std::true_type {};
template <class T> struct IsSharedPtr : std::false_type {};
template <class T> struct IsSharedPtr<std::shared_ptr<T>> : std::true_type {};

inline constexpr const char* kVectorKeys[] = {"x", "y", "z", "w"};

[[noreturn]] void TypeMismatch(const char* expected, const Json& json);
// False for null (keep the record as it is); throws for anything but an object.
bool ExpectObject(const Json& json);
void ReportReadFailure(const std::string& message, std::string* error);

template <class T> Json ToJson(const T& value);
template <class T> void FromJson(const Json& json, T& value);
// Free-form data is taken as it is, null included.
inline void FromJson(const Json& json, Json& value) { value = json; }

template <class T>
void ReadField(const Json& json, const char* name, T& field) {
    auto it = json.find(name);
    if (it == json.end()) return;
    try {
        FromJson(*it, field);
    } catch (const JsonRecordError& e) {
        throw e.Within(name);
    }
}

template <class T>
inline constexpr bool kAlwaysFalse = false;

template <class T>
Json ToJson(const T& value) {
    if constexpr (std::is_floating_point_v<T>) {
        if (!std::isfinite(value)) throw JsonRecordError("", "not a finite number");
        if constexpr (std::is_same_v<T, float>) return Json(ShortFloat(value));
        else return Json(static_cast<double>(value));
    } else if constexpr (IsOptional<T>::value) {
        return value ? ToJson(*value) : ToJson(typename T::value_type{});
    } else if constexpr (IsSharedPtr<T>::value) {
        return value ? ToJson(*value) : ToJson(typename T::element_type{});
    } else if constexpr (IsGlmVec<T>::value) {
        Json json = Json::object();
        for (glm::length_t i = 0; i < T::length(); ++i) json[kVectorKeys[i]] = ToJson(value[i]);
        return json;
    } else if constexpr (IsVector<T>::value) {
        Json json = Json::array();
        for (const auto& element : value) json.push_back(ToJson(static_cast<const typename T::value_type&>(element)));
        return json;
    } else if constexpr (IsStringMap<T>::value) {
        Json json = Json::object();
        for (const auto& [key, element] : value) json[key] = ToJson(element);
        return json;
    } else if constexpr (std::is_enum_v<T>) {
        return Json(static_cast<std::underlying_type_t<T>>(value));
    } else if constexpr (Record<T>) {
        Json json = Json::object();
        ForEachField<T>([&](const auto& field) {
            try {
                json[field.name] = ToJson(value.*field.member);
            } catch (const JsonRecordError& e) {
                throw e.Within(field.name);
            }
        });
        return json;
    } else if constexpr (std::is_same_v<T, Json> || std::is_same_v<T, bool> || std::is_integral_v<T> ||
                         std::is_same_v<T, std::string>) {
        return Json(value);
    } else {
        static_assert(kAlwaysFalse<T>, "no JSON form for this field type: give it a field table");
    }
}

// The compact text of what ToJson gives, written straight from the field tables: no tree is built.
// Scalars go through the library's own printer, so the text is the one DumpJson would give.
class TextWriter {
public:
    explicit TextWriter(std::string& out);
    void Put(char c) { _out.push_back(c); }
    void Scalar(const Json& scalar);
    void Key(std::string_view name);

private:
    std::string& _out;
    nlohmann::detail::serializer<Json> _printer;
};

template <class T>
void WriteText(TextWriter& out, const T& value) {
    if constexpr (std::is_floating_point_v<T> || std::is_enum_v<T> || std::is_same_v<T, bool> || std::is_integral_v<T> ||
                  std::is_same_v<T, std::string> || std::is_same_v<T, Json>) {
        out.Scalar(ToJson(value));
    } else if constexpr (IsOptional<T>::value) {
        if (value) WriteText(out, *value);
        else WriteText(out, typename T::value_type{});
    } else if constexpr (IsSharedPtr<T>::value) {
        if (value) WriteText(out, *value);
        else WriteText(out, typename T::element_type{});
    } else if constexpr (IsGlmVec<T>::value || IsStringMap<T>::value) {
        out.Scalar(ToJson(value));
    } else if constexpr (IsVector<T>::value) {
        out.Put('[');
        bool first = true;
        for (const auto& element : value) {
            if (!first) out.Put(',');
            first = false;
            WriteText(out, static_cast<const typename T::value_type&>(element));
        }
        out.Put(']');
    } else if constexpr (Record<T>) {
        out.Put('{');
        bool first = true;
        ForEachField<T>([&](const auto& field) {
            if (!first) out.Put(',');
            first = false;
            out.Key(field.name);
            try {
                WriteText(out, value.*field.member);
            } catch (const JsonRecordError& e) {
                throw e.Within(field.name);
            }
        });
        out.Put('}');
    } else {
        static_assert(kAlwaysFalse<T>, "no JSON form for this field type: give it a field table");
    }
}

template <class T>
void ReadInteger(const Json& json, T& value) {
    if (json.is_number_unsigned()) {
        auto raw = json.get<uint64_t>();
        if (raw > static_cast<uint64_t>(std::numeric_limits<T>::max())) TypeMismatch("an integer in range", json);
        value = static_cast<T>(raw);
    } else if (json.is_number_integer()) {
        auto raw = json.get<int64_t>();
        if constexpr (std::is_unsigned_v<T>) {
            if (raw < 0 || static_cast<uint64_t>(raw) > static_cast<uint64_t>(std::numeric_limits<T>::max())) {
                TypeMismatch("an integer in range", json);
            }
        } else {
            if (raw < static_cast<int64_t>(std::numeric_limits<T>::min()) ||
                raw > static_cast<int64_t>(std::numeric_limits<T>::max())) {
                TypeMismatch("an integer in range", json);
            }
        }
        value = static_cast<T>(raw);
    } else if (json.is_number_float()) {
        // Whole numbers written as 3.0 by another writer are accepted. The bounds are powers of two,
        // exact as doubles even where T's max is not (2^63 must not pass for an int64_t).
        double raw = json.get<double>();
        const double limit = std::ldexp(1.0, std::numeric_limits<T>::digits);
        const double low = std::is_signed_v<T> ? -limit : 0.0;
        if (!(std::trunc(raw) == raw && raw >= low && raw < limit)) TypeMismatch("an integer", json);
        value = static_cast<T>(raw);
    } else {
        TypeMismatch("an integer", json);
    }
}

template <class T>
void ReadNumber(const Json& json, T& value) {
    if (!json.is_number()) TypeMismatch("a number", json);
    double raw = json.get<double>();
    if (!std::isfinite(raw)) TypeMismatch("a finite number", json);
    if constexpr (std::is_same_v<T, float>) {
        // Beyond half a step above the largest float there is no float to round to (and the
        // conversion is undefined); the shortest text of the largest float lies just below that.
        constexpr double kMax = std::numeric_limits<float>::max();
        const double halfStep = (kMax - std::nextafter(std::numeric_limits<float>::max(), 0.0f)) / 2.0;
        if (std::fabs(raw) >= kMax + halfStep) TypeMismatch("a number in range", json);
    }
    value = static_cast<T>(raw);
}

template <class T>
void ReadEnum(const Json& json, T& value) {
    using U = std::underlying_type_t<T>;
    U raw{};
    if constexpr (NamedEnum<T>) {
        if (json.is_string()) {
            auto member = EnumFromName<T>(json.get_ref<const std::string&>());
            if (!member) TypeMismatch("a member name", json);
            value = *member;
            return;
        }
        ReadInteger(json, raw);
        if (!IsValidEnum(static_cast<T>(raw))) TypeMismatch("a member", json);
    } else {
        ReadInteger(json, raw);
    }
    value = static_cast<T>(raw);
}

template <class T>
void FromJson(const Json& json, T& value) {
    if (json.is_null()) return;
    if constexpr (std::is_same_v<T, bool>) {
        if (!json.is_boolean()) TypeMismatch("a boolean", json);
        value = json.get<bool>();
    } else if constexpr (std::is_integral_v<T>) {
        ReadInteger(json, value);
    } else if constexpr (std::is_enum_v<T>) {
        ReadEnum(json, value);
    } else if constexpr (std::is_floating_point_v<T>) {
        ReadNumber(json, value);
    } else if constexpr (IsOptional<T>::value) {
        typename T::value_type inner = value ? *value : typename T::value_type{};
        FromJson(json, inner);
        value = std::move(inner);
    } else if constexpr (IsSharedPtr<T>::value) {
        // A fresh object, so a failed read never changes one the caller still shares.
        using Element = typename T::element_type;
        std::shared_ptr<Element> fresh = value ? std::make_shared<Element>(*value) : std::make_shared<Element>();
        FromJson(json, *fresh);
        value = std::move(fresh);
    } else if constexpr (std::is_same_v<T, std::string>) {
        if (!json.is_string()) TypeMismatch("a string", json);
        value = json.get_ref<const std::string&>();
    } else if constexpr (IsGlmVec<T>::value) {
        if (!ExpectObject(json)) return;
        for (glm::length_t i = 0; i < T::length(); ++i) ReadField(json, kVectorKeys[i], value[i]);
    } else if constexpr (IsVector<T>::value) {
        if (!json.is_array()) TypeMismatch("a list", json);
        T result;
        result.reserve(json.size());
        size_t index = 0;
        for (const auto& item : json) {
            typename T::value_type element{};
            try {
                FromJson(item, element);
            } catch (const JsonRecordError& e) {
                throw e.Within("[" + std::to_string(index) + "]");
            }
            result.push_back(std::move(element));
            ++index;
        }
        value = std::move(result);
    } else if constexpr (IsStringMap<T>::value) {
        if (!ExpectObject(json)) return;
        T result;
        for (const auto& [key, item] : json.items()) {
            typename T::mapped_type element{};
            try {
                FromJson(item, element);
            } catch (const JsonRecordError& e) {
                throw e.Within(key);
            }
            result[key] = std::move(element);
        }
        value = std::move(result);
    } else if constexpr (Record<T>) {
        if (!ExpectObject(json)) return;
        ForEachField<T>([&](const auto& field) { ReadField(json, field.name, value.*field.member); });
    } else {
        static_assert(kAlwaysFalse<T>, "no JSON form for this field type: give it a field table");
    }
}

} // namespace JsonDetail

// A JSON number as T, checked on its wide value: an integer in T's range (whole floats such as 3.0
// count), or for a floating T a finite number in its range. False, and out unchanged, otherwise.
template <class T>
    requires std::is_arithmetic_v<T> && (!std::is_same_v<T, bool>)
bool ReadJsonNumber(const Json& json, T& out) {
    if (!json.is_number()) return false;
    try {
        T value{};
        JsonDetail::FromJson(json, value);
        out = value;
        return true;
    } catch (const JsonRecordError&) {
        return false;
    }
}

// Reads a record over out's current values (from parsed JSON or from text). On failure out is left
// unchanged and the reason goes to *error and to the log.
template <class T>
bool ReadRecordFrom(const Json& json, T& out, std::string* error = nullptr) {
    if (json.is_null()) {
        JsonDetail::ReportReadFailure("JSON: expected a record, got null", error);
        return false;
    }
    T copy = out;
    try {
        JsonDetail::FromJson(json, copy);
    } catch (const std::exception& e) {
        JsonDetail::ReportReadFailure(std::string("JSON: ") + e.what(), error);
        return false;
    }
    out = std::move(copy);
    return true;
}

template <class T>
bool ReadRecord(std::string_view text, T& out, std::string* error = nullptr) {
    auto json = ParseJson(text, error);
    if (!json) return false;
    return ReadRecordFrom(*json, out, error);
}

// The value as JSON; nullopt (and the reason logged and in *error) when it holds a non-finite number.
template <class T>
std::optional<Json> ToJsonValue(const T& value, std::string* error = nullptr) {
    try {
        return JsonDetail::ToJson(value);
    } catch (const std::exception& e) {
        JsonDetail::ReportReadFailure(std::string("JSON: cannot write: ") + e.what(), error);
        return std::nullopt;
    }
}

template <class T>
std::optional<std::string> WriteRecord(const T& value, bool indented = false, std::string* error = nullptr) {
    if (!indented) {
        // Compact text is written without building the tree first (saves are made often).
        std::string text;
        try {
            JsonDetail::TextWriter out(text);
            JsonDetail::WriteText(out, value);
        } catch (const std::exception& e) {
            JsonDetail::ReportReadFailure(std::string("JSON: cannot write: ") + e.what(), error);
            return std::nullopt;
        }
        return text;
    }
    auto json = ToJsonValue(value, error);
    if (!json) return std::nullopt;
    return DumpJson(*json, indented);
}

} // namespace Platform

// The table of a record whose keys are its members' names.
#define PLATFORM_JSON_KEY(field) std::make_tuple(::Platform::Key(#field, &PlatformJsonRecordType::field)),
#define PLATFORM_JSON_KEYS(Type, ...)                                                                   \
    using PlatformJsonRecordType = Type;                                                                \
    return std::tuple_cat(NLOHMANN_JSON_EXPAND(NLOHMANN_JSON_PASTE(PLATFORM_JSON_KEY, __VA_ARGS__)) std::tuple<>());

// At namespace scope in Type's namespace; the fields must be accessible there.
#define PLATFORM_JSON_RECORD(Type, ...)                                                                 \
    inline constexpr auto RecordFieldsOf(const Type*) { PLATFORM_JSON_KEYS(Type, __VA_ARGS__) }

// Inside the class body, for records with private fields.
#define PLATFORM_JSON_RECORD_INTRUSIVE(Type, ...)                                                       \
    friend constexpr auto RecordFieldsOf(const Type*) { PLATFORM_JSON_KEYS(Type, __VA_ARGS__) }

// Base must itself be a record; its keys come first.
#define PLATFORM_JSON_RECORD_DERIVED(Type, Base, ...)                                                   \
    inline constexpr auto RecordFieldsOf(const Type*) {                                                 \
        using PlatformJsonRecordType = Type;                                                            \
        return std::tuple_cat(RecordFieldsOf(static_cast<const Base*>(nullptr)),                        \
                              NLOHMANN_JSON_EXPAND(NLOHMANN_JSON_PASTE(PLATFORM_JSON_KEY, __VA_ARGS__)) std::tuple<>()); \
    }
