#include "ingame/KX_RuleDisplayer.h"

#include "engine/KX_GameController.h"
#include "engine/KX_Mission.h"
#include "framework/QRNTools.h"

namespace QRN::KX {

void KX_MissionRuleButton::SetRule(KX_MissionRuleModel* model) {
    Object().SetActive(true);
    if (SpriteImage) {
        auto sprite = model ? model->Image.Asset() : nullptr;
        SpriteImage->SetAtlas(sprite ? sprite->atlas : std::string());
        SpriteImage->SetSpriteName(sprite ? sprite->name : std::string());
    }
    Model = model;
}

void KX_MissionRuleButton::ClearRule() {
    if (SpriteImage) SpriteImage->SetSpriteName(std::string());
    Model = nullptr;
    Object().SetActive(false);
}

void KX_MissionRuleButton::ResetButtonVisual() {
    if (TweenVisible) {
        TweenVisible->SetFactor(0.0f);
        TweenVisible->Sample(0.0f);
    }
}

void KX_RuleDisplayer::UpdateRules(ProgressDelegate callback) {
    KX_GameController* controller = KX_GameController::Existing();
    KX_Mission* mission = controller ? controller->CurrentMission() : nullptr;
    if (!mission) return;
    StartCoroutine(CoroutineUpdateRuleButtons(std::move(callback), mission->Rules));
}

void KX_RuleDisplayer::ClearRules() {
    for (auto& slot : RuleButtons) {
        if (!slot || !slot->Model) continue;
        slot->ResetButtonVisual();
        slot->ClearRule();
    }
}

bool KX_RuleDisplayer::NeedUpdate(const Rules& rules) const {
    for (size_t i = 0; i < RuleButtons.size(); ++i) {
        KX_MissionRuleModel* wanted = i < rules.size() ? rules[i] : nullptr;
        const KX_MissionRuleButton* slot = RuleButtons[i].Get();
        if ((slot ? slot->Model : nullptr) != wanted) return true;
    }
    return false;
}

Platform::Routine KX_RuleDisplayer::CoroutineUpdateRuleButtons(ProgressDelegate callback, Rules rules) {
    if (NeedUpdate(rules)) {
        co_await CoroutineHideButtons(rules);
        co_await CoroutineShowButtons(rules);
    }
    if (callback) callback();
}

Platform::Routine KX_RuleDisplayer::CoroutineHideButtons(Rules rules) {
    _isAnimating = true;
    for (size_t i = 0; i < RuleButtons.size(); ++i) {
        Platform::Ref<KX_MissionRuleButton> slot = RuleButtons[i];
        if (!slot || !slot->Model) continue;
        if (i < rules.size() && slot->Model == rules[i]) continue;
        Platform::Ref<Platform::Tween> slide(slot->TweenVisible.Get());
        if (slide) co_await Common::QRNTools::CoroutinePlayReverse(slide);
        if (slot) slot->ClearRule();
    }
    _isAnimating = false;
}

Platform::Routine KX_RuleDisplayer::CoroutineShowButtons(Rules rules) {
    _isAnimating = true;
    for (size_t i = 0; i < RuleButtons.size() && i < rules.size(); ++i) {
        Platform::Ref<KX_MissionRuleButton> slot = RuleButtons[i];
        if (!slot || slot->Model) continue;
        slot->SetRule(rules[i]);
        Platform::Ref<Platform::Tween> slide(slot->TweenVisible.Get());
        if (slide) co_await Common::QRNTools::CoroutinePlayForward(slide);
    }
    _isAnimating = false;
}

} // namespace QRN::KX
