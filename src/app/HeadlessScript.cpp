/*
 * Turns the text of a script into a list of commands, then plays that list over the frames.
 * Parsing is all or nothing: the first bad line ends it with an error, so a script with a mistake
 * in its last line runs none of its commands. Playing goes strictly in order, suspends only for
 * waits, and hands the other commands to the callbacks it was given, passing over those left
 * unset. A tap on an object that cannot be done is logged and counted, but does not stop the run.
 */
#include "app/HeadlessScript.h"

#include <cmath>
#include <sstream>

#include "app/DecimalNumber.h"
#include "platform/system/Log.h"

namespace App {
namespace {

// The command line's reader: decimal, finite ("nan" and "inf" would make waits that never end).
bool ParseNumber(const std::string& s, double& out) { return ReadDecimalNumber(s, out) == NumberRead::Ok; }

// The same bound as the --frames option; seconds likewise.
constexpr double kMaxWait = 100000000;
// Far beyond any screen, and well inside the float a tap is given as.
constexpr double kMaxTap = 100000000;

// Splits at runs of whitespace, so tabs, repeated spaces and the carriage return of a Windows line
// ending never become part of a word. A blank line gives an empty list.
std::vector<std::string> Words(const std::string& line) {
    std::istringstream in(line);
    std::vector<std::string> words;
    std::string w;
    while (in >> w) words.push_back(w);
    return words;
}

constexpr const char* kForms =
    "wait frames N | wait seconds S | tap X Y | drag X1 Y1 X2 Y2 | tap-object PATH | type TEXT | dump hierarchy | dump texts | dump board | quit";

} // namespace

// An empty script, or one with comments alone, gives an empty list and not nullopt, so callers
// must test the optional and not the size.
std::optional<std::vector<ScriptCommand>> ParseScript(const std::string& text, std::string& error) {
    std::vector<ScriptCommand> out;
    // Editors may start a UTF-8 file with a byte-order mark.
    std::istringstream in(text.compare(0, 3, "\xEF\xBB\xBF") == 0 ? text.substr(3) : text);
    std::string line;
    int number = 0;
    while (std::getline(in, line)) {
        // Counted before blank and comment lines are skipped, so the number in a message matches
        // the line an editor shows.
        ++number;
        // The comment is cut before the words are read, so no argument can hold a '#': "type a#b"
        // types "a".
        if (auto hash = line.find('#'); hash != std::string::npos) line.erase(hash);
        auto words = Words(line);
        if (words.empty()) continue;
        // Quit only fills the field until a branch below sets the real kind; each branch that
        // accepts a line sets it.
        ScriptCommand c{ScriptCommand::Kind::Quit};
        c.line = number;
        auto fail = [&](const std::string& why) {
            error = "line " + std::to_string(number) + ": " + why;
            return std::nullopt;
        };
        const std::string& verb = words[0];
        if (verb == "wait" && words.size() == 3 && (words[1] == "frames" || words[1] == "seconds")) {
            // The upper bound also keeps the later cast of a frame count to int in range.
            if (!ParseNumber(words[2], c.number) || c.number < 0 || c.number > kMaxWait)
                return fail("wait takes a number from 0 to 100000000");
            c.kind = words[1] == "frames" ? ScriptCommand::Kind::WaitFrames : ScriptCommand::Kind::WaitSeconds;
            // The reader accepts fractions and exponents, so "1e3" passes as 1000 frames while
            // "2.5" is refused here.
            if (c.kind == ScriptCommand::Kind::WaitFrames && c.number != std::floor(c.number))
                return fail("wait frames takes a whole number of frames");
        } else if (verb == "tap" && words.size() == 3) {
            if (!ParseNumber(words[1], c.x) || !ParseNumber(words[2], c.y) || std::abs(c.x) > kMaxTap ||
                std::abs(c.y) > kMaxTap)
                return fail("tap takes two numbers from -100000000 to 100000000");
            c.kind = ScriptCommand::Kind::Tap;
        } else if (verb == "drag" && words.size() == 5) {
            // The targets stand in the order of the words: word 1 goes to x, word 2 to y, word 3
            // to toX and word 4 to toY.
            double* to[] = {&c.x, &c.y, &c.toX, &c.toY};
            for (size_t i = 0; i < 4; ++i)
                if (!ParseNumber(words[i + 1], *to[i]) || std::abs(*to[i]) > kMaxTap)
                    return fail("drag takes four numbers from -100000000 to 100000000");
            c.kind = ScriptCommand::Kind::Drag;
        } else if (verb == "tap-object" && words.size() >= 2) {
            c.kind = ScriptCommand::Kind::TapObject;
            // Object names may hold spaces: the path is the rest of the line.
            auto start = line.find("tap-object") + std::string("tap-object").size();
            // Taken from the line and not joined from the words, so that inner spaces survive:
            // "tap-object UI/My  Button" keeps both spaces. The first match is the verb itself, as
            // only whitespace can stand before it.
            c.text = line.substr(start);
            while (!c.text.empty() && std::isspace(static_cast<unsigned char>(c.text.front()))) c.text.erase(0, 1);
            while (!c.text.empty() && std::isspace(static_cast<unsigned char>(c.text.back()))) c.text.pop_back();
        } else if (verb == "type" && words.size() >= 2) {
            c.kind = ScriptCommand::Kind::Type;
            // The text is the rest of the line after one space, inner spaces kept.
            c.text = line.substr(line.find("type") + std::string("type").size());
            // Just one separator goes, so "type   hi" with three spaces types two spaces and "hi".
            // Spaces at the end are all dropped by the next loop.
            if (!c.text.empty() && std::isspace(static_cast<unsigned char>(c.text.front()))) c.text.erase(0, 1);
            while (!c.text.empty() && std::isspace(static_cast<unsigned char>(c.text.back()))) c.text.pop_back();
        } else if (verb == "dump" && words.size() == 2 && (words[1] == "hierarchy" || words[1] == "texts" || words[1] == "board")) {
            c.kind = words[1] == "hierarchy" ? ScriptCommand::Kind::DumpHierarchy
                     : words[1] == "texts"   ? ScriptCommand::Kind::DumpTexts
                                             : ScriptCommand::Kind::DumpBoard;
        } else if (verb == "quit" && words.size() == 1) {
            c.kind = ScriptCommand::Kind::Quit;
        } else {
            // Tells a wrong argument list from a wrong verb: "tap 5" is malformed, "click 5 5" is
            // unknown.
            const bool known = verb == "wait" || verb == "tap" || verb == "drag" || verb == "tap-object" || verb == "type" || verb == "dump" || verb == "quit";
            return fail(std::string(known ? "malformed command: " : "unknown command: ") + verb + "; expected one of: " + kForms);
        }
        out.push_back(std::move(c));
    }
    return out;
}

// The coroutine reads and writes members through this object after each suspension, so the object
// must outlive the routine.
Platform::Routine HeadlessScript::CoroutineRun() {
    for (size_t i = 0; i < _commands.size(); ++i) {
        const ScriptCommand c = _commands[i];
        switch (c.kind) {
            case ScriptCommand::Kind::WaitFrames:
                // Suspends once for each frame asked for; "wait frames 0" goes on to the next
                // command in the same frame.
                for (int f = 0; f < static_cast<int>(c.number); ++f) co_await Platform::WaitNextFrame{};
                break;
            case ScriptCommand::Kind::WaitSeconds: {
                Platform::WaitSeconds wait{c.number};
                co_await wait;
                break;
            }
            case ScriptCommand::Kind::Tap:
                if (_actions.tapPoint) _actions.tapPoint(static_cast<float>(c.x), static_cast<float>(c.y));
                break;
            case ScriptCommand::Kind::Drag:
                if (_actions.dragPoint)
                    _actions.dragPoint(static_cast<float>(c.x), static_cast<float>(c.y), static_cast<float>(c.toX), static_cast<float>(c.toY));
                break;
            case ScriptCommand::Kind::TapObject: {
                // This reason stands when no callback is set, since the test below then stops
                // before any call could replace it.
                std::string why = "no taps in this run";
                if (!_actions.tapObject || !_actions.tapObject(c.text, why)) {
                    ++_failures;
                    Platform::Log::Error("Script line " + std::to_string(c.line) + ": nothing to tap at " + c.text + ": " + why);
                }
                break;
            }
            case ScriptCommand::Kind::Type:
                if (_actions.typeText) _actions.typeText(c.text);
                break;
            case ScriptCommand::Kind::DumpHierarchy:
                if (_actions.dumpHierarchy) _actions.dumpHierarchy();
                break;
            case ScriptCommand::Kind::DumpTexts:
                if (_actions.dumpTexts) _actions.dumpTexts();
                break;
            case ScriptCommand::Kind::DumpBoard:
                if (_actions.dumpBoard) _actions.dumpBoard();
                break;
            case ScriptCommand::Kind::Quit:
                if (_actions.quit) _actions.quit();
                // Set before leaving, so commands after a quit are never played yet the script
                // still counts as finished.
                _finished = true;
                co_return;
        }
    }
    // Running out of commands finishes the script too, but without calling the quit action.
    _finished = true;
}

} // namespace App
