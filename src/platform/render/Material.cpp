/*
 * Maps property names to small integer ids, looks up material values under them and loads
 * materials from JSON. Shader keeps one process-wide name table, and the Material accessors that
 * take a name turn it into an id first. An unset property reads as a default value, while the Find
 * functions of MaterialPropertyBlock report it as nullopt. LoadMaterial fills a fresh Material
 * through its setters, and RegisterMaterialLoader ties it to the .mat extension.
 */
#include "platform/render/Material.h"

#include <unordered_map>
#include <vector>

#include <nlohmann/json.hpp>

#include "platform/assets/resources/Resources.h"
#include "platform/render/Texture.h"
#include "platform/system/JsonRecord.h"

namespace Platform {

namespace {
// names[id] is the name that ids maps to id; both grow together and nothing is removed, so an id
// stays valid for the whole run.
struct PropertyTable {
    std::unordered_map<std::string, int> ids;
    std::vector<std::string> names;
};
PropertyTable& Properties() {
    static PropertyTable table;
    return table;
}
} // namespace

int Shader::PropertyToID(const std::string& name) {
    auto& t = Properties();
    auto it = t.ids.find(name);
    if (it != t.ids.end()) return it->second;
    // Ids count up from 0 in order of first request, so a name may get a different id in the next
    // run; store names, not ids.
    int id = static_cast<int>(t.names.size());
    t.ids.emplace(name, id);
    t.names.push_back(name);
    return id;
}

std::string Shader::PropertyName(int id) {
    auto& t = Properties();
    return (id >= 0 && static_cast<size_t>(id) < t.names.size()) ? t.names[static_cast<size_t>(id)] : std::string();
}

bool Material::HasProperty(const std::string& property) const {
    // Asking is enough to give an unknown name an id, here and in the getters below that take a
    // name.
    int id = Shader::PropertyToID(property);
    return _floats.count(id) || _colors.count(id) || _textures.count(id);
}

float Material::GetFloat(int id) const {
    auto it = _floats.find(id);
    return it == _floats.end() ? 0.0f : it->second;
}

Color Material::GetColor(const std::string& property) const {
    auto it = _colors.find(Shader::PropertyToID(property));
    return it == _colors.end() ? Color() : it->second;
}

std::shared_ptr<Texture> Material::GetTexture(const std::string& property) const {
    auto it = _textures.find(Shader::PropertyToID(property));
    return it == _textures.end() ? nullptr : it->second.texture;
}

glm::vec2 Material::GetTextureOffset(const std::string& property) const {
    auto it = _textures.find(Shader::PropertyToID(property));
    return it == _textures.end() ? glm::vec2(0.0f) : it->second.offset;
}

glm::vec2 Material::GetTextureScale(const std::string& property) const {
    auto it = _textures.find(Shader::PropertyToID(property));
    // Scale 1 and offset 0 leave texture coordinates unchanged, hence the different defaults.
    return it == _textures.end() ? glm::vec2(1.0f) : it->second.scale;
}

std::shared_ptr<Material> Material::Copy() const {
    auto copy = std::make_shared<Material>(*this);
    // Path and name are changed on the copy only; "Stone" gives "Stone (Instance)".
    copy->SetPath("");
    copy->name = name + " (Instance)";
    return copy;
}

void MaterialPropertyBlock::Clear() {
    _floats.clear();
    _colors.clear();
    _vectors.clear();
}

// Unset and a stored 0 look the same here; FindFloat tells them apart.
float MaterialPropertyBlock::GetFloat(int id) const { return FindFloat(id).value_or(0.0f); }

std::optional<float> MaterialPropertyBlock::FindFloat(int id) const {
    auto it = _floats.find(id);
    return it == _floats.end() ? std::nullopt : std::optional<float>(it->second);
}

std::optional<Color> MaterialPropertyBlock::FindColor(int id) const {
    auto it = _colors.find(id);
    return it == _colors.end() ? std::nullopt : std::optional<Color>(it->second);
}

std::optional<glm::vec4> MaterialPropertyBlock::FindVector(int id) const {
    auto it = _vectors.find(id);
    return it == _vectors.end() ? std::nullopt : std::optional<glm::vec4>(it->second);
}

namespace {
std::shared_ptr<Asset> LoadMaterial(const std::filesystem::path& file, std::string& error) {
    auto json = Resources::ReadFileJson(file, error, "a material");
    if (!json) return nullptr;
    auto& j = *json;
    auto m = std::make_shared<Material>();
    m->name = file.stem().string();
    if (j.contains("shader") && j["shader"].is_string()) m->shader = j["shader"].get<std::string>();
    // A section that is absent or not an object is skipped, but one bad entry inside it fails the
    // whole material.
    if (j.contains("floats") && j["floats"].is_object()) {
        for (auto& [key, v] : j["floats"].items()) {
            float value = 0;
            // The comma expression sets error first and then returns nullptr.
            if (!ReadJsonNumber(v, value)) return error = "float property " + key + " is not a number in the float range", nullptr;
            m->SetFloat(key, value);
        }
    }
    if (j.contains("colors") && j["colors"].is_object()) {
        for (auto& [key, v] : j["colors"].items()) {
            auto c = v.is_string() ? Color::FromHex(v.get<std::string>()) : std::nullopt;
            if (!c) return error = "colour property " + key + " is not \"rrggbb\" or \"rrggbbaa\"", nullptr;
            m->SetColor(key, *c);
        }
    }
    if (j.contains("textures") && j["textures"].is_object()) {
        Resources* r = Resources::Current();
        for (auto& [key, v] : j["textures"].items()) {
            if (!v.is_string()) return error = "texture property " + key + " is not a resource path", nullptr;
            // Without a current Resources, a material that names a texture fails as missing; one
            // with no textures still loads.
            auto texture = r ? r->Load<Texture>(v.get<std::string>()) : nullptr;
            if (!texture) return error = "missing texture " + v.get<std::string>(), nullptr;
            m->SetTexture(key, texture);
        }
    }
    return m;
}
} // namespace

void RegisterMaterialLoader(Resources& resources) { resources.RegisterLoader<Material>({".mat"}, LoadMaterial); }

} // namespace Platform
