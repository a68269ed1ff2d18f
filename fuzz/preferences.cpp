// The preferences file: any text reads (a corrupt one as no preferences) and, once saved, reads
// back to a file that saves to the same text.

#include <filesystem>

#include "FuzzSupport.h"
#include "platform/system/FileSystem.h"
#include "platform/system/Paths.h"
#include "platform/system/PlayerPrefs.h"

namespace {
std::filesystem::path s_file;
}

extern "C" int LLVMFuzzerInitialize(int*, char***) {
    Fuzz::Quiet();
    const std::filesystem::path folder = Fuzz::ScratchFolder("prefs");
    Platform::Paths::SetPersistentDataPath(folder.string());
    s_file = folder / "prefs.json";
    return 0;
}

extern "C" int LLVMFuzzerTestOneInput(const uint8_t* data, size_t size) {
    using Platform::PlayerPrefs;
    Fuzz::Check(Platform::FileSystem::WriteText(s_file, Fuzz::Text(data, size)), "the input is written");
    PlayerPrefs::Reload();
    (void)PlayerPrefs::GetInt("PREF_MUSIC", 1);
    (void)PlayerPrefs::GetFloat("PREF_VOLUME", 1.0f);
    (void)PlayerPrefs::GetString("PREF_LANGUAGE", "en");
    // A change forces a save of everything that was read.
    PlayerPrefs::SetString("__fuzz", "mark");
    Fuzz::Check(PlayerPrefs::Save(), "preferences save");
    const std::string first = Platform::FileSystem::ReadText(s_file).value_or("<unreadable>");
    PlayerPrefs::Reload();
    Fuzz::Check(PlayerPrefs::GetString("__fuzz") == "mark", "a saved value reads back");
    PlayerPrefs::SetString("__fuzz", "other");
    PlayerPrefs::SetString("__fuzz", "mark");
    Fuzz::Check(PlayerPrefs::Save(), "preferences save again");
    Fuzz::Check(Platform::FileSystem::ReadText(s_file) == first, "what was saved reads back and saves the same");
    return 0;
}
