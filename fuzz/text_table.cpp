// Text tables and the composite formatter: the first part is a format, the rest a CSV table.
// A table either merges or is refused with a message; a format either gives a text within the
// output cap or a message.

#include "FuzzSupport.h"
#include "platform/widgets/CompositeFormat.h"
#include "platform/widgets/Localization.h"

namespace {

void CheckFormat(const Platform::FormatResult& r) {
    if (r.ok) Fuzz::Check(r.text.size() <= Platform::kMaxFormatOutput, "a formatted text stays within the cap");
    else Fuzz::Check(!r.error.empty() && r.text.empty(), "a format error has a message and no text");
}

} // namespace

extern "C" int LLVMFuzzerInitialize(int*, char***) {
    Fuzz::Quiet();
    return 0;
}

extern "C" int LLVMFuzzerTestOneInput(const uint8_t* data, size_t size) {
    const std::vector<std::string> parts = Fuzz::Parts(Fuzz::Text(data, size));
    const std::vector<std::string> args = {"a", "bb", "", std::string(300, 'w'), "{0}"};
    CheckFormat(Platform::CompositeFormat(parts[0], args));

    Platform::Localization::Clear();
    for (size_t i = 1; i < parts.size(); ++i) {
        std::string error;
        if (!Platform::Localization::LoadCSV(parts[i], &error)) Fuzz::Check(!error.empty(), "a refused table says why");
    }
    for (const std::string& language : Platform::Localization::Languages()) {
        Platform::Localization::SetLanguage(language);
        for (const char* key : {"KEY", "UI_TITLE", "A", ""}) {
            (void)Platform::Localization::Get(key);
            CheckFormat(Platform::Localization::Format(key, args));
        }
    }
    return 0;
}
