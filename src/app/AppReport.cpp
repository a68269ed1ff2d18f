/*
 * Writes the state of the app as plain text to a stream the caller picks, for script dumps and for
 * the report at exit. The larger reports are put together from the smaller ones: PrintHierarchy
 * from scenes and objects, PrintStartup from the boot object's state and PrintContent. No state is
 * kept between calls, and the stream is not flushed here, so a caller who wants a dump seen at
 * once flushes it.
 */
#include "app/AppReport.h"

#include <cmath>
#include <string>

#include "content/ContentKinds.h"
#include "content/KX_Database.h"
#include "framework/PersistentSceneObject.h"
#include "platform/render/Camera.h"
#include "platform/world/Scene.h"
#include "platform/world/Runtime.h"
#include "platform/widgets/DrawList.h"
#include "platform/widgets/Localization.h"

namespace App {
namespace {

// Depth first, each parent before its children, indented two spaces a level: roots start at depth
// 1, so a grandchild gets six. The mark comes from the object's own ActiveSelf; its parents are
// not asked.
void PrintTree(std::ostream& out, Platform::SceneObject& o, int depth) {
    out << std::string(static_cast<size_t>(depth) * 2, ' ') << o.Name();
    if (!o.ActiveSelf()) out << " (inactive)";
    out << "\n";
    for (auto* c : o.Children()) PrintTree(out, *c, depth + 1);
}

} // namespace

void PrintLoadedScenes(std::ostream& out, Platform::Runtime& runtime) {
    out << "Loaded scenes:";
    for (int i = 0; i < runtime.Scenes().SceneCount(); ++i) out << " " << runtime.Scenes().SceneAt(i)->Name();
    out << "\n";
}

void PrintObjects(std::ostream& out, Platform::Runtime& runtime) {
    out << "Objects:\n";
    for (auto* root : runtime.AllRootObjects()) PrintTree(out, *root, 1);
}

void PrintHierarchy(std::ostream& out, Platform::Runtime& runtime) {
    PrintLoadedScenes(out, runtime);
    PrintObjects(out, runtime);
}

void PrintTexts(std::ostream& out) {
    out << "Visible texts:\n";
    for (const auto& text : Platform::DrawList::VisibleTexts()) out << "  " << text << "\n";
}

void PrintBoard(std::ostream& out, const Platform::RenderFrame& frame) {
    out << "Board:\n";
    Platform::Camera* camera = frame.camera.Get();
    for (const auto& item : frame.items) {
        out << "  " << item.objectPath << " [" << item.sortingLayerName << "] ";
        // A sprite name wins over a texture; "plain" means the item has neither.
        if (!item.sprite.empty()) out << "sprite " << item.sprite;
        else if (item.texture) out << "texture " << item.texture->Path();
        else out << "plain";
        // Without a camera there is no screen position, and the item is listed without one.
        if (camera) {
            // Box around the projected corners, which may come in any order. The first corner sets
            // both bounds; otherwise the zeros would count, and corners from 100 to 200 would give
            // a box from 0 to 200.
            glm::vec2 lo(0.0f), hi(0.0f);
            for (size_t i = 0; i < item.quad.size(); ++i) {
                const glm::vec3 p = camera->WorldToScreenPoint(item.quad[i]);
                lo = i == 0 ? glm::vec2(p) : glm::min(lo, glm::vec2(p));
                hi = i == 0 ? glm::vec2(p) : glm::max(hi, glm::vec2(p));
            }
            // The size is rounded from the exact difference, not from rounded edges: 10.4 to 20.6
            // prints "at 10" and size 10, not 11.
            out << " at " << std::lround(lo.x) << "," << std::lround(lo.y) << " size " << std::lround(hi.x - lo.x) << "x"
                << std::lround(hi.y - lo.y);
        }
        out << " alpha " << std::lround(item.drawColor.a * 100.0f) << "%\n";
    }
}

void PrintContent(std::ostream& out, const QRN::KX::KX_Database& database) {
    out << "Content:";
    bool first = true;
    for (const char* kind : QRN::KX::kContentKindNames) {
        out << (first ? " " : ", ") << database.Count(kind) << " " << kind;
        first = false;
    }
    out << "\n";
    // Adds the plural s for every count but one: "0 errors", "1 error", "2 errors".
    const auto counted = [](size_t n, const char* what) { return std::to_string(n) + " " + what + (n == 1 ? "" : "s"); };
    out << "Content problems: " << counted(database.Problems.size(), "error") << ", " << counted(database.Warnings.size(), "warning") << "\n";
    for (const auto& p : database.Problems) out << "  error: " << p << "\n";
    for (const auto& w : database.Warnings) out << "  warning: " << w << "\n";
}

void PrintStartup(std::ostream& out) {
    using QRN::Common::PersistentSceneObject;
    // Null is a normal case: a run with another --scene may have no boot object.
    auto* boot = PersistentSceneObject::IsInitialized() ? PersistentSceneObject::Instance() : nullptr;
    if (!boot) {
        out << "No boot object\n";
        return;
    }
    out << "Start-up " << (boot->StartupFinished() ? "finished" : "not finished") << "; language "
        << (Platform::Localization::Language().empty() ? "(none)" : Platform::Localization::Language()) << "\n";
    out << "Text tables:";
    for (const auto& t : boot->LoadedLocalizationFiles()) out << " " << t;
    out << "\n";
    // The database can be missing when the content failed to load; the report then ends with the
    // text tables.
    if (const auto* db = boot->Database()) PrintContent(out, *db);
}

} // namespace App
