/*
 * Runs a whole dialog from a JSON template to the screen: it is built, fades in, is touched and
 * shows the result as text. The fixture registers the test's own component type and loads the
 * texts before the template is instantiated, because the template depends on both. Touches reach a
 * button through its collider, the button raises its click event, and the counter component writes
 * to a label found by reference. The draw list is the evidence at each stage.
 */
#include <gtest/gtest.h>

#include "platform/object/Template.h"
#include "platform/widgets/Button.h"
#include "platform/widgets/DrawList.h"
#include "platform/widgets/Label.h"
#include "platform/widgets/Panel.h"
#include "platform/widgets/Tweens.h"
#include "WidgetTestSupport.h"

using namespace Platform;

namespace {

// Wired in the template: counts clicks of its object's button into a label.
class ClickCounter : public Component {
    // The template finds the component by this name, so it has to match the "type" string in
    // kScreen.
    PLATFORM_TYPE_NAME("Tests.ClickCounter")
public:
    // Filled from the template's {"ref": "counter"}, which points at the object with that id. The
    // click handler uses it without a check, so the template must wire it.
    Ref<Label> label;
    int clicks = 0;

protected:
    void Start() override {
        // The handler holds a Ref instead of a raw pointer. If the component is gone when the
        // button fires, Get() gives null and the click is ignored.
        Ref<ClickCounter> self(this);
        GetComponent<Button>()->onClick.Add([self] {
            // The count is raised before it is printed, so the first click reads "Clicked 1".
            if (ClickCounter* c = self.Get()) c->label->SetText("Clicked " + std::to_string(++c->clicks));
        });
    }
};

// The dialog panel starts with alpha 0 and its tween brings it to 1. The title's label has no text
// of its own and takes it from the key, while the counter's text carries colour markup. Only
// Confirm has a click handler.
const char* kScreen = R"({
  "name": "Screen", "components": [{"type": "Platform.Widgets.InterfaceRoot", "fields": {"manualHeight": 1080}}],
  "children": [
    {"name": "Camera", "components": [{"type": "Platform.Widgets.InterfaceCamera"}]},
    {"name": "Dialog", "components": [
        {"type": "Platform.Widgets.Panel", "fields": {"depth": 2, "alpha": 0}},
        {"type": "Platform.Widgets.TweenAlpha", "fields": {"from": 0, "to": 1, "duration": 0.25}}],
     "children": [
       {"name": "Background", "components": [{"type": "Platform.Widgets.Sprite",
          "fields": {"width": 600, "height": 400, "depth": 0, "spriteName": "Frame"}}]},
       {"name": "Title", "position": [0, 150, 0], "components": [
          {"type": "Platform.Widgets.Label", "fields": {"width": 500, "height": 40, "depth": 1, "fontSize": 30}},
          {"type": "Platform.Widgets.Localize", "fields": {"key": "UI_TITLE"}}]},
       {"name": "Counter", "id": "counter", "components": [
          {"type": "Platform.Widgets.Label", "fields": {"text": "[ffcc00]Nothing yet[-]", "width": 500, "height": 40, "depth": 1}}]},
       {"name": "Confirm", "position": [-150, -120, 0], "components": [
          {"type": "Platform.Widgets.Sprite", "fields": {"width": 200, "height": 80, "depth": 3, "spriteName": "Button"}},
          {"type": "Platform.Widgets.WidgetCollider"},
          {"type": "Platform.Widgets.Button", "fields": {"pressed": {"r": 0.5, "g": 0.5, "b": 0.5}}},
          {"type": "Tests.ClickCounter", "fields": {"label": {"ref": "counter"}}}]},
       {"name": "Cancel", "position": [150, -120, 0], "components": [
          {"type": "Platform.Widgets.Sprite", "fields": {"width": 200, "height": 80, "depth": 3, "spriteName": "Button"}},
          {"type": "Platform.Widgets.WidgetCollider"},
          {"type": "Platform.Widgets.Button"}]}
     ]}
  ]})";

