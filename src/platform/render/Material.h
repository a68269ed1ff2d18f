#pragma once
// Materials: a shader name and named float, colour and texture properties. Renderers share a
// material until one asks for its own copy; a property block overrides values for one renderer
// without touching the material.

#include <map>
#include <memory>
#include <optional>
#include <string>

#include <glm/glm.hpp>

#include "platform/assets/resources/Asset.h"
#include "platform/system/Color.h"

namespace Platform {

class Resources;
class Texture;
class SceneObject;

// Property names to small ids, the same for every material and block of a run.
class Shader {
public:
    static int PropertyToID(const std::string& name);
    // The name of an id handed out before; empty for an unknown id.
    static std::string PropertyName(int id);
};

struct TextureSlot {
    std::shared_ptr<Texture> texture;
    glm::vec2 offset{0.0f};
    glm::vec2 scale{1.0f};
};

// A material file (".mat") is JSON:
//   { "shader": "Board/Tile", "floats": { "_UniversalEffectSlider": 0 },
//     "colors": { "_Color": "ff0000ff" }, "textures": { "_MainTex": "Textures/Tile" } }
class Material : public Asset {
public:
    static constexpr const char* kColor = "_Color";
    static constexpr const char* kMainTexture = "_MainTex";

    const char* Kind() const override { return "material"; }

    std::string name;
    std::string shader;

    bool HasProperty(const std::string& property) const;
    float GetFloat(const std::string& property) const { return GetFloat(Shader::PropertyToID(property)); }
    float GetFloat(int id) const;
    void SetFloat(const std::string& property, float value) { SetFloat(Shader::PropertyToID(property), value); }
    void SetFloat(int id, float value) { _floats[id] = value; }
    // White when unset.
    Color GetColor(const std::string& property = kColor) const;
    void SetColor(const Color& value) { SetColor(kColor, value); }
    void SetColor(const std::string& property, const Color& value) { _colors[Shader::PropertyToID(property)] = value; }
    std::shared_ptr<Texture> GetTexture(const std::string& property = kMainTexture) const;
    void SetTexture(const std::string& property, std::shared_ptr<Texture> texture) { _textures[Shader::PropertyToID(property)].texture = std::move(texture); }
    glm::vec2 GetTextureOffset(const std::string& property = kMainTexture) const;
    void SetTextureOffset(const std::string& property, const glm::vec2& offset) { _textures[Shader::PropertyToID(property)].offset = offset; }
    glm::vec2 GetTextureScale(const std::string& property = kMainTexture) const;
    void SetTextureScale(const std::string& property, const glm::vec2& scale) { _textures[Shader::PropertyToID(property)].scale = scale; }

    // A copy with every property (the per-renderer instance), named "<name> (Instance)".
    std::shared_ptr<Material> Copy() const;

    const std::map<int, float>& Floats() const { return _floats; }
    const std::map<int, Color>& Colors() const { return _colors; }

private:
    std::map<int, float> _floats;
    std::map<int, Color> _colors;
    std::map<int, TextureSlot> _textures;
};

// Values that one renderer draws with instead of its material's.
class MaterialPropertyBlock {
public:
    bool IsEmpty() const { return _floats.empty() && _colors.empty() && _vectors.empty(); }
    void Clear();
    void SetFloat(int id, float value) { _floats[id] = value; }
    void SetFloat(const std::string& property, float value) { SetFloat(Shader::PropertyToID(property), value); }
    // 0 when not in the block.
    float GetFloat(int id) const;
    float GetFloat(const std::string& property) const { return GetFloat(Shader::PropertyToID(property)); }
    std::optional<float> FindFloat(int id) const;
    void SetColor(int id, const Color& value) { _colors[id] = value; }
    void SetColor(const std::string& property, const Color& value) { SetColor(Shader::PropertyToID(property), value); }
    std::optional<Color> FindColor(int id) const;
    void SetVector(int id, const glm::vec4& value) { _vectors[id] = value; }
    std::optional<glm::vec4> FindVector(int id) const;

    bool operator==(const MaterialPropertyBlock&) const = default;

private:
    std::map<int, float> _floats;
    std::map<int, Color> _colors;
    std::map<int, glm::vec4> _vectors;
};

void RegisterMaterialLoader(Resources& resources);

} // namespace Platform
