#pragma once

namespace QRN::Common::Actions {

// Registers the generic script actions (and the framework types they use). Safe to call more
// than once.
void RegisterCommonActionTypes();

} // namespace QRN::Common::Actions
