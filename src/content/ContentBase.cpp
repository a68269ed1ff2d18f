// Shown texts of content records.

#include <string>

#include "content/ContentBase.h"
#include "platform/widgets/Localization.h"

namespace QRN::KX {

std::string ContentText::Get(const std::string& key) { return Platform::Localization::Get(key); }

} // namespace QRN::KX
