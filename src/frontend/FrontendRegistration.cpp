/*
 * Enters the front end's component types in the platform's type registry, so that their type names
 * and fields are known there. Two calls register the front end's own types and a third the two
 * base classes. The last step joins the fields of those bases to two derived types by name, and so
 * it comes after all the registrations.
 */
#include "frontend/FrontendRegistration.h"

#include "frontend/KX_AllyRoulette.h"
#include "frontend/KX_CampaignDifficultySelection.h"
#include "frontend/KX_CampaignLocation.h"
#include "frontend/KX_CampaignMapOverlays.h"
#include "frontend/KX_CampaignRecapController.h"
#include "frontend/KX_CampaignSelectController.h"
#include "frontend/KX_CampaignSelection.h"
#include "frontend/KX_CampaignTask.h"
#include "frontend/KX_CampaignTaskManager.h"
#include "frontend/KX_CollectionManager.h"
#include "frontend/Credits.h"
#include "frontend/KX_CutsceneController.h"
#include "frontend/KX_GalaxyController.h"
#include "frontend/KX_GameSetupController.h"
#include "frontend/KX_HeroSelectController.h"
#include "frontend/KX_MenuTransitioner.h"
#include "frontend/KX_PartyOverviewController.h"
#include "frontend/KX_SavedGameController.h"
#include "frontend/KX_LocationUIOverlay.h"
#include "frontend/KX_PlanetSubstitutor.h"
#include "frontend/KX_RaidRecapController.h"
#include "frontend/KX_RewardDialog.h"
#include "frontend/KX_RewardSkillMenu.h"
#include "frontend/KX_ScoreScreenController.h"
#include "frontend/KX_StartUpMenuController.h"
#include "frontend/MissionSelector.h"
#include "frontend/StoreLinks.h"
#include "platform/object/Reflection.h"

namespace QRN::KX {

void RegisterFrontendTypes() {
    // A component missing from these lists is not registered here, so a new one needs both its
    // header above and an entry. The leading :: on KX_WhiteCover names a type in the global
    // namespace, outside QRN::KX.
    Platform::RegisterTypes<KX_AllyRoulette, KX_CutsceneController, KX_CampaignRecapController, KX_RaidRecapController,
                            KX_GalaxyController, KX_PlanetSubstitutor, MissionSelector, KX_CampaignDifficultySelection,
                            KX_CampaignSelection, KX_CampaignSelectController, KX_CampaignTaskManager, KX_CampaignTask,
                            KX_CampaignMapOverlays, KX_LocationUIOverlay, KX_CampaignLocation, KX_RewardDialog, KX_GameSetupController,
                            KX_StartUpMenuController, KX_TitlescreenTab, KX_MenuTransitioner, KX_HeroSelectionSlot, KX_HeroPartySlot,
                            KX_HeroSelectController, KX_PartyOverviewManager, KX_PartyOverviewController, KX_SaveSlot, ::KX_WhiteCover,
                            KX_SaveDeleteDialog, KX_ResetMissionDialog, KX_FirstTimePlayingDialog, KX_OnePlayerNoticeDialog,
                            KX_NewPlayerTutorialDialog, KX_SavedGameController, LocationActivity, KX_RewardSkillMenu>();
    Platform::RegisterTypes<KX_CollectionItem, KX_ProductView, KX_CollectionManager, KX_CampaignScoreSlot, KX_ScoreScreenController, Credits,
                            Common::StoreItem, Common::StoreLinks>();
    // The task is a node and the overlay a tweened panel: configured with their bases' fields too.
    Platform::RegisterTypes<Common::Node, Common::UITweenShowHide>();
    // A reference, because the appended fields must land in the shared registry and not in a copy.
    auto& registry = Platform::TypeRegistry::Instance();
    // The derived type comes first and the base second. A static Fields() in a derived class hides
    // the one in its base, so base fields have to be joined explicitly; TweenMaterialProperty does
    // the same inside its own Fields() with tuple_cat.
    registry.AppendFields(KX_CampaignTask::StaticTypeName(), Common::Node::StaticTypeName());
    registry.AppendFields(KX_LocationUIOverlay::StaticTypeName(), Common::UITweenShowHide::StaticTypeName());
}

} // namespace QRN::KX
