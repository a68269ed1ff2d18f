#pragma once

namespace QRN::Common {

// Registers the framework's component and content types with the reflection registry (and the
// state-machine package they build on). Safe to call more than once.
void RegisterFrameworkTypes();

} // namespace QRN::Common
