/*
 * Drives injected touches, mouse input and the wheel through the interface camera and checks which
 * object receives which events. Input is injected first and Step then runs the frames that deliver
 * it, so the checks follow a Step. Recorder notes pointer events on a target, and another Recorder
 * on the fall-through object collects what hits no widget. Later tests cover buttons, the popup
 * list and messages sent by name, where Listener does the recording. Positions are given around
 * the root's centre, and Screen turns them into screen positions.
 */
#include <gtest/gtest.h>

#include "platform/widgets/Button.h"
#include "platform/widgets/Controls.h"
#include "platform/widgets/Label.h"
#include "platform/widgets/Panel.h"
#include "platform/widgets/PointerEvents.h"
#include "platform/widgets/WidgetCollider.h"
#include "WidgetTestSupport.h"

using namespace Platform;

namespace {

// Records what reaches its object.
class Recorder : public Component, public PointerHandler {
    PLATFORM_TYPE_NAME("Tests.Recorder")
public:
    std::vector<std::string> events;
    // Sum of the drag movements. Drags are left out of events, so the exact lists there do not
    // depend on how many steps a drag was split into.
    glm::vec2 dragged{0.0f};
    bool askDistanceTest = false;
    void OnPress(bool down) override { events.push_back(down ? "press" : "release"); }
    void OnClick() override { events.push_back("click"); }
    void OnDoubleClick() override { events.push_back("double"); }
    void OnDrag(glm::vec2 d) override {
        dragged += d;
        // Has to be set while the touch is being handled, since it changes the click rule of the
        // current touch and not of the object.
        if (askDistanceTest) InterfaceCamera::CurrentTouch()->clickNotification = ClickNotification::BasedOnDelta;
    }
    void OnScroll(float d) override { events.push_back("scroll " + std::to_string(static_cast<int>(d))); }
    int Count(const std::string& e) const { return static_cast<int>(std::count(events.begin(), events.end(), e)); }
};

class EventTest : public WidgetTests::WidgetTest {
protected:
    // The base set-up runs first. Board is created without a parent and has no widget or collider,
    // so it gets events as the fall-through and not by being hit.
    void SetUp() override {
        WidgetTest::SetUp();
        fallThrough = SceneObject::Create("Board")->AddComponent<Recorder>();
        InterfaceCamera::SetFallThrough(&fallThrough->Object());
    }
    // A 200x100 widget with a collider centred at (x, y) of the root.
    Recorder* MakeTarget(const std::string& name, float x, float y, int depth = 0, SceneObject* parent = nullptr) {
        // With no parent given the object goes under the root; a parent with its own Panel puts it
        // in that panel's order instead.
        SceneObject* o = SceneObject::Create(name, parent ? parent : root);
        o->GetTransform().SetLocalPosition({x, y, 0});
        auto* w = o->AddComponent<Widget>();
        w->SetDimensions(200, 100);
        w->SetDepth(depth);
        o->AddComponent<WidgetCollider>();
        return o->AddComponent<Recorder>();
    }
    Recorder* fallThrough = nullptr;
};

TEST_F(EventTest, TapOverAWidgetClicksItAndNotTheFallThrough) {
    Recorder* button = MakeTarget("Button", 100, 50);
    // The target spans x 0 to 200 and y 0 to 100, so 120, 60 is inside but off its centre.
    Input::Tap(Screen(120, 60).x, Screen(120, 60).y);
    Step(3);
    EXPECT_EQ(button->events, (std::vector<std::string>{"press", "release", "click"}));
    EXPECT_TRUE(fallThrough->events.empty());
}

TEST_F(EventTest, TapOnEmptySpaceGoesToTheFallThrough) {
    MakeTarget("Button", 100, 50);
    Input::Tap(Screen(-500, -300).x, Screen(-500, -300).y);
    Step(3);
    EXPECT_EQ(fallThrough->events, (std::vector<std::string>{"press", "release", "click"}));
}

struct DragCase {
    float distance;     // pixels the finger travels before lifting
    bool distanceTest;  // the receiver asks for the click-distance test while dragging
    bool clicks;
};
// GoogleTest finds this by its name and argument type, and uses it to describe a failing case in
// words.
void PrintTo(const DragCase& c, std::ostream* os) {
    *os << c.distance << " px" << (c.distanceTest ? " with" : " without") << " the distance test" << (c.clicks ? ": clicks" : ": no click");
}

class DragClickTest : public EventTest, public ::testing::WithParamInterface<DragCase> {};

TEST_P(DragClickTest, AShortDragIsAClickALongOneIsNot) {
    const DragCase& c = GetParam();
    Recorder* target = MakeTarget("Wide", 0, 0);
    // Reaches 500 to either side of the centre, so even the 300 pixel drag ends over the target. A
    // missing click then comes from the distance and not from lifting elsewhere.
    target->Object().GetComponent<Widget>()->SetDimensions(1000, 500);
    target->askDistanceTest = c.distanceTest;
    Input::Drag(Screen(0, 0), Screen(c.distance, 0), 4);
    Step(7);
    // A drag of 39 stays below 40 and clicks, one of 60 does not. At 300 there is no click whether
    // or not the receiver asked for the distance test.
    EXPECT_EQ(target->Count("click"), c.clicks ? 1 : 0);
    // The release comes in every case, click or not, so a receiver can rely on it to undo its
    // pressed state.
    EXPECT_EQ(target->Count("release"), 1);
}

// Touch drag threshold and click distance are both 40 pixels.
INSTANTIATE_TEST_SUITE_P(Cases, DragClickTest,
                         ::testing::Values(DragCase{0, false, true}, DragCase{30, false, true}, DragCase{39, false, true},
                                           DragCase{60, false, false}, DragCase{300, false, false}, DragCase{300, true, false}));

TEST_F(EventTest, DragEventsCarryTheWholeMovement) {
    Recorder* target = MakeTarget("Wide", 0, 0);
    target->Object().GetComponent<Widget>()->SetDimensions(1000, 500);
    Input::Drag(Screen(0, 0), Screen(200, -40), 4);
    Step(7);
    // The whole way must arrive, including the part covered before the drag threshold was passed;
    // dropping the first 40 pixels would leave the sum short.
    EXPECT_EQ(target->dragged, glm::vec2(200, -40));
}

TEST_F(EventTest, FrontMostWidgetTakesTheTap) {
    Recorder* back = MakeTarget("Back", 0, 0, 1);
    Recorder* front = MakeTarget("Front", 0, 0, 5);
    Input::Tap(Screen(0, 0).x, Screen(0, 0).y);
    Step(3);
    EXPECT_EQ(front->Count("click"), 1);
    EXPECT_EQ(back->Count("click"), 0);

    // A panel in front wins over a deeper widget in a panel behind.
    SceneObject* high = SceneObject::Create("High Panel", root);
    // The widget inside keeps depth 0, below Front's 5, so only the panel's depth of 10 can bring
    // it to the front.
    high->AddComponent<Panel>()->SetDepth(10);
    Recorder* inHigh = MakeTarget("InHigh", 0, 0, 0, high);
    Input::Tap(Screen(0, 0).x, Screen(0, 0).y);
    Step(3);
    EXPECT_EQ(inHigh->Count("click"), 1);
    // Still 1 from the first tap: the second tap went to one widget only.
    EXPECT_EQ(front->Count("click"), 1);
}

TEST_F(EventTest, DisabledColliderAndInactiveObjectsAreNotHit) {
    Recorder* front = MakeTarget("Front", 0, 0, 5);
    Recorder* back = MakeTarget("Back", 0, 0, 1);
    // Only the collider is switched off. The widget stays in front with its higher depth, yet the
    // tap passes through it to the one behind.
    front->Object().GetComponent<WidgetCollider>()->SetEnabled(false);
    Input::Tap(Screen(0, 0).x, Screen(0, 0).y);
    Step(3);
    EXPECT_EQ(back->Count("click"), 1);
    // Front's collider is still off, so with Back inactive nothing is left to hit and the tap goes
    // to the fall-through.
    back->Object().SetActive(false);
    Input::Tap(Screen(0, 0).x, Screen(0, 0).y);
    Step(3);
    EXPECT_EQ(fallThrough->Count("click"), 1);
}

TEST_F(EventTest, InputBlockerSwallowsTapsBehindIt) {
    Recorder* behind = MakeTarget("Behind", 0, 0, 1);
    SceneObject* blocker = SceneObject::Create("Blocker", root);
    // Depth 3 lies between Behind at 1 and OnTop at 4, so it hides the first and leaves the second
    // reachable.
    blocker->AddComponent<InputBlocker>()->SetDepth(3);
    Recorder* onTop = MakeTarget("OnTop", 400, 0, 4);
    Input::Tap(Screen(0, 0).x, Screen(0, 0).y);
    Step(3);
    // Empty space away from all targets: the blocker takes this tap too, which is why the
    // fall-through must stay without events.
    Input::Tap(Screen(-700, 400).x, Screen(-700, 400).y);
    Step(3);
    Input::Tap(Screen(400, 0).x, Screen(400, 0).y);
    Step(3);
    EXPECT_EQ(behind->Count("click"), 0);
    EXPECT_TRUE(fallThrough->events.empty());
    EXPECT_EQ(onTop->Count("click"), 1);
}

TEST_F(EventTest, PointerOverInterfaceAndRaycast) {
    MakeTarget("Button", 100, 50);
    EXPECT_NE(InterfaceCamera::Raycast(Screen(100, 50)), nullptr);
    // A miss gives null even though a fall-through object is set; that object gets events but is
    // never a raycast result.
    EXPECT_EQ(InterfaceCamera::Raycast(Screen(-400, 50)), nullptr);
    Input::InjectTouchBegan(0, Screen(100, 50));
    Step();
    EXPECT_TRUE(InterfaceCamera::IsPointerOverInterface());
    // The answer follows where the finger is now, not where it went down, while the touch itself
    // counts as active until it ends.
    Input::InjectTouchMoved(0, Screen(-400, 50));
    Step();
    EXPECT_FALSE(InterfaceCamera::IsPointerOverInterface());
    EXPECT_EQ(InterfaceCamera::ActiveTouchCount(), 1);
    Input::InjectTouchEnded(0, Screen(-400, 50));
    Step();
    EXPECT_EQ(InterfaceCamera::ActiveTouchCount(), 0);
}

TEST_F(EventTest, PressSelectsAndEmptySpaceDeselects) {
    Recorder* button = MakeTarget("Button", 0, 0);
    Input::Tap(Screen(0, 0).x, Screen(0, 0).y);
    Step(3);
    EXPECT_EQ(InterfaceCamera::SelectedObject(), &button->Object());
    Input::Tap(Screen(-800, 0).x, Screen(-800, 0).y);
    Step(3);
    // The fall-through object receives this tap but does not become the selection, which is
    // cleared.
    EXPECT_EQ(InterfaceCamera::SelectedObject(), nullptr);
}

TEST_F(EventTest, MouseClicksDoubleClicksAndWheel) {
    Recorder* button = MakeTarget("Button", 0, 0);
    Input::InjectMousePosition(Screen(0, 0));
    // Both clicks are queued before any frame runs. They must still arrive as two presses and two
    // releases, giving two clicks and a single double click.
    for (int i = 0; i < 2; ++i) {
        Input::InjectMouseButton(MouseButton::Left, true);
        Input::InjectMouseButton(MouseButton::Left, false);
    }
    Step(4);
    EXPECT_EQ(button->Count("click"), 2);
    EXPECT_EQ(button->Count("double"), 1);
    Input::InjectMousePosition(Screen(-800, 0));
    Input::InjectScroll(2);
    Step();
    // The wheel goes to what lies under the mouse, and nothing does at -800, so the fall-through
    // gets it.
    EXPECT_EQ(fallThrough->events.back(), "scroll 2");
}

TEST_F(EventTest, TheWheelScrollsWhileAFingerIsDown) {
    Recorder* target = MakeTarget("List", 0, 0);
    Input::InjectTouchBegan(3, Screen(0, 0));
    Input::InjectMousePosition(Screen(0, 0));
    Step();
    Input::InjectScroll(-1);
    Step();
    // Proves the finger is still down, without which the scroll check would say nothing about a
    // touch being present.
    ASSERT_EQ(Input::TouchCount(), 1);
    EXPECT_EQ(target->events.back(), "scroll -1");
    // The finger stays on the list while the mouse leaves it; the scroll must follow the mouse.
    Input::InjectMousePosition(Screen(-800, 0));
    Input::InjectScroll(2);
    Step();
    EXPECT_EQ(fallThrough->events.back(), "scroll 2");
}

TEST_F(EventTest, ButtonClickListAndLooks) {
    SceneObject* o = SceneObject::Create("Button", root);
    auto* sprite = o->AddComponent<Widget>();
    sprite->SetDimensions(200, 100);
    // Set before the button is added, as this is the colour that the normal state must bring back
    // after a press.
    sprite->SetColor(Color(1, 1, 1, 1));
    o->AddComponent<WidgetCollider>();
    auto* button = o->AddComponent<Button>();
    int clicks = 0;
    DelegateId id = button->onClick.Add([&] {
        ++clicks;
        // Current is checked inside the callback, where a listener shared by several buttons would
        // ask which one was clicked.
        EXPECT_EQ(Button::Current(), button);
    });
    Input::InjectTouchBegan(0, Screen(0, 0));
    Step();
    EXPECT_EQ(button->State(), ButtonState::Pressed);
    EXPECT_EQ(sprite->GetColor(), button->StateColor(ButtonState::Pressed));
    Input::InjectTouchEnded(0, Screen(0, 0));
    Step();
    EXPECT_EQ(clicks, 1);
    EXPECT_EQ(button->State(), ButtonState::Normal);
    EXPECT_EQ(sprite->GetColor(), Color(1, 1, 1, 1));

    button->SetButtonEnabled(false);
    // No Step comes between, so the disabled colour must be in place as soon as the call returns.
    EXPECT_EQ(sprite->GetColor(), button->StateColor(ButtonState::Disabled));
    Input::Tap(Screen(0, 0).x, Screen(0, 0).y);
    Step(3);
    EXPECT_EQ(clicks, 1) << "a disabled button takes no clicks";
    button->SetButtonEnabled(true);
    // The button is enabled again first, so if the count stays at 1 that is due to the removed
    // listener and not to the button.
    button->onClick.Remove(id);
    Input::Tap(Screen(0, 0).x, Screen(0, 0).y);
    Step(3);
    EXPECT_EQ(clicks, 1);
}

TEST_F(EventTest, PopupListAnnouncesEveryNonEmptyValue) {
    SceneObject* o = SceneObject::Create("Language", root);
    o->AddComponent<Widget>()->SetDimensions(200, 40);
    o->AddComponent<WidgetCollider>();
    auto* list = o->AddComponent<PopupList>();
    list->AddItem("English", "en");
    list->AddItem("German", "de");
    std::vector<std::string> heard;
    bool resetInsideListener = false;
    list->onChange.Add([&](const std::string& v) {
        // Reads Data inside the callback, so the new value's data must be in place before
        // listeners are told. A value that is no item gives an empty part after the colon.
        heard.push_back(v + ":" + list->Data());
        EXPECT_EQ(PopupList::Current(), list);
        // Setting a value again announces it again, so if this nested call were announced too, the
        // listener would call itself without end.
        if (resetInsideListener) list->SetValue("English");
    });
    struct Case {
        const char* value;
        std::vector<std::string> heard;
        const char* after;
    };
    const Case cases[] = {
        {"English", {"English:en"}, "English"},
        {"English", {"English:en"}, "English"}, // the same value again is announced again
        {"", {}, ""},                           // clearing is silent
        {"Klingon", {"Klingon:"}, "Klingon"},   // not an item: stored, no data
    };
    for (const Case& c : cases) {
        heard.clear();
        list->SetValue(c.value);
        EXPECT_EQ(heard, c.heard) << c.value;
        EXPECT_EQ(list->Value(), c.after);
    }
    heard.clear();
    resetInsideListener = true;
    list->SetValue("German");
    EXPECT_EQ(heard, std::vector<std::string>{"German:de"}) << "a value set by a listener is not announced again";
    // The nested value is stored even though it is silent, so it is the one that remains.
    EXPECT_EQ(list->Value(), "English");
    resetInsideListener = false;

    // A tap opens the items below the widget; a tap on one picks it and closes the list.
    heard.clear();
    Input::Tap(Screen(0, 0).x, Screen(0, 0).y);
    Step(3);
    ASSERT_TRUE(list->IsOpen());
    // The widget is 40 high and centred at 0, so it ends at -20; -80 is below it, over the second
    // item, German.
    Input::Tap(Screen(0, -80).x, Screen(0, -80).y);
    Step(3);
    EXPECT_FALSE(list->IsOpen());
    EXPECT_EQ(heard, std::vector<std::string>{"German:de"});
}

// A button whose hover and pressed looks are refused by a gate.
class GatedButton : public Button {
    PLATFORM_TYPE_NAME("Tests.GatedButton")
public:
    bool gate = true;
    void SetState(ButtonState state, bool immediate) override {
        // Returning without calling the base leaves the button in the state it had, so State still
        // says Normal during a press. Other states pass through even with the gate on.
        if (gate && (state == ButtonState::Hover || state == ButtonState::Pressed)) return;
        Button::SetState(state, immediate);
    }
};

TEST_F(EventTest, StateHookCanRefuseLooks) {
    SceneObject* o = SceneObject::Create("Gated", root);
    o->AddComponent<Widget>()->SetDimensions(200, 100);
    o->AddComponent<WidgetCollider>();
    auto* button = o->AddComponent<GatedButton>();
    Input::InjectTouchBegan(0, Screen(0, 0));
    Step();
    EXPECT_EQ(button->State(), ButtonState::Normal);
    button->gate = false;
    // A press that was refused is not tried again by opening the gate, so the first touch is ended
    // and a second one, with its own id, asks for the pressed look anew.
    Input::InjectTouchEnded(0, Screen(0, 0));
    Input::InjectTouchBegan(1, Screen(0, 0));
    Step();
    EXPECT_EQ(button->State(), ButtonState::Pressed);
}

class Listener : public Component, public MessageReceiver {
    PLATFORM_TYPE_NAME("Tests.Listener")
public:
    std::vector<std::string> heard;
    // Writes the name and then the argument if it is a text, a flag or a vector, of which only x
    // is kept. OnIgnored is recorded like the rest but answers false, to tell a message that was
    // heard from one that was accepted.
    bool OnMessage(std::string_view name, const MessageArg& arg) override {
        std::string what(name);
        if (auto* text = std::get_if<std::string>(&arg)) what += " " + *text;
        if (auto* flag = std::get_if<bool>(&arg)) what += *flag ? " true" : " false";
        if (auto* delta = std::get_if<glm::vec2>(&arg)) what += " " + std::to_string(static_cast<int>(delta->x));
        heard.push_back(what);
        return name != "OnIgnored";
    }
};

TEST_F(EventTest, NamedMessagesNeedNoReceiver) {
    SceneObject* o = SceneObject::Create("Target");
    EXPECT_FALSE(SendMessage(o, "OnSpringDone"));
    // A null target is allowed and answers false, as does an object with nothing to receive the
    // message.
    EXPECT_FALSE(SendMessage(nullptr, "OnSpringDone"));
    EXPECT_FALSE(SendPointerEvent(o, PointerEvent::Click));
    auto* l = o->AddComponent<Listener>();
    EXPECT_TRUE(SendMessage(o, "OnSpringDone", std::string("camera")));
    EXPECT_FALSE(SendMessage(o, "OnIgnored"));
    EXPECT_EQ(l->heard, (std::vector<std::string>{"OnSpringDone camera", "OnIgnored"}));
}

TEST_F(EventTest, PointerEventsReachHandlersTypedAndReceiversByName) {
    SceneObject* o = SceneObject::Create("Target");
    auto* r = o->AddComponent<Recorder>();
    EXPECT_FALSE(SendMessage(o, "OnClick")) << "a name reaches message receivers only";
    EXPECT_TRUE(r->events.empty());
    auto* l = o->AddComponent<Listener>();
    EXPECT_TRUE(SendPointerEvent(o, PointerEvent::Click));
    // One event reaches both kinds of component: the handler gets OnPress(false) and notes
    // "release", the receiver gets the name with its flag and notes "OnPress false".
    EXPECT_TRUE(SendPointerEvent(o, PointerEvent::Press, {.on = false}));
    EXPECT_TRUE(SendPointerEvent(o, PointerEvent::Drag, {.delta = {7, 0}}));
    // The drag shows in dragged and not here, because Recorder keeps movements out of its list.
    EXPECT_EQ(r->events, (std::vector<std::string>{"click", "release"}));
    EXPECT_EQ(r->dragged, glm::vec2(7, 0));
    EXPECT_EQ(l->heard, (std::vector<std::string>{"OnClick", "OnPress false", "OnDrag 7"}));
    r->SetEnabled(false);
    l->SetEnabled(false);
    EXPECT_FALSE(SendPointerEvent(o, PointerEvent::Click)) << "disabled components take nothing";
}

TEST_F(EventTest, CameraConversionsRoundTrip) {
    glm::vec3 world = camera->ScreenToWorld({960, 540});
    EXPECT_NEAR(world.x, 0.0f, 1e-5f);
    glm::vec2 back = camera->WorldToScreen(camera->ScreenToWorld({100, 900}));
    // Screen positions are in the hundreds, where float rounding is coarser, so they get a wider
    // tolerance than the world and viewport values.
    EXPECT_NEAR(back.x, 100.0f, 1e-3f);
    EXPECT_NEAR(back.y, 900.0f, 1e-3f);
    glm::vec3 vp = camera->WorldToViewport(camera->ViewportToWorld({0.25f, 0.75f, 0}));
    EXPECT_NEAR(vp.x, 0.25f, 1e-5f);
    EXPECT_NEAR(vp.y, 0.75f, 1e-5f);
    auto* rootComp = root->GetComponent<InterfaceRoot>();
    Device::SetScreenSize(960, 540);
    // On a screen 540 high one pixel stands for two interface units, as 540 x 2 = 1080.
    EXPECT_FLOAT_EQ(rootComp->PixelSizeAdjustment(), 2.0f);
}

} // namespace
