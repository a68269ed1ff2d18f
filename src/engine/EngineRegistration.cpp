#include "engine/EngineRegistration.h"

#include "engine/KX_EnemyActivationPopup.h"
#include "engine/KX_EnemyInfoDialog.h"
#include "engine/KX_StoryEventManager.h"
#include "platform/object/Reflection.h"

namespace QRN::KX {

void RegisterEngineTypes() {
    Platform::RegisterTypes<KX_EnemyActivationPopup, KX_EnemyInfoDialog>();
    if (Platform::TypeRegistry::Instance().Find(KX_StoryEventManager::StaticTypeName())) return;
    KX_StoryEventManager::Register();
}

} // namespace QRN::KX
