// The app: one run, step by step (AppRun).

#include <string>
#include <vector>

#include "app/AppRun.h"

int main(int argc, char** argv) {
    App::AppRun run;
    return run.Main(std::vector<std::string>(argv + 1, argv + argc));
}
