#pragma once
// The installed copy of the asset packages for the assets folder the app runs on: packed from
// <assets>/Packages into the cache (Paths::CachePath()/"Installed"/<folder key>) when it is
// missing or older than its sources, so that an author's edits show at the next start.

#include <filesystem>
#include <optional>
#include <string>

namespace App {

// The folder to use as the install path (it holds AssetBundles/<version>/Linux); nullopt with
// the reason when the sources cannot be packed or the copy cannot be written.
std::optional<std::filesystem::path> PrepareInstalledPackages(const std::filesystem::path& assets, std::string& error);

} // namespace App
