#pragma once

namespace Platform {

// Registers the machine component and the stock actions with the reflection registry, and the
// machine-template loader with the current resources. Safe to call more than once.
void RegisterFsmTypes();

} // namespace Platform