class ScreenTest : public WidgetTests::WidgetTest {
protected:
    void SetUp() override {
        WidgetTest::SetUp();
        // The type and its field must be registered before the template is read, or
        // "Tests.ClickCounter" and its "label" could not be resolved.
        RegisterType<ClickCounter>(Field("label", &ClickCounter::label));
        // The fixture's own interface is not part of this screen.
        DestroyImmediate(root);
        // Cleared so that nothing goes on using the destroyed object.
        root = nullptr;
        ASSERT_TRUE(Localization::LoadCSV("KEY,English\nUI_TITLE,Ready?\n"));
        Localization::SetLanguage("English");
    }
};

TEST_F(ScreenTest, TemplateScreenClickedByATouchShowsInTheDrawList) {
    std::vector<std::string> errors;
    // Without the clone suffix the root keeps the plain name "Screen", on which the draw paths
    // below rely.
    SceneObject* screen = Templates::Instantiate(Json::parse(kScreen), InstantiateOptions{.appendCloneSuffix = false}, &errors);
    ASSERT_NE(screen, nullptr);
    ASSERT_TRUE(errors.empty()) << errors.front();

    EXPECT_TRUE(DrawList::Build().empty()) << "the dialog starts transparent";
    Step(20); // the fade-in tween runs by itself
    EXPECT_FLOAT_EQ(screen->FindChild("Dialog")->GetComponent<Panel>()->Alpha(), 1.0f);
    EXPECT_FALSE(screen->FindChild("Dialog")->GetComponent<TweenAlpha>()->IsRunning());

    auto items = DrawList::Build();
    // Five widgets draw: the background, two labels and two button sprites. They come in order of
    // depth, so the background is first and a button at depth 3 is last.
    ASSERT_EQ(items.size(), 5u);
    EXPECT_EQ(items[0].path, "Screen/Dialog/Background");
    EXPECT_EQ(items[0].kind, "sprite");
    EXPECT_EQ(items[0].spriteName, "Frame");
    EXPECT_EQ(items[4].depth, 3);
    // The rectangle is the lower left corner and the size. Its centre is (660 + 300, 340 + 200) =
    // (960, 540), and a height of 1080 units makes one unit one pixel.
    EXPECT_EQ(items[0].screenRect, glm::vec4(660, 340, 600, 400));
    // The colour markup around "Nothing yet" is not part of the visible text.
    EXPECT_EQ(DrawList::VisibleTexts(), (std::vector<std::string>{"Ready?", "Nothing yet"}));

    glm::vec2 at;
    ASSERT_TRUE(InterfaceCamera::ScreenPointOf(*screen->FindChild("Dialog/Confirm"), at));
    // Confirm lies at (-150, -120) from the dialog's centre, so 960 - 150 = 810 and 540 - 120 =
    // 420, with y pointing up.
    EXPECT_EQ(at, glm::vec2(810, 420));
    Input::InjectTouchBegan(0, at);
    Step();
    auto pressed = DrawList::Build();
    auto confirm = std::find_if(pressed.begin(), pressed.end(), [](const DrawItem& i) { return i.path == "Screen/Dialog/Confirm"; });
    ASSERT_NE(confirm, pressed.end());
    // The template gives the pressed colour without an alpha, and it comes out opaque.
    EXPECT_EQ(confirm->color, Color(0.5f, 0.5f, 0.5f, 1.0f)) << "the pressed look";
    Input::InjectTouchEnded(0, at);
    Step();
    EXPECT_TRUE(_log.Errors().empty());
    auto texts = DrawList::VisibleTexts();
    // The click counts only once the touch has ended, and it has then gone through the button, the
    // counter and the label.
    EXPECT_EQ(texts, (std::vector<std::string>{"Ready?", "Clicked 1"}));

    // The cancel button has no handler; a tap on it changes nothing.
    ASSERT_TRUE(InterfaceCamera::ScreenPointOf(*screen->FindChild("Dialog/Cancel"), at));
    Input::Tap(at.x, at.y);
    Step(3);
    EXPECT_EQ(DrawList::VisibleTexts()[1], "Clicked 1");
}

} // namespace
