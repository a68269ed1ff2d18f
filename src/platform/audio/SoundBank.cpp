/*
 * Reads a JSON sound bank in two ways: one lists the names it declares, the other loads its clips
 * and hands finished groups and playlists to the audio system. Both start with the same check of
 * the top-level lists, so a bank that fails it adds nothing. Past that check, a bad entry is
 * skipped or takes a default and the rest of the bank still counts.
 */
#include "platform/audio/SoundBank.h"

#include <algorithm>

#include "platform/assets/resources/Resources.h"
#include "platform/audio/AudioSystem.h"
#include "platform/system/Log.h"

namespace Platform {

namespace {

using Json = nlohmann::ordered_json;

// A missing key or a value that is not a list gives no strings, and unusable elements are dropped:
// ["A", 3, ""] yields just "A".
std::vector<std::string> Strings(const Json& entry, const char* key) {
    std::vector<std::string> out;
    auto it = entry.find(key);
    if (it == entry.end() || !it->is_array()) return out;
    for (const Json& v : *it)
        if (v.is_string() && !v.get<std::string>().empty()) out.push_back(v.get<std::string>());
    return out;
}

std::string Name(const Json& entry) {
    auto it = entry.find("name");
    return it != entry.end() && it->is_string() ? it->get<std::string>() : std::string();
}

// The JSON type must match, or the fallback is used: "loop": 1 is a number, not a boolean, so it
// reads as the fallback.
template <class T>
T Value(const Json& entry, const char* key, T fallback) {
    auto it = entry.find(key);
    if (it == entry.end()) return fallback;
    if constexpr (std::is_same_v<T, bool>) return it->is_boolean() ? it->get<bool>() : fallback;
    else return it->is_number() ? it->get<T>() : fallback;
}

// The bank's lists of entries; false with `error` for a file that is not a bank.
bool ReadLists(const Resources& resources, const std::string& path, Json& out, std::string& error) {
    auto json = resources.ReadJsonObject(path, "sound bank", error);
    if (!json) return false;
    // An absent list is allowed, but one present with another type, null included, fails the whole
    // bank.
    for (const char* key : {"groups", "playlists"}) {
        auto it = json->find(key);
        if (it != json->end() && !it->is_array()) {
            error = "sound bank " + path + ": \"" + key + "\" is not a list";
            return false;
        }
    }
    out = std::move(*json);
    return true;
}

// The result refers into the bank, which must outlive the loop over it; the shared empty array
// stands in for an absent list.
const Json& List(const Json& bank, const char* key) {
    static const Json kEmpty = Json::array();
    auto it = bank.find(key);
    return it != bank.end() ? *it : kEmpty;
}

} // namespace

// Appends to what out already holds and leaves it untouched on failure. Names are listed even when
// their clips could not be loaded.
bool ReadSoundBank(const Resources& resources, const std::string& path, SoundBankEntries& out, std::string& error) {
    Json bank;
    if (!ReadLists(resources, path, bank, error)) return false;
    // Keeps first-seen order: a group with A, B and a playlist with B, C give A, B, C.
    auto addClip = [&out](const std::string& clip) {
        if (std::find(out.clips.begin(), out.clips.end(), clip) == out.clips.end()) out.clips.push_back(clip);
    };
    for (const Json& g : List(bank, "groups")) {
        if (!g.is_object() || Name(g).empty()) continue;
        out.groups.push_back(Name(g));
        for (const std::string& clip : Strings(g, "clips")) addClip(clip);
    }
    for (const Json& p : List(bank, "playlists")) {
        if (!p.is_object() || Name(p).empty()) continue;
        out.playlists.push_back(Name(p));
        for (const std::string& clip : Strings(p, "songs")) addClip(clip);
    }
    return true;
}

bool LoadSoundBank(AudioSystem& audio, Resources& resources, const std::string& path, std::string& error) {
    Json bank;
    if (!ReadLists(resources, path, bank, error)) return false;
    for (const Json& g : List(bank, "groups")) {
        if (!g.is_object() || Name(g).empty()) continue;
        SoundGroupConfig group;
        group.name = Name(g);
        group.volume = Value(g, "volume", 1.0f);
        const bool loop = Value(g, "loop", false);
        for (const std::string& clipPath : Strings(g, "clips")) {
            auto clip = resources.Load<AudioClip>(clipPath);
            if (!clip) continue; // logged by the load
            SoundVariation v;
            // The name must be copied before the next line moves the clip away.
            v.name = clip->name;
            v.clip = std::move(clip);
            v.loop = loop;
            group.variations.push_back(std::move(v));
        }
        // One loadable clip is enough to keep the group; with none it is skipped and the load
        // still succeeds.
        if (group.variations.empty()) {
            Log::Warning("Sound group " + group.name + " of " + path + " has no clip");
            continue;
        }
        audio.AddSoundGroup(std::move(group));
    }
    for (const Json& p : List(bank, "playlists")) {
        if (!p.is_object() || Name(p).empty()) continue;
        PlaylistConfig playlist;
        playlist.name = Name(p);
        playlist.repeat = Value(p, "repeat", true);
        const bool loopSongs = Value(p, "loopSongs", false);
        for (const std::string& clipPath : Strings(p, "songs")) {
            auto clip = resources.Load<AudioClip>(clipPath);
            if (!clip) continue;
            // The song's name stays empty, which stands for the clip's name.
            PlaylistSong song;
            song.clip = std::move(clip);
            song.loop = loopSongs;
            playlist.songs.push_back(std::move(song));
        }
        if (playlist.songs.empty()) {
            Log::Warning("Playlist " + playlist.name + " of " + path + " has no song");
            continue;
        }
        audio.AddPlaylist(std::move(playlist));
    }
    return true;
}

} // namespace Platform
