#pragma once
// Registers every widget, tween and event component of the toolkit with the reflection registry
// (by full type name, with the fields each declares beside its members). Calling it again changes nothing.

namespace Platform {

void RegisterWidgetTypes();

} // namespace Platform
