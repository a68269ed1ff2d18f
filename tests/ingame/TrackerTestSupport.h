/*
 * Builds the scene objects that the tracker tests run on and leaves the animated ones at rest, so
 * a test decides when anything moves. The base fixture supplies the hub and its game panel; both
 * trackers are hung under that panel and then assigned to the hub, which is how calls on the hub
 * reach them. The small builders return the component or object that the trackers' references are
 * pointed at, while the fixture keeps plain pointers for the assertions. Nothing here wakes the
 * scene or binds a party, so a test wakes it first and then initializes a tracker with its models.
 */
#pragma once
// The hub with its hero and ally trackers built in code: four hero views and two ally views with
// their badges, the trackers' confirm drawers, beams (tweened panels) and banners (renderers
// with a material whose alpha the banner change fades).

#include <memory>
#include <string>
#include <vector>

#include "HubTestSupport.h"
#include "ingame/KX_AllyMenu.h"
#include "ingame/KX_HeroMenu.h"
#include "platform/render/Material.h"
#include "platform/render/Renderer.h"
#include "platform/widgets/Layout.h"

namespace HubTests {

using QRN::KX::KX_Ally;
using QRN::KX::KX_AllyMenu;
using QRN::KX::KX_AllyMiniView;
using QRN::KX::KX_ConfirmationDrawer;
using QRN::KX::KX_Hero;
using QRN::KX::KX_HeroMenu;
using QRN::KX::KX_HeroMiniView;
using QRN::KX::KX_Player;

class TrackerTest : public HubTest {
protected:
    // The base setup has to run first, because the hub and its game panel are used as soon as it
    // returns. The views are not handed to the trackers, only placed beneath them and noted here,
    // so their creation order is the order in which tests index them.
    void SetUp() override {
        HubTest::SetUp();
        SceneObject* heroObject = Child("HeroMenu", hub->PanelGame.Get());
        heroMenu = heroObject->AddComponent<KX_HeroMenu>();
        heroMenu->_confirmDrawer.Reset(Drawer(heroObject, "ConfirmDrawer"));
        heroMenu->HeroBeam.Reset(Beam(heroObject, "HeroBeam"));
        for (int i = 0; i < 3; ++i) heroMenu->HeroBanners.emplace_back(Banner(heroObject, "HeroBanner" + std::to_string(i)));
        heroMenu->SpriteHeroBeam.Reset(Child("SpriteHeroBeam", heroObject)->AddComponent<Platform::SpriteWidget>());
        SceneObject* heroGrid = Child("Grid", heroObject);
        heroGrid->AddComponent<Platform::Grid>();
        for (int i = 0; i < 4; ++i) {
            SceneObject* v = Child("Hero" + std::to_string(i), heroGrid);
            v->AddComponent<Platform::Widget>();
            auto* view = v->AddComponent<KX_HeroMiniView>();
            view->Image.Reset(v->AddComponent<Platform::SpriteWidget>());
            view->SpriteBorder.Reset(Child("Border", v)->AddComponent<Platform::SpriteWidget>());
            view->LabelExtraHealth.Reset(Child("ExtraHealth", v)->AddComponent<Label>());
            view->HeroWounds.Reset(Child("Wounds", v));
            view->Incapicitated.Reset(Child("Incapacitated", v));
            heroViews.push_back(view);
        }
        SceneObject* allyObject = Child("AllyMenu", hub->PanelGame.Get());
        allyMenu = allyObject->AddComponent<KX_AllyMenu>();
        allyMenu->_confirmDrawer.Reset(Drawer(allyObject, "ConfirmDrawer"));
        allyMenu->AllyBeam.Reset(Beam(allyObject, "AllyBeam"));
        for (int i = 0; i < 2; ++i) allyMenu->AllyBanners.emplace_back(Banner(allyObject, "AllyBanner" + std::to_string(i)));
        for (int i = 0; i < 2; ++i) {
            SceneObject* v = Child("Ally" + std::to_string(i), allyObject);
            auto* view = v->AddComponent<KX_AllyMiniView>();
            view->Image.Reset(v->AddComponent<Platform::SpriteWidget>());
            allyViews.push_back(view);
        }
        // Assigned last, when both trackers have their drawers, beams, banners and views in place.
        hub->HeroMenu.Reset(heroMenu);
        hub->AllyMenu.Reset(allyMenu);
    }

    // The drawer starts inactive, so a test that finds it active knows that something opened it.
    // Its tween sits on the drawer's own object, while the confirm button is a child that can be
    // switched separately.
    KX_ConfirmationDrawer* Drawer(SceneObject* parent, const std::string& name) {
        SceneObject* o = Child(name, parent);
        o->AddComponent<Platform::Widget>();
        auto* drawer = o->AddComponent<KX_ConfirmationDrawer>();
        drawer->Tweener.Reset(Tween(o));
        drawer->LabelMessage.Reset(Child("Message", o)->AddComponent<Label>());
        drawer->SpriteConfirm.Reset(Child("Confirm", o));
        o->SetActive(false);
        return drawer;
    }
    QRN::Common::UITweenShowHide* Beam(SceneObject* parent, const std::string& name) {
        SceneObject* o = Child(name, parent);
        o->AddComponent<Platform::Widget>();
        auto* beam = o->AddComponent<QRN::Common::UITweenShowHide>();
        beam->Tweener.Reset(Tween(o));
        o->SetActive(false);
        return beam;
    }
    // Every banner gets a material of its own; with a shared one, fading one banner would change
    // the alpha read from the others. The starting alpha of 0.3 is the dim value the tests compare
    // with.
    SceneObject* Banner(SceneObject* parent, const std::string& name) {
        SceneObject* o = Child(name, parent);
        auto material = std::make_shared<Platform::Material>();
        material->SetColor(Platform::Color{1, 1, 1, 0.3f});
        o->AddComponent<Platform::SpriteRenderer>()->SetSharedMaterial(material);
        return o;
    }
    // Disabled at first so that it does not play by itself. At 0.2 s, a slide spans four steps of
    // 0.05 s.
    static Platform::TweenAlpha* Tween(SceneObject* o) {
        auto* tween = o->AddComponent<Platform::TweenAlpha>();
        tween->SetEnabled(false);
        tween->from = 0.0f;
        tween->to = 1.0f;
        tween->SetDuration(0.2f);
        return tween;
    }
    static float BannerAlpha(const Ref<SceneObject>& banner) { return banner->GetComponent<Platform::Renderer>()->GetMaterial()->GetColor().a; }

    // A party of `count` seats, each hero with two activations.
    void MakeParty(int count) {
        // Clearing first makes the size exactly the count, whatever party came before. Tests may
        // null a seat afterwards to leave it empty.
        players.clear();
        for (int i = 0; i < count; ++i) {
            auto player = std::make_shared<KX_Player>();
            player->Hero = std::make_shared<KX_Hero>(nullptr, 2, KX_Hero::HeroStatus::Normal, 0);
            players.push_back(player);
        }
    }

    // Borrowed pointers: the fixture never deletes these components, which belong to the scene
    // objects they were added to.
    KX_HeroMenu* heroMenu = nullptr;
    KX_AllyMenu* allyMenu = nullptr;
    std::vector<KX_HeroMiniView*> heroViews;
    std::vector<KX_AllyMiniView*> allyViews;
    std::vector<std::shared_ptr<KX_Player>> players;
};

} // namespace HubTests
