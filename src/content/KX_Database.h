#pragma once
// The content root: owns every record it reaches and answers the two direct look-ups.
// Loaded as a resource (Resources::Load<KX_Database>("Database/Database")).

#include <map>
#include <memory>
#include <string>
#include <string_view>
#include <unordered_map>
#include <vector>

#include "content/KX_AllyModel.h"
#include "content/KX_CampaignLanguageSupport.h"
#include "content/KX_CampaignLocationModel.h"
#include "content/KX_CampaignModel.h"
#include "content/KX_CampaignTaskFilter.h"
#include "content/KX_CampaignTaskModel.h"
#include "content/KX_EnemyActionModel.h"
#include "content/KX_EnemyBonusModel.h"
#include "content/KX_EnemyGroupFilter.h"
#include "content/KX_EnemyGroupModel.h"
#include "content/KX_EnemySurgePriorityModel.h"
#include "content/KX_EnemyTargetModel.h"
#include "content/KX_EnemyTypeModel.h"
#include "content/KX_HeroFilter.h"
#include "content/KX_HeroModel.h"
#include "content/KX_InventoryItemModel.h"
#include "content/KX_MiniQuestModel.h"
#include "content/KX_MissionModel.h"
#include "content/KX_MissionRuleModel.h"
#include "content/KX_PerilModel.h"
#include "content/KX_ProductModel.h"
#include "content/KX_SkillModel.h"
#include "content/KX_SurvivorModel.h"
#include "platform/assets/resources/Asset.h"

namespace QRN::KX {

class KX_Database : public Platform::Asset {
public:
    const char* Kind() const override { return "KX_Database"; }

    std::vector<KX_ProductModel*> Products;
    std::vector<KX_CampaignModel*> Campaigns;
    KX_CampaignModel* CampaignQuestLauncher = nullptr;
    std::vector<KX_MissionRuleModel*> MissionRules;
    std::vector<KX_EnemyActionModel*> EnemyActions;
    std::vector<KX_EnemyBonusModel*> EnemyBonuses;

    KX_CampaignModel* GetCampaign(const std::string& id) const;
    KX_ProductModel* GetProductByCode(const std::string& code) const;

    // Any loaded record by its kind name ("Hero") and key (the id as text, a code or a name).
    template <class T>
    T* Find(std::string_view kind, std::string_view key) const {
        auto k = _index.find(kind);
        if (k == _index.end()) return nullptr;
        auto r = k->second.find(key);
        return r == k->second.end() ? nullptr : static_cast<T*>(r->second);
    }
    // Every loaded record of a kind, in load order.
    template <class T>
    std::vector<T*> All(std::string_view kind) const {
        std::vector<T*> out;
        auto k = _order.find(kind);
        if (k != _order.end())
            for (void* p : k->second) out.push_back(static_cast<T*>(p));
        return out;
    }

    // How many records of a kind were loaded.
    size_t Count(std::string_view kind) const {
        auto k = _order.find(kind);
        return k == _order.end() ? 0 : k->second.size();
    }

    // What the loader reported: errors (content left out or dropped) and warnings (content that
    // loads but that nothing uses, texts that are missing).
    std::vector<std::string> Problems;
    std::vector<std::string> Warnings;
    // Every text key the content names, with where it is named ("file: Kind key: Field").
    struct TextKeyUse {
        std::string where;
        std::string key;
    };
    std::vector<TextKeyUse> TextKeys;
    // Adds a warning for each text key the predicate does not know; returns how many.
    template <class Known>
    size_t WarnMissingTextKeys(Known&& known) {
        size_t missing = 0;
        for (const auto& use : TextKeys) {
            if (known(use.key)) continue;
            Warnings.push_back(use.where + ": text key \"" + use.key + "\" is missing from the English table");
            ++missing;
        }
        return missing;
    }

    // The database that content-model fields of templates resolve against (the last one loaded).
    static std::shared_ptr<KX_Database> Current() { return s_current.lock(); }
    static void SetCurrent(const std::shared_ptr<KX_Database>& db) { s_current = db; }

private:
    friend class detail::ContentLoad;
    // Keys of one kind, looked up by any text without making a string of it.
    struct KeyHash {
        using is_transparent = void;
        size_t operator()(std::string_view key) const noexcept { return std::hash<std::string_view>{}(key); }
    };
    using KeyIndex = std::unordered_map<std::string, void*, KeyHash, std::equal_to<>>;

    std::vector<std::shared_ptr<void>> _storage;
    std::map<std::string, KeyIndex, std::less<>> _index;
    std::map<std::string, std::vector<void*>, std::less<>> _order;
    inline static std::weak_ptr<KX_Database> s_current;
};
// The root file's lists, read like a record.
PLATFORM_JSON_RECORD(KX_Database, Products, Campaigns, CampaignQuestLauncher, MissionRules, EnemyActions, EnemyBonuses)

} // namespace QRN::KX
