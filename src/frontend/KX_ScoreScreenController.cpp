/*
 * Turns stored high scores into the entries of a two-section screen. Show makes the object active
 * and starts CoroutineShow, which has LoadPage fill both sections before the panel fades in.
 * LoadPage takes the possible keys from GetHighScoreKeys, drops those without a record in the
 * player prefs and hands each remaining score to a slot's FillData, cloning the first slot when
 * the list runs out. The arrows load nothing: they switch between two grids that are already
 * filled. _currentSectionIndex decides which arrow is visible, so it has to change before
 * UpdateArrowVisibility runs.
 */
#include "frontend/KX_ScoreScreenController.h"

#include <algorithm>

#include "content/Fame.h"
#include "content/KX_CampaignModel.h"
#include "content/KX_CampaignScore.h"
#include "content/KX_UserCollectionManager.h"
#include "engine/FameHelper.h"
#include "content/KX_HeroModel.h"
#include "framework/QRNPlayerPrefs.h"
#include "frontend/FrontendText.h"
#include "frontend/SetupPages.h"
#include "ingame/ViewLooks.h"
#include "platform/object/SceneObject.h"
#include "platform/object/Template.h"
#include "platform/system/EnumNames.h"
#include "platform/widgets/Localization.h"
#include "platform/widgets/Markup.h"
#include "platform/widgets/Panel.h"
#include "ui/OrvelExtensions.h"

