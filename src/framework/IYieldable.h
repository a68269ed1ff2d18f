#pragma once
// An object whose state machine's work can be awaited: a sender sets ProcessingState to 1 and
// waits while IsProcessing; the script clears it (or the machine finishes).

#include <typeinfo> // TypeName.h uses typeid

#include "platform/base/TypeName.h"

namespace QRN::Common {

class IYieldable {
    PLATFORM_STATIC_TYPE_NAME("QRN.Common.IYieldable")
public:
    virtual ~IYieldable() = default;
    virtual bool IsProcessing() const = 0;
    // 1: a sender waits for this machine; 0: the machine has finished the work it was sent.
    virtual int ProcessingState() const = 0;
    virtual void SetProcessingState(int state) = 0;
};

} // namespace QRN::Common
