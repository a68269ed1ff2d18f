/*
 * Sets up an inactive hub with its references already wired to newly made child objects, leaving
 * the moment of waking to the test. SetUp builds the hub on top of the widget fixture; a test then
 * changes what it needs and calls Wake. The current scene and the last clicked tutorial element
 * are static and would outlive a test, so they are put back both before and after it. The
 * remaining helpers add children, switch popups on or off and read an object's own active flag.
 */
#pragma once
// An interface hub built in code: the five panels, the HUD with the medpack button, label and
// counter, the drawer catcher and the six message dialogs, each a bare popup object.

#include <string>

#include "ingame/KX_UI_Game.h"
#include "platform/widgets/WidgetTestSupport.h"
#include "ui/MessagePopup.h"
#include "ui/UiTypes.h"

namespace HubTests {

using Platform::Label;
using Platform::Ref;
using Platform::SceneObject;
using QRN::Common::MessagePopup;
using QRN::KX::KX_LevelLoader;
using QRN::KX::KX_UI_Game;
using QRN::KX::Scene;
using QRN::KX::UI_Element;

class HubTest : public WidgetTests::WidgetTest {
protected:
    void SetUp() override {
        WidgetTest::SetUp();
        QRN::KX::RegisterUiTypes();
        // The hub will wake on the title screen unless the test sets another scene before calling
        // Wake.
        KX_LevelLoader::SetCurrentScene(Scene::Titlescreen);
        KX_UI_Game::LastTutorialClicked = UI_Element::Invalid;
        // Built inactive so the hub wakes with every reference set, as from its scene.
        hubObject = SceneObject::Create("KX_UI_Game");
        hubObject->SetActive(false);
        hub = hubObject->AddComponent<KX_UI_Game>();
        hub->PanelTitlescreen.Reset(Child("PanelTitlescreen"));
        hub->PanelSharedGameWorldmap.Reset(Child("PanelSharedGameWorldmap"));
        hub->PanelGame.Reset(Child("PanelGame"));
        hub->PanelWorldmap.Reset(Child("PanelWorldmap"));
        hub->PanelStoryBG.Reset(Child("PanelStoryBG"));
        hub->HUD.Reset(Child("HUD"));
        // The HUD has to exist by now, because Child places an object directly under the hub when
        // its parent is null.
        hub->ButtonMedPack.Reset(Child("ButtonMedPack", hub->HUD.Get()));
        hub->LabelMedpacs.Reset(Child("LabelMedpacs", hub->HUD.Get()));
        hub->LabelMedPackCount.Reset(Child("LabelMedPackCount", hub->HUD.Get())->AddComponent<Label>());
        hub->ButtonCloseDrawer.Reset(Child("ButtonCloseDrawer"));
        hub->MessageDialog.Reset(Popup("MessageDialog"));
        hub->MessageDialogTutorial.Reset(Popup("MessageDialogTutorial"));
        hub->MessageDialogWorldmap.Reset(Popup("MessageDialogWorldmap"));
        hub->MessageDialogWorldmapTutorial.Reset(Popup("MessageDialogWorldmapTutorial"));
        hub->MessageDialogTask.Reset(Popup("MessageDialogTask"));
        hub->MessageDialogInterrupt.Reset(Popup("MessageDialogInterrupt"));
    }
    void TearDown() override {
        KX_LevelLoader::SetCurrentScene(Scene::Titlescreen);
        KX_UI_Game::LastTutorialClicked = UI_Element::Invalid;
        WidgetTest::TearDown();
    }
    void Wake() { hubObject->SetActive(true); }

    SceneObject* Child(const std::string& name, SceneObject* parent = nullptr) { return SceneObject::Create(name, parent ? parent : hubObject); }
    MessagePopup* Popup(const std::string& name) { return Child(name)->AddComponent<MessagePopup>(); }
    static void Open(const Ref<MessagePopup>& popup, bool open = true) { popup->Object().SetActive(open); }
    // This reads the object's own flag, so a panel can count as on while the hub above it is still
    // inactive.
    static bool On(const Ref<SceneObject>& object) { return object->ActiveSelf(); }

    SceneObject* hubObject = nullptr;
    KX_UI_Game* hub = nullptr;
};

} // namespace HubTests