namespace QRN::KX {

using Platform::Localization;

namespace {
void SetText(const Platform::Ref<Platform::Label>& label, const std::string& text) {
    if (label) label->SetText(text);
}
void ShowObject(Platform::SceneObject* object, bool shown) {
    if (object) object->SetActive(shown);
}
// Passes null through, so ShowObject can take the object of an unset reference.
Platform::SceneObject* ObjectOf(const Platform::Component* c) { return c ? c->ObjectPtr() : nullptr; }
} // namespace

// ---- entry ----

void KX_CampaignScoreSlot::FillData(const KX_CampaignScore& score) {
    // Escaped so that characters in the name that mean markup to the label appear as plain text.
    SetText(LabelPartyName, Platform::EscapeMarkup(score.PartyName));
    if (!score.CampaignNameKey.empty()) SetText(LabelCampaignName, Localization::Get(score.CampaignNameKey));
    // Month, day, year without zero padding: 3, 7 and 2020 give "3/7/2020".
    SetText(LabelCompletionDate, std::to_string(score.CompletionMonth) + "/" + std::to_string(score.CompletionDay) + "/" +
                                     std::to_string(score.CompletionYear));
    if (LabelWinLossRecord) {
        // Visibility is set both ways, because the slot may be a copy of another entry or hold an
        // earlier load.
        LabelWinLossRecord->Object().SetActive(!score.IsRaid);
        if (!score.IsRaid)
            LabelWinLossRecord->SetText(FrontendText::Format("UI_MISSION_WIN_LOSS",
                                                             {std::to_string(score.MissionWin), std::to_string(score.MissionLoss)}));
    }
    ShowObject(WidgetRaidDetails.Get(), score.IsRaid);
    if (score.IsRaid) {
        // Base and bonus objectives appear as one sum: 12 and 3 show as 15.
        SetText(LabelObjectives, FrontendText::Format("UI_RAID_OBJECTIVES_SCORE",
                                                      {std::to_string(score.RaidObjectivesBase + score.RaidObjectivesBonus)}));
        SetText(LabelEnemies, FrontendText::Format("UI_RAID_ENEMIES_SCORE", {std::to_string(score.RaidEnemies)}));
        SetText(LabelPenalties, FrontendText::Format("UI_RAID_PENALTIES_SCORE", {std::to_string(score.RaidPenalties)}));
    }
    if (SpriteRaidTier) {
        SpriteRaidTier->Object().SetActive(score.IsRaid);
        if (score.IsRaid) SpriteRaidTier->SetSpriteName(FameHelper::GetTierName(static_cast<Fame>(score.RaidTier)) + kTierSuffix);
    }
    SetText(LabelTotalFame, Localization::Get("UI_FAME_TOTAL") + " " + std::to_string(score.TotalFame));
    // Stops at the shorter list: four images and six ids fill four images, and images beyond the
    // last id are left as they are.
    for (size_t i = 0; i < HeroImages.size() && i < score.HeroIds.size(); ++i) {
        Platform::SpriteWidget* image = HeroImages[i].Get();
        if (!image) continue;
        // The parent is switched where there is one, so whatever surrounds the picture disappears
        // with it. An image at the root is switched itself.
        Platform::SceneObject* holder = image->Object().Parent() ? image->Object().Parent() : image->ObjectPtr();
        const int id = score.HeroIds[i];
        holder->SetActive(id >= 0);
        if (id < 0) continue;
        KX_HeroModel* hero = KX_UserCollectionManager::GetHero(id, false);
        // A hero no longer in the content shows no picture.
        image->Object().SetActive(hero != nullptr);
        ViewLooks::ShowSprite(image, hero ? hero->Icon.Asset() : nullptr);
    }
    // Has to follow the loop, which decides which holders are shown.
    if (HeroTable) HeroTable->Reposition();
    if (LabelDifficulty) LabelDifficulty->SetKey(score.CampaignDifficultyKey);
}

// ---- screen ----

void KX_ScoreScreenController::Awake() {
    SetupPages::Bind(LeftArrow.Get(), this, [this] { OnPageLeft(); });
    SetupPages::Bind(RightArrow.Get(), this, [this] { OnPageRight(); });
}

// Lists the keys a record could have, without looking at the prefs. An id "C1" yields "C1_Normal"
// and then "C1_Hard", and this order is also the order of the entries on screen.
std::vector<std::string> KX_ScoreScreenController::GetHighScoreKeys(bool isRaid) {
    // Both branches end in a local copy. GetCampaigns hands back a pointer that is dereferenced,
    // so it must not be null.
    std::vector<KX_CampaignModel*> campaigns;
    if (isRaid)
        campaigns = KX_UserCollectionManager::GetRaids(false);
    else
        campaigns = *KX_UserCollectionManager::GetCampaigns(false, true);
    std::vector<std::string> keys;
    for (KX_CampaignModel* campaign : campaigns) {
        if (!campaign || campaign->HasTutorial) continue;
        for (const char* difficulty : {"Normal", "Hard"}) {
            std::string key = campaign->Id() + "_" + difficulty;
            // A campaign listed twice gives its keys once. The linear search keeps the order of
            // first appearance, which a sorted set would lose.
            if (std::find(keys.begin(), keys.end(), key) == keys.end()) keys.push_back(std::move(key));
        }
    }
    return keys;
}

namespace {
// A section lists every stored record: past its last entry a copy of its first one joins its grid,
// and the scroll view scrolls through them.
KX_CampaignScoreSlot* AddSlot(std::vector<Platform::Ref<KX_CampaignScoreSlot>>& slots) {
    KX_CampaignScoreSlot* first = slots.empty() ? nullptr : slots.front().Get();
    if (!first) return nullptr;
    Platform::InstantiateOptions options;
    options.parent = first->Object().Parent();
    // The number equals the index the copy will have: with three slots present it becomes "Entry3"
    // at index 3.
    options.name = "Entry" + std::to_string(slots.size());
    // By now the first slot usually shows a record, so the copy starts out with that content until
    // the caller runs FillData on it.
    Platform::SceneObject* copy = Platform::Templates::Clone(first->Object(), options);
    KX_CampaignScoreSlot* slot = copy ? copy->GetComponent<KX_CampaignScoreSlot>() : nullptr;
    // The list grows exactly when a slot is returned, and LoadPage relies on this when it indexes
    // slots[filled] afterwards.
    if (slot) slots.emplace_back(slot);
    return slot;
}
} // namespace

void KX_ScoreScreenController::LoadPage() {
    for (const bool isRaid : {false, true}) {
        auto& slots = isRaid ? RaidSlots : CampaignSlots;
        // Without a first slot there is nothing to clone, so the section is skipped.
        if (slots.empty()) continue;
        // Copies from earlier loads stay in the list and are reused. Hiding them all first keeps
        // leftovers out of sight when fewer records are found.
        for (const auto& slot : slots)
            if (slot) slot->Object().SetActive(false);
        size_t filled = 0;
        for (const std::string& key : GetHighScoreKeys(isRaid)) {
            // A missing slot stops the section from listing more.
            if (filled < slots.size() && !slots[filled]) continue;
            // Keys without a record use up no slot. If the first and third of three keys are
            // stored, they fill slots 0 and 1 with no gap.
            if (!Common::QRNPlayerPrefs::HasKey(key)) continue;
            if (filled >= slots.size() && !AddSlot(slots)) continue;
            KX_CampaignScoreSlot* slot = slots[filled].Get();
            slot->Object().SetActive(true);
            slot->FillData(KX_CampaignScore(key, isRaid));
            ++filled;
        }
        if (Platform::Grid* grid = (isRaid ? GridRaidSlots : GridCampaignSlots).Get()) grid->Reposition();
    }
}

// The index is reset before UpdateArrowVisibility reads it, and CoroutineShow then opens section 0
// to match.
void KX_ScoreScreenController::Show() {
    _currentSectionIndex = 0;
    Object().SetActive(true);
    UpdateArrowVisibility();
    StartCoroutine(CoroutineShow());
}

Platform::Routine KX_ScoreScreenController::CoroutineShow() {
    Object().SetActive(true);
    // Loading and choosing the section come before the fade, so the panel fades in with its
    // content in place.
    LoadPage();
    ShowSection(0);
    if (auto* panel = GetComponent<Platform::Panel>()) co_await Common::OrvelExtensions::FadeIn(panel, 0.25f);
}

void KX_ScoreScreenController::Hide() {
    if (auto* panel = GetComponent<Platform::Panel>()) StartCoroutine(Common::OrvelExtensions::FadeOut(panel, 0.25f, true));
}

// Any index but 0 means the raids. The arrows are left to the callers, which update them first.
void KX_ScoreScreenController::ShowSection(int index) {
    ShowObject(ObjectOf(GridCampaignSlots.Get()), index == 0);
    ShowObject(ObjectOf(GridRaidSlots.Get()), index != 0);
    SetText(LabelTitle, Localization::Get(index == 0 ? "UI_CAMPAIGNS" : "UI_RAIDS"));
    ResetScrollView();
}

// The index is not clamped here. Moving from 0 to 1 hides the right arrow, which keeps clicks on
// the arrows between 0 and 1.
void KX_ScoreScreenController::OnPageRight() {
    ++_currentSectionIndex;
    UpdateArrowVisibility();
    ShowSection(1);
}

void KX_ScoreScreenController::OnPageLeft() {
    --_currentSectionIndex;
    UpdateArrowVisibility();
    ShowSection(0);
}

void KX_ScoreScreenController::UpdateArrowVisibility() {
    ShowObject(LeftArrow.Get(), _currentSectionIndex > 0);
    ShowObject(RightArrow.Get(), _currentSectionIndex <= 0);
}

// Both sections share one scroll view, so without this the offset of a long list would carry over
// to the other one.
void KX_ScoreScreenController::ResetScrollView() {
    Platform::ScrollView* scroll = ScrollView.Get();
    if (!scroll) return;
    scroll->ResetPosition();
    // The transform and the panel's clip offset go back to zero together. If one kept its old
    // value, the visible window would no longer line up with the entries.
    scroll->GetTransform().SetLocalPosition(glm::vec3(0.0f));
    if (auto* panel = scroll->GetComponent<Platform::Panel>()) panel->SetClipOffset(glm::vec2(0.0f));
}

} // namespace QRN::KX
