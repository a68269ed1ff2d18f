// JSON text: the app's reader builds the tree itself from the library's parse events, so it must
// agree with the library's own tree builder on every text: the same tree, members in the same
// order, or a refusal where the library refuses too. It may refuse more only for nesting beyond
// its depth limit, and a refusal always says why.

#include <algorithm>
#include <utility>
#include <vector>

#include "FuzzSupport.h"
#include "platform/system/Json.h"
#include "support/JsonKinds.h"

namespace {

using Platform::Json;

// How many levels of lists and objects the tree nests (a lone scalar: none). Walked on a stack of
// its own: the library's tree of a text refused for its nesting may be far deeper than the limit.
size_t Depth(const Json& root) {
    size_t deepest = 0;
    std::vector<std::pair<const Json*, size_t>> pending{{&root, 0}};
    while (!pending.empty()) {
        const auto [json, depth] = pending.back();
        pending.pop_back();
        if (!json->is_structured()) continue;
        deepest = std::max(deepest, depth + 1);
        for (const Json& child : *json) pending.emplace_back(&child, depth + 1);
    }
    return deepest;
}

} // namespace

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
    const std::string tooDeep = "nesting deeper than " + std::to_string(Platform::kJsonMaxDepth) + " levels at byte ";
    if (!ours) {
        Fuzz::Check(!error.empty(), "a refusal says why");
        if (!library) return 0;
        Fuzz::Check(error.find(tooDeep) != std::string::npos, [&] { return "refused what the library reads: " + error; });
        Fuzz::Check(Depth(*library) > static_cast<size_t>(Platform::kJsonMaxDepth),
                    [&] { return "refused nesting within the limit: " + error; });
        return 0;
    }
    Fuzz::Check(library.has_value(), "read what the library refuses");
    Fuzz::Check(Depth(*ours) <= static_cast<size_t>(Platform::kJsonMaxDepth), "read nesting beyond the limit");
    Fuzz::Check(*ours == *library, "the same tree as the library's");
    Fuzz::Check(TestSupport::SameKinds(*ours, *library), "numbers of the library's kinds");
    Fuzz::Check(Platform::DumpJson(*ours, false) == Platform::DumpJson(*library, false),
                "members in the library's order");
    return 0;
}
