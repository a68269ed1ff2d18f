#pragma once
// The mission rule bar: one icon per rule in force. An update slides out the icons that changed,
// one by one, then slides the new ones in.

#include <functional>
#include <vector>

#include "ingame/KX_MissionRuleButton.h"
#include "platform/routine/Routine.h"
#include "platform/widgets/Label.h"

namespace QRN::KX {

class KX_RuleDisplayer : public Platform::Component {
    PLATFORM_TYPE_NAME("QRN.KX.KX_RuleDisplayer")
public:
    using ProgressDelegate = std::function<void()>;
    using Rules = std::vector<KX_MissionRuleModel*>;

    // The icon slots, left to right; their number caps the rules shown.
    std::vector<Platform::Ref<KX_MissionRuleButton>> RuleButtons;
    // The selected rule's text (with an alpha tween on it).
    Platform::Ref<Platform::Label> LabelRule;

    // Follows the running mission's rules, then calls back; nothing (and no call) without them.
    void UpdateRules(ProgressDelegate callback);
    // Empties every slot at once.
    void ClearRules();
    bool NeedUpdate(const Rules& rules) const;
    bool IsAnimating() const { return _isAnimating; }
    int SelectedIndex() const { return _selectedIndex; }
    // A tap on an icon opens its rule's text; on the open one, closes it. Dropped while moving.
    void OnRuleButtonClicked(int index);
    // The label closed and the icon slid out, at once.
    void ResetButton(KX_MissionRuleButton* button);

    static auto Fields() {
        return std::make_tuple(Platform::Field("RuleButtons", &KX_RuleDisplayer::RuleButtons), Platform::Field("LabelRule", &KX_RuleDisplayer::LabelRule));
    }

protected:
    void Awake() override;

private:
    Platform::Routine CoroutineUpdateRuleButtons(ProgressDelegate callback, Rules rules);
    Platform::Routine CoroutineHideButtons(Rules rules);
    Platform::Routine CoroutineShowButtons(Rules rules);
    Platform::Routine CoroutineSelectRule(int index);
    Platform::Routine CoroutineUnselectRule(int index);
    Platform::Routine CoroutineUnselectThenSelectRule(int index);
    // Only the label: fades it and switches it off (an open text with no selected icon).
    Platform::Routine CoroutineCloseLabel();
    KX_MissionRuleButton* Slot(int index) const;
    Platform::TweenAlpha* LabelFade() const;

    bool _isAnimating = false;
    int _selectedIndex = -1;
};

} // namespace QRN::KX
