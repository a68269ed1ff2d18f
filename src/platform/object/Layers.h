#pragma once
// The project's layers, both read from one settings resource at start-up:
// - object layers: a name for each of the 32 layer numbers an object can be on (colliders, ray
//   cast masks and camera masks work on the numbers);
// - sorting layers: the ordered list renderers draw in; a later layer draws over earlier ones.
// Until a settings resource is loaded there is only "Default" (layer 0, the one sorting layer).

#include <string>
#include <string_view>
#include <utility>
#include <vector>

namespace Platform {

class Resources;

class Layers {
public:
    static constexpr const char* kResourcePath = "Settings/Layers";
    static constexpr int kCount = 32;

    // Reads {"layers": {"Name": index, ...}, "sortingLayers": ["Name", ...]} and replaces both
    // tables. A faulty entry is reported and left out; false when the resource is missing or an
    // entry was refused.
    static bool Load(Resources& resources, const std::string& path = kResourcePath);
    // Replaces the object-layer names; entries with a bad index, an empty name, or a name or index
    // given twice are left out (false, with `error` naming the first).
    static bool SetNames(const std::vector<std::pair<std::string, int>>& names, std::string& error);
    // Back to "Default" only, for both tables.
    static void Reset();

    // The layer number of a name; -1 when no layer has it.
    static int NameToLayer(std::string_view name);
    // The name of a layer number; empty when it has none.
    static std::string LayerToName(int layer);
    // Named layers in number order.
    static std::vector<std::pair<std::string, int>> Names();
};

// The ordered sorting layers of the project.
class SortingLayers {
public:
    static constexpr const char* kDefault = "Default";
    // Replaces the list; "Default" is added in front when missing, repeated names are dropped.
    static void SetLayers(std::vector<std::string> names);
    static const std::vector<std::string>& Layers();
    // Position in the list; an unknown name sorts with "Default".
    static int IndexOf(const std::string& name);
    static bool Exists(const std::string& name);
};

} // namespace Platform
