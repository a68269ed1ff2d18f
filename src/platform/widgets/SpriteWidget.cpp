/*
 * Parses JSON atlases into sprite tables and fills draw items for sprite and texture widgets. A
 * sprite widget keeps only strings and asks Atlas::Load for its atlas whenever it needs a border
 * or a size, so a reloaded atlas takes effect without the widget being told. Load shares one cache
 * between its callers and leaves the checking of the JSON to FromJson. A texture widget bypasses
 * atlases and passes on a resource path.
 */
#include "platform/widgets/SpriteWidget.h"

#include <cmath>
#include <set>

#include "platform/assets/resources/Resources.h"
#include "platform/render/Texture.h"
#include "platform/system/JsonRecord.h"
#include "platform/system/Log.h"
#include "platform/widgets/DrawList.h"

namespace Platform {

// The pointer leads into the map, so it is valid only while this atlas lives and keeps the entry.
const AtlasSprite* Atlas::Find(const std::string& spriteName) const {
    auto it = sprites.find(spriteName);
    return it == sprites.end() ? nullptr : &it->second;
}

// All or nothing: one bad sprite rejects the whole atlas, and each null return sets `error` first.
// An empty list is valid and gives an atlas without sprites.
std::shared_ptr<Atlas> Atlas::FromJson(const Json& json, std::string& error) {
    if (!json.is_object() || !json.contains("sprites") || !json["sprites"].is_array()) {
        error = "an atlas needs a \"sprites\" list";
        return nullptr;
    }
    auto atlas = std::make_shared<Atlas>();
    if (json.contains("pixelSize")) ReadJsonNumber(json["pixelSize"], atlas->pixelSize);
    if (json.contains("texture")) {
        if (!json["texture"].is_string()) {
            error = "an atlas's texture must be a resource path";
            return nullptr;
        }
        atlas->texture = json["texture"].get<std::string>();
    }
    for (const auto& s : json["sprites"]) {
        if (!s.is_object() || !s.contains("name") || !s["name"].is_string()) {
            error = "an atlas sprite needs a name";
            return nullptr;
        }
        AtlasSprite sprite;
        sprite.name = s["name"].get<std::string>();
        // A missing key or a number that is not an integer, such as 64.5, reads as 0 instead of
        // failing.
        auto number = [&](const char* key) {
            int value = 0;
            if (s.contains(key) && s[key].is_number_integer()) ReadJsonNumber(s[key], value);
            return value;
        };
        sprite.x = number("x");
        sprite.y = number("y");
        sprite.width = number("width");
        sprite.height = number("height");
        // Zero passes, because an entry without a place or size gets zeros from the lambda above.
        if (sprite.x < 0 || sprite.y < 0 || sprite.width < 0 || sprite.height < 0) {
            error = "sprite " + sprite.name + ": its place and size must not be negative";
            return nullptr;
        }
        if (s.contains("border")) {
            const auto& b = s["border"];
            if (!b.is_array() || b.size() != 4) {
                error = "sprite " + sprite.name + ": border must be [left, bottom, right, top]";
                return nullptr;
            }
            for (int i = 0; i < 4; ++i) {
                if (!ReadJsonNumber(b[static_cast<size_t>(i)], sprite.border[i])) {
                    error = "sprite " + sprite.name + ": border must be numbers in the float range";
                    return nullptr;
                }
            }
        }
        // A repeated name overwrites the earlier entry, so the last one in the list wins.
        atlas->sprites[sprite.name] = sprite;
    }
    return atlas;
}

std::shared_ptr<const Atlas> Atlas::Load(const std::string& path) {
    Resources* resources = Resources::Current();
    // An empty path is a widget without an atlas, which is normal and not logged.
    if (!resources || path.empty()) return nullptr;
    auto json = resources->TryLoad<JsonAsset>(path);
    if (!json) {
        // Asked for every frame a sprite draws: say it once per path.
        static std::set<std::string> s_reported;
        if (s_reported.insert(path).second) Log::Error("Missing atlas: " + path);
        return nullptr;
    }
    // Parsed once per loaded asset; a reloaded asset is parsed again.
    static std::map<std::string, std::pair<std::weak_ptr<JsonAsset>, std::shared_ptr<Atlas>>> s_cache;
    auto& entry = s_cache[path];
    // The asset is held weakly, so the cache does not keep the JSON alive. An expired pointer
    // locks to null and cannot match `json`, which is non-null here.
    if (entry.first.lock() == json && entry.second) return entry.second;
    std::string error;
    auto atlas = Atlas::FromJson(json->data, error);
    if (!atlas) {
        Log::Error("Atlas " + path + ": " + error);
        return nullptr;
    }
    entry = {json, atlas};
    return atlas;
}

// All three strings are rewritten on each call, so nothing of the previous sprite lingers. The
// picture path is filled only when the sprite names no atlas.
void SpriteWidget::ShowSprite(const Sprite* sprite) {
    _atlas = sprite ? sprite->atlas : std::string();
    _spriteName = sprite ? sprite->name : std::string();
    _picture = sprite && sprite->atlas.empty() ? sprite->Path() : std::string();
}

std::shared_ptr<const Atlas> SpriteWidget::GetAtlas() const { return Atlas::Load(_atlas); }

const AtlasSprite* SpriteWidget::GetAtlasSprite() const {
    // The atlas stays cached by path, so the entry outlives this call.
    auto atlas = GetAtlas();
    return atlas ? atlas->Find(_spriteName) : nullptr;
}

glm::vec4 SpriteWidget::Border() const {
    const AtlasSprite* s = GetAtlasSprite();
    return s ? s->border : glm::vec4(0.0f);
}

// An unknown atlas or sprite leaves the size as it was.
void SpriteWidget::MakePixelPerfect() {
    auto atlas = GetAtlas();
    const AtlasSprite* s = atlas ? atlas->Find(_spriteName) : nullptr;
    if (!s) return;
    // A pixelSize of zero or less counts as 1. With 0.5, a width of 33 becomes 16.5 and rounds to
    // 17.
    float k = atlas->pixelSize > 0 ? atlas->pixelSize : 1.0f;
    SetDimensions(static_cast<int>(std::lround(static_cast<float>(s->width) * k)), static_cast<int>(std::lround(static_cast<float>(s->height) * k)));
}

void SpriteWidget::FillDrawItem(DrawItem& item) const {
    item.atlas = _atlas;
    item.spriteName = _spriteName;
    item.texture = _picture;
    item.border = Border();
    if (!_applyGradient) return;
    // Multiplies channel by channel, so item.color must be set before this call: red 0.5 with the
    // default bottom tint of 0.7 gives 0.35.
    auto tint = [&item](const Color& g) { return Color(item.color.r * g.r, item.color.g * g.g, item.color.b * g.b, item.color.a * g.a); };
    item.gradient = true;
    item.gradientTop = tint(_gradientTop);
    item.gradientBottom = tint(_gradientBottom);
}

void TextureWidget::SetTexture(AssetPtr texture) {
    // The parameter is empty after the move, so the path is read from the member.
    _mainTexture = std::move(texture);
    _texture = _mainTexture ? _mainTexture->Path() : std::string();
}

void TextureWidget::FillDrawItem(DrawItem& item) const {
    // A held asset's own path takes precedence; the stored string serves widgets that were given
    // only a path.
    item.texture = _mainTexture ? _mainTexture->Path() : _texture;
    item.uvRect = _uvRect;
}

} // namespace Platform
