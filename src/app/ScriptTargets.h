#pragma once
// Where a scripted tap on an object by its hierarchy path lands (docs/input-scripts.md): an
// interface object at its widget's centre; a board object (one under no widget) where the main
// camera sees its collider, checked by that camera's ray so that the tap reaches what it names.

#include <string>

#include <glm/glm.hpp>

namespace Platform {
class Runtime;
}

namespace App {

// The screen point to tap for the object at `path`, or false with the reason in `why`.
bool TapPointOfObject(const Platform::Runtime& runtime, const std::string& path, glm::vec2& point, std::string& why);

// Taps the object at `path` through the input layer, as a finger would; false: nothing to tap
// there (the reason in `why`).
bool TapObject(const Platform::Runtime& runtime, const std::string& path, std::string& why);

} // namespace App
