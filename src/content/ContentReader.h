#pragma once
// Reads the values of one content record. The record's field table runs in three passes: plain
// values, references, and pruning of references to records that were left out; each reading
// below acts in its own pass only.

#include <cmath>
#include <cstdint>
#include <limits>
#include <memory>
#include <span>
#include <string>
#include <string_view>
#include <unordered_map>
#include <unordered_set>
#include <vector>

#include "content/ContentFieldNames.h"
#include "content/ContentKinds.h"
#include "platform/assets/resources/Resources.h"
#include "platform/system/EnumNames.h"
#include "platform/system/Json.h"

namespace QRN::KX::detail {

using Json = Platform::Json;

enum class ContentPass { Scalars, References, Prune };

class ContentReader;

// Where in a record a problem is: a field ("Name"), an entry of a list ("Name[2]"), a member of a
// nested record ("Name.Member") or of a list entry ("Name[2].Member"). The text is made only for a
// problem.
struct FieldPath {
    std::string_view base;
    size_t index = std::string_view::npos;
    const char* member = nullptr;

    FieldPath(const char* name) : base(name) {}
    FieldPath(std::string_view name, size_t i = std::string_view::npos, const char* m = nullptr)
        : base(name), index(i), member(m) {}
    std::string Text() const;
};

// One record of a content file as the passes see it. Its JSON stays in the parsed file.
struct RecordInfo {
    const char* kind = "";
    std::string key;
    const std::string* file = nullptr;
    const Json* json = nullptr;
    void* object = nullptr;
    void (*read)(ContentReader&, void*) = nullptr;
    // The record type's keys, and the record's value of each (null where absent), found in one walk.
    const FieldNames* names = nullptr;
    std::span<const Json*> values;
    // A key read when the record is made, besides the key fields.
    const char* extraKey = nullptr;
    bool hasUnknownKeys = false;
    bool dangling = false;
    bool wholeOrNothing = false;
    bool reached = false;
    // What it refers to: a whole-or-nothing record is left out with a target left out, and what
    // nothing reaches is reported.
    std::vector<void*> targets;

    // Fills `into` (names->Size() entries) from the record's keys and keeps it as `values`; notes
    // keys that no field reads.
    void FindValues(std::span<const Json*> into);
};

// Integers are checked on their wide value: an unsigned one beyond 2^63 must not pass as negative.
bool InRange(const Json& v, int64_t low, int64_t high);
inline bool IsInt32(const Json& v) { return InRange(v, INT32_MIN, INT32_MAX); }
inline bool IsUInt32(const Json& v) { return InRange(v, 0, UINT32_MAX); }
inline bool IsString(const Json& v) { return v.is_string(); }
inline bool IsBool(const Json& v) { return v.is_boolean(); }
inline bool IsFloat(const Json& v) {
    return v.is_number() && std::fabs(v.get<double>()) <= std::numeric_limits<float>::max();
}

class ContentReader {
public:
    ContentReader(ContentPass pass, RecordInfo& info, std::vector<std::string>& problems, KX_Database& db,
                  const std::unordered_set<void*>& excluded, const std::unordered_map<void*, RecordInfo*>& records)
        : _pass(pass), _info(info), _problems(problems), _db(db), _excluded(excluded), _records(records) {}

    const Json& J() const { return *_info.json; }
    bool Scalars() const { return _pass == ContentPass::Scalars; }

    void Problem(const FieldPath& field, const std::string& message);

    // The place in the field table of the field read next, which finds its value at once.
    void At(size_t index) { _at = index; }
    // A present, non-null value of obj (of the record itself: through its field table).
    const Json* Get(const Json& obj, const char* name) const;
    // Reports keys that no field read.
    void CheckUnknown();

    // A plain value: read in the first pass, reported when `ok` rejects it.
    template <class V>
    void Scalar(const Json& obj, const char* name, V& out, const FieldPath& path, bool (*ok)(const Json&),
                const char* expected) {
        if (!Scalars()) return;
        const Json* v = Get(obj, name);
        if (!v) return;
        if (!ok(*v)) return Problem(path, expected);
        out = v->get<V>();
    }

