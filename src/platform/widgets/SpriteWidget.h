#pragma once
// Pictures from an atlas, and whole textures.
//
// An atlas is a JSON resource: {"pixelSize": 1, "texture": "Textures/UI/Interface", "sprites":
// [{"name": "Button", "x": 0, "y": 0, "width": 64, "height": 32, "border": [left, bottom, right, top]}]}.
// The texture and each sprite's place on it (x, y from the picture's top left) are optional: an
// atlas without them describes sizes and borders only.

#include <map>
#include <memory>
#include <optional>
#include <string>

#include "platform/assets/resources/Asset.h"
#include "platform/object/RefCodec.h"
#include "platform/widgets/Widget.h"

namespace Platform {

class Sprite;

struct AtlasSprite {
    std::string name;
    int x = 0; // the sprite's top left on the atlas's texture
    int y = 0;
    int width = 0;
    int height = 0;
    glm::vec4 border{0.0f}; // left, bottom, right, top
};

class Atlas {
public:
    float pixelSize = 1.0f;
    std::string texture; // the resource path of the picture the sprites are cut from (may be empty)
    std::map<std::string, AtlasSprite> sprites;

    const AtlasSprite* Find(const std::string& spriteName) const;
    // Reads an atlas from its JSON; null (and `error`) when malformed.
    static std::shared_ptr<Atlas> FromJson(const Json& json, std::string& error);
    // The atlas at a resource path (loaded once per runtime's resources); null when missing.
    static std::shared_ptr<const Atlas> Load(const std::string& path);
};

enum class SpriteType { Simple = 0, Sliced = 1, Tiled = 2, Filled = 3 };

class SpriteWidget : public Widget {
    PLATFORM_TYPE_NAME("Platform.Widgets.Sprite")
public:
    static auto Fields() {
        return std::tuple_cat(Widget::Fields(), std::make_tuple(
            Field("atlas", &SpriteWidget::_atlas), Field("spriteName", &SpriteWidget::_spriteName),
            Field("type", &SpriteWidget::_type), Field("fillAmount", &SpriteWidget::_fillAmount),
            Field("applyGradient", &SpriteWidget::_applyGradient), Field("gradientTop", &SpriteWidget::_gradientTop),
            Field("gradientBottom", &SpriteWidget::_gradientBottom)));
    }
    const std::string& AtlasPath() const { return _atlas; }
    void SetAtlas(std::string path) { _atlas = std::move(path); }
    const std::string& SpriteName() const { return _spriteName; }
    void SetSpriteName(std::string name) { _spriteName = std::move(name); }
    // A whole picture (a texture's resource path) drawn instead of an atlas's sprite: the sprites
    // of content that are pictures of their own. Empty for none.
    const std::string& PicturePath() const { return _picture; }
    void SetPicture(std::string texturePath) { _picture = std::move(texturePath); }
    // Shows a sprite asset: an atlas's sprite by its atlas and name, a sprite that is a picture of
    // its own as that picture; none clears it.
    void ShowSprite(const Sprite* sprite);
    SpriteType Type() const { return _type; }
    float FillAmount() const { return _fillAmount; }
    void SetFillAmount(float f) { _fillAmount = f < 0 ? 0 : (f > 1 ? 1 : f); }
    // The picture's entry in its atlas (null when the atlas or the name is unknown).
    const AtlasSprite* GetAtlasSprite() const;
    std::shared_ptr<const Atlas> GetAtlas() const;
    // Borders of the picture (left, bottom, right, top), zero without one.
    glm::vec4 Border() const;
    // Sets the size to the picture's pixel size.
    void MakePixelPerfect() override;

    // A vertical gradient over the picture: the top edge tinted by the top colour, the bottom edge
    // by the bottom colour, on top of the widget's colour. Off unless asked for.
    bool ApplyGradient() const { return _applyGradient; }
    void SetApplyGradient(bool on) { _applyGradient = on; }
    const Color& GradientTop() const { return _gradientTop; }
    void SetGradientTop(const Color& c) { _gradientTop = c; }
    const Color& GradientBottom() const { return _gradientBottom; }
    void SetGradientBottom(const Color& c) { _gradientBottom = c; }

    void FillDrawItem(DrawItem& item) const override;
    const char* DrawKind() const override { return "sprite"; }

private:
    std::string _atlas;
    std::string _spriteName;
    std::string _picture;
    SpriteType _type = SpriteType::Simple;
    float _fillAmount = 1.0f;
    bool _applyGradient = false;
    Color _gradientTop{1, 1, 1, 1};
    Color _gradientBottom{0.7f, 0.7f, 0.7f, 1};
};

class TextureWidget : public Widget {
    PLATFORM_TYPE_NAME("Platform.Widgets.Texture")
public:
    static auto Fields() {
        return std::tuple_cat(Widget::Fields(),
                              std::make_tuple(Field("texture", &TextureWidget::_texture), Field("uvRect", &TextureWidget::_uvRect)));
    }
    // The texture's resource path (empty: none, nothing is drawn).
    const std::string& TexturePath() const { return _texture; }
    void SetTexturePath(std::string path) { _texture = std::move(path); }
    // A loaded texture asset (kept alive while shown); null clears the picture.
    void SetTexture(AssetPtr texture);
    const AssetPtr& MainTexture() const { return _mainTexture; }
    glm::vec4 UvRect() const { return _uvRect; }
    void SetUvRect(glm::vec4 r) { _uvRect = r; }
    bool HasTexture() const { return _mainTexture || !_texture.empty(); }

    void FillDrawItem(DrawItem& item) const override;
    const char* DrawKind() const override { return "texture"; }

private:
    std::string _texture;
    AssetPtr _mainTexture;
    glm::vec4 _uvRect{0, 0, 1, 1};
};

} // namespace Platform
