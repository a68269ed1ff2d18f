/*
 * Registers the engine's component types and then appends the fields of base nodes to the board
 * nodes derived from them. RegisterEngineTypes is the entry point and runs RegisterBoardTypes
 * between its own two lists. Within the board step, types are registered before fields are
 * appended to them.
 */
#include "engine/EngineRegistration.h"

#include "engine/KX_Campaign.h"
#include "engine/KX_EnemyActivationController.h"
#include "engine/KX_EnemyActivationPopup.h"
#include "engine/KX_EnemyGroup.h"
#include "engine/KX_EnemyInfoDialog.h"
#include "engine/KX_EnemySpawnPoint.h"
#include "engine/KX_GameController.h"
#include "engine/KX_LevelLoader.h"
#include "engine/KX_Mission.h"
#include "engine/KX_NodeBase.h"
#include "engine/KX_NodeEnemy.h"
#include "engine/KX_NewRoundVisual.h"
#include "engine/KX_NodeHighlightZone.h"
#include "engine/KX_StoryEventManager.h"
#include "engine/KX_Token3DManager.h"
#include "engine/KX_Token3DPool.h"
#include "framework/FrameworkRegistration.h"
#include "platform/object/Reflection.h"

namespace QRN::KX {

namespace {

// A game node is configured with the fields of the nodes it derives from too.
template <class Base, class... Derived>
void InheritFields() {
    (Platform::TypeRegistry::Instance().AppendFields(Derived::StaticTypeName(), Base::StaticTypeName()), ...);
}

void RegisterBoardTypes() {
    Common::RegisterFrameworkTypes();
    Platform::RegisterTypes<KX_NodeBase, KX_NodeEnemy, KX_NodeToken, KX_NodeHighlightZone, KX_HighlightZone, KX_EnemySpawnPoint,
                            KX_Token3DPool, KX_Token3DManager, KX_EnemyGroup, KX_NewRoundVisual, DemoStartGrid>();
    // The order of these two calls matters: KX_NodeBase first gains the fields of Common::Node,
    // then hands on the combined set, so KX_NodeEnemy ends up with both.
    InheritFields<Common::Node, KX_NodeBase>();
    // Another class derived from KX_NodeBase has to be listed here as well as registered above.
    InheritFields<KX_NodeBase, KX_NodeEnemy, KX_NodeToken, KX_NodeHighlightZone, KX_EnemySpawnPoint>();
}

} // namespace

void RegisterEngineTypes() {
    Platform::RegisterTypes<KX_EnemyActivationController, KX_EnemyActivationPopup, KX_EnemyInfoDialog, KX_Campaign>();
    RegisterBoardTypes();
    Platform::RegisterTypes<KX_Mission, KX_GameController, KX_LevelLoader, KX_StoryEventManager>();
}

} // namespace QRN::KX