    void Str(const char* name, std::string& out) { Str(J(), name, out, name); }
    void Str(const Json& obj, const char* name, std::string& out, const FieldPath& path) {
        Scalar(obj, name, out, path, IsString, "expected a string");
    }
    // A key of the text tables, noted for the check against the English table.
    void TextKey(const char* name, std::string& out);
    void Strs(const char* name, std::vector<std::string>& out);
    void Bool(const char* name, bool& out) { Bool(J(), name, out, name); }
    void Bool(const Json& obj, const char* name, bool& out, const FieldPath& path) {
        Scalar(obj, name, out, path, IsBool, "expected true or false");
    }
    void Int(const char* name, int& out) { Int(J(), name, out, name); }
    void Int(const Json& obj, const char* name, int& out, const FieldPath& path) {
        Scalar(obj, name, out, path, IsInt32, "expected a 32-bit integer");
    }
    void UInt(const char* name, unsigned int& out) { Scalar(J(), name, out, name, IsUInt32, "expected an integer from 0 up"); }
    void Float(const char* name, float& out) { Scalar(J(), name, out, name, IsFloat, "expected a number in the float range"); }

    // "(one of A, B, C)": what an author may write instead of a wrong value.
    template <class E>
    static std::string Allowed() {
        std::string names;
        for (const auto& m : Platform::EnumNames<E>().members) names += (names.empty() ? "" : ", ") + std::string(m.name);
        return " (" + std::string(Platform::EnumNames<E>().flags ? "flags: " : "one of ") + names + ")";
    }

    // A member name, a list of flag names, or a number checked on its wide value.
    template <class E>
    bool EnumValue(const Json& v, E& out, const FieldPath& path) {
        const auto table = Platform::EnumNames<E>();
        int value = 0;
        if (v.is_number_integer()) {
            if (!IsInt32(v)) return Problem(path, "value out of range: " + v.dump()), false;
            value = v.get<int>();
        } else if (v.is_string()) {
            auto found = Platform::EnumFromName<E>(v.get_ref<const std::string&>());
            if (!found) return Problem(path, "unknown value \"" + v.get<std::string>() + "\"" + Allowed<E>()), false;
            value = static_cast<int>(*found);
        } else if (table.flags && v.is_array()) {
            for (const Json& e : v) {
                auto found = e.is_string() ? Platform::EnumFromName<E>(e.get_ref<const std::string&>()) : std::nullopt;
                if (!found) return Problem(path, "unknown flag " + e.dump() + Allowed<E>()), false;
                value |= static_cast<int>(*found);
            }
        } else {
            return Problem(path, table.flags ? "expected a flag name, a list of flag names or an integer"
                                             : "expected a value name or an integer"),
                   false;
        }
        if (!Platform::IsValidEnum(static_cast<E>(value)))
            return Problem(path, "value out of range: " + std::to_string(value) + Allowed<E>()), false;
        out = static_cast<E>(value);
        return true;
    }
    template <class E>
    void Enum(const char* name, E& out) {
        if (!Scalars()) return;
        if (const Json* v = Get(J(), name)) EnumValue(*v, out, name);
    }
    template <class E>
    void Enums(const char* name, std::vector<E>& out) {
        if (!Scalars()) return;
        const Json* v = Get(J(), name);
        if (!v) return;
        if (!v->is_array()) return Problem(name, "expected a list");
        out.clear();
        out.reserve(v->size());
        for (size_t i = 0; i < v->size(); ++i) {
            E e{};
            if (EnumValue((*v)[i], e, FieldPath(name, i))) out.push_back(e);
        }
    }

    template <class R>
    void Asset(const char* name, R& out) {
        Scalar(J(), name, out.Path, name, IsString, "expected an asset path");
    }
    template <class R>
    void Assets(const char* name, std::vector<R>& out) {
        if (!Scalars() || !Get(J(), name)) return;
        std::vector<std::string> paths;
        Strs(name, paths);
        out.clear();
        out.reserve(paths.size());
        for (auto& p : paths) out.emplace_back(p);
    }
    // A direct reference, loaded with the content.
    template <class A>
    void LoadedAsset(const char* name, std::shared_ptr<A>& out) {
        if (!Scalars()) return;
        const Json* v = Get(J(), name);
        if (!v) return;
        if (!v->is_string()) return Problem(name, "expected an asset path");
        const std::string path = Common::RuntimeAssetBase::GetTrimmedPath(v->get<std::string>());
        if (path.empty()) return;
        Platform::Resources* resources = Platform::Resources::Current();
        out = resources ? resources->TryLoad<A>(path) : nullptr;
        if (!out) Problem(name, "missing asset \"" + path + "\"");
    }

