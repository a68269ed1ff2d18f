// The headless input script and the command line (one argument a line): a text either parses
// into commands whose numbers are finite and in range, or is refused naming the line.

#include <cmath>

#include "FuzzSupport.h"
#include "app/AppOptions.h"
#include "app/HeadlessScript.h"

extern "C" int LLVMFuzzerInitialize(int*, char***) {
    Fuzz::Quiet();
    return 0;
}

extern "C" int LLVMFuzzerTestOneInput(const uint8_t* data, size_t size) {
    const std::string text(Fuzz::Text(data, size));
    std::string error;
    auto script = App::ParseScript(text, error);
    if (!script) {
        Fuzz::Check(error.rfind("line ", 0) == 0, [&] { return "a refused script names the line: " + error; });
    } else {
        for (const App::ScriptCommand& c : *script) {
            Fuzz::Check(std::isfinite(c.number) && std::isfinite(c.x) && std::isfinite(c.y), "numbers are finite");
            if (c.kind == App::ScriptCommand::Kind::WaitFrames || c.kind == App::ScriptCommand::Kind::WaitSeconds)
                Fuzz::Check(c.number >= 0 && c.number <= 1e8, "waits are in range");
            Fuzz::Check(c.line >= 1, "commands know their line");
        }
    }

    std::vector<std::string> args;
    size_t start = 0;
    // The <= gives an empty text one empty argument, and makes "a\n" two, "a" and "": after "a"
    // start is 2, equal to the size, so one more pass runs. The last piece sets start to size + 1,
    // which ends the loop.
    while (start <= text.size()) {
        size_t end = text.find('\n', start);
        if (end == std::string::npos) end = text.size();
        args.push_back(text.substr(start, end - start));
        start = end + 1;
    }
    // ParseScript wrote to this same string; a message left over from it would satisfy the check
    // below even if ParseArguments gave none.
    error.clear();
    auto options = App::ParseArguments(args, error);
    if (!options) {
        Fuzz::Check(!error.empty(), "refused options say why");
    } else {
        Fuzz::Check(std::isfinite(options->seconds) && options->seconds <= 1e8, "run seconds are finite and in range");
        Fuzz::Check(options->frames <= 100000000, "frames are in range");
    }
    return 0;
}
