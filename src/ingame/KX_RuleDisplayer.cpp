/*
 * Brings a row of icon slots into line with a wanted rule list and opens one rule's text at a
 * time, both as coroutines that play tweens and wait for them. A slot's Model records what it
 * shows: comparing it with the list decides whether anything moves, which icons leave and which
 * slots are free. An update closes the open text first, then empties the changed slots, then fills
 * the empty ones, and each step relies on the one before. _isAnimating makes taps drop while icons
 * move, and _selectedIndex is the open slot, -1 for none.
 */
#include "ingame/KX_RuleDisplayer.h"

#include "engine/KX_GameController.h"
#include "engine/KX_Mission.h"
#include "framework/QRNTools.h"
#include "platform/widgets/Button.h"
#include "platform/widgets/Localization.h"

namespace QRN::KX {

void KX_MissionRuleButton::SetRule(KX_MissionRuleModel* model) {
    Object().SetActive(true);
    if (SpriteImage) {
        // A null model, or an image without a sprite, clears both names, so the slot can't keep
        // the previous rule's picture.
        auto sprite = model ? model->Image.Asset() : nullptr;
        SpriteImage->SetAtlas(sprite ? sprite->atlas : std::string());
        SpriteImage->SetSpriteName(sprite ? sprite->name : std::string());
    }
    Model = model;
}

void KX_MissionRuleButton::ClearRule() {
    if (SpriteImage) SpriteImage->SetSpriteName(std::string());
    // The null Model is what marks the slot as free for CoroutineShowButtons.
    Model = nullptr;
    Object().SetActive(false);
}

void KX_MissionRuleButton::ResetButtonVisual() {
    // The casts give the braced list one element type. Factor 0 plus a sample puts each tween at
    // its start pose at once, without playing it.
    for (Platform::Tween* t : {static_cast<Platform::Tween*>(TweenColorGlow1.Get()), static_cast<Platform::Tween*>(TweenColorGlow2.Get()),
                               static_cast<Platform::Tween*>(TweenSelected.Get()), static_cast<Platform::Tween*>(TweenVisible.Get())}) {
        if (!t) continue;
        t->SetFactor(0.0f);
        t->Sample(0.0f);
    }
}

void KX_RuleDisplayer::UpdateRules(ProgressDelegate callback) {
    KX_GameController* controller = KX_GameController::Existing();
    KX_Mission* mission = controller ? controller->CurrentMission() : nullptr;
    if (!mission) return;
    // The coroutine takes the rules by value, so a change to the mission's list during its waits
    // can't disturb the loops.
    StartCoroutine(CoroutineUpdateRuleButtons(std::move(callback), mission->Rules));
}

void KX_RuleDisplayer::Awake() {
    for (size_t i = 0; i < RuleButtons.size(); ++i) {
        KX_MissionRuleButton* slot = RuleButtons[i].Get();
        if (!slot) continue;
        slot->Index = static_cast<int>(i);
        // The lambda holds a copy of the slot number. Empty entries are skipped but still use up a
        // number, so it always matches the position in RuleButtons.
        if (auto* button = slot->GetComponent<Platform::Button>()) button->onClick.Add(this, [this, index = static_cast<int>(i)] { OnRuleButtonClicked(index); });
    }
}

KX_MissionRuleButton* KX_RuleDisplayer::Slot(int index) const {
    // The sign is tested before the cast, so -1 for "none selected" gives null instead of a huge
    // index.
    return index >= 0 && static_cast<size_t>(index) < RuleButtons.size() ? RuleButtons[static_cast<size_t>(index)].Get() : nullptr;
}

Platform::TweenAlpha* KX_RuleDisplayer::LabelFade() const { return LabelRule ? LabelRule->GetComponent<Platform::TweenAlpha>() : nullptr; }

void KX_RuleDisplayer::ResetButton(KX_MissionRuleButton* button) {
    if (Platform::TweenAlpha* fade = LabelFade()) {
        fade->SetFactor(0.0f);
        fade->Sample(0.0f);
    }
    if (LabelRule) LabelRule->Object().SetActive(false);
    if (button) button->ResetButtonVisual();
}

void KX_RuleDisplayer::ClearRules() {
    for (auto& slot : RuleButtons) {
        if (!slot || !slot->Model) continue;
        ResetButton(slot.Get());
        slot->ClearRule();
    }
    // A stale index would make the next tap on that slot count as a closing tap.
    _selectedIndex = -1;
}

void KX_RuleDisplayer::OnRuleButtonClicked(int index) {
    if (_isAnimating || !Slot(index)) return;
    if (index == _selectedIndex) {
        StartCoroutine(CoroutineUnselectRule(index));
        _selectedIndex = -1;
        return;
    }
    const int previous = _selectedIndex;
    // Set before the coroutine starts, because CoroutineUnselectThenSelectRule reads its target
    // from here. With slot 0 open and a tap on 2, it gets 0 to close and finds 2 to open.
    _selectedIndex = index;
    if (previous < 0)
        StartCoroutine(CoroutineSelectRule(index));
    else
        StartCoroutine(CoroutineUnselectThenSelectRule(previous));
}

Platform::Routine KX_RuleDisplayer::CoroutineSelectRule(int index) {
    Platform::Ref<KX_MissionRuleButton> slot(Slot(index));
    if (!slot) co_return;
    _isAnimating = true;
    for (Platform::Tween* t : {static_cast<Platform::Tween*>(slot->TweenColorGlow1.Get()), static_cast<Platform::Tween*>(slot->TweenColorGlow2.Get()),
                               static_cast<Platform::Tween*>(slot->TweenSelected.Get())})
        if (t) t->PlayForward();
    if (Platform::Label* label = LabelRule.Get()) {
        label->Object().SetActive(true);
        glm::vec3 at = label->GetTransform().Position();
        // Only x comes from the icon; the label keeps its own height and depth.
        at.x = slot->GetTransform().Position().x;
        label->GetTransform().SetPosition(at);
        label->SetText(slot->Model ? Platform::Localization::Get(slot->Model->Key) : std::string());
        Platform::Ref<Platform::Tween> fade(LabelFade());
        if (fade) co_await Common::QRNTools::CoroutinePlayForward(fade);
    }
    _isAnimating = false;
}

Platform::Routine KX_RuleDisplayer::CoroutineUnselectRule(int index) {
    Platform::Ref<KX_MissionRuleButton> slot(Slot(index));
    _isAnimating = true;
    // The fade and the glows run alongside. Only TweenSelected is waited for, and its end decides
    // when the label is switched off.
    if (Platform::TweenAlpha* fade = LabelFade()) fade->PlayReverse();
    if (slot) {
        for (Platform::Tween* t : {static_cast<Platform::Tween*>(slot->TweenColorGlow1.Get()), static_cast<Platform::Tween*>(slot->TweenColorGlow2.Get())})
            if (t) t->PlayReverse();
        Platform::Ref<Platform::Tween> raise(slot->TweenSelected.Get());
        if (raise) co_await Common::QRNTools::CoroutinePlayReverse(raise);
    }
    if (LabelRule) LabelRule->Object().SetActive(false);
    _isAnimating = false;
}

Platform::Routine KX_RuleDisplayer::CoroutineUnselectThenSelectRule(int index) {
    co_await CoroutineUnselectRule(index);
    co_await CoroutineSelectRule(_selectedIndex);
}

Platform::Routine KX_RuleDisplayer::CoroutineCloseLabel() {
    Platform::Ref<Platform::Tween> fade(LabelFade());
    if (fade) co_await Common::QRNTools::CoroutinePlayReverse(fade);
    if (LabelRule) LabelRule->Object().SetActive(false);
}

// Slots past the end of the list should be empty, and rules past the last slot are not compared.
// With slots A, B, empty: rules A, B match, while rules A alone differ at index 1, which still
// holds B.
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
        if (LabelRule && LabelRule->Object().ActiveSelf()) {
            // A text still fading out after its icon's tap has no slot to close: only the label goes.
            if (Slot(_selectedIndex))
                co_await CoroutineUnselectRule(_selectedIndex);
            else
                co_await CoroutineCloseLabel();
            _selectedIndex = -1;
        }
        co_await CoroutineHideButtons(rules);
        co_await CoroutineShowButtons(rules);
    }
    // Also reached when the slots already matched, so the caller can go on either way.
    if (callback) callback();
}

Platform::Routine KX_RuleDisplayer::CoroutineHideButtons(Rules rules) {
    _isAnimating = true;
    for (size_t i = 0; i < RuleButtons.size(); ++i) {
        Platform::Ref<KX_MissionRuleButton> slot = RuleButtons[i];
        if (!slot || !slot->Model) continue;
        // An icon stays only if the same rule is wanted at the same position. With A, B shown and
        // only B wanted, both slots are emptied and B slides in again at slot 0.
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
        // A slot that still has a Model here is one CoroutineHideButtons kept, so hiding must run
        // first.
        if (!slot || slot->Model) continue;
        slot->SetRule(rules[i]);
        Platform::Ref<Platform::Tween> slide(slot->TweenVisible.Get());
        if (slide) co_await Common::QRNTools::CoroutinePlayForward(slide);
    }
    _isAnimating = false;
}

} // namespace QRN::KX
