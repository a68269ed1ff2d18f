#pragma once
// Camera actions that are not a focus move: the orbit and the touch-control switch.

#include <functional>

#include "actions/ActionSupport.h"
#include "platform/fsm/FsmStateAction.h"

namespace QRN::Common::Actions {

// Orbits the board camera to TargetAngle degrees over RotationTime seconds; waits for the orbit
// when WaitForRotationToEnd is true, else finishes at once while the camera turns on. Without a
// camera controller there is nothing to wait for: it finishes at once.
class RotateCamera : public Platform::FsmStateAction {
    PLATFORM_TYPE_NAME("QRN.Common.Actions.RotateCamera")
public:
    static constexpr const char* kNegativeTime = "Rotation time cannot be under 0";

    Platform::FsmFloat TargetAngle = 0.0f;
    Platform::FsmFloat RotationTime = 1.0f;
    Platform::FsmBool WaitForRotationToEnd;

    void OnReset() override;
    void OnEnter() override;
    std::string Validate() override;

    static auto Fields() {
        using Platform::Field;
        return std::make_tuple(Field("TargetAngle", &RotateCamera::TargetAngle), Field("RotationTime", &RotateCamera::RotationTime),
                               Field("WaitForRotationToEnd", &RotateCamera::WaitForRotationToEnd));
    }

private:
    // An orbit that ends after its state was left finishes nothing.
    static Platform::Routine CoroutineWaitForOrbit(Platform::RoutineHandle orbit, std::function<void()> finish);

    KX::Actions::EntryGuard _guard{*this};
};

class SetCameraInputEnabled : public Platform::FsmStateAction {
    PLATFORM_TYPE_NAME("QRN.Common.Actions.SetCameraInputEnabled")
public:
    Platform::FsmBool IsEnabled;

    void OnEnter() override;

    static auto Fields() { return std::make_tuple(Platform::Field("IsEnabled", &SetCameraInputEnabled::IsEnabled)); }
};

} // namespace QRN::Common::Actions
