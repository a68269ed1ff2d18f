#pragma once
// The mission rule bar: one icon per rule in force. An update slides out the icons that changed,
// one by one, then slides the new ones in.

#include <functional>
#include <vector>

#include "ingame/KX_MissionRuleButton.h"
#include "platform/routine/Routine.h"

namespace QRN::KX {

class KX_RuleDisplayer : public Platform::Component {
    PLATFORM_TYPE_NAME("QRN.KX.KX_RuleDisplayer")
public:
    using ProgressDelegate = std::function<void()>;
    using Rules = std::vector<KX_MissionRuleModel*>;

    // The icon slots, left to right; their number caps the rules shown.
    std::vector<Platform::Ref<KX_MissionRuleButton>> RuleButtons;

    // Follows the running mission's rules, then calls back; nothing (and no call) without them.
    void UpdateRules(ProgressDelegate callback);
    // Empties every slot at once.
    void ClearRules();
    bool NeedUpdate(const Rules& rules) const;
    bool IsAnimating() const { return _isAnimating; }

    static auto Fields() { return std::make_tuple(Platform::Field("RuleButtons", &KX_RuleDisplayer::RuleButtons)); }

private:
    Platform::Routine CoroutineUpdateRuleButtons(ProgressDelegate callback, Rules rules);
    Platform::Routine CoroutineHideButtons(Rules rules);
    Platform::Routine CoroutineShowButtons(Rules rules);

    bool _isAnimating = false;
};

} // namespace QRN::KX
