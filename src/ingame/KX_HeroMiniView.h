/*
 * Declares the portrait view that shows a player's hero, with references to its widgets and the
 * calls that redraw them. The view stores no hero state: Hero() looks it up through the bound
 * model each time, so callers change the hero first and then ask for a redraw.
 */
#pragma once
// A hero's portrait in the hero tracker: its activation tokens, wound and incapacitation
// overlays, withdrawn look, extra-health badge and selection highlight.

#include "engine/KX_Hero.h"
#include "engine/KX_Player.h"
#include "platform/object/RefCodec.h"
#include "platform/object/Reflection.h"
#include "platform/widgets/Label.h"
#include "ui/MiniViewBase.h"

namespace QRN::KX {

class KX_HeroMiniView : public Common::MiniViewBase<KX_Player> {
    PLATFORM_TYPE_NAME("QRN.KX.KX_HeroMiniView")
public:
    Platform::Ref<Platform::SpriteWidget> SpriteBorder;
    // Shown for wounded and incapacitated heroes alike, while Incapicitated below is shown for the
    // latter only.
    Platform::Ref<Platform::SceneObject> HeroWounds;
    Platform::Ref<Platform::SceneObject> Incapicitated;
    Platform::Ref<Platform::SpriteWidget> SpriteHighlight;
    Platform::Ref<Platform::SpriteWidget> SpriteExtraHealth;
    Platform::Ref<Platform::Label> LabelExtraHealth;
    // Visible when the hero's used and remaining activations add up to more than one.
    Platform::Ref<Platform::SceneObject> SecondToken;
    Platform::Ref<Platform::SpriteWidget> SpriteSecondBorder;
    // Shows the same picture as Image but is tinted by the secondary activation.
    Platform::Ref<Platform::SpriteWidget> ImageSecondHero;
    Platform::Ref<Platform::SceneObject> SkillReminder;

    // The pointer is borrowed from the player and is null without a model or a hero, so each
    // caller has to check it.
    KX_Hero* Hero() const { return Model() ? Model()->Hero.get() : nullptr; }

    // True means used up and tints that portrait; the two flags colour the first and second
    // portrait separately.
    void SetActivationStatus(bool primaryActivated, bool secondaryActivated);
    // Redraws from the hero's own status.
    void SetHeroStatus(KX_Hero::HeroStatus status);
    void SetHighlight(bool isHighlighted);
    // Zero or less hides the badge.
    void SetExtraHealth(int extraHealth);
    void EnableHeroSpriteForSelection(bool enable);

    // Pairs each name with its member, including the inherited Image. The strings are lookup
    // names, so renaming a member must not change them by accident.
    static auto Fields() {
        using V = KX_HeroMiniView;
        using Platform::Field;
        return std::make_tuple(Field("Image", &V::Image), Field("SpriteBorder", &V::SpriteBorder), Field("HeroWounds", &V::HeroWounds),
                               Field("Incapicitated", &V::Incapicitated), Field("SpriteHighlight", &V::SpriteHighlight),
                               Field("SpriteExtraHealth", &V::SpriteExtraHealth), Field("LabelExtraHealth", &V::LabelExtraHealth),
                               Field("SecondToken", &V::SecondToken), Field("SpriteSecondBorder", &V::SpriteSecondBorder),
                               Field("ImageSecondHero", &V::ImageSecondHero), Field("SkillReminder", &V::SkillReminder));
    }

protected:
    void Awake() override;
    void LoadModel() override;

private:
    void SetMiniviewColor(Platform::Widget* portrait, Platform::Widget* border, bool isActivated);
    bool IsDamaged() const;
};

} // namespace QRN::KX
