#pragma once
// Pictures and sprites as assets. A texture keeps its decoded RGBA pixels; a sprite is a
// rectangle of a texture (the whole picture for a plain file, or a named cell of an atlas).

#include <cstdint>
#include <map>
#include <memory>
#include <string>
#include <vector>

#include <glm/glm.hpp>

#include "platform/assets/resources/Asset.h"

namespace Platform {

class Resources;

class Texture : public Asset {
public:
    const char* Kind() const override { return "texture"; }
    int width = 0;
    int height = 0;
    std::vector<uint8_t> pixels; // RGBA, 4 bytes a pixel, rows from the top

    // The RGBA of a pixel (x from the left, y from the top); zero outside the picture.
    uint32_t PixelAt(int x, int y) const;
    // Decodes PNG (and the other stb_image formats) from memory; false with a reason on failure.
    static bool Decode(const std::vector<uint8_t>& bytes, Texture& out, std::string& error);
};

class Sprite : public Asset {
public:
    const char* Kind() const override { return "sprite"; }
    std::string name;
    std::string atlas;                 // empty for a sprite made of a whole picture
    std::shared_ptr<Texture> texture;
    glm::vec4 rect{0.0f};              // x, y, width, height in pixels of the texture
    glm::vec2 pivot{0.5f, 0.5f};       // normalised, (0,0) is the bottom left
    float pixelsPerUnit = 100.0f;

    // Size in world units at scale 1.
    glm::vec2 WorldSize() const { return pixelsPerUnit > 0 ? glm::vec2(rect.z, rect.w) / pixelsPerUnit : glm::vec2(0.0f); }
};

// Named sprites on one texture, from a JSON description (".atlas"):
//   { "texture": "Textures/Board", "pixelsPerUnit": 100,
//     "sprites": [ { "name": "Door", "rect": [x, y, w, h], "pivot": [0.5, 0.5] } ] }
class SpriteAtlas : public Asset {
public:
    const char* Kind() const override { return "atlas"; }
    std::shared_ptr<Texture> texture;
    std::map<std::string, std::shared_ptr<Sprite>> sprites;

    std::shared_ptr<Sprite> Find(const std::string& spriteName) const;
};

// Loaders for textures (.png, .jpg), sprites (a whole picture) and atlases (.atlas).
void RegisterTextureLoaders(Resources& resources);

} // namespace Platform
