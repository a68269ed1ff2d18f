#pragma once
// The task trait filter of script actions.

#include "content/KX_CampaignTaskModel.h"

namespace QRN::KX {

struct KX_CampaignTaskFilter {
    TaskTraits Any = static_cast<TaskTraits>(0);
    TaskTraits All = static_cast<TaskTraits>(0);
    TaskTraits Exclude = static_cast<TaskTraits>(0);

    bool MeetsCriteria(const KX_CampaignTaskModel& task) const { return task.MeetsCriteria(Any, All, Exclude); }
};
// As a script field: three trait masks.
PLATFORM_JSON_RECORD(KX_CampaignTaskFilter, Any, All, Exclude)

} // namespace QRN::KX
