/*
 * Exercises a popup list widget through its own calls and simulated pointer events, checking what
 * is chosen, who is told and when the drop-down comes and goes. The fixture builds one panel
 * holding one list with three items, and a callback that records each reported value in a shared
 * vector. Tests open the list with a click or from code, then reach its rows through the labels it
 * currently shows. Pressing a row chooses it, and the click that follows closes the list, so the
 * two halves are sent separately. Several tests run one frame first, because the first item is
 * chosen then, and clear the record before checking anything else.
 */
#include <gtest/gtest.h>

#include <string>
#include <vector>

#include "platform/audio/AudioSystem.h"
#include "platform/widgets/ClickSound.h"
#include "platform/widgets/Controls.h"
#include "platform/widgets/Panel.h"
#include "platform/widgets/WidgetTestSupport.h"
#include "ui/QRN_UIPopupList.h"
#include "ui/UiTypes.h"

using namespace Platform;
using QRN::Common::QRN_UIPopupList;
using Data = QRN_UIPopupList::ItemData;

namespace {

// Stores each message name with its text. The argument must hold a string, as std::get throws on
// any other type.
class Receiver : public Component, public MessageReceiver {
public:
    std::vector<std::pair<std::string, std::string>> heard;
    bool OnMessage(std::string_view name, const MessageArg& arg) override {
        heard.emplace_back(std::string(name), std::get<std::string>(arg));
        return true;
    }
};

class PopupListTest : public WidgetTests::WidgetTest {
protected:
    std::filesystem::path AssetsRoot() const override { return TestSupport::FixturePath("ui"); }
    void SetUp() override {
        WidgetTest::SetUp();
        QRN::KX::RegisterUiTypes();
        panel = SceneObject::Create("Options", root)->AddComponent<Panel>();
        list = Make(glm::vec3(0, 200, 0));
    }
    // Builds a complete list at a position local to the panel. Every list made here reports into
    // the same changes vector, so a test with two lists cannot tell from it which one spoke.
    QRN_UIPopupList* Make(glm::vec3 at) {
        SceneObject* o = SceneObject::Create("Language", &panel->Object());
        // The object stays inactive until the fields and the callback are set, because enabling
        // the list acts on them; for instance, it clears functionName when callbacks are present.
        o->SetActive(false);
        o->GetTransform().SetLocalPosition(at);
        o->AddComponent<SpriteWidget>()->SetDimensions(200, 40);
        auto* l = o->AddComponent<QRN_UIPopupList>();
        l->atlas = "Atlases/Interface";
        l->backgroundSprite = "Box";
        l->highlightSprite = "Glow";
        l->trueTypeFont = std::make_shared<QRN_UIPopupList::DynamicFont>(QRN_UIPopupList::DynamicFont{"Sans"});
        // Without animation a closed drop-down is gone after a single frame. Tests about fading
        // switch this back on.
        l->isAnimated = false;
        l->AddItem("English", Data("en"));
        // No data is given here, which makes this the one item that cannot be chosen.
        l->AddItem("Klingon");
        l->AddItem("German", Data("de"));
        // A null value is recorded as a visible marker, so a notification about null would not
        // pass for an empty string.
        l->onChange.Add([this, l] { changes.push_back(l->value().value_or("<null>")); });
        o->SetActive(true);
        return l;
    }
    // Looks the label up afresh on each call, so it can be used again after the list was closed
    // and reopened. An index without a label makes at() throw.
    Label* ItemLabel(size_t i) { return list->Labels().at(i).Get(); }
    // Sends only the press half of a tap, enough to choose an item but not to close the list.
    void Press(size_t i) { PointerEventListener::Get(ItemLabel(i)->ObjectPtr())->OnPress(true); }
    void Hover(size_t i) { PointerEventListener::Get(ItemLabel(i)->ObjectPtr())->OnHover(true); }
    void ClickItem(size_t i) { PointerEventListener::Get(ItemLabel(i)->ObjectPtr())->OnClick(); }

