/*
 * Plain data record of one ally, tied to JSON by the field list at the end, with two trait queries
 * on top.
 */
#pragma once
// An ally that can join the heroes: its traits and threat cost.

#include <string>

#include "content/ContentBase.h"
#include "content/KX_HeroModel.h"
#include "content/TraitBits.h"

namespace QRN::KX {

class KX_AllyModel : public ModelBase {
    PLATFORM_TYPE_NAME("QRN.KX.KX_AllyModel")
public:
    bool IsElite = false;
    bool IsUnique = true;
    bool HasEncounter = false;
    bool CanBeGained = true;
    std::string NameKey;
    RuntimeSprite Icon;
    RuntimeSprite ImagePlacement;
    // Starts with no trait bit set.
    HeroTraits Traits = static_cast<HeroTraits>(0);
    float ThreatCost = 0.0f;

    bool HasAny(HeroTraits t) const { return TraitBits::HasAny(Traits, t); }
    bool HasAll(HeroTraits t) const { return TraitBits::HasAll(Traits, t); }
};
// A new member has to be added to this list as well to be part of the JSON record.
PLATFORM_JSON_RECORD(KX_AllyModel, IsElite, IsUnique, HasEncounter, CanBeGained, NameKey, Icon, ImagePlacement, Traits,
                     ThreatCost)

} // namespace QRN::KX
