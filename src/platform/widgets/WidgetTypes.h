#pragma once
// Registers every widget, tween and event component of the toolkit with the reflection registry
// (by full type name, with its template fields). Idempotent; the app calls it once at start-up.

namespace Platform {

void RegisterWidgetTypes();

} // namespace Platform
