// Content files: the database root and the files it lists, given as parts of one input (the
// root first, then each file in the order the loader asks for it). Whatever the text, the load
// ends; a refusal, and every problem, says what is wrong.

#include <map>

#include "FuzzSupport.h"
#include "content/KX_ContentLoader.h"
#include "content/KX_Database.h"

extern "C" int LLVMFuzzerInitialize(int*, char***) {
    Fuzz::Quiet();
    return 0;
}

extern "C" int LLVMFuzzerTestOneInput(const uint8_t* data, size_t size) {
    const std::vector<std::string> parts = Fuzz::Parts(Fuzz::Text(data, size));
    std::map<std::string, size_t> handed;
    auto source = [&](const std::string& path) -> std::optional<std::string> {
        auto [it, added] = handed.emplace(path, handed.size());
        if (it->second >= parts.size()) return std::nullopt;
        return parts[it->second];
    };
    std::vector<std::string> problems;
    auto db = QRN::KX::KX_ContentLoader::Load(source, "Database/Database", &problems);
    if (!db) Fuzz::Check(!problems.empty(), "a refused database says why");
    for (const std::string& p : problems) Fuzz::Check(!p.empty(), "every problem has a message");
    return 0;
}
