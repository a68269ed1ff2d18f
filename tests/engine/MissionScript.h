#pragma once
// A mission played by script, headless: the interface hub with its activation card, the enemy
// activation engine and six enemy groups join a placed mission; then the "players" activate their
// heroes one at a time and confirm every enemy card until the rounds are played, and the mission
// ends in victory. Used by the replay test and the mission benchmark (no test framework here).

#include <string>
#include <vector>

#include "content/KX_GameData.h"
#include "content/KX_UserCollectionManager.h"
#include "engine/EnemyActivationTestSupport.h"
#include "engine/KX_EnemyActivationController.h"
#include "engine/KX_EnemyGroup.h"
#include "engine/KX_GameController.h"
#include "engine/KX_Mission.h"
#include "engine/KX_Player.h"
#include "ingame/KX_UI_Game.h"
#include "platform/object/SceneObject.h"
#include "platform/time/Time.h"
#include "platform/world/Runtime.h"

namespace MissionScripts {

using namespace QRN::KX;

// Regular and first/second-rank groups of five enemy types of the bundled content.
inline constexpr int kGroupModelIds[] = {101, 102, 201, 301, 401, 801};

struct EnemySide {
    KX_UI_Game* hub = nullptr;
    KX_EnemyActivationController* engine = nullptr;
};

// The hub with its card, the activation engine, and (unless the mission's script deploys its own)
// the six groups in play on the mission.
inline EnemySide AddEnemySide(KX_Mission* mission, bool withGroups = true) {
    EnemySide side;
    Platform::SceneObject* ui = Platform::SceneObject::Create("UI");
    side.hub = ui->AddComponent<KX_UI_Game>();
    side.hub->EnemyActivationPopup.Reset(EnemyActivationTests::MakeCard(ui));
    side.engine = Platform::SceneObject::Create("EnemyActivation")->AddComponent<KX_EnemyActivationController>();
    for (int id : kGroupModelIds) {
        if (!withGroups) break;
        auto* group = Platform::SceneObject::Create("Group" + std::to_string(id), &mission->Object())->AddComponent<KX_EnemyGroup>();
        group->Model = KX_UserCollectionManager::GetEnemyGroup(id, false);
        group->AddToTracker(false);
    }
    return side;
}

struct PlayResult {
    bool finished = false;
    int frames = 0;
    int heroActivations = 0;
    // Read just before the end of the mission resets the mission's globals.
    int roundsPlayed = 0;
    int peril = 0;
    int perilLevelsTriggered = 0;
    // One line per confirmed enemy card: round, group, target, bonus and action.
    std::vector<std::string> cards;
};

// Plays `rounds` rounds, then ends the mission in victory and lets its end run. A "player" acts at
// most every `pause` seconds of game time, as people at a table would.
inline PlayResult PlayMission(Platform::Runtime& runtime, KX_GameController* controller, KX_Mission* mission, const EnemySide& side,
                              int rounds, float dt = 0.1f, int maxFrames = 20000, double pause = 0.6) {
    PlayResult result;
    mission->BeginQuest();
    double lastAction = -pause;
    auto roundStarts = [mission] {
        const auto* var = mission->FSMQuest->Machine()->Variables().FindInt("RoundStarts");
        return var ? var->Value : 0;
    };
    for (; result.frames < maxFrames; ++result.frames) {
        runtime.StepFrames(1, dt);
        const double now = Platform::Time::TimeSinceStart();
        if (now - lastAction < pause) continue;
        const int round = KX_GameData::GlobalVariables()->Round();
        if (roundStarts() < round) continue; // the set-up or the end of a round is still running
        KX_EnemyActivationController* engine = side.engine;
        if (engine->IsRunning()) {
            const ActivationState state = engine->GetCurrentActivationState();
            if ((state != ActivationState::WaitingForFinish && state != ActivationState::DuringActivationEvent) ||
                !side.hub->EnemyActivationPopup->IsVisible())
                continue;
            const KX_EnemyActivation* activation = engine->currentActivation();
            KX_EnemyGroup* group = activation->Group.Get();
            result.cards.push_back(std::to_string(round) + " " + (group ? group->Object().Name() : "?") + " " + activation->TargetKey + " " +
                                   (activation->Bonus ? activation->Bonus->Key : "-") + " " +
                                   (activation->Action ? activation->Action->Key : "-"));
            engine->OnFinishButtonClicked();
            lastAction = now;
            continue;
        }
        if (side.hub->IsTurnTransitioning) continue;
        if (round > rounds) {
            result.roundsPlayed = round - 1;
            const GameFsmVariables* globals = KX_GameData::GlobalVariables();
            result.peril = globals->Peril();
            result.perilLevelsTriggered = int(globals->MinorPerilTriggered()) + int(globals->MajorPerilTriggered()) +
                                          int(globals->DeadlyPerilTriggered());
            controller->EndGame(true);
            runtime.StepFrames(static_cast<int>(3.0f / dt), dt);
            result.finished = true;
            return result;
        }
        for (const auto& player : *KX_GameData::Players())
            if (player && player->Hero && player->Hero->Activate()) {
                ++result.heroActivations;
                lastAction = now;
                break;
            }
    }
    return result;
}

} // namespace MissionScripts
