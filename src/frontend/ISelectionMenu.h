#pragma once
// The set-up pages' common face towards the coordinator: shown, hidden, and their answer.

#include "platform/base/Delegate.h"

namespace QRN::KX {

// Continue (true) or Back (false).
using MenuNavResultDelegate = Platform::Delegate<bool>;

class ISelectionMenu {
public:
    virtual ~ISelectionMenu() = default;
    MenuNavResultDelegate MenuNavResult;
    virtual void Show() = 0;
    virtual void Hide() = 0;
};

} // namespace QRN::KX
