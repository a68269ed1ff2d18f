#pragma once
// The kind names by which content files and templates refer to records ("Hero:3").

#include "content/KX_Database.h"

namespace QRN::KX {

template <class T>
struct ContentKind;

#define KX_CONTENT_KIND(T, NAME)                          \
    template <>                                           \
    struct ContentKind<T> {                               \
        static constexpr const char* Name = NAME;         \
    };
KX_CONTENT_KIND(KX_ProductModel, "Product")
KX_CONTENT_KIND(KX_CampaignModel, "Campaign")
KX_CONTENT_KIND(KX_MissionModel, "Mission")
KX_CONTENT_KIND(KX_CampaignTaskModel, "Task")
KX_CONTENT_KIND(KX_CampaignLocationModel, "Location")
KX_CONTENT_KIND(KX_PerilModel, "Peril")
KX_CONTENT_KIND(KX_MissionRuleModel, "MissionRule")
KX_CONTENT_KIND(KX_MiniQuestModel, "MiniQuest")
KX_CONTENT_KIND(KX_HeroModel, "Hero")
KX_CONTENT_KIND(KX_AllyModel, "Ally")
KX_CONTENT_KIND(KX_SkillModel, "Skill")
KX_CONTENT_KIND(KX_InventoryItemModel, "Item")
KX_CONTENT_KIND(KX_SurvivorModel, "Survivor")
KX_CONTENT_KIND(CutsceneModel, "Cutscene")
KX_CONTENT_KIND(KX_EnemyTypeModel, "EnemyType")
KX_CONTENT_KIND(KX_EnemyGroupModel, "EnemyGroup")
KX_CONTENT_KIND(KX_EnemyActionModel, "EnemyAction")
KX_CONTENT_KIND(KX_EnemyBonusModel, "EnemyBonus")
KX_CONTENT_KIND(KX_EnemyTargetModel, "EnemyTarget")
KX_CONTENT_KIND(KX_EnemySurgePriorityModel, "EnemySurgePriority")
#undef KX_CONTENT_KIND

// Every kind name, in the order reports list them.
inline constexpr const char* kContentKindNames[] = {
    "Product", "Campaign", "Location", "Mission", "Task", "Peril", "MissionRule", "MiniQuest", "Hero", "Ally",
    "Skill", "Item", "Survivor", "Cutscene", "EnemyType", "EnemyGroup", "EnemyAction", "EnemyBonus", "EnemyTarget",
    "EnemySurgePriority"};

template <class T>
concept ContentRecord = requires { ContentKind<T>::Name; };

// The key a record is found by: its id as text, a product's code, a campaign's id.
template <class T>
std::string ContentKey(const T& record) {
    if constexpr (std::is_same_v<T, KX_ProductModel>) {
        return record.Code;
    } else if constexpr (std::is_same_v<T, KX_CampaignModel>) {
        return record.Id();
    } else {
        return std::to_string(record.Id());
    }
}

} // namespace QRN::KX
