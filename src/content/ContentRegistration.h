#pragma once

namespace Platform {
class Resources;
}

namespace QRN::KX {

// Registers the content module's component types and the database loader of `resources`
// (the current resources when null). Safe to call more than once.
void RegisterContentTypes(Platform::Resources* resources = nullptr);

} // namespace QRN::KX
