#pragma once
// The hero trait filter of script actions.

#include "content/KX_HeroModel.h"

namespace QRN::KX {

struct KX_HeroFilter {
    HeroTraits Any = static_cast<HeroTraits>(0);
    HeroTraits All = static_cast<HeroTraits>(0);
    HeroTraits Exclude = static_cast<HeroTraits>(0);

    bool MeetsCriteria(const KX_HeroModel& hero) const { return hero.MeetsCriteria(Any, All, Exclude); }
};
// As a script field: three trait masks.
PLATFORM_JSON_RECORD(KX_HeroFilter, Any, All, Exclude)

} // namespace QRN::KX
