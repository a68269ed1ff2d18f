#include "engine/EngineRegistration.h"

#include "engine/KX_StoryEventManager.h"
#include "platform/object/Reflection.h"

namespace QRN::KX {

void RegisterEngineTypes() {
    if (Platform::TypeRegistry::Instance().Find(KX_StoryEventManager::StaticTypeName())) return;
    KX_StoryEventManager::Register();
}

} // namespace QRN::KX
