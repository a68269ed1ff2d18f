#pragma once
// A shared library of our own opened at run time, so that a headless run never loads the
// window, audio or HTTP libraries it does not use. A module is looked up beside the running
// executable, then in the build's module folder; it stays loaded until the process ends (its
// objects may be alive until then).

#include <string>
#include <vector>

namespace Platform {

class SharedModule {
public:
    // Opens lib<name>.so once (later calls answer the same handle); null with the reason in
    // `error` when it cannot be found or loaded.
    static SharedModule* Open(const std::string& name, std::string& error);

    // The address of an exported symbol, or null (with the reason) when the module has none.
    void* Symbol(const std::string& symbol, std::string& error) const;
    const std::string& File() const { return _file; }

    // Where lib<name>.so is looked for, in order.
    static std::vector<std::string> Candidates(const std::string& name);

private:
    SharedModule(void* handle, std::string file) : _handle(handle), _file(std::move(file)) {}
    void* _handle;
    std::string _file;
};

// The module's entry point as a typed function; null (with the reason) when it is missing.
template <class Fn>
Fn* ModuleEntry(const std::string& module, const std::string& symbol, std::string& error) {
    SharedModule* m = SharedModule::Open(module, error);
    return m ? reinterpret_cast<Fn*>(m->Symbol(symbol, error)) : nullptr;
}

} // namespace Platform
