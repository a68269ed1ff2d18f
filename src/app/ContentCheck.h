#pragma once
// The author's check of an assets folder beyond its database: every scene, object template and
// machine template under Resources/ is loaded as the running app would load it (objects, their
// components and fields, nested templates, inline machines and their actions), without running
// any of it; machines through the script actions' machine check. Each fault is one line naming the file, object, component, machine, state and
// action, with the nearest known name where one is close.

#include <filesystem>
#include <string>
#include <vector>

namespace App {

struct ContentCheckResult {
    int scenes = 0;
    int templates = 0;
    int machines = 0;
    std::vector<std::string> errors;   // each fault once, in file order
    std::vector<std::string> warnings; // the actions' consistency texts of machine files, each once
};

// Needs a runtime on the folder with every type registered and the project settings read (the
// machines are checked against the declared globals), and the content database loaded (fields
// name content records).
ContentCheckResult CheckAuthoredContent(const std::filesystem::path& resources);

} // namespace App
