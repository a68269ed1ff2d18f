#pragma once
// Draws one of its events without repetition: Memory is the bit mask of the events still in the
// bag (bit i for Events[i], -1 for all). The script refills the bag by setting Memory to -1.

#include <vector>

#include "platform/fsm/FsmStateAction.h"

namespace QRN::Common {

class SendRandomEventGrabbag : public Platform::FsmStateAction {
    PLATFORM_TYPE_NAME("QRN.Common.SendRandomEventGrabbag")
public:
    static constexpr size_t kMaxEvents = 32;
    static constexpr const char* kTooManyEvents = "Events Length cannot be more than 32";

    std::vector<Platform::FsmEvent*> Events;
    Platform::FsmInt Memory;

    // Memory back to -1 (a full bag), made a variable when it was left empty.
    void OnReset() override;
    void OnEnter() override;
    std::string Validate() override;

    // Whether Events[index] is still in the bag; the bit index wraps at 32.
    static bool IsInBag(int memory, size_t index);
    static int TakeFromBag(int memory, size_t index);

    static auto Fields() {
        using Platform::Field;
        return std::make_tuple(Field("Events", &SendRandomEventGrabbag::Events), Field("Memory", &SendRandomEventGrabbag::Memory));
    }
};

} // namespace QRN::Common
