/*
 * Fills the log page: hero portraits, fame standing with its table, threat level and the messages
 * of the mission or the campaign. IsMissionLog is the shared switch; a tab click changes it and
 * calls SyncWithGroup, which redraws the whole page from current game data. Show does the same
 * after the base class has shown the page. The table rows work out their own ranges from the
 * campaign's thresholds once they know their FameType.
 */
#include "ingame/KX_LogPageController.h"

#include <string>

#include "content/KX_GameData.h"
#include "content/KX_GameSerializer.h"
#include "engine/FameHelper.h"
#include "engine/KX_Campaign.h"
#include "engine/KX_GameController.h"
#include "engine/KX_LevelLoader.h"
#include "engine/KX_Mission.h"
#include "framework/QRNTools.h"
#include "ingame/KX_AudioExtension.h"
#include "ingame/ViewLooks.h"
#include "platform/widgets/Localization.h"
#include "platform/widgets/Markup.h"

namespace QRN::KX {

namespace {

void SetText(const Platform::Ref<Platform::Label>& label, const std::string& text) {
    if (label) label->SetText(text);
}

// An empty key gives empty text instead of a lookup.
std::string Localized(const std::string& key) { return key.empty() ? std::string() : Platform::Localization::Get(key); }

// Without a current campaign the page uses the ordinary fame layout.
bool IsRaid() {
    const KX_CampaignModel* campaign = KX_GameData::CurrentCampaign();
    return campaign && campaign->IsRaid;
}

} // namespace

// ---- fame table rows ----

void KX_FameRangeInfo::SetFameRange() {
    const KX_CampaignModel* campaign = KX_GameData::CurrentCampaign();
    if (!campaign) return;
    SetText(FameTitle, Localized(FameHelper::GetKey(FameType)));
    const auto& t = campaign->CampaignFameThresholds;
    const auto& r = campaign->RaidFameTiers;
    // A range ends one below the next threshold: if Noteworthy starts at 10 and Impressive at 20,
    // the Noteworthy row runs from 10 to 19. The thresholds must therefore rise from title to
    // title.
    int from = -1, to = -1;
    bool top = false;
    switch (FameType) {
    case Fame::Insignificant: from = t.Insignificant, to = t.Noteworthy - 1; break;
    case Fame::Noteworthy: from = t.Noteworthy, to = t.Impressive - 1; break;
    case Fame::Impressive: from = t.Impressive, to = t.Celebrated - 1; break;
    case Fame::Celebrated: from = t.Celebrated, to = t.Heroic - 1; break;
    case Fame::Heroic: from = t.Heroic, to = t.Legendary - 1; break;
    // The highest title has no upper bound, as does Platinum for raids, so only its start is
    // shown.
    case Fame::Legendary: from = t.Legendary, top = true; break;
    case Fame::Bronze: from = r.Bronze, to = r.Silver - 1; break;
    case Fame::Silver: from = r.Silver, to = r.Gold - 1; break;
    case Fame::Gold: from = r.Gold, to = r.Platinum - 1; break;
    case Fame::Platinum: from = r.Platinum, top = true; break;
    default: break;
    }
    // The number of inserts has to match the text: one for the open-ended form, two for the closed
    // one.
    std::vector<std::string> inserts = {std::to_string(from)};
    if (!top) inserts.push_back(std::to_string(to));
    SetText(FameRange, ViewLooks::FormatKey(top ? "FAME_RANGE_TOP" : "FAME_RANGE", inserts));
}

void KX_FameRangeInfo::Clear() {
    SetText(FameTitle, "");
    SetText(FameRange, "");
}

void KX_LogSlot::Awake() { ViewLooks::BindClick(ObjectPtr(), this, [this] { OnClicked(); }); }

// ---- the page ----

void KX_LogPageController::Awake() {
    KX_PageControllerBase::Awake();
    ViewLooks::BindClickOn(TabMissionLog, this, [this] { OnMissionLogToggleClicked(); });
    ViewLooks::BindClickOn(TabCampaignLog, this, [this] { OnCampaignLogToggleClicked(); });
}

void KX_LogPageController::Show(bool tween) {
    KX_PageControllerBase::Show(tween);
    // Runs on every opening, so changes made while the page was closed are picked up.
    SyncWithGroup();
}

void KX_LogPageController::OnButtonCloseClicked() { KX_PageControllerBase::OnButtonCloseClicked(); }

void KX_LogPageController::OnMissionLogToggleClicked() {
    // Clicking the tab already shown does nothing, not even a sound.
    if (IsMissionLog) return;
    KX_AudioExtension::PlayDefaultClickSound();
    IsMissionLog = true;
    SyncWithGroup();
}

void KX_LogPageController::OnCampaignLogToggleClicked() {
    if (!IsMissionLog) return;
    KX_AudioExtension::PlayDefaultClickSound();
    IsMissionLog = false;
    SyncWithGroup();
}

void KX_LogPageController::OnTimestampVisible(int timestamp) { SetText(LabelCurrentLogRound, std::to_string(timestamp)); }

void KX_LogPageController::SyncWithGroup() {
    // All portraits are hidden first, so those beyond the current party don't linger from an
    // earlier fill.
    for (auto& view : HeroMiniViews) ViewLooks::ShowObject(view.Get(), false);
    if (KX_GameData::PlayerList* players = KX_GameData::Players())
        for (size_t k = 0; k < players->size() && k < HeroMiniViews.size(); ++k) {
            KX_HeroMiniView* view = HeroMiniViews[k].Get();
            if (!view || !(*players)[k]) continue;
            // The model goes in first, as the status calls below do nothing on a view without a
            // hero.
            view->SetModel((*players)[k].get());
            view->SetActivationStatus(false, false);
            view->SetHeroStatus(KX_Hero::HeroStatus::Normal);
            view->SetHighlight(false);
            view->Object().SetActive(true);
        }

    GameFsmVariables* globals = KX_GameData::GlobalVariables();
    const int fame = globals ? globals->Fame() : 0;
    const KX_CampaignModel* campaign = KX_GameData::CurrentCampaign();
    // Raids grade fame by tier instead of title, which changes both the headline and the table
    // below.
    const bool raid = IsRaid();
    if (LabelFameTitle && campaign)
        LabelFameTitle->SetText(Localized(FameHelper::GetKey(raid ? campaign->GetFameTier(fame) : campaign->GetFameTitle(fame))));
    SetText(LabelFameLevel, Platform::Localization::Get("UI_FAME") + ": " + std::to_string(fame));

    if (!raid) {
        if (SpriteFameInfoBG) SpriteFameInfoBG->SetHeight(500);
        SetText(LabelFameInfoTitle, Platform::Localization::Get("FAME_TITLE"));
        SetText(LabelFameInfoDescription, Platform::Localization::Get("FAME_DESCRIPTION"));
        constexpr Fame kTitles[] = {Fame::Insignificant, Fame::Noteworthy, Fame::Impressive, Fame::Celebrated, Fame::Heroic, Fame::Legendary};
        // Titles are assigned by position before any row is filled, because SetFameRange reads the
        // row's FameType. Extra rows keep the type they have.
        for (size_t i = 0; i < FameRange.size() && i < std::size(kTitles); ++i)
            if (FameRange[i]) FameRange[i]->FameType = kTitles[i];
        for (auto& row : FameRange)
            if (row) row->SetFameRange();
    } else {
        if (SpriteFameInfoBG) SpriteFameInfoBG->SetHeight(400);
        SetText(LabelFameInfoTitle, Platform::Localization::Get("UI_RAID_TIER"));
        SetText(LabelFameInfoDescription, Platform::Localization::Get("FAME_DESCRIPTION_RAID"));
        // The title rows are blanked for a raid; the tier rows then use the FameType they already
        // hold.
        for (auto& row : FameRange)
            if (row) row->Clear();
        for (auto& row : TierRange)
            if (row) row->SetFameRange();
    }

    KX_GameSerializer* game = KX_GameData::Game();
    // The party name is escaped so that markup characters in it appear as plain text.
    if (LabelPartyName && game && game->SerializedGame) LabelPartyName->SetText(Platform::EscapeMarkup(game->SerializedGame->PartyName));
    if (MessageScrollList) MessageScrollList->TimestampVisible.AddOnce(this, [this](int timestamp) { OnTimestampVisible(timestamp); });
    UpdateLogTabVisuals();
    UpdateThreatLevel();
    LoadMessages();
    // The grid is arranged last, once it is settled which portraits are active.
    if (HeroGrid) HeroGrid->Reposition();
}

void KX_LogPageController::UpdateLogTabVisuals() {
    Platform::Widget* shown = IsMissionLog ? TabMissionLog.Get() : TabCampaignLog.Get();
    Platform::Widget* other = IsMissionLog ? TabCampaignLog.Get() : TabMissionLog.Get();
    // A tab already in front needs no change. Leaving here keeps the animations from replaying
    // each time the page is synced.
    if (!shown || !other || shown->Depth() > other->Depth()) return;
    // The two depths are swapped rather than raised: 3 for the shown tab and 5 for the other
    // become 5 and 3, so repeated switching never drifts upwards.
    const int depth = shown->Depth();
    shown->SetDepth(other->Depth());
    other->SetDepth(depth);
    if (auto* tween = shown->GetComponent<Platform::Tween>()) Common::QRNTools::ResetPlayForward(tween);
    if (auto* tween = other->GetComponent<Platform::Tween>()) Common::QRNTools::ResetPlayReverse(tween);
}

// The label is hidden on the world map and filled in the game scene; in other scenes it stays as
// it was. A missing mission or model shows a threat of 0.
void KX_LogPageController::UpdateThreatLevel() {
    if (!LabelThreatLevel) return;
    const Scene scene = KX_LevelLoader::CurrentScene();
    if (scene == Scene::WorldMap) {
        LabelThreatLevel->Object().SetActive(false);
    } else if (scene == Scene::Game) {
        LabelThreatLevel->Object().SetActive(true);
        const KX_GameController* controller = KX_GameController::Existing();
        const KX_Mission* mission = controller ? controller->CurrentMission() : nullptr;
        const int threat = mission && mission->Model ? mission->Model->ThreatLevel : 0;
        LabelThreatLevel->SetText(ViewLooks::FormatKey("UI_THREAT_LEVEL", {std::to_string(threat)}));
    }
}

std::string KX_LogPageController::GetCurrentLogRoundValue() {
    switch (KX_LevelLoader::CurrentScene()) {
    case Scene::WorldMap: {
        KX_Campaign* campaign = KX_Campaign::IsInitialized() ? KX_Campaign::Instance() : nullptr;
        // Between missions the value is the number of completed missions, so three finished
        // missions give "3".
        return campaign ? std::to_string(campaign->CompletedMissionIds.size()) : std::string("1");
    }
    case Scene::Game: {
        GameFsmVariables* globals = KX_GameData::GlobalVariables();
        const KX_GameController* controller = KX_GameController::Existing();
        // The round is used only while a mission is running; otherwise the log starts at "1".
        return controller && controller->CurrentMission() && globals ? std::to_string(globals->Round()) : std::string("1");
    }
    default: return "-1";
    }
}

void KX_LogPageController::LoadMessages() {
    KX_GameData* data = KX_GameData::IsInitialized() ? KX_GameData::Instance() : nullptr;
    // The log stays null until game data exists, which leads to the empty page below.
    const MasterMessageCache* log = !data ? nullptr : (IsMissionLog ? data->MessageCacheMission.get() : data->MessageCacheCampaign.get());
    const auto* groups = log ? &log->GetAllMessages() : nullptr;
    // The key of the last group is the upper end of the range to load; 0 stands for no groups.
    const int last = groups && !groups->empty() ? groups->rbegin()->first : 0;
    // Groups can exist without messages in the range from 1 to last, so the count decides, not
    // just the presence of groups.
    const bool hasMessages = groups && !groups->empty() && log->GetMessageCount(1, last) > 0;
    // The notice and the list exclude each other; all three are set before the early return so
    // that switching to an empty log hides the old list.
    if (LabelNoMessages) LabelNoMessages->Object().SetActive(!hasMessages);
    if (LabelCurrentLogRoundTitle) LabelCurrentLogRoundTitle->Object().SetActive(hasMessages);
    if (MessageScrollList) MessageScrollList->Object().SetActive(hasMessages);
    if (!hasMessages) return;
    if (LabelCurrentLogRoundTitle) LabelCurrentLogRoundTitle->UpdateLocalization(std::string(IsMissionLog ? "UI_ROUND" : "UI_CAMPAIGN_INTERMISSION"));
    SetText(LabelCurrentLogRound, GetCurrentLogRoundValue());
    // The list is filled after its object has been activated above, and it receives a pointer to
    // the cache's own groups.
    if (MessageScrollList) MessageScrollList->LoadMessages(groups, 1, last);
}

} // namespace QRN::KX
