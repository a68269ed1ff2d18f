#include "content/ContentRegistration.h"

#include <set>

#include "content/KX_ContentLoader.h"
#include "platform/assets/resources/Resources.h"

namespace QRN::KX {

void RegisterContentTypes(Platform::Resources* resources) {
    static std::set<Platform::Resources*> s_withLoader;
    if (!resources) resources = Platform::Resources::Current();
    if (resources && s_withLoader.insert(resources).second) KX_ContentLoader::RegisterResourceLoader(*resources);
}

} // namespace QRN::KX
