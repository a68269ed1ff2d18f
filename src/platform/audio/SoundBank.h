#pragma once
// The audio content: sound groups and playlists declared in one JSON resource,
//   { "groups": [ { "name": "ButtonMaster", "clips": ["Sounds/ButtonMaster"], "volume": 1, "loop": false } ],
//     "playlists": [ { "name": "ThemeMusic", "songs": ["Music/Theme"], "repeat": true, "loopSongs": true } ] }
// Clip paths are resource paths without extension; "loopSongs" makes each song repeat until another
// is played.

#include <string>
#include <vector>

namespace Platform {

class AudioSystem;
class Resources;

struct SoundBankEntries {
    std::vector<std::string> groups;
    std::vector<std::string> playlists;
    std::vector<std::string> clips; // every clip path the bank names, in order, once each
};

// The names a bank declares, read without loading a clip; false with `error` when the file is
// missing or malformed.
bool ReadSoundBank(const Resources& resources, const std::string& path, SoundBankEntries& out, std::string& error);

// Adds the bank's groups and playlists to the audio system, loading their clips. A clip that
// cannot be loaded is logged and left out; a group or playlist left without clips is not added.
// False with `error` when the bank itself cannot be read.
bool LoadSoundBank(AudioSystem& audio, Resources& resources, const std::string& path, std::string& error);

} // namespace Platform
