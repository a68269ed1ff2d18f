/*
 * Describes a world-map task and offers it through the common activity interface, so code that
 * shows an activity can ask for its name, description, picture and location without knowing its
 * type. Traits are a bit mask, and the trait questions are passed to the TraitBits helpers. The
 * model holds its own picture, while the location is a separate object reached by pointer.
 */
#pragma once
// A world-map task: its priority, traits and the allies it concerns.

#include <string>
#include <vector>

#include "content/ContentBase.h"
#include "content/ICampaignActivity.h"
#include "content/KX_CampaignLocationModel.h"
#include "content/TraitBits.h"
#include "platform/system/EnumNames.h"

namespace QRN::KX {

// Only pointers to these types are stored, so their full definitions are not needed here.
class KX_ProductModel;
class KX_AllyModel;

class KX_CampaignTaskModel : public ModelBase, public ICampaignActivity {
    PLATFORM_TYPE_NAME("QRN.KX.KX_CampaignTaskModel")
public:
    static constexpr const char* ICON_NAME_TASK = "Mission_symbol_coms";
    static constexpr const char* ICON_NAME_ALLY_TASK = "Mission_symbol_coms_ally";

    // Each trait has a bit of its own so that they can be combined: Tier2 with Ally is 2 + 32 =
    // 34. A new trait needs the next free power of two and an entry in the flag names below.
    enum class TaskTraits : int { Tier1 = 1, Tier2 = 2, Tier3 = 4, Tier4 = 8, Hero = 16, Ally = 32 };

    std::string NameKey;
    std::string DescriptionKey;
    RuntimeTexture Image;
    // May be null, so users of GetLocation must test it, as UnloadRuntimeAssets does.
    KX_CampaignLocationModel* Location = nullptr;
    RuntimeSceneObject ObjectTemplate;
    int StartingPriority = 0;
    bool DoNotAutoClear = false;
    // Zero means that no trait is set.
    TaskTraits Traits = static_cast<TaskTraits>(0);
    std::vector<KX_AllyModel*> AssociatedAllies;
    std::vector<KX_ProductModel*> RequiredProducts;

    std::string GetNameKey() const override { return NameKey; }
    std::string GetDescriptionKey() const override { return DescriptionKey; }
    // Points at the member itself, so it is never null and is valid only as long as the model
    // lives.
    RuntimeTexture* GetImage() override { return &Image; }
    KX_CampaignLocationModel* GetLocation() const override { return Location; }
    void UnloadRuntimeAssets() override;

    bool MeetsCriteria(TaskTraits any, TaskTraits all, TaskTraits exclude) const {
        return TraitBits::MeetsCriteria(Traits, any, all, exclude);
    }
    bool HasAny(TaskTraits t) const { return TraitBits::HasAny(Traits, t); }
    bool HasAll(TaskTraits t) const { return TraitBits::HasAll(Traits, t); }
    bool IsAnAllyEncounter() const { return HasAny(TaskTraits::Ally); }
};
PLATFORM_JSON_RECORD(KX_CampaignTaskModel, NameKey, DescriptionKey, Image, Location, ObjectTemplate, StartingPriority,
                     DoNotAutoClear, Traits, AssociatedAllies, RequiredProducts)
PLATFORM_FLAG_NAMES(KX_CampaignTaskModel::TaskTraits,
    {KX_CampaignTaskModel::TaskTraits::Tier1, "Tier1"}, {KX_CampaignTaskModel::TaskTraits::Tier2, "Tier2"},
    {KX_CampaignTaskModel::TaskTraits::Tier3, "Tier3"}, {KX_CampaignTaskModel::TaskTraits::Tier4, "Tier4"},
    {KX_CampaignTaskModel::TaskTraits::Hero, "Hero"}, {KX_CampaignTaskModel::TaskTraits::Ally, "Ally"})

using TaskTraits = KX_CampaignTaskModel::TaskTraits;

} // namespace QRN::KX
