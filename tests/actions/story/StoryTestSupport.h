#pragma once
// The story actions on the bundled interface: a script whose answers lead to states named after
// their events, test texts beside the English table, and taps on any of the hub's dialogs.

#include <string>
#include <vector>

#include "../deployment/DeploymentTestSupport.h"
#include "platform/widgets/Localization.h"

namespace StoryTests {

using namespace QRN::KX;
using QRN::Common::MessagePopup;

class StoryTest : public DeploymentTests::DeploymentTest {
public:
    void SetUp() override {
        DeploymentTest::SetUp();
        ASSERT_TRUE(Platform::Localization::LoadCSV("KEY,English\nSTORY_TEST_MSG,The gate is open.\nSTORY_TEST_LEFT,Take the left road\n"
                                                    "STORY_TEST_RIGHT,Take the right road\nSTORY_TEST_BACK,Turn back\n"
                                                    "STORY_TEST_MISSION,The Quiet Harbour\nSTORY_TEST_YES,Agreed\n"));
        missionModel.NameKey = "STORY_TEST_MISSION";
        // Scripts name content models.
        KX_Database::SetCurrent(_db);
    }

    // "GO" (from anywhere) enters "Act" holding the actions; "FINISHED" leads to "Done" and "AWAY"
    // to "Away"; "CONFIRM", "CANCEL", "A", "B" and "C" lead from any state to a state of their name.
    Platform::StateMachineComponent* Script(const Platform::Json& actions) {
        Platform::Json def = Platform::Json::parse(R"({"name": "Story", "events": ["GO", "AWAY", "CONFIRM", "CANCEL", "A", "B", "C"],
            "variables": [{"name": "Source", "type": "object"}, {"name": "Sum", "type": "int", "value": 0},
                          {"name": "Mask", "type": "int", "value": -1}, {"name": "Count", "type": "int", "value": -1},
                          {"name": "Single", "type": "int", "value": -1}, {"name": "Yes", "type": "bool", "value": true}],
            "states": [{"name": "Idle"},
                       {"name": "Act", "transitions": [{"event": "FINISHED", "to": "Done"}, {"event": "AWAY", "to": "Away"}]},
                       {"name": "Done"}, {"name": "Away"}, {"name": "CONFIRM"}, {"name": "CANCEL"}, {"name": "A"}, {"name": "B"}, {"name": "C"}],
            "globalTransitions": [{"event": "GO", "to": "Act"}, {"event": "CONFIRM", "to": "CONFIRM"}, {"event": "CANCEL", "to": "CANCEL"},
                                  {"event": "A", "to": "A"}, {"event": "B", "to": "B"}, {"event": "C", "to": "C"}],
            "startState": "Idle"})");
        def["states"][1]["actions"] = actions.is_array() ? actions : Platform::Json::array({actions});
        questObject = Platform::SceneObject::Create("Story");
        auto* fsm = questObject->AddComponent<Platform::StateMachineComponent>();
        EXPECT_TRUE(fsm->SetDefinition(def, "story"));
        Step();
        return fsm;
    }
    static std::string Go(Platform::StateMachineComponent* fsm) {
        fsm->Machine()->SendEvent("GO");
        return fsm->Machine()->ActiveStateName();
    }
    static std::string At(Platform::StateMachineComponent* fsm) { return fsm->Machine()->ActiveStateName(); }
    static int Int(Platform::StateMachineComponent* fsm, const char* name) { return fsm->Machine()->Variables().FindInt(name)->Value; }

    static bool Open(const MessagePopup* popup) { return popup && popup->Object().ActiveInHierarchy(); }
    static QRN::Common::MessageButtonController* ButtonsOf(MessagePopup* popup) { return popup->_buttonController.Get(); }
    static std::string TextOf(MessagePopup* popup) {
        auto* label = popup && popup->_localizedText ? popup->_localizedText->GetComponent<Platform::Label>() : nullptr;
        return label ? label->Text() : std::string();
    }
    // The one dialog of the hub that is open; null for none.
    MessagePopup* OpenDialog() const {
        for (auto* popup : {&hub->MessageDialog, &hub->MessageDialogTutorial, &hub->MessageDialogWorldmap, &hub->MessageDialogWorldmapTutorial,
                            &hub->MessageDialogTask, &hub->MessageDialogInterrupt})
            if (Open(popup->Get())) return popup->Get();
        return nullptr;
    }
    // Until some dialog is open and takes taps.
    MessagePopup* WaitOpen(float seconds = 3.0f) {
        for (float t = 0; t < seconds; t += 0.05f) {
            if (MessagePopup* popup = OpenDialog()) {
                Step(16, 0.05f);
                return popup;
            }
            Step(1, 0.05f);
        }
        return nullptr;
    }
    void TapButton(const Platform::Ref<QRN::Common::GameViewButton>& button, int frames = 12) {
        ASSERT_TRUE(button);
        Tap(&button->Object(), frames);
    }

    // The texts of the current game log, in order.
    static std::vector<std::string> LogLines() {
        std::vector<std::string> out;
        if (MasterMessageCache* log = KX_GameData::GetCurrentMessageCache())
            for (const auto& [index, lines] : log->GetAllMessages()) out.insert(out.end(), lines.begin(), lines.end());
        return out;
    }

    static Platform::Json Action(const char* type, Platform::Json fields = Platform::Json::object()) {
        Platform::Json action = Platform::Json::object();
        action["type"] = std::string("QRN.KX.Actions.") + type;
        action["fields"] = fields.is_null() ? Platform::Json::object() : fields;
        return action;
    }
    // The action with the test's message.
    static Platform::Json Message(const char* type, Platform::Json fields = Platform::Json::object()) {
        fields["Message"] = {{"Key", "STORY_TEST_MSG"}};
        return Action(type, fields);
    }
};

} // namespace StoryTests
