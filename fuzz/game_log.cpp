// Game logs: every line either decodes into an entry whose arrays agree with its insert count, or
// is refused with a message. The whole file, read as the game reads it, never fails silently.

#include <filesystem>

#include "FuzzSupport.h"
#include "content/MasterMessageCache.h"
#include "platform/system/FileSystem.h"

namespace {
std::filesystem::path s_file;
int s_errors = 0;
}

extern "C" int LLVMFuzzerInitialize(int*, char***) {
    // An entry whose text cannot be formatted with its inserts is logged as an exception.
    Fuzz::QuietExpecting("Log entry ");
    s_file = Fuzz::ScratchFolder("log") / "game.log";
    Fuzz::CountErrors(s_errors);
    return 0;
}

extern "C" int LLVMFuzzerTestOneInput(const uint8_t* data, size_t size) {
    using QRN::KX::MasterMessageCache;
    const std::string text(Fuzz::Text(data, size));
    size_t start = 0;
    while (start < text.size()) {
        size_t end = text.find('\n', start);
        if (end == std::string::npos) end = text.size();
        const std::string line = text.substr(start, end - start);
        start = end + 1;
        std::string error;
        auto entry = MasterMessageCache::DecompressMessage(line, &error);
        if (!entry) {
            Fuzz::Check(line.empty() || !error.empty(), "a refused line says why");
            continue;
        }
        const size_t count = static_cast<size_t>(entry->InsertCount());
        for (const auto* list : {&entry->InsertTypes, &entry->IntInsertData, &entry->ExtraData})
            Fuzz::Check(!*list || (*list)->size() == count, "insert arrays agree with the count");
        Fuzz::Check(!entry->StringInsertData || entry->StringInsertData->size() == count, "text inserts agree with the count");
    }

    Fuzz::Check(Platform::FileSystem::WriteText(s_file, text), "the input is written");
    MasterMessageCache::Groups groups;
    s_errors = 0;
    if (!MasterMessageCache::ReadAllFromDisk(s_file.string(), groups)) Fuzz::Check(s_errors > 0, "skipped lines are logged");
    return 0;
}
