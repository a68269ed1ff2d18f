// JSON text: the app's reader builds the tree itself from the library's parse events, so it must
// agree with the library's own tree builder on every text: the same tree, members in the same
// order, or a refusal where the library refuses too. It may refuse more only for nesting beyond
// its depth limit, and a refusal always says why.

#include "FuzzSupport.h"
#include "platform/system/Json.h"

extern "C" int LLVMFuzzerInitialize(int*, char***) {
    Fuzz::Quiet();
    return 0;
}

extern "C" int LLVMFuzzerTestOneInput(const uint8_t* data, size_t size) {
    const std::string text(Fuzz::Text(data, size));
    std::string error;
    const std::optional<Platform::Json> ours = Platform::ParseJson(text, &error);
    std::optional<Platform::Json> library;
    try {
        library = Platform::Json::parse(text);
    } catch (const std::exception&) {
    }
    if (!ours) {
        Fuzz::Check(!error.empty(), "a refusal says why");
        Fuzz::Check(!library || error.find("nesting deeper than") != std::string::npos,
                    [&] { return "refused what the library reads: " + error; });
        return 0;
    }
    Fuzz::Check(library.has_value(), "read what the library refuses");
    Fuzz::Check(*ours == *library, "the same tree as the library's");
    Fuzz::Check(Platform::DumpJson(*ours, false) == Platform::DumpJson(*library, false),
                "members in the library's order");
    return 0;
}
