#include "content/KX_ContentLoader.h"

#include <algorithm>
#include <cmath>
#include <limits>
#include <functional>
#include <map>
#include <set>

#include "content/ContentKinds.h"
#include "framework/QRNDebug.h"
#include "platform/assets/resources/Resources.h"
#include "platform/system/FileSystem.h"
#include "platform/system/JsonRecord.h"

namespace QRN::KX {

using Json = Platform::Json;

namespace {

// Integers are checked on their wide value: an unsigned one beyond 2^63 must not pass as negative.
bool InRange(const Json& v, int64_t low, int64_t high) {
    if (v.is_number_unsigned()) return v.get<uint64_t>() <= static_cast<uint64_t>(high);
    return v.is_number_integer() && v.get<int64_t>() >= low && v.get<int64_t>() <= high;
}
bool IsInt32(const Json& v) { return InRange(v, INT32_MIN, INT32_MAX); }
bool IsUInt32(const Json& v) { return InRange(v, 0, UINT32_MAX); }
bool IsString(const Json& v) { return v.is_string(); }
bool IsBool(const Json& v) { return v.is_boolean(); }
bool IsFloat(const Json& v) {
    return v.is_number() && std::fabs(v.get<double>()) <= std::numeric_limits<float>::max();
}

// Where a problem with the index-th record of a content file is reported.
std::string RecordPlace(const std::string& file, size_t index) {
    return file + ": records[" + std::to_string(index) + "]: ";
}

// Campaigns, missions and products are all-or-nothing.
bool IsWholeOrNothing(const std::string& kind) { return kind == "Campaign" || kind == "Mission" || kind == "Product"; }

enum class Pass { Scalars, References, Prune };

struct RecordInfo {
    std::string kind;
    std::string key;
    std::string file;
    Json json;
    void* object = nullptr;
    std::function<void(class Reader&)> read;
    bool dangling = false;
    std::vector<void*> targets;
};

// Reads one record's fields. The same field list runs in three passes: plain values, references,
// and pruning of references to records that were left out.
class Reader {
public:
    Reader(Pass pass, RecordInfo& info, std::vector<std::string>& problems, KX_Database& db,
           const std::set<void*>& excluded, const std::map<void*, RecordInfo*>& records)
        : _pass(pass), _info(info), _problems(problems), _db(db), _excluded(excluded), _records(records) {}

    const Json& J() const { return _info.json; }

    void Problem(const std::string& field, const std::string& message) {
        std::string where = _info.file + ": " + _info.kind + " " + _info.key;
        if (!field.empty()) where += ": " + field;
        _problems.push_back(where + ": " + message);
    }

    // Names of fields read, so that unknown ones can be reported.
    std::set<std::string> seen;

    const Json* Get(const Json& obj, const char* name) {
        if (&obj == &_info.json) seen.insert(name);
        auto it = obj.find(name);
        if (it == obj.end() || it->is_null()) return nullptr;
        return &*it;
    }

    bool Scalars() const { return _pass == Pass::Scalars; }

    // A plain value: read in the first pass, reported when `ok` rejects it.
    template <class V>
    void Scalar(const Json& obj, const char* name, V& out, const std::string& path, bool (*ok)(const Json&),
                const char* expected) {
        const Json* v = Get(obj, name);
        if (!Scalars() || !v) return;
        if (!ok(*v)) return Problem(path, expected);
        out = v->get<V>();
    }

