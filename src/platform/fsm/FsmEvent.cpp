/*
 * Keeps one registered FsmEvent per name for the whole program, which lets machines compare events
 * by pointer. GetOrAdd creates a missing event, while Find returns null for it.
 */
#include "platform/fsm/FsmEvent.h"

#include <map>
#include <memory>

namespace Platform {
namespace {
std::map<std::string, std::unique_ptr<FsmEvent>>& Registry() {
    static std::map<std::string, std::unique_ptr<FsmEvent>> registry = [] {
        std::map<std::string, std::unique_ptr<FsmEvent>> r;
        // Seeded on first use, so the finished event is there before any lookup.
        r.emplace(FsmEvent::kFinished, std::make_unique<FsmEvent>(FsmEvent::kFinished, true));
        return r;
    }();
    return registry;
}
} // namespace

FsmEvent* FsmEvent::Find(const std::string& name) {
    auto& r = Registry();
    auto it = r.find(name);
    return it == r.end() ? nullptr : it->second.get();
}

FsmEvent* FsmEvent::GetOrAdd(const std::string& name) {
    auto& r = Registry();
    auto it = r.find(name);
    if (it != r.end()) return it->second.get();
    return r.emplace(name, std::make_unique<FsmEvent>(name)).first->second.get();
}

FsmEvent* FsmEvent::Finished() {
    // Looked up once and then kept, which works because entries are not removed or replaced here.
    static FsmEvent* finished = Find(kFinished);
    return finished;
}

std::vector<FsmEvent*> FsmEvent::All() {
    std::vector<FsmEvent*> out;
    for (auto& [name, e] : Registry()) out.push_back(e.get());
    return out;
}

} // namespace Platform