    Panel* panel = nullptr;
    QRN_UIPopupList* list = nullptr;
    std::vector<std::string> changes;
};

// No value is set by hand: one frame picks item 0 and reports it like an ordinary change.
TEST_F(PopupListTest, TheFirstItemBecomesTheValueOnTheFirstFrame) {
    Step();
    EXPECT_EQ(list->value(), "English");
    EXPECT_EQ(changes, std::vector<std::string>{"English"});
    EXPECT_EQ(list->data(), Data("en"));
}

TEST_F(PopupListTest, AnItemWithoutDataIsGreyAndCannotBeChosen) {
    Step();
    changes.clear();
    list->OnClick();
    ASSERT_TRUE(list->isOpen());
    // The highlight checks below depend on the atlas and its sprite being found, so a broken
    // fixture stops the test here.
    ASSERT_NE(Atlas::Load("Atlases/Interface"), nullptr);
    ASSERT_NE(list->HighlightSprite()->GetAtlasSprite(), nullptr);
    ASSERT_EQ(list->Labels().size(), 3u);
    EXPECT_EQ(ItemLabel(1)->GetColor(), list->textColorNonSelectable);
    EXPECT_EQ(ItemLabel(0)->GetColor(), list->textColor);
    EXPECT_EQ(list->HighlightedLabel(), ItemLabel(0)) << "the selection shows highlighted";
    Hover(1);
    EXPECT_EQ(list->HighlightedLabel(), ItemLabel(0)) << "no highlight on hover";
    Press(1);
    EXPECT_EQ(list->value(), "English");
    EXPECT_TRUE(changes.empty());
    EXPECT_TRUE(list->isOpen()) << "a press on it leaves the list open";
    ClickItem(1);
    EXPECT_FALSE(list->isOpen()) << "the click that follows closes it";

    // The list was closed by the click on the refused item, so this click opens it again with new
    // labels.
    list->OnClick();
    Hover(2);
    EXPECT_EQ(list->HighlightedLabel(), ItemLabel(2));
    Press(2);
    EXPECT_EQ(list->value(), "German");
    EXPECT_EQ(changes, std::vector<std::string>{"German"});
    EXPECT_EQ(list->data(), Data("de"));
    ClickItem(2);
    EXPECT_FALSE(list->isOpen());
    // Closing is immediate for isOpen, but the object is looked for only after a frame has passed.
    // It is searched for under the panel, not under the list.
    Step();
    EXPECT_EQ(panel->Object().FindChild("Drop-down List"), nullptr) << "removed";
}

TEST_F(PopupListTest, ARejectedSelectionStillShowsHighlightedAndTheLastTestDecides) {
    Step();
    // This test accepts everything, so the refusal of "en" below can only come from the second
    // one.
    list->AddIsItemSelectable([](const Data&) { return true; });
    Platform::DelegateId reject = list->AddIsItemSelectable([](const Data& d) { return d != Data("en"); });
    EXPECT_FALSE(list->CanSelectItem(Data("en")));
    EXPECT_TRUE(list->CanSelectItem(Data("de")));
    // Both tests would return true for missing data, yet it is refused: an item without data never
    // gets as far as their answer.
    EXPECT_FALSE(list->CanSelectItem(std::nullopt));
    list->Show();
    // Being selectable and being selected are separate: the current value keeps its highlight
    // while its text takes the non-selectable colour.
    EXPECT_EQ(list->HighlightedLabel(), ItemLabel(0));
    EXPECT_EQ(ItemLabel(0)->GetColor(), list->textColorNonSelectable);
    list->Close();
    // The id returned on adding removes just that test. The accepting one remains, so "en" can be
    // chosen again.
    EXPECT_TRUE(list->RemoveIsItemSelectable(reject));
    EXPECT_TRUE(list->CanSelectItem(Data("en")));
}

TEST_F(PopupListTest, ValuesNullUnknownAndReentrant) {
    Step();
    changes.clear();
    // Null clears the value silently, whereas a text that is not among the items is accepted and
    // reported, with no data to go with it.
    list->SetValue(std::nullopt);
    EXPECT_TRUE(changes.empty());
    EXPECT_FALSE(list->value().has_value());
    list->SetValue("Elvish");
    EXPECT_EQ(changes, std::vector<std::string>{"Elvish"});
    EXPECT_EQ(list->data(), std::nullopt);

    // The outer call sets "English" and runs the callbacks; the inner call replaces it with
    // "German" without running them again. The count therefore stays at 1 and the inner value is
    // the one that lasts.
    int runs = 0;
    list->onChange.Add([&] {
        ++runs;
        list->SetValue("German");
    });
    list->SetValue("English");
    EXPECT_EQ(runs, 1) << "setting the value from a change callback does not run them again";
    EXPECT_EQ(list->value(), "German");
}

TEST_F(PopupListTest, WithoutCallbacksTheReceiverHearsTheSelection) {
    list->onChange.Clear();
    auto* receiver = SceneObject::Create("Page", root)->AddComponent<Receiver>();
    // The reference is to the object, and the message reaches the Receiver component on it.
    list->eventReceiver.Reset(&receiver->Object());
    EXPECT_EQ(list->functionName, "") << "cleared at enable while callbacks were set";
    // The name has to be set after the list was enabled, since enabling it with callbacks present
    // emptied the field.
    list->functionName = "OnSelectionChange";
    list->SetValue("German");
    ASSERT_EQ(receiver->heard.size(), 1u);
    EXPECT_EQ(receiver->heard[0], std::make_pair(std::string("OnSelectionChange"), std::string("German")));
    std::string legacy;
    // The older single callback receives the chosen text as its argument, unlike onChange, whose
    // callbacks read it from the list.
    list->SetOnSelectionChange([&](const std::string& v) { legacy = v; });
    list->SetValue("English");
    EXPECT_EQ(legacy, "English");
}

TEST_F(PopupListTest, ARightClickListIgnoresTapsAndAManualOneOpensOnlyFromCode) {
    list->openOn = QRN_UIPopupList::OpenOn::RightClick;
    list->OnClick();
    EXPECT_FALSE(list->isOpen());
    list->openOn = QRN_UIPopupList::OpenOn::Manual;
    list->OnClick();
    list->OnDoubleClick();
    EXPECT_FALSE(list->isOpen());
    // Show ignores openOn and works as a toggle, so a second call closes the list. Code that wants
    // it open must check isOpen first.
    list->Show();
    EXPECT_TRUE(list->isOpen());
    list->Show();
    EXPECT_FALSE(list->isOpen()) << "showing an open list closes it";
}

TEST_F(PopupListTest, AutoOpensUpwardsInTheLowerHalfOfTheScreen) {
    // The second list sits well below the centre and the fixture's own list above it, so one test
    // covers both directions.
    QRN_UIPopupList* low = Make(glm::vec3(0, -400, 0));
    list->Show();
    SceneObject* upper = list->DropDown();
    ASSERT_NE(upper, nullptr);
    // The widget is 40 high, so its lower edge is at 200 - 20 = 180; the extra 0.5 allows for
    // rounding.
    EXPECT_LE(upper->GetTransform().LocalPosition().y, 200.0f - 20.0f + 0.5f) << "below the widget";
    list->Close();
    low->Show();
    SceneObject* lower = low->DropDown();
    ASSERT_NE(lower, nullptr);
    // The upper edge of this widget is at -400 + 20 = -380, and the drop-down has to start higher
    // than that.
    EXPECT_GT(lower->GetTransform().LocalPosition().y, -400.0f + 20.0f) << "above the widget";
}

TEST_F(PopupListTest, ListsCloseWhenTheFocusMovesOrTheyAreSwitchedOff) {
    list->Show();
    ASSERT_TRUE(list->isOpen());
    // Opening the list gives it the focus, which is what lets a later change of focus close it.
    EXPECT_EQ(InterfaceCamera::SelectedObject(), list->ObjectPtr());
    Step();
    EXPECT_TRUE(list->isOpen());
    // No frame is run after this call, so the list has to close during the focus change itself.
    InterfaceCamera::SetSelectedObject(root);
    EXPECT_FALSE(list->isOpen()) << "losing the focus closes it";
    list->Show();
    list->SetEnabled(false);
    EXPECT_FALSE(list->isOpen());
}

TEST_F(PopupListTest, ItemOperationsKeepTextsAndDataInStep) {
    // Texts and data are parallel vectors matched by index. Removing "Klingon" must also take out
    // the empty data at index 1, or "German" would be paired with nothing.
    list->RemoveItem("Klingon");
    EXPECT_EQ(list->items, (std::vector<std::string>{"English", "German"}));
    EXPECT_EQ(list->itemData, (std::vector<Data>{Data("en"), Data("de")}));
    list->RemoveItemByData(Data("en"));
    EXPECT_EQ(list->items, std::vector<std::string>{"German"});
    // Removing an unknown text must leave both vectors at the same length.
    list->RemoveItem("Nothing");
    EXPECT_EQ(list->items.size(), list->itemData.size());
    list->Clear();
    EXPECT_TRUE(list->items.empty());
    EXPECT_TRUE(list->itemData.empty());
    list->Show();
    EXPECT_FALSE(list->isOpen()) << "no items, nothing to open";
}

TEST_F(PopupListTest, LegacyFontsAreConvertedWhenEnabled) {
    auto dynamic = std::make_shared<QRN_UIPopupList::DynamicFont>(QRN_UIPopupList::DynamicFont{"Serif"});
    auto bitmap = std::make_shared<QRN_UIPopupList::BitmapFont>(QRN_UIPopupList::BitmapFont{"Pixel", 20, nullptr});
    list->trueTypeFont.reset();
    list->font = bitmap;
    list->textScale = 0.5f;
    // The fixture has already enabled the list, so it is switched off and on to make the
    // conversion run with the old fields set.
    list->SetEnabled(false);
    list->SetEnabled(true);
    EXPECT_EQ(list->bitmapFont, bitmap);
    EXPECT_EQ(list->font, nullptr);
    // The old scale becomes a size: 20 x 0.5 = 10. A bitmap font is still drawn from its native
    // size of 20, so the active scale is 10 / 20 = 0.5.
    EXPECT_EQ(list->fontSize, 10);
    EXPECT_EQ(list->activeFontSize(), 20);
    EXPECT_FLOAT_EQ(list->activeFontScale(), 0.5f);
    // Setting one kind of font drops the other. A dynamic font is used directly at fontSize, so
    // the active size falls from 20 to 10.
    list->SetAmbigiousFont(dynamic);
    EXPECT_EQ(list->trueTypeFont, dynamic);
    EXPECT_EQ(list->bitmapFont, nullptr);
    EXPECT_EQ(list->activeFontSize(), 10);
    list->SetAmbigiousFont(std::monostate{});
    EXPECT_EQ(list->trueTypeFont, dynamic) << "anything else is ignored";
}

} // namespace