    // A nested record of plain values, read through its field table; unknown keys are reported.
    template <Platform::Record R>
    void Table(const char* name, R& record) {
        if (!Scalars()) return;
        const Json* v = Get(J(), name);
        if (!v) return;
        if (!v->is_object()) return Problem(name, "expected an object");
        const FieldNames& names = FieldNames::Of<R>();
        for (auto it = v->begin(); it != v->end(); ++it)
            if (names.IndexOf(it.key()) == FieldNames::npos) Problem(name, "unknown field \"" + it.key() + "\"");
        Platform::ForEachField<R>([&](const auto& field) {
            Plain(*v, field.name, record.*field.member, FieldPath(name, std::string_view::npos, field.name));
        });
    }
    // A list of such records; an entry that is not an object is reported and left out.
    template <Platform::Record R>
    void Tables(const char* name, std::vector<R>& out) {
        if (!Scalars()) return;
        const Json* v = Get(J(), name);
        if (!v) return;
        if (!v->is_array()) return Problem(name, "expected a list of objects");
        out.clear();
        out.reserve(v->size());
        for (size_t i = 0; i < v->size(); ++i) {
            const Json& e = (*v)[i];
            if (!e.is_object()) {
                Problem(FieldPath(name, i), "expected an object");
                continue;
            }
            R entry;
            Platform::ForEachField<R>([&](const auto& field) {
                Plain(e, field.name, entry.*field.member, FieldPath(name, i, field.name));
            });
            out.push_back(std::move(entry));
        }
    }
    void Plain(const Json& obj, const char* name, bool& out, const FieldPath& path) { Bool(obj, name, out, path); }
    void Plain(const Json& obj, const char* name, int& out, const FieldPath& path) { Int(obj, name, out, path); }
    void Plain(const Json& obj, const char* name, std::string& out, const FieldPath& path) { Str(obj, name, out, path); }

    template <class T>
    void Ref(const char* name, T*& out) {
        if (_pass == ContentPass::Prune) {
            if (out && _excluded.count(out)) {
                Problem(name, "refers to " + Describe(out) + ", which was left out");
                out = nullptr;
            }
            return;
        }
        if (_pass != ContentPass::References) return;
        if (const Json* v = Get(J(), name)) out = Resolve<T>(*v, name);
    }
    template <class T>
    void Refs(const char* name, std::vector<T*>& out) {
        if (_pass == ContentPass::Prune) {
            // Entries are named by their place in the list as loaded.
            for (size_t i = 0, listed = 0; i < out.size(); ++listed) {
                if (out[i] && _excluded.count(out[i])) {
                    Problem(FieldPath(name, listed), "refers to " + Describe(out[i]) + ", which was left out");
                    out.erase(out.begin() + static_cast<std::ptrdiff_t>(i));
                } else {
                    ++i;
                }
            }
            return;
        }
        if (_pass != ContentPass::References) return;
        const Json* v = Get(J(), name);
        if (!v) return;
        if (!v->is_array()) return Problem(name, "expected a list of references");
        out.clear();
        out.reserve(v->size());
        for (size_t i = 0; i < v->size(); ++i) {
            const Json& e = (*v)[i];
            if (e.is_null()) {
                out.push_back(nullptr); // null entries are allowed and skipped by every look-up
                continue;
            }
            if (T* t = Resolve<T>(e, FieldPath(name, i))) out.push_back(t);
        }
    }

private:
    std::string Describe(void* target) const;
    // The record a "Kind:id" text names, of the kind `expected`; null (and reported) when broken.
    void* ResolveAny(const Json& v, const char* expected, const FieldPath& path);

    template <class T>
    T* Resolve(const Json& v, const FieldPath& path) {
        return static_cast<T*>(ResolveAny(v, ContentKind<T>::Name, path));
    }

    ContentPass _pass;
    RecordInfo& _info;
    std::vector<std::string>& _problems;
    KX_Database& _db;
    const std::unordered_set<void*>& _excluded;
    const std::unordered_map<void*, RecordInfo*>& _records;
    size_t _at = FieldNames::npos;
};

} // namespace QRN::KX::detail
