/*
 * Reads one record for one pass and reports what is wrong with it. RecordInfo::FindValues has to
 * run first, because Get answers for the record itself from the values it stores, and CheckUnknown
 * trusts its flag. ResolveAny turns reference texts into objects of the database and leaves its
 * findings, dangling and targets, in the shared RecordInfo. Failures go through Problem into the
 * shared list, and reading continues, so one load can report many.
 */
#include "content/ContentReader.h"

#include <algorithm>
#include <cstring>

namespace QRN::KX::detail {

namespace {

// Read when the record is made, before its field table runs.
bool IsKeyField(std::string_view key) { return key == "id" || key == "code" || key == "name"; }

} // namespace

bool InRange(const Json& v, int64_t low, int64_t high) {
    // Only the upper end is tested, so `low` must not be above 0 nor `high` below it. 4294967295
    // fails IsInt32 here and passes IsUInt32. A value written 1.0 is no integer and fails both.
    if (v.is_number_unsigned()) return v.get<uint64_t>() <= static_cast<uint64_t>(high);
    return v.is_number_integer() && v.get<int64_t>() >= low && v.get<int64_t>() <= high;
}

std::string FieldPath::Text() const {
    std::string text(base);
    if (index != std::string_view::npos) text += "[" + std::to_string(index) + "]";
    if (member) text += std::string(".") + member;
    return text;
}

void RecordInfo::FindValues(std::span<const Json*> into) {
    // A span owns nothing: the caller's storage must last as long as the record is read.
    values = into;
    std::fill(values.begin(), values.end(), nullptr);
    hasUnknownKeys = false;
    size_t next = 0;
    for (auto it = json->begin(); it != json->end(); ++it) {
        const std::string& key = it.key();
        // Keys written in the field table's order each follow the last one found, which is the
        // place `next` hands on.
        const size_t index = names->IndexOf(key, next);
        if (index != FieldNames::npos) {
            values[index] = &*it;
            next = index + 1;
        } else if (!IsKeyField(key) && !(extraKey && key == extraKey)) {
            hasUnknownKeys = true;
        }
    }
}

void ContentReader::Problem(const FieldPath& field, const std::string& message) {
    // Gives, for example, "a.json: Campaign c1: Perils[2]: " and the message. An empty path, used
    // for the record as a whole, drops the third part.
    std::string where = *_info.file + ": " + _info.kind + " " + _info.key;
    if (const std::string f = field.Text(); !f.empty()) where += ": " + f;
    _problems.push_back(where + ": " + message);
}

const Json* ContentReader::Get(const Json& obj, const char* name) const {
    const Json* v = nullptr;
    // The address decides, so a copy of the record's JSON would be searched as a nested object.
    // For the record itself, a name outside its field table gives null even if the key is present.
    if (&obj == _info.json) {
        const FieldNames& names = *_info.names;
        // The place set by At is used only if its name matches; otherwise the name is looked up.
        const size_t index = _at < names.Size() && names.NameAt(_at) == name ? _at : names.IndexOf(name);
        if (index != FieldNames::npos) v = _info.values[index];
    } else if (auto it = obj.find(name); it != obj.end()) {
        v = &*it;
    }
    return v && !v->is_null() ? v : nullptr;
}

void ContentReader::CheckUnknown() {
    // Limited to one pass, or each unknown key would be reported three times.
    if (!Scalars() || !_info.hasUnknownKeys) return;
    for (auto it = J().begin(); it != J().end(); ++it) {
        const std::string& k = it.key();
        if (IsKeyField(k) || _info.names->IndexOf(k) != FieldNames::npos) continue;
        // A campaign's "new" mark is read when it is made.
        if (k == "IsNew" && std::strcmp(_info.kind, "Campaign") == 0) continue;
        Problem("", "unknown field \"" + k + "\"");
    }
}

void ContentReader::TextKey(const char* name, std::string& out) {
    Str(name, out);
    // An absent field may leave a default in `out`, which is not noted as a text key.
    if (!Scalars() || !Get(J(), name) || out.empty()) return;
    std::string where;
    where.reserve(_info.file->size() + std::strlen(_info.kind) + _info.key.size() + std::strlen(name) + 5);
    where.append(*_info.file).append(": ").append(_info.kind).append(" ").append(_info.key).append(": ").append(name);
    _db.TextKeys.push_back({std::move(where), out});
}

void ContentReader::Strs(const char* name, std::vector<std::string>& out) {
    if (!Scalars()) return;
    const Json* v = Get(J(), name);
    if (!v) return;
    if (!v->is_array()) return Problem(name, "expected a list of strings");
    out.clear();
    out.reserve(v->size());
    for (size_t i = 0; i < v->size(); ++i) {
        if (!(*v)[i].is_string()) {
            Problem(FieldPath(name, i), "expected a string");
            // A bad entry shortens the list: ["a", 5, "b"] reports place 1 and yields two strings.
            continue;
        }
        out.push_back((*v)[i].get<std::string>());
    }
}

std::string ContentReader::Describe(void* target) const {
    auto it = _records.find(target);
    return it == _records.end() ? "a record" : std::string(it->second->kind) + ":" + it->second->key;
}

void* ContentReader::ResolveAny(const Json& v, const char* expected, const FieldPath& path) {
    auto broken = [&](const std::string& message) -> void* {
        _info.dangling = true;
        Problem(path, message);
        return nullptr;
    };
    if (!v.is_string()) return broken("expected a reference \"Kind:id\", found " + v.dump());
    const std::string& text = v.get_ref<const std::string&>();
    const size_t colon = text.find(':');
    // Rejects "x", ":x" and "Campaign:". The split is at the first colon, so "Campaign:a:b" has
    // the key "a:b".
    if (colon == std::string::npos || colon == 0 || colon + 1 == text.size())
        return broken("malformed reference \"" + text + "\" (expected \"Kind:id\")");
    const std::string_view kind = std::string_view(text).substr(0, colon);
    const std::string_view key = std::string_view(text).substr(colon + 1);
    // Resolve casts the untyped result to its T without a check, so a record of another kind must
    // be stopped here.
    if (kind != expected) return broken("wrong kind: \"" + text + "\" where a " + std::string(expected) + " is expected");
    void* t = _db.Find<void>(kind, key);
    if (!t) return broken("dangling reference \"" + text + "\"");
    // Only references that resolved become targets; broken ones are marked by `dangling`.
    _info.targets.push_back(t);
    return t;
}

} // namespace QRN::KX::detail
