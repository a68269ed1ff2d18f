#include "content/ContentRegistration.h"


#include "content/KX_ContentLoader.h"
#include "content/KX_GameData.h"
#include "content/KX_PerilSerializer.h"
#include "platform/assets/resources/Resources.h"
#include "platform/object/Reflection.h"

namespace QRN::KX {

void RegisterContentTypes(Platform::Resources* resources) {
    Platform::RegisterTypes<KX_GameData, KX_PerilSerializer>();
    // Registered on every call: a loader set again replaces itself, while a list of the resource
    // systems already served would take a new one made where an old one was freed for that one.
    if (!resources) resources = Platform::Resources::Current();
    if (resources) KX_ContentLoader::RegisterResourceLoader(*resources);
}

} // namespace QRN::KX