namespace {

TEST_F(PopupListTest, AnAnimatedListFadesInAndIsRemovedAfterItsCloseEvenWhenSwitchedOff) {
    list->isAnimated = true;
    list->Show();
    ASSERT_TRUE(list->isOpen());
    // The reference turns false once the object is destroyed, so it can be tested after the list
    // has let go of its drop-down.
    Ref<SceneObject> dropDown(list->DropDown());
    EXPECT_FLOAT_EQ(ItemLabel(0)->Alpha(), 0.0f) << "fades in from transparent";
    // Twenty frames of 0.02 give 0.4 seconds, enough for either fade to finish.
    Step(20, 0.02f);
    EXPECT_FLOAT_EQ(ItemLabel(0)->Alpha(), 1.0f);
    // isOpen turns false at once while the object lives on. Its fade and removal have to complete
    // although the list itself is disabled.
    list->SetEnabled(false);
    EXPECT_FALSE(list->isOpen());
    EXPECT_TRUE(dropDown) << "fades out first";
    Step(20, 0.02f);
    EXPECT_FALSE(dropDown) << "removed once the close animation is over";
}

} // namespace

namespace {

TEST_F(PopupListTest, ALocalizedListRedrawsOnALanguageChangeAndKeyNavigationPausesWhileOpen) {
    Localization::LoadCSV("KEY,English,German\nLANG_EN,English,Englisch\n");
    Localization::SetLanguage("English");
    list->isLocalized = true;
    // The value is the key, not the translated text, so a language change leaves it the same and
    // only the displayed text differs.
    list->SetValue("LANG_EN");
    changes.clear();
    Localization::SetLanguage("German");
    EXPECT_EQ(changes, std::vector<std::string>{"LANG_EN"}) << "listeners redraw the selection";
    list->isLocalized = false;
    Localization::SetLanguage("English");
    EXPECT_EQ(changes.size(), 1u);

    // The navigation component is looked up when the list is enabled, so the object is switched
    // off while it is added.
    list->ObjectPtr()->SetActive(false);
    auto* keys = list->ObjectPtr()->AddComponent<KeyNavigation>();
    list->ObjectPtr()->SetActive(true);
    EXPECT_EQ(list->keyNavigation.Get(), keys) << "found on the widget";
    EXPECT_FALSE(list->handleEvents());
    list->Show();
    EXPECT_FALSE(keys->Enabled()) << "arrow keys do not move the focus away while it is open";
    EXPECT_TRUE(list->handleEvents());
    list->Close();
    EXPECT_TRUE(keys->Enabled());
}

} // namespace

