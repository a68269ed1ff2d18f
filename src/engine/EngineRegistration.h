#pragma once

namespace QRN::KX {

// Registers the engine's component types. Safe to call more than once.
void RegisterEngineTypes();

} // namespace QRN::KX
