/*
 * Records the score of the finished game and runs the dialog that shows it. CompileStats has to
 * come before Show, since it builds _campaignScore and the two high-score flags that Show reads.
 * CoroutineShowRecap opens the dialog and waits on _isWindowOpen, which a tap clears by way of
 * OnDialogClicked and CoroutineHideDialog. Show gathers the elements in the order of their reveal,
 * darkening, heroes, then the rows of the derived class, and hands them to one staged reveal.
 */
#include "frontend/KX_RecapController.h"

#include "content/KX_GameData.h"
#include "framework/QRNDebug.h"
#include "framework/QRNTools.h"
#include "frontend/FrontendText.h"
#include "platform/object/SceneObject.h"
#include "frontend/KX_PartyOverviewController.h"
#include "platform/widgets/Button.h"
#include "platform/widgets/Layout.h"
#include "platform/widgets/Localization.h"

namespace QRN::KX {

void KX_RecapController::CompileStats() {
    KX_GameSerializer* game = KX_GameData::Game();
    SerializedGame* record = game ? game->SerializedGame.get() : nullptr;
    KX_CampaignModel* campaign = KX_GameData::CurrentCampaign();
    // _campaignScore is left as it was; if it was never built, Show skips the score line and the
    // rows.
    if (!record || !campaign) {
        Common::QRNDebug::LogError("No finished game to record a high score for");
        return;
    }
    const std::string key = campaign->Id() + "_" + Platform::EnumName(static_cast<CampaignDifficulty>(record->CampaignDifficulty));
    _campaignScore = std::make_unique<KX_CampaignScore>(key, _isRaid);
    _campaignScore->SetScore(key);
    _isNewHighscore = _campaignScore->IsEqualOrHigherThanCurrentHighScore();
    _isEqualHighscore = false;
    // Against a stored 120, a score of 120 sets both flags, 130 only the first and 110 neither.
    // The tie is tested before SetHasNewHighScore, because that call rewrites the stored record.
    if (_isNewHighscore) {
        _isEqualHighscore = _campaignScore->IsEqualToCurrentHighScore();
        _campaignScore->SetHasNewHighScore();
    }
}

Platform::Routine KX_RecapController::CoroutineShowRecap() {
    // Set before the wait, which would otherwise end at once; Show alone does not set it.
    _isWindowOpen = true;
    Show();
    // The flow awaits this from its own sequence: a recap destroyed meanwhile ends the wait.
    co_await Platform::WaitUntil{[this] { return !_isWindowOpen; }, Platform::Ref<KX_RecapController>(this)};
}

namespace {

// Cell i shows seat i of the finished game and is hidden past the last seat; the first child of
// each shown cell is revealed.
void ShowHeroes(const std::vector<Platform::Ref<KX_PartyOverviewManager>>& cells, Platform::Table* table,
                std::vector<Platform::Ref<Platform::SceneObject>>& reveal) {
    KX_GameSerializer* game = KX_GameData::Game();
    const SerializedGame* record = game ? game->SerializedGame.get() : nullptr;
    const size_t seats = record && record->Players ? record->Players->size() : 0;
    for (size_t i = 0; i < cells.size(); ++i) {
        KX_PartyOverviewManager* cell = cells[i].Get();
        if (!cell) continue;
        // With four cells and two seats, cells 0 and 1 are filled while 2 and 3 are switched off;
        // no record means no seats, so the whole row hides.
        cell->Object().SetActive(i < seats);
        if (i >= seats) continue;
        cell->DisplayHero((*record->Players)[i]);
        const auto children = cell->Object().Children();
        if (!children.empty()) reveal.emplace_back(children.front());
    }
    if (table) table->Reposition();
}

} // namespace

void KX_RecapController::Show() {
    // A fade cut short would leave this set, and the dialog would then ignore taps.
    _isHiding = false;
    Object().SetActive(true);
    // A tap anywhere on the dialog closes it.
    if (auto* button = GetComponent<Platform::Button>()) button->onClick.AddOnce(this, [this] { OnDialogClicked(); });
    std::vector<Platform::Ref<Platform::SceneObject>> reveal;
    if (Platform::SceneObject* darkening = RevealElement(SpriteDarkening)) reveal.emplace_back(darkening);
    ShowHeroes(HeroPortraits, TableHeroes.Get(), reveal);
    if (_campaignScore) {
        const KX_CampaignScore& score = *_campaignScore;
        std::string line;
        if (_isNewHighscore)
            line = Text(_isEqualHighscore ? "UI_TIED_HIGH_FAME_SCORE" : "UI_NEW_HIGH_FAME_SCORE");
        else
            line = OtherScoreLine(score);
        if (Platform::Label* label = LabelNewHighscore.Get()) label->SetText(line);
        FillRows(score, reveal);
    }
    // A reveal left from an earlier Show must not go on beside the new one over the same elements.
    if (_reveal.IsRunning()) StopCoroutine(_reveal);
    _reveal = StartCoroutine(CoroutineStagedReveal(InputBlocker, MenuAlpha, MenuScale, std::move(reveal), RevealTiming{0.2f, 0.7f, RowDelay()}));
}

void KX_RecapController::OnDialogClicked() {
    // A second tap while it fades would start the fade over.
    if (_isHiding) return;
    // Stopped first, so that the reveal does not work on the menu while it fades out.
    if (_reveal.IsRunning()) StopCoroutine(_reveal);
    _isHiding = true;
    StartCoroutine(CoroutineHideDialog());
}

Platform::Routine KX_RecapController::CoroutineHideDialog() {
    if (MenuAlpha) co_await Common::QRNTools::CoroutinePlayReverse(Platform::Ref<Platform::Tween>(MenuAlpha.Get()));
    _isHiding = false;
    // This ends the wait in CoroutineShowRecap; without MenuAlpha it comes at once, with no fade.
    _isWindowOpen = false;
    Object().SetActive(false);
}

void KX_RecapController::SetLabelAmount(Platform::Label* label, const std::string& titleKey, int amount) {
    FrontendText::SetAmountRow(label, titleKey, amount);
}

std::string KX_RecapController::Text(const std::string& key) { return Platform::Localization::Get(key); }

std::string KX_RecapController::Format(const std::string& key, const std::vector<std::string>& args) {
    return FrontendText::Format(key, args);
}

} // namespace QRN::KX
