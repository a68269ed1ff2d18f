/*
 * Loads pictures and sprite atlases as assets. Decode turns file bytes into four-channel pixels,
 * and the loaders wrap the result as a texture or as a sprite covering the whole picture; an atlas
 * instead asks Resources for its texture and cuts named rectangles from it. Sprites of one atlas
 * share that texture. A loader signals failure with a null result and passes the reason back
 * through its error string.
 */
#include "platform/render/Texture.h"

#include <stb_image.h>

#include <nlohmann/json.hpp>

#include "platform/assets/resources/Resources.h"
#include "platform/system/FileSystem.h"
#include "platform/system/JsonRecord.h"
#include "platform/system/Log.h"

namespace Platform {

// Packs the bytes with red highest and alpha lowest, so opaque red reads 0xFF0000FF. Coordinates
// outside the picture give 0.
uint32_t Texture::PixelAt(int x, int y) const {
    if (x < 0 || y < 0 || x >= width || y >= height) return 0;
    size_t i = (static_cast<size_t>(y) * static_cast<size_t>(width) + static_cast<size_t>(x)) * 4;
    // Guards against a pixel buffer shorter than width and height promise.
    if (i + 3 >= pixels.size()) return 0;
    return (uint32_t(pixels[i]) << 24) | (uint32_t(pixels[i + 1]) << 16) | (uint32_t(pixels[i + 2]) << 8) | uint32_t(pixels[i + 3]);
}

bool Texture::Decode(const std::vector<uint8_t>& bytes, Texture& out, std::string& error) {
    // stb_image takes the length as an int, so a larger buffer could not be passed on intact.
    if (bytes.empty() || bytes.size() > static_cast<size_t>(INT32_MAX)) {
        error = "empty or oversized picture";
        return false;
    }
    int w = 0, h = 0, channels = 0;
    // The final 4 forces four channels whatever the file holds; channels receives the file's own
    // count and is not used further.
    unsigned char* data = stbi_load_from_memory(bytes.data(), static_cast<int>(bytes.size()), &w, &h, &channels, 4);
    if (!data) {
        const char* reason = stbi_failure_reason();
        error = std::string("cannot decode picture: ") + (reason ? reason : "unknown format");
        return false;
    }
    out.width = w;
    out.height = h;
    // The sizes are widened before multiplying so the byte count does not overflow an int. The
    // pixels are copied because stb_image's buffer has to be freed separately.
    out.pixels.assign(data, data + static_cast<size_t>(w) * static_cast<size_t>(h) * 4);
    stbi_image_free(data);
    return true;
}

std::shared_ptr<Sprite> SpriteAtlas::Find(const std::string& spriteName) const {
    auto it = sprites.find(spriteName);
    return it == sprites.end() ? nullptr : it->second;
}

namespace {
std::shared_ptr<Texture> LoadTextureFile(const std::filesystem::path& file, std::string& error) {
    auto bytes = FileSystem::ReadBytes(file);
    if (!bytes) {
        error = "cannot read";
        return nullptr;
    }
    auto texture = std::make_shared<Texture>();
    if (!Texture::Decode(*bytes, *texture, error)) return nullptr;
    return texture;
}

bool ReadRect(const nlohmann::ordered_json& j, glm::vec4& rect) {
    if (!j.is_array() || j.size() != 4) return false;
    for (int i = 0; i < 4; ++i) {
        if (!ReadJsonNumber(j[i], rect[i])) return false;
    }
    // Width and height may be zero but not negative; x and y are not limited. On failure rect may
    // be partly filled, and LoadAtlas then discards the sprite.
    return rect.z >= 0 && rect.w >= 0;
}

std::shared_ptr<Asset> LoadAtlas(const std::filesystem::path& file, std::string& error) {
    auto json = Resources::ReadFileJson(file, error, "a sprite atlas");
    if (!json) return nullptr;
    auto& j = *json;
    auto atlas = std::make_shared<SpriteAtlas>();
    std::string stem = file.stem().string();
    // An atlas may omit its texture, but one that names a texture fails as a whole if it does not
    // load. The lookup needs a current Resources.
    if (j.contains("texture") && j["texture"].is_string()) {
        Resources* r = Resources::Current();
        atlas->texture = r ? r->Load<Texture>(j["texture"].get<std::string>()) : nullptr;
        if (!atlas->texture) {
            error = "missing texture " + j["texture"].get<std::string>();
            return nullptr;
        }
    }
    float ppu = 100.0f;
    // A missing key keeps 100, while a present but unreadable value fails the atlas.
    if (j.contains("pixelsPerUnit") && !ReadJsonNumber(j["pixelsPerUnit"], ppu)) {
        error = "\"pixelsPerUnit\" must be a number in the float range";
        return nullptr;
    }
    if (!j.contains("sprites") || !j["sprites"].is_array()) {
        error = "no \"sprites\" list";
        return nullptr;
    }
    for (const auto& e : j["sprites"]) {
        auto sprite = std::make_shared<Sprite>();
        if (!e.is_object() || !e.contains("name") || !e["name"].is_string() || !e.contains("rect") || !ReadRect(e["rect"], sprite->rect)) {
            error = "a sprite needs a \"name\" and a \"rect\" [x, y, w, h]";
            return nullptr;
        }
        sprite->name = e["name"].get<std::string>();
        sprite->atlas = stem;
        sprite->texture = atlas->texture;
        sprite->pixelsPerUnit = ppu;
        // Read into a local first, so a pair with one bad number leaves the sprite's default pivot
        // whole. A malformed pivot does not fail the atlas.
        glm::vec2 pivot;
        if (e.contains("pivot") && e["pivot"].is_array() && e["pivot"].size() == 2 && ReadJsonNumber(e["pivot"][0], pivot.x) &&
            ReadJsonNumber(e["pivot"][1], pivot.y))
            sprite->pivot = pivot;
        // When a name repeats, the later entry replaces the earlier one.
        atlas->sprites[sprite->name] = sprite;
    }
    return atlas;
}
} // namespace

void RegisterTextureLoaders(Resources& resources) {
    const std::vector<std::string> pictures{".png", ".jpg", ".jpeg"};
    resources.RegisterLoader<Texture>(pictures, [](const std::filesystem::path& f, std::string& error) -> std::shared_ptr<Asset> {
        return LoadTextureFile(f, error);
    });
    // The same extensions serve two asset types. This loader decodes the file itself, so the
    // sprite holds its own texture, and its rectangle spans all of it: a 64 by 32 picture gives
    // (0, 0, 64, 32).
    resources.RegisterLoader<Sprite>(pictures, [](const std::filesystem::path& f, std::string& error) -> std::shared_ptr<Asset> {
        auto texture = LoadTextureFile(f, error);
        if (!texture) return nullptr;
        auto sprite = std::make_shared<Sprite>();
        sprite->name = f.stem().string();
        sprite->texture = texture;
        sprite->rect = {0.0f, 0.0f, static_cast<float>(texture->width), static_cast<float>(texture->height)};
        return sprite;
    });
    resources.RegisterLoader<SpriteAtlas>({".atlas"}, LoadAtlas);
}

} // namespace Platform