    void Str(const char* name, std::string& out) { Str(J(), name, out, name); }
    // A key of the text tables, noted for the check against the English table.
    void TextKey(const char* name, std::string& out) {
        Str(name, out);
        if (Scalars() && Get(J(), name) && !out.empty())
            _db.TextKeys.push_back({_info.file + ": " + _info.kind + " " + _info.key + ": " + name, out});
    }
    void Str(const Json& obj, const char* name, std::string& out, const std::string& path) {
        Scalar(obj, name, out, path, IsString, "expected a string");
    }
    void Strs(const char* name, std::vector<std::string>& out) {
        const Json* v = Get(J(), name);
        if (!Scalars() || !v) return;
        if (!v->is_array()) return Problem(name, "expected a list of strings");
        out.clear();
        for (size_t i = 0; i < v->size(); ++i) {
            if (!(*v)[i].is_string()) {
                Problem(std::string(name) + "[" + std::to_string(i) + "]", "expected a string");
                continue;
            }
            out.push_back((*v)[i].get<std::string>());
        }
    }
    void Bool(const char* name, bool& out) { Bool(J(), name, out, name); }
    void Bool(const Json& obj, const char* name, bool& out, const std::string& path) {
        Scalar(obj, name, out, path, IsBool, "expected true or false");
    }
    void Int(const char* name, int& out) { Int(J(), name, out, name); }
    void Int(const Json& obj, const char* name, int& out, const std::string& path) {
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
    bool EnumValue(const Json& v, E& out, const std::string& path) {
        const auto table = Platform::EnumNames<E>();
        int value = 0;
        if (v.is_number_integer()) {
            if (!IsInt32(v)) return Problem(path, "value out of range: " + v.dump()), false;
            value = v.get<int>();
        } else if (v.is_string()) {
            auto found = Platform::EnumFromName<E>(v.get<std::string>());
            if (!found) return Problem(path, "unknown value \"" + v.get<std::string>() + "\"" + Allowed<E>()), false;
            value = static_cast<int>(*found);
        } else if (table.flags && v.is_array()) {
            for (const Json& e : v) {
                auto found = e.is_string() ? Platform::EnumFromName<E>(e.get<std::string>()) : std::nullopt;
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
        const Json* v = Get(J(), name);
        if (!Scalars() || !v) return;
        EnumValue(*v, out, name);
    }
    template <class E>
    void Enums(const char* name, std::vector<E>& out) {
        const Json* v = Get(J(), name);
        if (!Scalars() || !v) return;
        if (!v->is_array()) return Problem(name, "expected a list");
        out.clear();
        for (size_t i = 0; i < v->size(); ++i) {
            E e{};
            if (EnumValue((*v)[i], e, std::string(name) + "[" + std::to_string(i) + "]")) out.push_back(e);
        }
    }

    template <class R>
    void Asset(const char* name, R& out) {
        Scalar(J(), name, out.Path, name, IsString, "expected an asset path");
    }
    template <class R>
    void Assets(const char* name, std::vector<R>& out) {
        std::vector<std::string> paths;
        Strs(name, paths);
        if (!Scalars() || !Get(J(), name)) return;
        out.clear();
        for (auto& p : paths) out.emplace_back(p);
    }
    // A direct reference, loaded with the content.
    template <class A>
    void LoadedAsset(const char* name, std::shared_ptr<A>& out) {
        const Json* v = Get(J(), name);
        if (!Scalars() || !v) return;
        if (!v->is_string()) return Problem(name, "expected an asset path");
        const std::string path = Common::RuntimeAssetBase::GetTrimmedPath(v->get<std::string>());
        if (path.empty()) return;
        Platform::Resources* resources = Platform::Resources::Current();
        out = resources ? resources->TryLoad<A>(path) : nullptr;
        if (!out) Problem(name, "missing asset \"" + path + "\"");
    }

    // Nested value records: `fill` reads its fields with the helpers that take an object.
    void Record(const char* name, const std::function<void(const Json&, const std::string&)>& fill,
                const std::vector<const char*>& fields) {
        const Json* v = Get(J(), name);
        if (!Scalars() || !v) return;
        if (!v->is_object()) return Problem(name, "expected an object");
        for (auto it = v->begin(); it != v->end(); ++it)
            if (std::find_if(fields.begin(), fields.end(), [&](const char* f) { return it.key() == f; }) == fields.end())
                Problem(name, "unknown field \"" + it.key() + "\"");
        fill(*v, name);
    }

    // A nested record of plain values, read through its field table; unknown keys are reported.
    template <Platform::Record R>
    void Table(const char* name, R& record) {
        std::vector<const char*> keys;
        Platform::ForEachField<R>([&](const auto& field) { keys.push_back(field.name); });
        Record(name, [&](const Json& o, const std::string& p) {
            Platform::ForEachField<R>([&](const auto& field) { Plain(o, field.name, record.*field.member, p + "." + field.name); });
        }, keys);
    }
    // A list of such records; an entry that is not an object is reported and left out.
    template <Platform::Record R>
    void Tables(const char* name, std::vector<R>& out) {
        const Json* v = Get(J(), name);
        if (!Scalars() || !v) return;
        if (!v->is_array()) return Problem(name, "expected a list of objects");
        out.clear();
        for (size_t i = 0; i < v->size(); ++i) {
            const Json& e = (*v)[i];
            const std::string p = std::string(name) + "[" + std::to_string(i) + "]";
            if (!e.is_object()) {
                Problem(p, "expected an object");
                continue;
            }
            R entry;
            Platform::ForEachField<R>([&](const auto& field) { Plain(e, field.name, entry.*field.member, p + "." + field.name); });
            out.push_back(std::move(entry));
        }
    }
    void Plain(const Json& obj, const char* name, bool& out, const std::string& path) { Bool(obj, name, out, path); }
    void Plain(const Json& obj, const char* name, int& out, const std::string& path) { Int(obj, name, out, path); }
    void Plain(const Json& obj, const char* name, std::string& out, const std::string& path) { Str(obj, name, out, path); }

    template <class T>
    void Ref(const char* name, T*& out) {
        const Json* v = Get(J(), name);
        if (_pass == Pass::Prune) {
            if (out && _excluded.count(out)) {
                Problem(name, "refers to " + Describe(out) + ", which was left out");
                out = nullptr;
            }
            return;
        }
        if (_pass != Pass::References || !v) return;
        out = Resolve<T>(*v, name);
    }
    template <class T>
    void Refs(const char* name, std::vector<T*>& out) {
        const Json* v = Get(J(), name);
        if (_pass == Pass::Prune) {
            // Entries are named by their place in the list as loaded.
            for (size_t i = 0, listed = 0; i < out.size(); ++listed) {
                if (out[i] && _excluded.count(out[i])) {
                    Problem(std::string(name) + "[" + std::to_string(listed) + "]",
                            "refers to " + Describe(out[i]) + ", which was left out");
                    out.erase(out.begin() + static_cast<std::ptrdiff_t>(i));
                } else {
                    ++i;
                }
            }
            return;
        }
        if (_pass != Pass::References || !v) return;
        if (!v->is_array()) return Problem(name, "expected a list of references");
        out.clear();
        for (size_t i = 0; i < v->size(); ++i) {
            const Json& e = (*v)[i];
            if (e.is_null()) {
                out.push_back(nullptr); // null entries are allowed and skipped by every look-up
                continue;
            }
            if (T* t = Resolve<T>(e, std::string(name) + "[" + std::to_string(i) + "]")) out.push_back(t);
        }
    }

    // One field of a model's table, read as its type says.
    // A text named "…Key" is a key of the text tables (NameKey, DescriptionKey, Key); others are plain.
    void Field(const char* name, std::string& out) {
        if (std::string_view(name).ends_with("Key")) TextKey(name, out);
        else Str(name, out);
    }
    void Field(const char* name, std::vector<std::string>& out) { Strs(name, out); }
    void Field(const char* name, bool& out) { Bool(name, out); }
    void Field(const char* name, int& out) { Int(name, out); }
    void Field(const char* name, unsigned int& out) { UInt(name, out); }
    void Field(const char* name, float& out) { Float(name, out); }
    void Field(const char* name, LocalizationPacket& out) { TextKey(name, out.Key); }
    template <Platform::NamedEnum E>
    void Field(const char* name, E& out) { Enum(name, out); }
    template <Platform::NamedEnum E>
    void Field(const char* name, std::vector<E>& out) { Enums(name, out); }
    template <class A>
    void Field(const char* name, Common::RuntimeAsset<A>& out) { Asset(name, out); }
    template <class A>
    void Field(const char* name, std::vector<Common::RuntimeAsset<A>>& out) { Assets(name, out); }
    template <class A>
    void Field(const char* name, std::shared_ptr<A>& out) { LoadedAsset(name, out); }
    template <ContentRecord T>
    void Field(const char* name, T*& out) { Ref(name, out); }
    template <ContentRecord T>
    void Field(const char* name, std::vector<T*>& out) { Refs(name, out); }
    template <Platform::Record R>
        requires(!ContentRecord<R>)
    void Field(const char* name, R& out) { Table(name, out); }
    template <Platform::Record R>
    void Field(const char* name, std::vector<R>& out) { Tables(name, out); }

    // Reports keys that no field read.
    void CheckUnknown() {
        if (_pass != Pass::Scalars) return;
        for (auto it = J().begin(); it != J().end(); ++it) {
            const std::string& k = it.key();
            if (k == "id" || k == "code" || k == "name" || seen.count(k)) continue;
            Problem("", "unknown field \"" + k + "\"");
        }
    }

private:
    std::string Describe(void* target) const {
        auto it = _records.find(target);
        return it == _records.end() ? "a record" : it->second->kind + ":" + it->second->key;
    }

    template <class T>
    T* Resolve(const Json& v, const std::string& path) {
        auto broken = [&](const std::string& message) -> T* {
            _info.dangling = true;
            Problem(path, message);
            return nullptr;
        };
        if (!v.is_string()) return broken("expected a reference \"Kind:id\", found " + v.dump());
        const std::string text = v.get<std::string>();
        const size_t colon = text.find(':');
        if (colon == std::string::npos || colon == 0 || colon + 1 == text.size())
            return broken("malformed reference \"" + text + "\" (expected \"Kind:id\")");
        const std::string kind = text.substr(0, colon);
        const std::string key = text.substr(colon + 1);
        if (kind != ContentKind<T>::Name)
            return broken("wrong kind: \"" + text + "\" where a " + std::string(ContentKind<T>::Name) + " is expected");
        T* t = _db.Find<T>(kind, key);
        if (!t) return broken("dangling reference \"" + text + "\"");
        _info.targets.push_back(t);
        return t;
    }

    Pass _pass;
    RecordInfo& _info;
    std::vector<std::string>& _problems;
    KX_Database& _db;
    const std::set<void*>& _excluded;
    const std::map<void*, RecordInfo*>& _records;
};

// ---- the fields of each kind: the model's field table, each field read by its type ----

template <class T>
void Fields(Reader& r, T& m) {
    Platform::ForEachField<T>([&](const auto& field) { r.Field(field.name, m.*field.member); });
}

// Ids are given by content builders only.
struct IdSetter : ModelBase {
    static void Set(ModelBase& model, int id) { (model.*(&IdSetter::SetId))(id); }
};

} // namespace

// ---- the load ----

namespace detail {

class ContentLoad {
public:
    ContentLoad(const KX_ContentLoader::TextSource& source, std::vector<std::string>& problems)
        : _source(source), _problems(problems), _db(std::make_shared<KX_Database>()) {}

    std::shared_ptr<KX_Database> Run(const std::string& rootPath) {
        const std::string rootFile = rootPath + ".json";
        auto root = ReadJson(rootPath);
        if (!root) return nullptr;
        if (!root->is_object()) {
            _problems.push_back(rootFile + ": expected an object");
            return nullptr;
        }
        std::set<std::string> known = {"kind", "files"};
        Platform::ForEachField<KX_Database>([&](const auto& field) { known.insert(field.name); });
        for (auto it = root->begin(); it != root->end(); ++it)
            if (!known.count(it.key())) _problems.push_back(rootFile + ": unknown field \"" + it.key() + "\"");
        if (root->contains("kind") && (*root)["kind"] != "Database")
            _problems.push_back(rootFile + ": wrong kind " + (*root)["kind"].dump() + " (expected \"Database\")");
        const Json files = root->value("files", Json::array());
        if (!files.is_array()) {
            _problems.push_back(rootFile + ": files: expected a list of resource paths");
        } else {
            for (const Json& f : files) {
                if (!f.is_string()) {
                    _problems.push_back(rootFile + ": files: expected a resource path, found " + f.dump());
                    continue;
                }
                ReadContentFile(f.get<std::string>());
            }
        }

        // The root's lists are read like a record of kind Database.
        RecordInfo rootInfo;
        rootInfo.kind = "Database";
        rootInfo.key = rootPath;
        rootInfo.file = rootFile;
        rootInfo.json = *root;
        KX_Database& db = *_db;
        rootInfo.read = [&db](Reader& r) { Fields(r, db); };

        RunPass(Pass::Scalars);
        RunPass(Pass::References);
        Pass2(rootInfo, Pass::References);
        LinkEnemyGroups();
        Exclude();
        RunPass(Pass::Prune);
        Pass2(rootInfo, Pass::Prune);
        WarnUnreached(rootInfo);
        return _db;
    }

    const std::vector<std::string>& Warnings() const { return _warnings; }

    // Content reaches the app only through the root's lists and what they refer to (heroes,
    // allies, items and enemy types through a product, missions through a campaign, a type's
    // groups through the type): a record of those kinds that nothing reaches is loaded but never
    // used. The enemy tables and mini-quests are looked up by id and need no path. The walk goes
    // through records that were left out: what only they lead to is already explained by their error.
    // A content file that could not be read may hold what leads to any record: then nothing is warned.
    void WarnUnreached(const RecordInfo& rootInfo) {
        if (_unreadFile) return;
        static const std::set<std::string> reachedKinds = {"Hero", "Ally", "Item", "Skill", "EnemyType", "EnemyGroup", "Mission",
                                                           "Location", "Task", "Peril", "Survivor", "Cutscene"};
        std::set<void*> reached;
        std::vector<void*> pending(rootInfo.targets.begin(), rootInfo.targets.end());
        while (!pending.empty()) {
            void* object = pending.back();
            pending.pop_back();
            if (!object || !reached.insert(object).second) continue;
            auto it = _byObject.find(object);
            if (it == _byObject.end()) continue;
            pending.insert(pending.end(), it->second->targets.begin(), it->second->targets.end());
            if (it->second->kind == "EnemyType")
                for (KX_EnemyGroupModel* g : static_cast<KX_EnemyTypeModel*>(object)->EnemyGroups) pending.push_back(g);
        }
        for (const auto& info : _infos) {
            if (!info->object || !reachedKinds.count(info->kind) || _excluded.count(info->object) || reached.count(info->object)) continue;
            _warnings.push_back(info->file + ": " + info->kind + " " + info->key +
                                ": nothing reaches it (no product or campaign leads to it)");
        }
    }

private:
    std::optional<Json> ReadJson(const std::string& path) {
        const std::string file = path + ".json";
        auto text = _source(path);
        if (!text) {
            _problems.push_back(file + ": missing file");
            return std::nullopt;
        }
        std::string error;
        auto json = Platform::ParseJson(*text, &error);
        if (!json) {
            _problems.push_back(file + ": malformed JSON: " + error);
            return std::nullopt;
        }
        return json;
    }

    template <class T>
    void Make(const std::string& file, const std::string& key, const Json& json, std::function<void(T&, const Json&)> setKey) {
        const std::string kind = ContentKind<T>::Name;
        if (_db->Find<T>(kind, key)) {
            _problems.push_back(file + ": " + kind + " " + key + ": duplicate id (the first one is kept)");
            return;
        }
        auto object = std::make_shared<T>();
        setKey(*object, json);
        T* raw = object.get();
        _db->_storage.push_back(object);
        _db->_index[kind][key] = raw;
        _db->_order[kind].push_back(raw);
        auto info = std::make_unique<RecordInfo>();
        info->kind = kind;
        info->key = key;
        info->file = file;
        info->json = json;
        info->object = raw;
        info->read = [raw](Reader& r) { Fields(r, *raw); };
        _byObject[raw] = info.get();
        _infos.push_back(std::move(info));
    }

    // The record's key field when `ok` accepts it; otherwise the record is reported (and skipped).
    template <class T>
    const Json* KeyField(const std::string& file, const Json& rec, size_t index, const char* keyName,
                         bool (*ok)(const Json&), const char* expected) {
        auto it = rec.find(keyName);
        if (it != rec.end() && ok(*it)) return &*it;
        _problems.push_back(RecordPlace(file, index) + ContentKind<T>::Name + " without " + expected + " \"" + keyName + "\"");
        return nullptr;
    }

    template <class T>
    void MakeModel(const std::string& file, const Json& rec, size_t index) {
        const Json* id = KeyField<T>(file, rec, index, "id", IsInt32, "an integer");
        if (!id) return;
        const int value = id->get<int>();
        Make<T>(file, std::to_string(value), rec, [value](T& m, const Json&) { IdSetter::Set(m, value); });
    }

    template <class T>
    void MakeKeyed(const std::string& file, const Json& rec, size_t index, const char* keyName,
                   std::function<void(T&, const std::string&)> setKey) {
        const Json* key = KeyField<T>(
            file, rec, index, keyName, [](const Json& v) { return v.is_string() && !v.get<std::string>().empty(); },
            "a text");
        if (!key) return;
        const std::string k = key->get<std::string>();
        Make<T>(file, k, rec, [setKey, k](T& m, const Json&) { setKey(m, k); });
    }

    void ReadContentFile(const std::string& path) {
        const std::string file = path + ".json";
        auto json = ReadJson(path);
        if (!json) {
            _unreadFile = true;
            return;
        }
        if (!json->is_object() || !json->contains("kind") || !(*json)["kind"].is_string() || !json->contains("records") ||
            !(*json)["records"].is_array()) {
            _problems.push_back(file + ": malformed content file (expected {\"kind\": ..., \"records\": [...]})");
            _unreadFile = true;
            return;
        }
        const std::string kind = (*json)["kind"].get<std::string>();
        const Json& records = (*json)["records"];
        for (size_t i = 0; i < records.size(); ++i) {
            const Json& rec = records[i];
            if (!rec.is_object()) {
                _problems.push_back(RecordPlace(file, i) + "expected an object");
                continue;
            }
            if (!MakeOfKind(kind, file, rec, i)) {
                _problems.push_back(file + ": wrong kind \"" + kind + "\" (no such kind of record)");
                _unreadFile = true;
                return;
            }
        }
    }

    bool MakeOfKind(const std::string& kind, const std::string& file, const Json& rec, size_t i) {
        if (kind == "Product") {
            MakeKeyed<KX_ProductModel>(file, rec, i, "code", [](KX_ProductModel& p, const std::string& k) { p.Code = k; });
        } else if (kind == "Campaign") {
            MakeKeyed<KX_CampaignModel>(file, rec, i, "id", [&](KX_CampaignModel& c, const std::string& k) {
                static_cast<KX_PurchasableModel&>(c)._id = k;
                if (rec.contains("IsNew") && rec["IsNew"].is_boolean()) static_cast<KX_PurchasableModel&>(c)._isNew = rec["IsNew"];
            });
        } else if (kind == "Location") {
            MakeKeyed<KX_CampaignLocationModel>(file, rec, i, "name", [](KX_CampaignLocationModel&, const std::string&) {});
        } else if (kind == "Mission") {
            MakeModel<KX_MissionModel>(file, rec, i);
        } else if (kind == "Task") {
            MakeModel<KX_CampaignTaskModel>(file, rec, i);
        } else if (kind == "Peril") {
            MakeModel<KX_PerilModel>(file, rec, i);
        } else if (kind == "MissionRule") {
            MakeModel<KX_MissionRuleModel>(file, rec, i);
        } else if (kind == "MiniQuest") {
            MakeModel<KX_MiniQuestModel>(file, rec, i);
        } else if (kind == "Hero") {
            MakeModel<KX_HeroModel>(file, rec, i);
        } else if (kind == "Ally") {
            MakeModel<KX_AllyModel>(file, rec, i);
        } else if (kind == "Skill") {
            MakeModel<KX_SkillModel>(file, rec, i);
        } else if (kind == "Item") {
            MakeModel<KX_InventoryItemModel>(file, rec, i);
        } else if (kind == "Survivor") {
            MakeModel<KX_SurvivorModel>(file, rec, i);
        } else if (kind == "Cutscene") {
            MakeModel<CutsceneModel>(file, rec, i);
        } else if (kind == "EnemyType") {
            MakeModel<KX_EnemyTypeModel>(file, rec, i);
        } else if (kind == "EnemyGroup") {
            MakeModel<KX_EnemyGroupModel>(file, rec, i);
        } else if (kind == "EnemyAction") {
            MakeModel<KX_EnemyActionModel>(file, rec, i);
        } else if (kind == "EnemyBonus") {
            MakeModel<KX_EnemyBonusModel>(file, rec, i);
        } else if (kind == "EnemyTarget") {
            MakeModel<KX_EnemyTargetModel>(file, rec, i);
        } else if (kind == "EnemySurgePriority") {
            MakeModel<KX_EnemySurgePriorityModel>(file, rec, i);
        } else {
            return false;
        }
        return true;
    }

    void Pass2(RecordInfo& info, Pass pass) {
        Reader r(pass, info, _problems, *_db, _excluded, _byObject);
        info.read(r);
        if (pass == Pass::Scalars && info.kind != "Database") {
            // The key fields and IsNew are read when the record is made.
            if (info.kind == "Campaign") r.seen.insert("IsNew");
            r.CheckUnknown();
        }
    }

    void RunPass(Pass pass) {
        // Left-out records are not pruned: nothing reaches them any more.
        for (auto& info : _infos)
            if (pass != Pass::Prune || !_excluded.count(info->object)) Pass2(*info, pass);
    }

    // A type's group list is built from the groups that name the type, in load order.
    void LinkEnemyGroups() {
        for (KX_EnemyGroupModel* g : _db->All<KX_EnemyGroupModel>("EnemyGroup")) {
            RecordInfo& info = *_byObject[g];
            if (!g->EnemyType) {
                if (!info.dangling) _problems.push_back(info.file + ": EnemyGroup " + info.key + ": EnemyType: missing");
                continue;
            }
            g->EnemyType->EnemyGroups.push_back(g);
            if (g->IsSharingMiniature && !g->SharedMiniatureModel)
                _problems.push_back(info.file + ": EnemyGroup " + info.key +
                                    ": SharedMiniatureModel: missing while IsSharingMiniature is set");
        }
    }

    // Whole-or-nothing records with a broken reference are left out, and so is every such record
    // that refers to one left out.
    void Exclude() {
        bool changed = true;
        while (changed) {
            changed = false;
            for (auto& info : _infos) {
                if (!IsWholeOrNothing(info->kind) || _excluded.count(info->object)) continue;
                bool broken = info->dangling;
                for (void* t : info->targets) broken = broken || _excluded.count(t) > 0;
                if (!broken) continue;
                _excluded.insert(info->object);
                _problems.push_back(info->file + ": " + info->kind + " " + info->key + ": left out (it refers to missing content)");
                changed = true;
            }
        }
        for (auto& info : _infos) {
            if (!_excluded.count(info->object)) continue;
            auto& index = _db->_index[info->kind];
            index.erase(info->key);
            auto& order = _db->_order[info->kind];
            order.erase(std::remove(order.begin(), order.end(), info->object), order.end());
        }
    }

    const KX_ContentLoader::TextSource& _source;
    std::vector<std::string>& _problems;
    std::shared_ptr<KX_Database> _db;
    std::vector<std::unique_ptr<RecordInfo>> _infos;
    std::map<void*, RecordInfo*> _byObject;
    std::set<void*> _excluded;
    std::vector<std::string> _warnings;
    bool _unreadFile = false; // a content file of the root's list that could not be read
};

} // namespace detail

std::shared_ptr<KX_Database> KX_ContentLoader::Load(const TextSource& source, const std::string& rootPath,
                                                    std::vector<std::string>* problems) {
    std::vector<std::string> found;
    std::vector<std::string> warnings;
    std::shared_ptr<KX_Database> db;
    try {
        detail::ContentLoad load(source, found);
        db = load.Run(rootPath);
        warnings = load.Warnings();
    } catch (const std::exception& e) {
        found.push_back(rootPath + ".json: " + e.what());
        db.reset();
    }
    for (const std::string& p : found) Common::QRNDebug::LogError("Content: " + p);
    for (const std::string& w : warnings) Common::QRNDebug::LogWarning("Content: " + w);
    if (problems) problems->insert(problems->end(), found.begin(), found.end());
    if (db) {
        db->Problems = std::move(found);
        db->Warnings = std::move(warnings);
    }
    return db;
}

std::shared_ptr<KX_Database> KX_ContentLoader::Load(Platform::Resources& resources, const std::string& rootPath,
                                                    std::vector<std::string>* problems) {
    // Files are resolved inside the resources folder only.
    TextSource source = [&resources](const std::string& path) -> std::optional<std::string> {
        auto file = resources.Resolve(path, {".json"});
        if (!file) return std::nullopt;
        return Platform::FileSystem::ReadText(*file, Platform::kJsonMaxBytes);
    };
    return Load(source, rootPath, problems);
}

void KX_ContentLoader::RegisterResourceLoader(Platform::Resources& resources) {
    resources.RegisterLoader<KX_Database>({".json"}, [&resources](const std::filesystem::path& file, std::string& error) {
        // The loader is handed the file; the database's own files are resolved from its resource path.
        std::filesystem::path relative = std::filesystem::relative(file, resources.Root());
        std::string path = relative.replace_extension().generic_string();
        auto db = KX_ContentLoader::Load(resources, path);
        if (!db) error = "the content database could not be read";
        else KX_Database::SetCurrent(db);
        return std::static_pointer_cast<Platform::Asset>(db);
    });
}

} // namespace QRN::KX
