/*
 * Keeps two program-wide tables, the names of the 32 object layers and the ordered sorting layers,
 * each a function-local static that exists from its first use. Load reads both from one JSON
 * object, filters the entries and passes the rest to SetNames and SetLayers. Those build a new
 * table apart and then put it in place whole, so a refused entry costs only itself. When the
 * resource can't be read, Load returns early and both tables stay as they were.
 */
#include "platform/object/Layers.h"

#include <algorithm>
#include <array>
#include <cstdint>

#include "platform/assets/resources/Resources.h"
#include "platform/system/Log.h"

namespace Platform {
namespace {
std::array<std::string, Layers::kCount>& NameTable() {
    // Fills slot 0 only; the other 31 stay empty strings, which is how an unnamed layer is marked
    // throughout.
    static std::array<std::string, Layers::kCount> names{SortingLayers::kDefault};
    return names;
}

std::vector<std::string>& SortingList() {
    static std::vector<std::string> layers{SortingLayers::kDefault};
    return layers;
}
} // namespace

// The first entry to claim a name or number wins: {"A", 3}, {"B", 3}, {"A", 5} keeps only A on 3.
// The table is replaced even when entries were refused, and "Default" is not put back, so slot 0
// is unnamed unless the list names it.
bool Layers::SetNames(const std::vector<std::pair<std::string, int>>& names, std::string& error) {
    std::array<std::string, kCount> table{};
    error.clear();
    auto refuse = [&error](const std::string& why) {
        // Later refusals are dropped, so `error` names the first one only.
        if (error.empty()) error = why;
    };
    for (const auto& [name, index] : names) {
        const std::string where = "layer \"" + name + "\": ";
        if (name.empty()) {
            refuse("a layer needs a name");
        } else if (index < 0 || index >= kCount) {
            refuse(where + "number " + std::to_string(index) + " is outside 0 to 31");
        } else if (!table[index].empty()) {
            refuse(where + "number " + std::to_string(index) + " is already \"" + table[index] + "\"");
        } else if (std::find(table.begin(), table.end(), name) != table.end()) {
            refuse(where + "named twice");
        } else {
            table[index] = name;
        }
    }
    NameTable() = std::move(table);
    return error.empty();
}

void Layers::Reset() {
    NameTable() = {SortingLayers::kDefault};
    SortingList() = {SortingLayers::kDefault};
}

int Layers::NameToLayer(std::string_view name) {
    // An empty name would otherwise match the first unnamed slot.
    if (name.empty()) return -1;
    const auto& t = NameTable();
    auto it = std::find(t.begin(), t.end(), name);
    return it == t.end() ? -1 : static_cast<int>(it - t.begin());
}

std::string Layers::LayerToName(int layer) { return layer >= 0 && layer < kCount ? NameTable()[layer] : std::string(); }

std::vector<std::pair<std::string, int>> Layers::Names() {
    std::vector<std::pair<std::string, int>> out;
    const auto& t = NameTable();
    for (int i = 0; i < kCount; ++i)
        if (!t[i].empty()) out.emplace_back(t[i], i);
    return out;
}

bool Layers::Load(Resources& resources, const std::string& path) {
    std::string error;
    auto json = resources.ReadJsonObject(path, "the layer settings file", error);
    if (!json) {
        Log::Error(error);
        return false;
    }
    bool ok = true;
    auto fail = [&ok, &path](const std::string& why) {
        Log::Error(path + ": " + why);
        ok = false;
    };

    std::vector<std::pair<std::string, int>> names;
    const auto layers = json->find("layers");
    if (layers == json->end() || !layers->is_object()) {
        fail("\"layers\" must be an object of layer names to numbers");
    } else {
        for (const auto& [name, index] : layers->items()) {
            // Checked on the wide value: a number beyond int must not wrap onto a real layer.
            const bool small = index.is_number_unsigned() ? index.get<uint64_t>() < kCount
                                                          : index.is_number_integer() && index.get<int64_t>() >= 0 &&
                                                                index.get<int64_t>() < kCount;
            // The kind is tested first because `small` is also false for strings and fractions,
            // which need the other message. -1 is an integer and gets the range message.
            if (!index.is_number_integer()) fail("layer \"" + name + "\": the number must be an integer");
            else if (!small) fail("layer \"" + name + "\": number " + index.dump() + " is outside 0 to 31");
            else names.emplace_back(name, index.get<int>());
        }
    }
    // Runs even when "layers" was missing or malformed; the list is then empty and every object
    // layer loses its name.
    if (!SetNames(names, error)) fail(error);

    std::vector<std::string> sorting;
    const auto order = json->find("sortingLayers");
    if (order == json->end() || !order->is_array()) {
        fail("\"sortingLayers\" must be a list of names");
    } else {
        for (const auto& name : *order) {
            if (!name.is_string() || name.get<std::string>().empty()) fail("a sorting layer needs a name: " + name.dump());
            else if (std::find(sorting.begin(), sorting.end(), name.get<std::string>()) != sorting.end())
                fail("sorting layer \"" + name.get<std::string>() + "\" is listed twice");
            else sorting.push_back(name.get<std::string>());
        }
    }
    // An empty list is fine here: SetLayers turns it into "Default" alone.
    SortingLayers::SetLayers(std::move(sorting));
    return ok;
}

// Keeps the first place of a repeated name: Back, Front, Back becomes Default, Back, Front. A
// "Default" that is already listed stays where it is, so layers before it draw beneath it.
void SortingLayers::SetLayers(std::vector<std::string> names) {
    std::vector<std::string> unique;
    for (auto& n : names)
        if (std::find(unique.begin(), unique.end(), n) == unique.end()) unique.push_back(std::move(n));
    if (std::find(unique.begin(), unique.end(), kDefault) == unique.end()) unique.insert(unique.begin(), kDefault);
    SortingList() = std::move(unique);
}

const std::vector<std::string>& SortingLayers::Layers() { return SortingList(); }

int SortingLayers::IndexOf(const std::string& name) {
    const auto& l = SortingList();
    auto it = std::find(l.begin(), l.end(), name);
    // SetLayers and Reset both keep "Default" in the list, so this second search finds it and the
    // result is a valid position.
    if (it == l.end()) it = std::find(l.begin(), l.end(), kDefault);
    return static_cast<int>(it - l.begin());
}

bool SortingLayers::Exists(const std::string& name) {
    const auto& l = SortingList();
    return std::find(l.begin(), l.end(), name) != l.end();
}

} // namespace Platform
