#pragma once
// Named machine events. Every name the package has seen lives in one registry for the run, so an
// event can be looked up by name ("does the package know it?") and compared by address.

#include <string>
#include <vector>

namespace Platform {

class FsmEvent {
public:
    static constexpr const char* kFinished = "FINISHED";

    // The registered event of that name, or null when no machine has declared it.
    static FsmEvent* Find(const std::string& name);
    // The event of that name, registered on first use.
    static FsmEvent* GetOrAdd(const std::string& name);
    static FsmEvent* Finished();
    static std::vector<FsmEvent*> All();

    const std::string& Name() const { return _name; }
    // Global events are exposed to other machines and relayed into sub-machines.
    bool IsGlobal() const { return _global; }
    void SetGlobal(bool global) { _global = global; }
    // Events the package raises itself ("FINISHED").
    bool IsSystem() const { return _system; }

    explicit FsmEvent(std::string name, bool system = false) : _name(std::move(name)), _system(system) {}
    FsmEvent(const FsmEvent&) = delete;
    FsmEvent& operator=(const FsmEvent&) = delete;

private:
    std::string _name;
    bool _global = false;
    bool _system = false;
};

} // namespace Platform
