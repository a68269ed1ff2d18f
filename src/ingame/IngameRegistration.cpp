/*
 * Registers the in-game component types with the platform's reflection in a single call.
 */
#include "ingame/IngameRegistration.h"

#include "ingame/KX_AllyMenu.h"
#include "ingame/KX_AllyMiniView.h"
#include "ingame/KX_ConfirmationDrawer.h"
#include "ingame/KX_EnemyMenu.h"
#include "ingame/KX_EnemyMiniView.h"
#include "ingame/KX_HeroMenu.h"
#include "ingame/KX_HeroMiniView.h"
#include "ingame/KX_InventoryItemMiniView.h"
#include "ingame/KX_SortButton.h"
#include "ingame/KX_TutorialArrowController.h"
#include "ingame/KX_UI_EdgesController.h"
#include "ingame/KX_UI_Game.h"
#include "platform/object/Reflection.h"

namespace QRN::KX {

// There is no guard here, so repeated calls rely on RegisterTypes accepting a type again. Some
// listed types, such as KX_OptionsPage, have no include of their own above and arrive through
// another header, so dropping an include that seems unused can break this list.
void RegisterIngameTypes() { Platform::RegisterTypes<KX_UI_Game, KX_ConfirmationDrawer, KX_HeroMiniView, KX_HeroMenu, KX_AllyMiniView, KX_AllyMenu, KX_EnemyMiniView,
                            KX_EnemyMenu, KX_PageControllerBase, KX_MenuPageController, KX_OptionsPage, KX_LogPageController, KX_SkillsPageController,
                            KX_PartyAssetsPageController, KX_OperationsPageController, KX_SkillMiniView, KX_MissionRuleButton, KX_RuleDisplayer,
                            KX_UI_EdgesController, KX_InventoryItemMiniView, KX_SortButton, KX_ConfirmTransaction, KX_ConfirmLeaveArmory, KX_FameRangeInfo, KX_LogSlot,
                            KX_TutorialArrowController>(); }

} // namespace QRN::KX
