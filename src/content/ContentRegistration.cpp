#include "content/ContentRegistration.h"

#include <set>

#include "content/KX_ContentLoader.h"
#include "content/KX_GameData.h"
#include "content/KX_PerilSerializer.h"
#include "platform/assets/resources/Resources.h"
#include "platform/object/Reflection.h"

namespace QRN::KX {

void RegisterContentTypes(Platform::Resources* resources) {
    if (!Platform::TypeRegistry::Instance().Find(KX_GameData::StaticTypeName())) Platform::RegisterType<KX_GameData>();
    Platform::RegisterType<KX_PerilSerializer>();
    static std::set<Platform::Resources*> s_withLoader;
    if (!resources) resources = Platform::Resources::Current();
    if (resources && s_withLoader.insert(resources).second) KX_ContentLoader::RegisterResourceLoader(*resources);
}

} // namespace QRN::KX
