/*
 * Compares the pictures and sounds in a resources folder with the names that content files and
 * code give them, in both directions. CheckAssets walks the folder once, listing media files and
 * passing each parsed content file to Collect, which sorts the names it finds into the lists of
 * Names; the sound bank also goes through CollectBank. Only after the walk are the lists compared,
 * because a file may name something that is declared in a file visited later. Everything is
 * matched as a path relative to the folder, with forward slashes and no extension.
 */
#include "app/AssetCheck.h"

#include <algorithm>
#include <map>
#include <set>

#include <nlohmann/json.hpp>

#include "actions/tutorial/TutorialActions.h"
#include "frontend/KX_CampaignDifficultySelection.h"
#include "frontend/KX_StartUpMenuController.h"
#include "platform/system/FileSystem.h"

namespace App {

namespace fs = std::filesystem;
using Json = nlohmann::json;

namespace {

// Stripped from names that carry it, so that they compare equal to paths taken relative to the
// resources folder.
constexpr const char* kContentPrefix = "Assets/Resources/";
constexpr const char* kSoundBank = "Sounds/SoundBank";
const std::set<std::string> kPictureExtensions = {".png", ".jpg"};
const std::set<std::string> kSoundExtensions = {".wav", ".ogg"};
// Files a name without extension can mean.
const char* const kExtensions[] = {"", ".png", ".jpg", ".wav", ".ogg", ".atlas", ".json", ".mat"};
// Content files are small; a bigger one is not read for names.
constexpr uint64_t kMaxFileBytes = 16u << 20;

// One name and its origin. For sound groups and songs, path holds the group or clip name instead
// of a resource path.
struct Named {
    std::string path;  // resource path without extension
    std::string where; // the content file naming it
};

// What the walk gathers. The vectors hold uses, each with the file it came from; the two sets hold
// what the sound bank offers to satisfy the group and song uses.
struct Names {
    std::vector<Named> files;
    std::vector<std::pair<Named, std::string>> sprites; // atlas, sprite name
    std::vector<Named> groups;                          // sound groups played by name
    std::vector<Named> songs;                           // music clips named by their clip name
    std::vector<Named> templates;                       // the object templates records name
    std::set<std::string> declaredGroups;
    std::set<std::string> songNames;
};

// The dot counts only after the last slash, so a dotted folder is left whole: "Pics/map.png" gives
// "Pics/map", while "v1.2/map" stays as it is.
std::string WithoutExtension(const std::string& path) {
    const size_t slash = path.rfind('/');
    const size_t dot = path.rfind('.');
    return dot != std::string::npos && (slash == std::string::npos || dot > slash) ? path.substr(0, dot) : path;
}

// "Music/theme.ogg" gives "theme".
std::string Stem(const std::string& path) {
    const std::string bare = WithoutExtension(path);
    const size_t slash = bare.rfind('/');
    return slash == std::string::npos ? bare : bare.substr(slash + 1);
}

// Walks a JSON tree depth first and files each string by its nearest enclosing key. The top-level
// call passes an empty key.
void Collect(const Json& j, const std::string& key, const std::string& where, Names& names) {
    if (j.is_string()) {
        const std::string& s = j.get_ref<const std::string&>();
        if (s.empty()) return;
        // A full path is recognised under any key, with its extension deciding:
        // "Assets/Resources/UI/map.png" is recorded as "UI/map". Without the prefix only the key
        // can tell that a string is a name, so just the keys listed below count.
        if (s.rfind(kContentPrefix, 0) == 0) {
            // Pictures and sounds, and the templates of records; scenes are named the same way.
            const std::string ext = fs::path(s).extension().string();
            const std::string path = WithoutExtension(s.substr(std::string(kContentPrefix).size()));
            if (kPictureExtensions.count(ext) || kSoundExtensions.count(ext)) names.files.push_back({path, where});
            else if (key == "ObjectTemplate") names.templates.push_back({path, where});
        }
        else if (key == "texture" || key == "atlas" || key == "_MainTex" || key == "clips" || key == "songs") names.files.push_back({s, where});
        else if (key == "SoundGroup") names.groups.push_back({s, where});
        else if (key == "AudioClipName") names.songs.push_back({s, where});
        return;
    }
    // Elements inherit the array's key, so each string in "clips": ["a", "b"] is still judged as a
    // clip.
    if (j.is_array()) {
        for (const Json& v : j) Collect(v, key, where, names);
        return;
    }
    if (!j.is_object()) return;
    // A sprite can be looked up only together with its atlas, so the pair is taken here, where
    // both keys are in view. The recursion below visits the atlas string again and files it on its
    // own.
    auto atlas = j.find("atlas");
    auto sprite = j.find("spriteName");
    if (atlas != j.end() && sprite != j.end() && atlas->is_string() && sprite->is_string() && !atlas->get<std::string>().empty() &&
        !sprite->get<std::string>().empty())
        names.sprites.push_back({{atlas->get<std::string>(), where}, sprite->get<std::string>()});
    for (auto it = j.begin(); it != j.end(); ++it) Collect(it.value(), it.key(), where, names);
}

// Songs are gathered from both lists, but only entries of "groups" count as declared sound groups;
// a playlist's name does not. An entry without a string name is skipped together with its songs.
void CollectBank(const Json& bank, Names& names) {
    for (const char* list : {"groups", "playlists"}) {
        auto it = bank.find(list);
        if (it == bank.end() || !it->is_array()) continue;
        for (const Json& entry : *it) {
            if (!entry.is_object() || !entry.contains("name") || !entry["name"].is_string()) continue;
            if (std::string(list) == "groups") names.declaredGroups.insert(entry["name"].get<std::string>());
            // Reduced to the bare file name, because AudioClipName values are compared with these
            // and not with paths.
            if (auto songs = entry.find("songs"); songs != entry.end() && songs->is_array())
                for (const Json& s : *songs)
                    if (s.is_string()) names.songNames.insert(Stem(s.get<std::string>()));
        }
    }
}

// Whether a resource path stays inside the folder (no "..", not absolute).
bool Contained(const std::string& path) {
    // An empty path is refused too. A backslash is refused because it separates folders on some
    // platforms only, so the check by parts below could miss a "..".
    if (path.empty() || path.front() == '/' || path.find('\\') != std::string::npos) return false;
    // Compares whole path parts, so a name such as "a..b" is accepted.
    for (const auto& part : fs::path(path))
        if (part == "..") return false;
    return true;
}

// Tries the path with each known extension. The empty one comes first and accepts a name that
// already includes its extension. With the error code, a path that cannot be examined counts as
// absent instead of throwing.
bool Exists(const fs::path& root, const std::string& path) {
    std::error_code ec;
    return std::any_of(std::begin(kExtensions), std::end(kExtensions),
                       [&](const char* ext) { return fs::is_regular_file(root / (path + ext), ec); });
}

// Joins the sprite names of the .atlas and the .json file when both exist. The result is empty
// when neither can be used, and then every sprite asked of that atlas is reported as missing.
std::set<std::string> AtlasSprites(const fs::path& root, const std::string& atlas) {
    std::set<std::string> out;
    for (const char* ext : {".atlas", ".json"}) {
        std::error_code ec;
        if (!fs::is_regular_file(root / (atlas + ext), ec)) continue; // a read of a missing file is logged
        auto text = Platform::FileSystem::ReadText(root / (atlas + ext), kMaxFileBytes);
        if (!text) continue;
        // Parsing with exceptions off turns malformed text into a discarded value, which fails the
        // is_object test that follows.
        const Json j = Json::parse(*text, nullptr, false);
        if (!j.is_object() || !j.contains("sprites") || !j["sprites"].is_array()) continue;
        for (const Json& s : j["sprites"])
            if (s.is_object() && s.contains("name") && s["name"].is_string()) out.insert(s["name"].get<std::string>());
    }
    return out;
}

} // namespace

std::vector<std::string> CodeNamedPictures() {
    std::vector<std::string> pictures = {QRN::KX::KX_CampaignDifficultySelection::kNormalPicture, QRN::KX::KX_CampaignDifficultySelection::kHardPicture,
                                         QRN::KX::KX_StartUpMenuController::kReminderPicture};
    using Background = QRN::KX::Actions::EditStoryBackground;
    // Goes through the enum's name table, so a background added there is covered without a change
    // here.
    for (const auto& member : Platform::EnumNames<Background::BackgroundImage>().members) pictures.push_back(Background::ImagePath(member.value));
    // Every value outside the table shows the war room.
    pictures.push_back(Background::ImagePath(Background::BackgroundImage{}));
    return pictures;
}

std::vector<std::string> CheckAssets(const fs::path& root) {
    Names names;
    std::vector<std::string> pictures, sounds; // the files there are, as resource paths
    std::error_code ec;
    // The error code keeps the walk from throwing: a folder that cannot be opened simply yields no
    // files.
    for (fs::recursive_directory_iterator it(root, ec), end; !ec && it != end; it.increment(ec)) {
        if (!it->is_regular_file(ec)) continue;
        const fs::path file = it->path();
        // Forward slashes on every platform, as in the names the content uses.
        const std::string rel = file.lexically_relative(root).generic_string();
        const std::string ext = file.extension().string();
        if (kPictureExtensions.count(ext)) pictures.push_back(WithoutExtension(rel));
        if (kSoundExtensions.count(ext)) sounds.push_back(WithoutExtension(rel));
        if (ext != ".json" && ext != ".atlas" && ext != ".mat") continue;
        auto text = Platform::FileSystem::ReadText(file, kMaxFileBytes);
        if (!text) continue;
        const Json j = Json::parse(*text, nullptr, false);
        if (j.is_discarded()) continue; // the content load reports malformed files
        Collect(j, std::string(), rel, names);
        // The bank has been through Collect as well, which is what makes its clips and songs count
        // as named files.
        if (WithoutExtension(rel) == kSoundBank) CollectBank(j, names);
    }

    // A set sorts the lines and folds repeats: a file that names the same missing picture twice
    // gets one warning.
    std::set<std::string> warnings;
    std::set<std::string> named;
    for (const Named& n : names.files) {
        // Marked as named before the checks, and in the exact form written. The unused-file tests
        // at the end look for the path without its extension.
        named.insert(n.path);
        if (!Contained(n.path)) warnings.insert(n.where + ": " + n.path + " leaves the resources folder");
        else if (!Exists(root, n.path)) warnings.insert(n.where + ": " + n.path + " is missing");
    }
    // A record's template is loaded only when the record is played, so a missing one shows late.
    for (const Named& t : names.templates) {
        if (!Contained(t.path)) warnings.insert(t.where + ": ObjectTemplate " + t.path + " leaves the resources folder");
        else if (!Exists(root, t.path)) warnings.insert(t.where + ": ObjectTemplate " + t.path + " is missing");
    }
    // Caches each atlas's sprite names, so an atlas is read once however many sprites are asked of
    // it.
    std::map<std::string, std::set<std::string>> atlases;
    for (const auto& [atlas, sprite] : names.sprites) {
        if (!Contained(atlas.path) || !Exists(root, atlas.path)) continue; // said above
        auto found = atlases.find(atlas.path);
        if (found == atlases.end()) found = atlases.emplace(atlas.path, AtlasSprites(root, atlas.path)).first;
        if (!found->second.count(sprite)) warnings.insert(atlas.where + ": sprite " + sprite + " is missing from the atlas " + atlas.path);
    }
    for (const Named& g : names.groups)
        if (!names.declaredGroups.count(g.path))
            warnings.insert(g.where + ": sound group " + g.path + " has no clips in " + kSoundBank);
    for (const Named& s : names.songs)
        if (!names.songNames.count(s.path)) warnings.insert(s.where + ": music " + s.path + " is no song of " + kSoundBank);
    // Only spares these pictures from the "nothing names it" warning; whether they exist is not
    // tested here.
    for (const std::string& p : CodeNamedPictures()) named.insert(p);
    for (const std::string& p : pictures)
        if (!named.count(p)) warnings.insert("picture " + p + ": nothing names it");
    for (const std::string& s : sounds)
        if (!named.count(s)) warnings.insert("sound " + s + ": nothing names it");
    return {warnings.begin(), warnings.end()};
}

} // namespace App
