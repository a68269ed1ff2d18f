#include "frontend/KX_RecapController.h"

#include "content/KX_GameData.h"
#include "framework/QRNDebug.h"
#include "framework/QRNTools.h"
#include "frontend/FrontendText.h"
#include "platform/object/SceneObject.h"
#include "platform/widgets/Localization.h"

namespace QRN::KX {

void KX_RecapController::CompileStats() {
    KX_GameSerializer* game = KX_GameData::Game();
    SerializedGame* record = game ? game->SerializedGame.get() : nullptr;
    KX_CampaignModel* campaign = KX_GameData::CurrentCampaign();
    if (!record || !campaign) {
        Common::QRNDebug::LogError("No finished game to record a high score for");
        return;
    }
    const std::string key = campaign->Id() + "_" + Platform::EnumName(static_cast<CampaignDifficulty>(record->CampaignDifficulty));
    _campaignScore = std::make_unique<KX_CampaignScore>(key, _isRaid);
    _campaignScore->SetScore(key);
    _isNewHighscore = _campaignScore->IsEqualOrHigherThanCurrentHighScore();
    _isEqualHighscore = false;
    if (_isNewHighscore) {
        _isEqualHighscore = _campaignScore->IsEqualToCurrentHighScore();
        _campaignScore->SetHasNewHighScore();
    }
}

Platform::Routine KX_RecapController::CoroutineShowRecap() {
    _isWindowOpen = true;
    Show();
    // The flow awaits this from its own sequence: a recap destroyed meanwhile ends the wait.
    co_await Platform::WaitUntil{[this] { return !_isWindowOpen; }, Platform::Ref<KX_RecapController>(this)};
}

void KX_RecapController::Show() {
    Object().SetActive(true);
    std::vector<Platform::Ref<Platform::SceneObject>> reveal;
    if (Platform::SceneObject* darkening = RevealElement(SpriteDarkening)) reveal.emplace_back(darkening);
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
    if (_reveal.IsRunning()) StopCoroutine(_reveal);
    _reveal = StartCoroutine(CoroutineStagedReveal(InputBlocker, MenuAlpha, MenuScale, std::move(reveal), RevealTiming{0.2f, 0.7f, RowDelay()}));
}

void KX_RecapController::OnDialogClicked() {
    if (_reveal.IsRunning()) StopCoroutine(_reveal);
    StartCoroutine(CoroutineHideDialog());
}

Platform::Routine KX_RecapController::CoroutineHideDialog() {
    if (MenuAlpha) co_await Common::QRNTools::CoroutinePlayReverse(Platform::Ref<Platform::Tween>(MenuAlpha.Get()));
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
