/*
 * Turns the JSON texts named by a root file into a KX_Database of linked records. Each content
 * file is parsed once and a maker for its kind creates empty objects, each with a RecordInfo; only
 * when every file has been read do the passes fill the objects, so a record may refer to one from
 * a later file. The infos point into the parsed files and into one shared array of values, so
 * files, infos and array must stay in place until the load ends. Faulty content is reported in
 * _problems and skipped; only an unusable root makes the load return null.
 */
#include "content/ContentLoad.h"

#include <algorithm>
#include <cstring>
#include <set>
#include <span>
#include <utility>

#include "content/ContentFields.h"

namespace QRN::KX::detail {

namespace {

// Where a problem with the index-th record of a content file is reported.
std::string RecordPlace(const std::string& file, size_t index) {
    // The index counts from 0, so the third record of "heroes.json" is reported as "heroes.json:
    // records[2]: ".
    return file + ": records[" + std::to_string(index) + "]: ";
}

// Campaigns, missions and products are all-or-nothing.
bool IsWholeOrNothing(std::string_view kind) { return kind == "Campaign" || kind == "Mission" || kind == "Product"; }

// Reads a record whose type is known only as a function pointer, so that one loop can walk records
// of mixed types. The object must have been stored as exactly a T*, because the cast from void*
// checks nothing; Make sets both together.
template <class T>
void ReadAs(ContentReader& r, void* object) {
    ReadFields(r, *static_cast<T*>(object));
}

// An empty text is refused too, so no record is filed under an empty key.
bool IsText(const Json& v) { return v.is_string() && !v.get_ref<const std::string&>().empty(); }

} // namespace

// Ids are given by content builders only.
struct IdSetter : ModelBase {
    // Naming SetId through the derived struct gives the access a subclass has, while the member
    // pointer still belongs to ModelBase and so applies to a model that is no IdSetter.
    static void Set(ModelBase& model, int id) { (model.*(&IdSetter::SetId))(id); }
};

ContentLoad::ContentLoad(const KX_ContentLoader::TextSource& source, std::vector<std::string>& problems)
    : _source(source), _problems(problems), _db(std::make_shared<KX_Database>()) {}

// Null comes back only when the root cannot be read or is no object. Other faults add to _problems
// and the load goes on, so a returned database may lack records.
std::shared_ptr<KX_Database> ContentLoad::Run(const std::string& rootPath) {
    const File* root = ReadFile(rootPath);
    if (!root || !CheckRoot(*root)) return nullptr;
    const Json& json = root->json;
    if (auto files = json.find("files"); files != json.end()) {
        if (!files->is_array()) {
            _problems.push_back(root->name + ": files: expected a list of resource paths");
        } else {
            // One bad entry is skipped and the rest are still read. The order of the files
            // matters: it decides which of two records with the same key is kept, and the load
            // order of each kind.
            for (const Json& f : *files) {
                if (!f.is_string()) {
                    _problems.push_back(root->name + ": files: expected a resource path, found " + f.dump());
                    continue;
                }
                ReadContentFile(f.get<std::string>());
            }
        }
    }

    // The root is dressed up as a record so that the same reading fills the database's own lists.
    // It is kept out of _infos and _byObject, so it is never left out or warned about.
    _root.kind = "Database";
    _root.key = rootPath;
    _root.file = &root->name;
    _root.json = &json;
    _root.object = _db.get();
    _root.read = ReadAs<KX_Database>;
    _root.names = &FieldNames::Of<KX_Database>();

    // This has to wait until the last record is made, as the shared array is sized from all of
    // them. Linking then follows the reference pass because it reads each group's EnemyType, and
    // exclusion comes before pruning, which works from the set it fills.
    FindValues();
    _db->TextKeys.reserve(2 * _infos.size()); // most records name a text or two
    RunPass(ContentPass::Scalars);
    RunPass(ContentPass::References);
    LinkEnemyGroups();
    Exclude();
    // Pruning only drops references to records left out.
    if (!_excluded.empty()) RunPass(ContentPass::Prune);
    WarnUnreached();
    return _db;
}

// Null means the file was missing or malformed, and that is already reported. Otherwise the
// pointer stays good for the whole load.
const ContentLoad::File* ContentLoad::ReadFile(const std::string& path) {
    auto file = std::make_unique<File>();
    file->name = path + ".json";
    auto text = _source(path);
    if (!text) {
        _problems.push_back(file->name + ": missing file");
        return nullptr;
    }
    // The one place content text is parsed.
    std::string error;
    auto json = Platform::ParseJson(*text, &error);
    if (!json) {
        _problems.push_back(file->name + ": malformed JSON: " + error);
        return nullptr;
    }
    file->json = std::move(*json);
    // The list owns each File through a pointer, so its growth does not move the names and JSON
    // values that the infos refer to.
    _files.push_back(std::move(file));
    return _files.back().get();
}

// Only a root that is no object stops the load. Unknown keys and a wrong kind are reported and
// then tolerated, and a root without a kind passes.
bool ContentLoad::CheckRoot(const File& root) {
    const Json& json = root.json;
    if (!json.is_object()) {
        _problems.push_back(root.name + ": expected an object");
        return false;
    }
    const FieldNames& lists = FieldNames::Of<KX_Database>();
    // Besides "kind" and "files", a key must be the name of one of the database's lists in its
    // field table.
    for (auto it = json.begin(); it != json.end(); ++it) {
        const std::string& key = it.key();
        if (key != "kind" && key != "files" && lists.IndexOf(key) == FieldNames::npos)
            _problems.push_back(root.name + ": unknown field \"" + key + "\"");
    }
    if (auto kind = json.find("kind"); kind != json.end() && *kind != "Database")
        _problems.push_back(root.name + ": wrong kind " + kind->dump() + " (expected \"Database\")");
    return true;
}

void ContentLoad::ReadContentFile(const std::string& path) {
    const File* file = ReadFile(path);
    if (!file) {
        // One unread file turns off the warnings of WarnUnreached, since the missing records might
        // have led to others.
        _unreadFile = true;
        return;
    }
    const Json& json = file->json;
    // Both fall back to end() for a root that is no object, so the single test below covers a
    // wrong shape, an absent key and a wrong type.
    auto kind = json.is_object() ? json.find("kind") : json.end();
    auto records = json.is_object() ? json.find("records") : json.end();
    if (kind == json.end() || !kind->is_string() || records == json.end() || !records->is_array()) {
        _problems.push_back(file->name + ": malformed content file (expected {\"kind\": ..., \"records\": [...]})");
        _unreadFile = true;
        return;
    }
    const std::string& kindName = kind->get_ref<const std::string&>();
    const Maker make = MakerOfKind(kindName);
    for (size_t i = 0; i < records->size(); ++i) {
        const Json& rec = (*records)[i];
        if (!rec.is_object()) {
            _problems.push_back(RecordPlace(file->name, i) + "expected an object");
            continue;
        }
        // An unknown kind is reported once, at the first record that is an object, and ends the
        // file; with an empty list there is nothing to make and nothing is reported.
        if (!make) {
            _problems.push_back(file->name + ": wrong kind \"" + kindName + "\" (no such kind of record)");
            _unreadFile = true;
            return;
        }
        (this->*make)(*file, rec, i);
    }
}

// Null for a name that is not in the table; the caller reports it. A new kind needs an entry here
// besides its ContentKind name.
ContentLoad::Maker ContentLoad::MakerOfKind(std::string_view kind) {
    // Products, campaigns and locations are keyed by a text; every other kind by its integer id.
    static const std::pair<const char*, Maker> kMakers[] = {
        {ContentKind<KX_ProductModel>::Name, &ContentLoad::MakeProduct},
        {ContentKind<KX_CampaignModel>::Name, &ContentLoad::MakeCampaign},
        {ContentKind<KX_CampaignLocationModel>::Name, &ContentLoad::MakeLocation},
        {ContentKind<KX_MissionModel>::Name, &ContentLoad::MakeModel<KX_MissionModel>},
        {ContentKind<KX_CampaignTaskModel>::Name, &ContentLoad::MakeModel<KX_CampaignTaskModel>},
        {ContentKind<KX_PerilModel>::Name, &ContentLoad::MakeModel<KX_PerilModel>},
        {ContentKind<KX_MissionRuleModel>::Name, &ContentLoad::MakeModel<KX_MissionRuleModel>},
        {ContentKind<KX_MiniQuestModel>::Name, &ContentLoad::MakeModel<KX_MiniQuestModel>},
        {ContentKind<KX_HeroModel>::Name, &ContentLoad::MakeModel<KX_HeroModel>},
        {ContentKind<KX_AllyModel>::Name, &ContentLoad::MakeModel<KX_AllyModel>},
        {ContentKind<KX_SkillModel>::Name, &ContentLoad::MakeModel<KX_SkillModel>},
        {ContentKind<KX_InventoryItemModel>::Name, &ContentLoad::MakeModel<KX_InventoryItemModel>},
        {ContentKind<KX_SurvivorModel>::Name, &ContentLoad::MakeModel<KX_SurvivorModel>},
        {ContentKind<CutsceneModel>::Name, &ContentLoad::MakeModel<CutsceneModel>},
        {ContentKind<KX_EnemyTypeModel>::Name, &ContentLoad::MakeModel<KX_EnemyTypeModel>},
        {ContentKind<KX_EnemyGroupModel>::Name, &ContentLoad::MakeModel<KX_EnemyGroupModel>},
        {ContentKind<KX_EnemyActionModel>::Name, &ContentLoad::MakeModel<KX_EnemyActionModel>},
        {ContentKind<KX_EnemyBonusModel>::Name, &ContentLoad::MakeModel<KX_EnemyBonusModel>},
        {ContentKind<KX_EnemyTargetModel>::Name, &ContentLoad::MakeModel<KX_EnemyTargetModel>},
        {ContentKind<KX_EnemySurgePriorityModel>::Name, &ContentLoad::MakeModel<KX_EnemySurgePriorityModel>},
    };
    for (const auto& [name, make] : kMakers)
        if (kind == name) return make;
    return nullptr;
}

// Creates an empty record, files it under its kind and key and notes in a RecordInfo what the
// passes need to fill it. Null for a duplicate key, in which case no info is added; after a
// success the new info is _infos.back(), which the makers rely on.
template <class T>
T* ContentLoad::Make(const File& file, std::string key, const Json& rec, const char* extraKey) {
    const char* kind = ContentKind<T>::Name;
    // Records of one file share a kind, so its index and order are looked up only when the kind
    // changes. The kept addresses require that adding another kind does not move the existing
    // ones.
    if (kind != _kindMade) {
        _kindMade = kind;
        _kindIndex = &_db->_index[kind];
        _kindOrder = &_db->_order[kind];
    }
    // The insertion is also the duplicate test: a key already present leaves the first record's
    // entry untouched. The key is copied here because the info takes it over further down.
    auto [at, added] = _kindIndex->try_emplace(key, nullptr);
    if (!added) {
        _problems.push_back(file.name + ": " + kind + " " + key + ": duplicate id (the first one is kept)");
        return nullptr;
    }
    auto object = std::make_shared<T>();
    T* raw = object.get();
    at->second = raw;
    // The storage owns the object; the index, the order and the infos hold plain pointers to it.
    _db->_storage.push_back(std::move(object));
    _kindOrder->push_back(raw);
    RecordInfo& info = _infos.emplace_back();
    info.kind = kind;
    info.key = std::move(key);
    info.file = &file.name;
    info.json = &rec;
    info.object = raw;
    info.read = ReadAs<T>;
    info.names = &FieldNames::Of<T>();
    info.extraKey = extraKey;
    info.wholeOrNothing = IsWholeOrNothing(kind);
    // The map keeps the info's address, so _infos must be a container that does not move its
    // elements as it grows.
    _byObject.emplace(raw, &info);
    return raw;
}

// The record's key field when `ok` accepts it; otherwise the record is reported (and skipped).
template <class T>
const Json* ContentLoad::KeyField(const File& file, const Json& rec, size_t index, const char* keyName,
                                  bool (*ok)(const Json&), const char* expected) {
    auto it = rec.find(keyName);
    // The pointer leads into the file's parsed JSON and is valid as long as that is.
    if (it != rec.end() && ok(*it)) return &*it;
    _problems.push_back(RecordPlace(file.name, index) + ContentKind<T>::Name + " without " + expected + " \"" + keyName + "\"");
    return nullptr;
}

template <class T>
T* ContentLoad::MakeKeyed(const File& file, const Json& rec, size_t index, const char* keyName, const char* extraKey) {
    const Json* key = KeyField<T>(file, rec, index, keyName, IsText, "a text");
    return key ? Make<T>(file, key->get<std::string>(), rec, extraKey) : nullptr;
}

// Makes a record keyed by its integer id, which is filed as text: "id": 7 is found under "7", the
// form ContentKey gives. T must derive from ModelBase, and the id is set only when the record was
// not a duplicate.
template <class T>
void ContentLoad::MakeModel(const File& file, const Json& rec, size_t index) {
    const Json* id = KeyField<T>(file, rec, index, "id", IsInt32, "an integer");
    if (!id) return;
    const int value = id->get<int>();
    if (T* m = Make<T>(file, std::to_string(value), rec)) IdSetter::Set(*m, value);
}

void ContentLoad::MakeProduct(const File& file, const Json& rec, size_t index) {
    // The key just filed is the product's code; back() is its info only because Make succeeded.
    if (auto* p = MakeKeyed<KX_ProductModel>(file, rec, index, "code")) p->Code = _infos.back().key;
}

void ContentLoad::MakeCampaign(const File& file, const Json& rec, size_t index) {
    // The "new" mark belongs to the purchasable side, read here rather than by the field table.
    auto* c = MakeKeyed<KX_CampaignModel>(file, rec, index, "id", "IsNew");
    if (!c) return;
    auto& purchasable = static_cast<KX_PurchasableModel&>(*c);
    purchasable._id = _infos.back().key;
    // A mark that is absent or not a boolean leaves the model's initial value.
    if (auto isNew = rec.find("IsNew"); isNew != rec.end() && isNew->is_boolean()) purchasable._isNew = isNew->get<bool>();
}

void ContentLoad::MakeLocation(const File& file, const Json& rec, size_t index) {
    MakeKeyed<KX_CampaignLocationModel>(file, rec, index, "name");
}

// Gives each info its own stretch of one array, with a slot for each field of its type. Two
// records of 5 and 3 fields and a root of 4 lists need 12 slots: 0 to 4, 5 to 7 and 8 to 11.
void ContentLoad::FindValues() {
    size_t total = _root.names->Size();
    for (const RecordInfo& info : _infos) total += info.names->Size();
    // Sized once before any stretch is handed out, as a later growth would leave the spans
    // pointing at freed memory. Slots start as null.
    _values.assign(total, nullptr);
    std::span<const Json*> free(_values);
    auto take = [&free](RecordInfo& info) {
        info.FindValues(free.first(info.names->Size()));
        free = free.subspan(info.names->Size());
    };
    for (RecordInfo& info : _infos) take(info);
    take(_root);
}

void ContentLoad::ReadRecord(RecordInfo& info, ContentPass pass) {
    ContentReader r(pass, info, _problems, *_db, _excluded, _byObject);
    info.read(r, info.object);
    // Checked in one pass only, so that an unknown key is not reported again by the later ones.
    if (pass == ContentPass::Scalars) r.CheckUnknown();
}

void ContentLoad::RunPass(ContentPass pass) {
    // Left-out records are not pruned: nothing reaches them any more.
    for (RecordInfo& info : _infos)
        if (pass != ContentPass::Prune || !_excluded.count(info.object)) ReadRecord(info, pass);
    // The root's lists hold only references; its unknown keys were reported with the root.
    if (pass != ContentPass::Scalars) ReadRecord(_root, pass);
}

// A type's group list is built from the groups that name the type, in load order.
void ContentLoad::LinkEnemyGroups() {
    for (KX_EnemyGroupModel* g : _db->All<KX_EnemyGroupModel>(ContentKind<KX_EnemyGroupModel>::Name)) {
        RecordInfo& info = *_byObject[g];
        if (!g->EnemyType) {
            // A group already marked for a broken reference gets no second report here.
            if (!info.dangling) _problems.push_back(*info.file + ": EnemyGroup " + info.key + ": EnemyType: missing");
            continue;
        }
        g->EnemyType->EnemyGroups.push_back(g);
        if (g->IsSharingMiniature && !g->SharedMiniatureModel)
            _problems.push_back(*info.file + ": EnemyGroup " + info.key +
                                ": SharedMiniatureModel: missing while IsSharingMiniature is set");
    }
}

// Whole-or-nothing records with a broken reference are left out, and so is every such record
// that refers to one left out.
void ContentLoad::Exclude() {
    // Rounds repeat until one adds nothing, because a record may come before the one that breaks
    // it. If a campaign is listed ahead of its mission and the mission is dangling, round one
    // leaves out the mission, round two the campaign, and round three ends the loop. Each further
    // round needs a new exclusion, so it must end.
    bool changed = true;
    while (changed) {
        changed = false;
        for (RecordInfo& info : _infos) {
            if (!info.wholeOrNothing || _excluded.count(info.object)) continue;
            bool broken = info.dangling;
            for (void* t : info.targets) broken = broken || _excluded.count(t) > 0;
            if (!broken) continue;
            _excluded.insert(info.object);
            _problems.push_back(*info.file + ": " + info.kind + " " + info.key + ": left out (it refers to missing content)");
            changed = true;
        }
    }
    // Only the lookups forget the record. Its object stays in the storage, so pointers that other
    // records still hold remain valid until the prune pass, and the walk for warnings can still go
    // through it.
    for (RecordInfo& info : _infos) {
        if (!_excluded.count(info.object)) continue;
        auto& index = _db->_index[info.kind];
        index.erase(info.key);
        auto& order = _db->_order[info.kind];
        order.erase(std::remove(order.begin(), order.end(), info.object), order.end());
    }
}

// Content reaches the app only through the root's lists and what they refer to (heroes, allies,
// items and enemy types through a product, missions through a campaign, a type's groups through
// the type): a record of those kinds that nothing reaches is loaded but never used. The enemy
// tables and mini-quests are looked up by id and need no path. The walk goes through records that
// were left out: what only they lead to is already explained by their error. A content file that
// could not be read may hold what leads to any record: then nothing is warned.
void ContentLoad::WarnUnreached() {
    if (_unreadFile) return;
    // The transparent comparison lets a kind be looked up as a string_view without building a
    // string.
    static const std::set<std::string, std::less<>> reachedKinds = {"Hero", "Ally", "Item", "Skill", "EnemyType", "EnemyGroup",
                                                                    "Mission", "Location", "Task", "Peril", "Survivor", "Cutscene"};
    std::vector<void*> pending(_root.targets.begin(), _root.targets.end());
    while (!pending.empty()) {
        void* object = pending.back();
        pending.pop_back();
        auto it = object ? _byObject.find(object) : _byObject.end();
        // Null targets and objects without an info are passed over. The reached mark stops the
        // walk from going round in circles when records refer to each other.
        if (it == _byObject.end() || it->second->reached) continue;
        RecordInfo& info = *it->second;
        info.reached = true;
        pending.insert(pending.end(), info.targets.begin(), info.targets.end());
        // Groups name their type and not the reverse, so they are followed from the list
        // LinkEnemyGroups built. The kind must be checked before the cast from void*.
        if (std::strcmp(info.kind, ContentKind<KX_EnemyTypeModel>::Name) == 0)
            for (KX_EnemyGroupModel* g : static_cast<KX_EnemyTypeModel*>(object)->EnemyGroups) pending.push_back(g);
    }
    for (const RecordInfo& info : _infos) {
        // Records left out already have their error, so they get no warning on top.
        if (info.reached || !reachedKinds.count(std::string_view(info.kind)) || _excluded.count(info.object)) continue;
        _warnings.push_back(*info.file + ": " + info.kind + " " + info.key +
                            ": nothing reaches it (no product or campaign leads to it)");
    }
}

} // namespace QRN::KX::detail
