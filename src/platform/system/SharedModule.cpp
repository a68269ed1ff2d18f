/*
 * Loads shared libraries by short name and finds symbols in them. Open tries the paths from
 * Candidates in order and keeps the first module that loads in a static table, which owns it;
 * later calls for that name get the same pointer.
 */
#include "platform/system/SharedModule.h"

#include <dlfcn.h>

#include <filesystem>
#include <map>
#include <memory>
#include <mutex>

namespace Platform {
namespace fs = std::filesystem;

std::vector<std::string> SharedModule::Candidates(const std::string& name) {
    const std::string file = "lib" + name + ".so";
    std::vector<std::string> out;
    std::error_code ec;
    fs::path exe = fs::read_symlink("/proc/self/exe", ec);
    if (!ec) {
        out.push_back((exe.parent_path() / file).string());
        // Installed: <prefix>/bin/kx_app opens <prefix>/lib/kx-companion/lib<name>.so.
        out.push_back((exe.parent_path().parent_path() / "lib" / "kx-companion" / file).string());
    }
#ifdef KX_MODULE_DIR
    // Listed last, so a module beside the executable or in the installed folder wins over the
    // build's.
    out.push_back((fs::path(KX_MODULE_DIR) / file).string());
#endif
    return out;
}

SharedModule* SharedModule::Open(const std::string& name, std::string& error) {
    static std::mutex mutex;
    static std::map<std::string, std::unique_ptr<SharedModule>> opened;
    std::lock_guard lock(mutex);
    if (auto it = opened.find(name); it != opened.end()) return it->second.get();
    std::string reasons;
    for (const std::string& candidate : Candidates(name)) {
        std::error_code ec;
        // A missing file adds no reason, so the "not found" text appears only when no candidate
        // exists.
        if (!fs::is_regular_file(candidate, ec)) continue;
        // Every symbol now, so a module that does not fit this executable fails here, not mid-run.
        if (void* handle = dlopen(candidate.c_str(), RTLD_NOW | RTLD_LOCAL)) {
            // Only a success is stored; after a failure the next call tries the paths again.
            auto& slot = opened[name];
            slot.reset(new SharedModule(handle, candidate));
            return slot.get();
        }
        const char* why = dlerror();
        reasons += (reasons.empty() ? "" : "; ") + std::string(why ? why : candidate);
    }
    error = "cannot load the module lib" + name + ".so: " + (reasons.empty() ? "not found beside the executable or in the build" : reasons);
    return nullptr;
}

void* SharedModule::Symbol(const std::string& symbol, std::string& error) const {
    dlerror();
    void* address = dlsym(_handle, symbol.c_str());
    // A symbol whose address is null counts as missing.
    if (!address) error = _file + " has no entry " + symbol;
    return address;
}

} // namespace Platform
