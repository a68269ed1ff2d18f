#pragma once

namespace QRN::KX {

// Registers the in-game interface's component types. Safe to call more than once.
void RegisterIngameTypes();

} // namespace QRN::KX
