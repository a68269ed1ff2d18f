#include "frontend/FrontendRegistration.h"

#include "frontend/KX_AllyRoulette.h"
#include "frontend/KX_CampaignDifficultySelection.h"
#include "frontend/KX_CampaignRecapController.h"
#include "frontend/KX_CampaignSelectController.h"
#include "frontend/KX_CampaignSelection.h"
#include "frontend/KX_CutsceneController.h"
#include "frontend/KX_GalaxyController.h"
#include "frontend/KX_PlanetSubstitutor.h"
#include "frontend/KX_RaidRecapController.h"
#include "frontend/MissionSelector.h"
#include "platform/object/Reflection.h"

namespace QRN::KX {

void RegisterFrontendTypes() {
    Platform::RegisterTypes<KX_AllyRoulette, KX_CutsceneController, KX_CampaignRecapController, KX_RaidRecapController,
                            KX_GalaxyController, KX_PlanetSubstitutor, MissionSelector, KX_CampaignDifficultySelection,
                            KX_CampaignSelection, KX_CampaignSelectController>();
}

} // namespace QRN::KX
