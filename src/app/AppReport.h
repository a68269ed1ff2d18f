#pragma once
// What the app prints on the terminal: the hierarchy and texts a script asks for, and the report
// at exit (frames run, start-up, text tables, content counts and problems).

#include <ostream>

#include "platform/render/RenderBackend.h"

namespace Platform {
class Runtime;
}
namespace QRN::KX {
class KX_Database;
}

namespace App {

// The loaded scenes, then every object.
void PrintHierarchy(std::ostream& out, Platform::Runtime& runtime);
// "Loaded scenes: ..." on one line.
void PrintLoadedScenes(std::ostream& out, Platform::Runtime& runtime);
// "Objects:" and the tree of every root object.
void PrintObjects(std::ostream& out, Platform::Runtime& runtime);
void PrintTexts(std::ostream& out);
// The board's draw list: each item in drawing order with its sorting layer, its picture and where
// the main camera puts it on the screen (pixels from the bottom left).
void PrintBoard(std::ostream& out, const Platform::RenderFrame& frame);
// One line per kind of content with its count, then the problems found while loading it.
void PrintContent(std::ostream& out, const QRN::KX::KX_Database& database);
// The start-up state of the boot object, its text tables and the content.
void PrintStartup(std::ostream& out);

} // namespace App
