#pragma once
// One load of the content database, in named passes: read the root and the files it lists and make
// a record of each entry, find each record's values, read plain values (Scalars), resolve references (References), link each
// enemy type to its groups, leave out whole-or-nothing records with broken references (Exclude),
// drop references to what was left out (Prune), and warn of records that nothing reaches.

#include <deque>
#include <map>
#include <memory>
#include <string>
#include <unordered_map>
#include <unordered_set>
#include <vector>

#include "content/ContentReader.h"
#include "content/KX_ContentLoader.h"

namespace QRN::KX::detail {

class ContentLoad {
public:
    ContentLoad(const KX_ContentLoader::TextSource& source, std::vector<std::string>& problems);

    // Null only when the root file cannot be read.
    std::shared_ptr<KX_Database> Run(const std::string& rootPath);
    const std::vector<std::string>& Warnings() const { return _warnings; }

private:
    // A content file, kept parsed for the whole load: records point into it.
    struct File {
        std::string name;
        Json json;
    };
    using Maker = void (ContentLoad::*)(const File& file, const Json& rec, size_t index);

    const File* ReadFile(const std::string& path);
    bool CheckRoot(const File& root);
    void ReadContentFile(const std::string& path);
    static Maker MakerOfKind(std::string_view kind);

    template <class T>
    T* Make(const File& file, std::string key, const Json& rec, const char* extraKey = nullptr);
    template <class T>
    const Json* KeyField(const File& file, const Json& rec, size_t index, const char* keyName, bool (*ok)(const Json&),
                         const char* expected);
    template <class T>
    T* MakeKeyed(const File& file, const Json& rec, size_t index, const char* keyName, const char* extraKey = nullptr);
    template <class T>
    void MakeModel(const File& file, const Json& rec, size_t index);
    void MakeProduct(const File& file, const Json& rec, size_t index);
    void MakeCampaign(const File& file, const Json& rec, size_t index);
    void MakeLocation(const File& file, const Json& rec, size_t index);

    void FindValues();
    void ReadRecord(RecordInfo& info, ContentPass pass);
    void RunPass(ContentPass pass);
    void LinkEnemyGroups();
    void Exclude();
    void WarnUnreached();

    const KX_ContentLoader::TextSource& _source;
    std::vector<std::string>& _problems;
    std::shared_ptr<KX_Database> _db;
    std::vector<std::unique_ptr<File>> _files;
    std::deque<RecordInfo> _infos; // never moves: pointed to by kind and object
    // The root file's lists, read like a record of kind Database after every other record.
    RecordInfo _root;
    // Every record's values, found once every record is made.
    std::vector<const Json*> _values;
    // The index and order of the kind last made: records of one kind come together.
    const char* _kindMade = nullptr;
    KX_Database::KeyIndex* _kindIndex = nullptr;
    std::vector<void*>* _kindOrder = nullptr;
    std::unordered_map<void*, RecordInfo*> _byObject;
    std::unordered_set<void*> _excluded;
    std::vector<std::string> _warnings;
    bool _unreadFile = false; // a content file of the root's list that could not be read
};

} // namespace QRN::KX::detail
