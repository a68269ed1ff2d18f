#pragma once
// A physical product of the game: what it brings and how the collection screen orders it.

#include <string>
#include <vector>

#include "content/ContentBase.h"
#include "platform/system/EnumNames.h"
#include "content/KX_ProductCategory.h"

namespace QRN::KX {

class KX_EnemyTypeModel;
class KX_InventoryItemModel;
class KX_HeroModel;
class KX_AllyModel;
class KX_CampaignTaskModel;

class KX_ProductModel {
public:
    enum class ExpansionType : int {
        CoreSet = 10,
        BigExpansion = 20,
        SmallExpansion = 30,
        AllyPack = 40,
        VillainPack = 50,
        GameMat = 60,
    };

    static constexpr const char* kCoreSetCode = "TRV01";
    // The maker's product-range page; a product without an address of its own opens this one.
    inline static std::string s_defaultUrl = "https://example.org/travellers/products";

    virtual ~KX_ProductModel() = default;

    std::string Code;
    // No member has the value 0: a record without "Type" is in no category ("Other", power 0).
    ExpansionType Type{};
    std::string NameKey;
    std::string DescriptionKey;
    std::string ContentsKey;
    std::string NonCanonGameplayWarningKey;
    RuntimeSprite Image;
    std::vector<KX_EnemyTypeModel*> EnemyTypes;
    std::vector<KX_InventoryItemModel*> Items;
    std::vector<KX_HeroModel*> Heroes;
    std::vector<KX_AllyModel*> Allies;
    std::vector<KX_CampaignTaskModel*> AllyEncounters;
    std::string URL = s_defaultUrl;

    // Negative when this product comes first.
    virtual int CompareTo(const KX_ProductModel* other) const;
    ProductType ProductMask() const;
    int PowerMeterValue() const;
};
PLATFORM_JSON_RECORD(KX_ProductModel, Type, NameKey, DescriptionKey, ContentsKey, NonCanonGameplayWarningKey, Image,
                     EnemyTypes, Items, Heroes, Allies, AllyEncounters, URL)
PLATFORM_ENUM_NAMES(KX_ProductModel::ExpansionType,
    {KX_ProductModel::ExpansionType::CoreSet, "CoreSet"},
    {KX_ProductModel::ExpansionType::BigExpansion, "BigExpansion"},
    {KX_ProductModel::ExpansionType::SmallExpansion, "SmallExpansion"},
    {KX_ProductModel::ExpansionType::AllyPack, "AllyPack"},
    {KX_ProductModel::ExpansionType::VillainPack, "VillainPack"}, {KX_ProductModel::ExpansionType::GameMat, "GameMat"})

using ExpansionType = KX_ProductModel::ExpansionType;

} // namespace QRN::KX