namespace {

TEST_F(PopupListTest, ChoosingAnItemPlaysTheWidgetsClickSounds) {
    // The audio system must exist before the presses, as its recording output is where the sounds
    // are counted.
    AudioSystem audio(Rt(), std::make_unique<RecordingAudioOutput>());
    auto* sound = list->ObjectPtr()->AddComponent<ClickSound>();
    sound->clip = AudioClip::Make("Tick", 0.1);
    sound->volume = 0.5f;
    auto* hover = list->ObjectPtr()->AddComponent<ClickSound>();
    hover->clip = AudioClip::Make("Whoosh", 0.1);
    // Both sounds sit on the same widget, and this trigger is what keeps the second one out of a
    // selection.
    hover->trigger = ClickSoundTrigger::OnMouseOver;
    list->Show();
    Press(1);
    EXPECT_TRUE(audio.Recording()->Plays("Tick").empty()) << "a refused item plays nothing";
    Press(2);
    ASSERT_EQ(audio.Recording()->Plays("Tick").size(), 1u);
    EXPECT_FLOAT_EQ(audio.Recording()->Plays("Tick")[0].volume, 0.5f);
    EXPECT_TRUE(audio.Recording()->Plays("Whoosh").empty()) << "only the click sounds";
}

} // namespace

namespace {

TEST_F(PopupListTest, AClosingDropDownGoesEvenWhenItsPageIsSwitchedOff) {
    list->isAnimated = true;
    // The first pass hides the page with the list open, the second during the closing fade.
    for (bool closeFirst : {false, true}) {
        SCOPED_TRACE(closeFirst);
        panel->Object().SetActive(true);
        Step();
        list->Show();
        ASSERT_TRUE(list->isOpen());
        Ref<SceneObject> dropDown(list->DropDown());
        Step(2, 0.02f);
        // The page goes while the list is open, or just after it closed and before its fade ended.
        if (closeFirst) list->Close();
        panel->Object().SetActive(false);
        // Frames run both while the page is hidden and after it returns, so the removal may finish
        // in either stretch but not later.
        Step(20, 0.02f);
        panel->Object().SetActive(true);
        Step(20, 0.02f);
        EXPECT_FALSE(dropDown) << "no stale drop-down is left beside the list";
        EXPECT_FALSE(list->isOpen());
    }
}

} // namespace

namespace {

TEST_F(PopupListTest, TheHighlightFollowsItsItemAgainAfterThePageWasHiddenMidMove) {
    list->isAnimated = true;
    // Returns where the highlight rests once its move is over. Show is a toggle, so the list has
    // to be closed when this is called.
    auto hoveredPlace = [&] {
        list->Show();
        Hover(2);
        Step(20, 0.02f);
        return list->HighlightSprite()->GetTransform().LocalPosition();
    };
    const glm::vec3 expected = hoveredPlace();
    list->Close();
    Step(20, 0.02f);

    list->Show();
    Hover(2);
    Step(1, 0.02f);
    // One frame into the move the page goes off and on, which interrupts the highlight and also
    // closes the list; the next hoveredPlace call therefore opens it again.
    panel->Object().SetActive(false);
    panel->Object().SetActive(true);
    Step(20, 0.02f);
    const glm::vec3 again = hoveredPlace();
    EXPECT_NEAR(again.y, expected.y, 0.01f) << "the highlight ends on the item, not where the item was";
}

} // namespace
