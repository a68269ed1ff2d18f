/*
 * Presents the outcome of a mission and, on a tap, leads back to the world map. Show fills the
 * labels, hides the ally, skill and item elements that have nothing to tell, and collects the
 * others in order for a staged reveal with an ending stinger. It also keeps the outcome in
 * _wasVictory, because the tap comes later and GameToWorldmap needs it then. _isHiding lets one
 * tap through for each Show, and _reveal holds the running reveal so that a new Show or a tap can
 * stop it.
 */
#include "frontend/KX_RewardDialog.h"

#include "engine/KX_GameController.h"
#include "engine/KX_LevelLoader.h"
#include "framework/QRNTools.h"
#include "frontend/FrontendText.h"
#include "frontend/StagedReveal.h"
#include "ingame/KX_AudioExtension.h"
#include "platform/object/SceneObject.h"
#include "platform/widgets/Button.h"
#include "platform/widgets/Localization.h"

namespace QRN::KX {

namespace {

using Platform::Localization;
using Platform::Ref;
using Platform::SceneObject;

} // namespace

// missionName is a localization key, and credBonus ends up in the victory credits row.
void KX_RewardDialog::Show(bool victory, const std::string& missionName, int credFound, int credReward, int credBonus, int fameEarned,
                           int fameRound, int fameSurvival, int awardedXP, const std::vector<KX_InventoryItemModel*>& awardedItems,
                           const std::vector<KX_AllyModel*>& promotedAllies) {
    _wasVictory = victory;
    if (Platform::Label* result = _labelResult.Get())
        result->SetText(FrontendText::Format(victory ? "UI_VICTORY" : "UI_DEFEAT", {Localization::Get(missionName)}));
    SetCreditsAmount(credFound, credReward, credBonus);
    SetFameAmount(fameEarned, fameRound, fameSurvival);

    // Dropping null allies first makes an empty list mean that there is no line to show or reveal.
    std::vector<const KX_AllyModel*> allies;
    for (const KX_AllyModel* ally : promotedAllies)
        if (ally) allies.push_back(ally);
    if (Platform::Label* line = _labelAllyPromotion.Get()) {
        line->Object().SetActive(!allies.empty());
        std::string text;
        for (const KX_AllyModel* ally : allies) {
            if (!text.empty()) text += "\n";
            // Elite allies get the promotion text, others the support text; two allies give two
            // lines with one newline between them.
            text += FrontendText::Format(ally->IsElite ? "UI_PROMOTION_EARNED" : "UI_SUPPORT_NEXT_MISSION", {Localization::Get(ally->NameKey)});
        }
        line->SetText(text);
    }
    SceneObject* skillLine = nullptr;
    if (Platform::Label* xp = _labelXPReceived.Get()) {
        // The parent, when there is one, is switched and revealed in place of the label, so
        // anything else under it goes along.
        skillLine = xp->Object().Parent() ? xp->Object().Parent() : xp->ObjectPtr();
        skillLine->SetActive(awardedXP > 0);
        xp->SetText(FrontendText::Format("UI_SKILL_CARD_EARNED", {std::to_string(awardedXP)}));
    }

    std::vector<Ref<SceneObject>> reveal;
    for (SceneObject* element : {RevealElement(_spriteDarkening), RevealElement(_labelCreditsTotal), RevealElement(_labelCreditsFound),
                                 RevealElement(_labelCreditsReward), RevealElement(_labelCreditsVictory), RevealElement(_labelFameTotal),
                                 RevealElement(_labelFameEarned), RevealElement(_labelFameRoundBonus), RevealElement(_labelFameSurvivalBonus)})
        if (element) reveal.emplace_back(element);
    // The same conditions as above, so a hidden line takes no place in the reveal.
    if (!allies.empty() && _labelAllyPromotion) reveal.emplace_back(_labelAllyPromotion->ObjectPtr());
    if (awardedXP > 0 && skillLine) reveal.emplace_back(skillLine);
    for (size_t i = 0; i < ItemRewards.size(); ++i) {
        KX_InventoryItemMiniView* view = ItemRewards[i].Get();
        if (!view) continue;
        // With two items and four views, views 0 and 1 are filled and revealed, and 2 and 3 are
        // hidden.
        const bool used = i < awardedItems.size();
        view->Object().SetActive(used);
        if (!used) continue;
        view->SetModel(awardedItems[i]);
        reveal.emplace_back(view->ObjectPtr());
    }
    // Both layouts run after the active states are settled.
    if (Platform::Grid* grid = ItemRewardsGrid.Get()) grid->Reposition();
    if (Platform::Table* table = TablePromotionXP.Get()) table->Reposition();

    Object().SetActive(true);
    // CoroutineHideDialog leaves this set; clearing it here makes the dialog accept a tap again.
    _isHiding = false;
    if (_reveal.IsRunning()) StopCoroutine(_reveal);
    _reveal = StartCoroutine(CoroutineShowWithAnimation(victory, std::move(reveal)));
}

// Takes the elements by value, so the coroutine still owns them after Show has returned.
Platform::Routine KX_RewardDialog::CoroutineShowWithAnimation(bool victory, std::vector<Ref<SceneObject>> elements) {
    RevealTiming timing{0.2f, 0.7f, 0.2f};
    // victory is captured by value; it picks the stinger that is played.
    timing.stinger = [victory] { KX_AudioExtension::PlayEndingMusicStinger(victory); };
    timing.afterStinger = 0.1f;
    Platform::Routine reveal = CoroutineStagedReveal(InputBlocker, MenuAlpha, MenuScale, std::move(elements), std::move(timing));
    co_await std::move(reveal);
}

void KX_RewardDialog::Awake() {
    if (auto* button = GetComponent<Platform::Button>()) button->onClick.AddOnce(this, [this] { OnDialogClicked(); });
}

void KX_RewardDialog::OnDialogClicked() {
    if (_isHiding) return;
    _isHiding = true;
    if (_reveal.IsRunning()) StopCoroutine(_reveal);
    StartCoroutine(CoroutineHideDialog());
    // Asked for right after the fade is started, not once it has ended.
    KX_LevelLoader::GameToWorldmap(KX_GameController::CurrentMissionModel(), _wasVictory);
}

Platform::Routine KX_RewardDialog::CoroutineHideDialog() {
    if (MenuAlpha) co_await Common::QRNTools::CoroutinePlayReverse(Platform::Ref<Platform::Tween>(MenuAlpha.Get()));
    Object().SetActive(false);
}

void KX_RewardDialog::SetCreditsAmount(int creditsFound, int creditsReward, int creditsVictory) {
    SetLabelAmount(_labelCreditsFound.Get(), "UI_CREDITS_FOUND", creditsFound);
    SetLabelAmount(_labelCreditsReward.Get(), "UI_CREDITS_REWARD", creditsReward);
    SetLabelAmount(_labelCreditsVictory.Get(), "UI_CREDITS_VICTORY", creditsVictory);
    // Found 100, reward 50 and victory 25 give a total of 175.
    SetLabelAmount(_labelCreditsTotal.Get(), "UI_CREDITS_TOTAL", creditsFound + creditsReward + creditsVictory);
}

void KX_RewardDialog::SetFameAmount(int fameEarned, int roundBonus, int survivalBonus) {
    SetLabelAmount(_labelFameEarned.Get(), "UI_FAME_EARNED", fameEarned);
    SetLabelAmount(_labelFameRoundBonus.Get(), "UI_FAME_ROUND_BONUS", roundBonus);
    SetLabelAmount(_labelFameSurvivalBonus.Get(), "UI_FAME_SURVIVAL_BONUS", survivalBonus);
    SetLabelAmount(_labelFameTotal.Get(), "UI_FAME_TOTAL", fameEarned + roundBonus + survivalBonus);
}

void KX_RewardDialog::SetLabelAmount(Platform::Label* label, const std::string& titleKey, int amount) const {
    // TextColors[0] goes with amounts other than zero and TextColors[1] with zero; when the list
    // is too short, the missing colour is passed as null.
    const Platform::Color* nonZero = !TextColors.empty() ? &TextColors[0] : nullptr;
    const Platform::Color* zero = TextColors.size() > 1 ? &TextColors[1] : nullptr;
    FrontendText::SetAmountRow(label, titleKey, amount, nonZero, zero);
}

} // namespace QRN::KX
