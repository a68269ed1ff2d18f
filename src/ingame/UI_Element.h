#pragma once
// The gated interface elements (the members the framework and the engine name).

namespace QRN::KX {

enum class UI_Element : int {
    Invalid = 0,
    ActivationSurgePriority = 33,
    ActivationFinish = 34,
    ActivationInfo = 35,
    ActivationPause = 36,
    ActivationResume = 37,
    Log = 52,
};

} // namespace QRN::KX
