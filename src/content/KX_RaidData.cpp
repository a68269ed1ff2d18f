/*
 * Collects values from the raid's scripts while it runs and turns them, with the time stamps, into
 * analytics events at its end. AddData filters out the party name and spreads the rest over packs
 * of limited size. SendData first builds the summary from the current mission, the saved game and
 * the global variables; only if that succeeds does it send the summary, the playtime and the
 * packs. It therefore has to be called while the mission and the game data still exist.
 */
#include "content/KX_RaidData.h"

#include <cstdint>

#include "content/KX_GameData.h"
#include "content/KX_Globals.h"
#include "content/KX_HeroModel.h"
#include "content/KX_MissionModel.h"
#include "engine/KX_GameController.h"
#include "engine/KX_Player.h"
#include "framework/QRNDebug.h"
#include "platform/fsm/FsmVariables.h"
#include "platform/system/Analytics.h"
#include "platform/system/EnumNames.h"
#include "platform/time/Time.h"

namespace QRN::KX {

namespace {

constexpr const char* kPartyNameVariable = KX_Globals::FsmGlobalVariablePartyName;

// The four plain kinds become plain JSON values; any other kind is written by the variable's own
// ToJson.
Platform::Json ValueOf(const Platform::FsmVariable& variable) {
    const Platform::FsmValue value = variable.Boxed();
    if (const bool* b = std::get_if<bool>(&value)) return *b;
    if (const int* i = std::get_if<int>(&value)) return *i;
    if (const float* f = std::get_if<float>(&value)) return *f;
    if (const std::string* s = std::get_if<std::string>(&value)) return *s;
    Platform::FieldContext ctx;
    return variable.ToJson(ctx);
}

// The summary of the raid; false (logged) when something it names is missing.
bool BuildSummary(bool isVictory, Platform::Analytics::Data& summary) {
    KX_MissionModel* mission = KX_GameController::CurrentMissionModel();
    KX_GameSerializer* game = KX_GameData::Game();
    SerializedGame* record = game ? game->SerializedGame.get() : nullptr;
    GameFsmVariables* globals = KX_GameData::GlobalVariables();
    if (!mission || !record || !globals) {
        Common::QRNDebug::LogException("Raid data: no current mission, game or global variables; the raid events are dropped");
        return false;
    }
    summary.emplace_back("RaidId", mission->Id());
    summary.emplace_back("Difficulty", Platform::EnumName(static_cast<CampaignDifficulty>(record->CampaignDifficulty)));
    summary.emplace_back("Win?", isVictory);
    summary.emplace_back("Rounds", globals->Round());
    summary.emplace_back("Fame", globals->Fame());
    if (!record->Players) return true;
    for (size_t i = 0; i < record->Players->size(); ++i) {
        const auto& player = (*record->Players)[i];
        if (!player || !player->Hero || !player->Hero->Model()) {
            Common::QRNDebug::LogException("Raid data: seat " + std::to_string(i) + " has no hero; the raid events are dropped");
            return false;
        }
        // Seats count from 0, so the first entry is named Hero0_HeroId_HeroState. Its value joins
        // the hero's name key and the name of the status with an underscore.
        summary.emplace_back("Hero" + std::to_string(i) + "_HeroId_HeroState",
                             player->Hero->Model()->NameKey + "_" + std::string(Platform::EnumName(player->Hero->Status())));
    }
    return true;
}

// The analytics sink gets numbers and ids only: a text the players typed (the party name) is
// never collected, whether the script hands over the global itself or a copy of its value.
bool IsPlayerText(const Platform::FsmVariable& variable) {
    if (variable.Kind() != Platform::FsmVarKind::String) return false;
    if (variable.Name() == kPartyNameVariable) return true;
    const GameFsmVariables* globals = KX_GameData::GlobalVariables();
    const std::string partyName = globals ? globals->PartyName() : std::string();
    const Platform::FsmValue value = variable.Boxed();
    const std::string* text = std::get_if<std::string>(&value);
    // An empty party name is not compared, since otherwise every empty string variable would be
    // held back.
    return text && !partyName.empty() && *text == partyName;
}

} // namespace

KX_RaidData::KX_RaidData(int selectRaidTime) : SelectRaidTime(selectRaidTime), StartCampaignTime(Now()) {}

int KX_RaidData::Now() { return static_cast<int>(Platform::Time::TimeSinceStart()); }

// Null variables are skipped. Just the pack being filled is searched for a name: after eleven
// different names, ten are in pack 0 and the last in pack 1, and if the first name comes again it
// gets a new entry in pack 1.
void KX_RaidData::AddData(const std::vector<std::shared_ptr<Platform::FsmVariable>>& variables) {
    if (_subDataDicts.empty()) {
        _subDataDicts.emplace_back();
        _currentDictIndex = 0;
    }
    for (const auto& variable : variables) {
        if (!variable) continue;
        if (IsPlayerText(*variable)) {
            Common::QRNDebug::LogWarning("Raid data: the party name is not sent; " + variable->DisplayName() + " is left out");
            continue;
        }
        Pack* pack = &_subDataDicts[static_cast<size_t>(_currentDictIndex)];
        const std::string& name = variable->DisplayName();
        auto same = std::find_if(pack->begin(), pack->end(), [&](const auto& entry) { return entry.first == name; });
        if (same != pack->end()) {
            same->second = ValueOf(*variable);
            continue;
        }
        if (pack->size() >= kPackSize) {
            _subDataDicts.emplace_back();
            _currentDictIndex = static_cast<int>(_subDataDicts.size()) - 1;
            // The pointer must be taken again, because adding a pack may move the whole vector and
            // leave the old pointer dangling.
            pack = &_subDataDicts.back();
        }
        pack->emplace_back(name, ValueOf(*variable));
    }
}

void KX_RaidData::SendData(bool isVictory) {
    Platform::Analytics::Data summary;
    // Leaving here sends nothing and keeps the packs filled, so a later call can still send them.
    if (!BuildSummary(isVictory, summary)) return;
    Platform::Analytics::CustomEvent("RaidFinished-summary", summary);

    Platform::Analytics::Data playtime;
    // Wide: stamps read from a damaged save may lie any distance apart.
    auto span = [&playtime](const char* name, int from, int to) {
        // A stamp of 0 means the moment was not recorded, and the span is left out. Without
        // SelectArmoryTime both spans that touch it are missing, while SelectRaid_to_EndRaid is
        // still sent if its own two stamps are set. Stamps 120 and 300 give 180 seconds.
        if (from != 0 && to != 0) playtime.emplace_back(name, static_cast<int64_t>(to) - from);
    };
    span("SelectRaid_to_StartCampaign", SelectRaidTime, StartCampaignTime);
    span("StartCampaign_to_SelectArmory", StartCampaignTime, SelectArmoryTime);
    span("SelectArmory_to_BeginRaid", SelectArmoryTime, BeginRaidTime);
    span("BeginRaid_to_FinishFirstActivation", BeginRaidTime, FinishFirstActivationTime);
    span("FinishFirstActivation_to_EndRaid", FinishFirstActivationTime, EndRaidTime);
    span("SelectRaid_to_EndRaid", SelectRaidTime, EndRaidTime);
    Platform::Analytics::CustomEvent("RaidFinished-playtime", playtime);

    for (size_t p = 0; p < _subDataDicts.size(); ++p) {
        Pack& pack = _subDataDicts[p];
        if (pack.empty()) continue;
        // The event number is the pack's index. Emptied packs stay in the list and the fill index
        // stays put, so values added later go into the last pack and are sent under its number.
        Platform::Analytics::CustomEvent("RaidFinished-fsm_data" + std::to_string(p), Platform::Analytics::Data(pack.begin(), pack.end()));
        pack.clear();
    }
}

} // namespace QRN::KX
