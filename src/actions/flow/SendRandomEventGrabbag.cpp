/*
 * Entry gathers the indices whose bit is still set in Memory, draws one, clears its bit and sends
 * its event. With an empty bag it finishes without sending anything.
 */
#include "actions/flow/SendRandomEventGrabbag.h"

#include <bit>
#include <cstdint>

#include "framework/QRNTools.h"

namespace QRN::Common {

namespace {
// Shifts on an unsigned value, so bit 31 and an index past 31 are well defined.
uint32_t Bit(size_t index) { return uint32_t{1} << (index % 32u); }
} // namespace

bool SendRandomEventGrabbag::IsInBag(int memory, size_t index) { return (std::bit_cast<uint32_t>(memory) & Bit(index)) != 0; }

// From a full bag of -1, taking index 0 leaves -2, and then index 1 leaves -4.
int SendRandomEventGrabbag::TakeFromBag(int memory, size_t index) {
    return std::bit_cast<int>(std::bit_cast<uint32_t>(memory) & ~Bit(index));
}

void SendRandomEventGrabbag::OnReset() {
    if (Memory.IsNone()) {
        Memory.SetVariable(std::make_shared<Platform::FsmVarInt>("Memory", -1));
    } else {
        Memory.SetValue(-1);
    }
}

void SendRandomEventGrabbag::OnEnter() {
    std::vector<size_t> candidates;
    for (size_t i = 0; i < Events.size(); ++i)
        if (IsInBag(Memory.Value(), i)) candidates.push_back(i);
    if (!candidates.empty()) {
        const size_t drawn = QRNTools::GetRandomElement(candidates);
        // Stored before the event goes out, so whatever the event sets off sees the updated bag.
        Memory.SetValue(TakeFromBag(Memory.Value(), drawn));
        SendEvent(Events[drawn]);
    }
    Finish();
}

// Past 32 events bits would be shared: index 32 wraps to bit 0, which belongs to Events[0].
std::string SendRandomEventGrabbag::Validate() { return Events.size() > kMaxEvents ? kTooManyEvents : std::string(); }

} // namespace QRN::Common
