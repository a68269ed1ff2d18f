#pragma once
// Scripted input: one command a line (docs/input-scripts.md).
//
//   # a comment
//   wait frames 30          wait seconds 2.5
//   tap 960 540             (a screen point, pixels from the bottom left)
//   drag 900 500 300 200    (a finger pressed at one point, moved to the other, lifted: a pan)
//   tap-object UI/Root/Play (an interface object's centre on screen, or where the board camera
//                            sees a board object: a node, a token)
//   dump hierarchy          dump texts          dump board
//   quit

#include <cstdint>
#include <functional>
#include <optional>
#include <string>
#include <vector>

#include "platform/routine/Routine.h"

namespace App {

struct ScriptCommand {
    enum class Kind { WaitFrames, WaitSeconds, Tap, Drag, TapObject, Type, DumpHierarchy, DumpTexts, DumpBoard, Quit } kind;
    double number = 0;
    double x = 0, y = 0;
    double toX = 0, toY = 0; // a drag's end
    std::string text;
    int line = 0;
};

// A script file beyond this is refused before it is read (a script of a few thousand lines is long).
inline constexpr uint64_t kMaxScriptBytes = 1u << 20;

// Parses a whole script; on an error returns nullopt with the line named in `error`.
std::optional<std::vector<ScriptCommand>> ParseScript(const std::string& text, std::string& error);

// What the commands act on; the app fills these from its services.
struct ScriptActions {
    std::function<void(float x, float y)> tapPoint;
    std::function<void(float fromX, float fromY, float toX, float toY)> dragPoint;
    // false: no such object on screen, the reason in `why`.
    std::function<bool(const std::string& path, std::string& why)> tapObject;
    // Text into the focused text field, as if typed.
    std::function<void(const std::string& text)> typeText;
    std::function<void()> dumpHierarchy;
    std::function<void()> dumpTexts;
    std::function<void()> dumpBoard;
    std::function<void()> quit;
};

class HeadlessScript {
public:
    HeadlessScript(std::vector<ScriptCommand> commands, ScriptActions actions)
        : _commands(std::move(commands)), _actions(std::move(actions)) {}

    // A host-less sequence that plays the commands over the frames.
    Platform::Routine CoroutineRun();
    bool Finished() const { return _finished; }
    int Failures() const { return _failures; }

private:
    std::vector<ScriptCommand> _commands;
    ScriptActions _actions;
    bool _finished = false;
    int _failures = 0;
};

} // namespace App
