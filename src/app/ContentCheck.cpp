#include "app/ContentCheck.h"

#include <algorithm>
#include <optional>
#include <set>
#include <utility>

#include "actions/MachineCheck.h"
#include "platform/fsm/Fsm.h"
#include "platform/object/SceneObject.h"
#include "platform/object/Template.h"
#include "platform/system/FileSystem.h"
#include "platform/system/Json.h"
#include "platform/system/NearestName.h"
#include "platform/world/Runtime.h"
#include "platform/world/Scene.h"

namespace App {
namespace fs = std::filesystem;

namespace {

// Checked on their own: the database by the content loader, the settings at start-up.
bool CheckedElsewhere(const std::string& resourcePath) {
    return resourcePath.rfind("Database/", 0) == 0 || resourcePath.rfind("Settings/", 0) == 0 || resourcePath == "Scenes/SceneList";
}

// Every .json below the folder as a resource path without extension, sorted.
std::vector<std::string> ResourceFiles(const fs::path& resources) {
    std::vector<std::string> out;
    std::error_code ec;
    for (fs::recursive_directory_iterator it(resources, ec), end; !ec && it != end; it.increment(ec)) {
        if (!it->is_regular_file(ec) || it->path().extension() != ".json") continue;
        fs::path relative = it->path().lexically_relative(resources);
        relative.replace_extension();
        out.push_back(relative.generic_string());
    }
    std::sort(out.begin(), out.end());
    return out;
}

class Checker {
public:
    explicit Checker(const fs::path& resources) : _resources(resources), _paths(ResourceFiles(resources)) {}

    ContentCheckResult Run() {
        for (const std::string& path : _paths)
            if (!CheckedElsewhere(path)) Read(path);
        for (auto& [path, json] : _files)
            if (json) FindParts(*json);
        for (auto& [path, json] : _files)
            if (!_parts.count(path)) CheckFile(path, json);
        return std::move(_result);
    }

private:
    void Add(std::string message) {
        // A template placed by several others reports its faults once.
        if (!_seen.insert(message).second) return;
        _result.errors.push_back(std::move(message));
    }

    // A missing template reference names the nearest template file.
    void AddAll(const std::vector<std::string>& errors) {
        static const std::string kMissing = ": template not found: ";
        for (const std::string& e : errors) {
            const size_t at = e.find(kMissing);
            if (at == std::string::npos) {
                Add(e);
                continue;
            }
            const std::string path = e.substr(at + kMissing.size());
            Add(e + (_unreadable.count(path) ? " (it cannot be read: see its own error)" : Platform::DidYouMean(path, _paths)));
        }
    }

    void Read(const std::string& path) {
        const fs::path file = _resources / (path + ".json");
        std::string error;
        auto text = Platform::FileSystem::ReadText(file, Platform::kJsonMaxBytes, &error);
        auto json = text ? Platform::ParseJson(*text, &error) : std::nullopt;
        if (!json) Add(path + ".json: " + (error.empty() ? "cannot be read" : error));
        else if (!json->is_object()) Add(path + ".json: expected a JSON object (a scene, an object template or a machine)");
        else return (void)_files.emplace_back(path, std::move(json));
        _unreadable.insert(path);
    }

    // Templates placed with "sharedIds" are parts of the file that places them (their references
    // reach into it): they are checked there, not on their own.
    void FindParts(const Platform::Json& node) {
        if (node.is_object()) {
            auto t = node.find("template");
            auto shared = node.find("sharedIds");
            if (t != node.end() && t->is_string() && shared != node.end() && shared->is_boolean() && shared->get<bool>())
                _parts.insert(t->get<std::string>());
            for (const auto& [key, value] : node.items())
                if (key == "objects" || key == "children") FindParts(value);
        } else if (node.is_array()) {
            for (const auto& child : node) FindParts(child);
        }
    }

    void CheckFile(const std::string& path, const std::optional<Platform::Json>& parsed) {
        const Platform::Json* json = &*parsed;
        if (json->contains("objects")) {
            ++_result.scenes;
            return InstantiateScene(*json, path);
        }
        if (json->contains("states")) {
            ++_result.machines;
            QRN::KX::Actions::MachineCheckResult machine = QRN::KX::Actions::CheckMachine(*json, path);
            AddAll(machine.errors);
            for (std::string& text : machine.validation) AddWarning(std::move(text));
            return;
        }
        ++_result.templates;
        Instantiate(*json, path);
    }

    // Built under an inactive root: every object, component, field, nested template and machine is
    // made and read, and no creation hook runs.
    void Instantiate(Platform::Json tree, const std::string& path) {
        tree["active"] = false;
        std::vector<std::string> errors;
        Platform::InstantiateOptions options;
        options.source = path;
        options.appendCloneSuffix = false;
        Platform::SceneObject* root = Platform::Templates::Instantiate(tree, options, &errors);
        AddAll(errors);
        // The actions' consistency texts are not asked of a machine inside a template: several
        // look at the machine's object, and a check never wakes the machines it builds.
        if (root) Platform::DestroyImmediate(root);
    }

    void AddWarning(std::string message) {
        if (_seen.insert(message).second) _result.warnings.push_back(std::move(message));
    }

    // The scene loader's build, with every root inactive.
    void InstantiateScene(Platform::Json tree, const std::string& path) {
        if (tree["objects"].is_array())
            for (auto& root : tree["objects"])
                if (root.is_object()) root["active"] = false;
        Platform::TemplateAsset asset;
        asset.SetPath(path);
        asset.tree = std::move(tree);
        Platform::Runtime& rt = Platform::Runtime::Get();
        if (!_scene) _scene = rt.Scenes().CreateScene("Content check");
        std::vector<std::string> errors;
        (void)Platform::Templates::InstantiateScene(asset, *_scene, &errors);
        AddAll(errors);
        for (Platform::SceneObject* root : _scene->RootObjects()) Platform::DestroyImmediate(root);
    }

    fs::path _resources;
    Platform::Scene* _scene = nullptr;
    std::vector<std::string> _paths;
    std::set<std::string> _seen;
    std::vector<std::pair<std::string, std::optional<Platform::Json>>> _files;
    std::set<std::string> _parts;
    std::set<std::string> _unreadable;
    ContentCheckResult _result;
};

} // namespace

ContentCheckResult CheckAuthoredContent(const fs::path& resources) { return Checker(resources).Run(); }

} // namespace App
