#pragma once
// Base of the actions that move the board camera's focus and finish when the move ends.

#include <string>
#include <tuple>

#include <glm/glm.hpp>

#include "actions/ActionSupport.h"
#include "platform/fsm/FsmStateAction.h"
#include "platform/object/Reflection.h"

namespace QRN::Common::Actions {

class FocusCameraBase : public Platform::FsmStateAction {
    PLATFORM_TYPE_NAME("QRN.Common.Actions.FocusCameraBase")
public:
    static constexpr const char* kNegativeDuration = "Negative durations are not allowed.";

    // Seconds of the animated move; 0 or less moves at once.
    float Duration = 0.5f;

    // Abstract: only its members are actions.
    ~FocusCameraBase() override = 0;

    std::string Validate() override;

    static auto Fields() { return std::make_tuple(Platform::Field("Duration", &FocusCameraBase::Duration)); }

protected:
    // At the current zoom.
    void FocusCamera(glm::vec3 worldPosition);
    // zoomPercentage: 0 zoomed out to 1 zoomed in.
    void FocusCamera(glm::vec3 worldPosition, float zoomPercentage);
    void OnCameraMoveFinish() { Finish(); }

private:
    void Focus(glm::vec3 worldPosition, const float* zoomPercentage);

    KX::Actions::EntryGuard _guard{*this};
};

} // namespace QRN::Common::Actions
