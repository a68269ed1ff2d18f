/*
 * Checks how a multiple choice popup maps a list of items onto a fixed row of buttons and reports
 * the chosen one. A test shows the popup with a vector of items, clicks a button and compares the
 * pointer that comes back with the address of the item at the same index. The last test is
 * separate and needs no scene: it checks how a confirm/cancel text pair is built.
 */
#include <gtest/gtest.h>

#include "MessagePopupTestSupport.h"
#include "ui/MultipleChoicePopup.h"

using namespace PopupTests;

namespace {

class ChoicePopupTest : public PopupTest {
protected:
    void SetUp() override {
        PopupTest::SetUp();
        SceneObject* o = SceneObject::Create("Choices", root);
        // Left inactive on purpose: Show has to activate the popup, and the first test checks that
        // it does.
        o->SetActive(false);
        choice = o->AddComponent<MultipleChoicePopup>();
        SceneObject* text = SceneObject::Create("Text", o);
        questionLabel = text->AddComponent<Label>();
        choice->_localizedText.Reset(text->AddComponent<QRN::Common::UILocalizationPacket>());
        for (int i = 0; i < 5; ++i) choice->_linkedButtons.emplace_back(MakeButton(o, "Answer" + std::to_string(i)));
        Step();
    }
    MultipleChoicePopup* choice = nullptr;
    Label* questionLabel = nullptr;
};

TEST_F(ChoicePopupTest, ThreeChoicesOnFiveButtonsAnswerOnceAndHide) {
    // Answers are compared by address, so this vector must neither grow nor go away while the
    // popup is in use.
    std::vector<MessageChoiceItem> items(3);
    items[0].Localization = {"UI_YES"};
    items[1].Localization = {"UI_NO"};
    items[2].HasDependencies = true; // not applied here: still clickable
    std::vector<const MessageChoiceItem*> answers;
    choice->Show(story, &items, [&](const MessageChoiceItem* item) { answers.push_back(item); });
    Step();
    EXPECT_TRUE(choice->Object().ActiveSelf());
    EXPECT_EQ(questionLabel->Text(), "The doors open.");
    for (size_t i = 0; i < 5; ++i) EXPECT_EQ(Shown(choice->_linkedButtons[i]), i < 3);
    EXPECT_EQ(Text(choice->_linkedButtons[1]), "No");
    EXPECT_TRUE(choice->_linkedButtons[2]->ToolkitButton()->IsButtonEnabled());
    Click(choice->_linkedButtons[1]);
    EXPECT_EQ(answers, std::vector<const MessageChoiceItem*>{&items[1]});
    EXPECT_FALSE(choice->Object().ActiveSelf());
    // Activated again by hand so that the second click lands on an active button; the count
    // staying at 1 then comes from the removed hook, not from a hidden object.
    choice->Object().SetActive(true);
    Click(choice->_linkedButtons[0]);
    EXPECT_EQ(answers.size(), 1u) << "the buttons were unhooked before the answer";
}

TEST_F(ChoicePopupTest, ASecondShowReplacesCallbackAndModelsAndHooksOnce) {
    std::vector<MessageChoiceItem> first(2), second(4);
    int firstAnswers = 0;
    std::vector<const MessageChoiceItem*> answers;
    choice->Show(story, &first, [&](const MessageChoiceItem*) { ++firstAnswers; });
    choice->Show(story, &second, [&](const MessageChoiceItem* item) { answers.push_back(item); });
    Step();
    // Index 3 exists only in the second list. A hook left over from the first Show would add a
    // second entry to the answers or raise firstAnswers.
    Click(choice->_linkedButtons[3]);
    EXPECT_EQ(firstAnswers, 0);
    EXPECT_EQ(answers, std::vector<const MessageChoiceItem*>{&second[3]}) << "one answer, from the second question";
}

TEST(ConfirmCancelLocalizationTest, KeysBecomePackets) {
    QRN::Common::ConfirmCancelLocalization fromKeys("UI_YES", "UI_NO");
    EXPECT_EQ(fromKeys.ConfirmLocalization().Key, "UI_YES");
    EXPECT_EQ(fromKeys.CancelLocalization().Key, "UI_NO");
    QRN::Common::ConfirmCancelLocalization fromPackets(QRN::Common::LocalizationPacket{"A"}, QRN::Common::LocalizationPacket{"B"});
    EXPECT_EQ(fromPackets.CancelLocalization().Key, "B");
}

} // namespace
