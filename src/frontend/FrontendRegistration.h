#pragma once
// Registration of the front end's component types with the reflection registry.

namespace QRN::KX {

// Idempotent; the app and the tests call it before loading scenes that use these types.
void RegisterFrontendTypes();

} // namespace QRN::KX
