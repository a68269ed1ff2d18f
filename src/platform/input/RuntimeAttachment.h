#pragma once
// A platform service's link to the runtime it serves: a phase hook installed once per runtime,
// noticed as gone when that runtime ends (its hook, holding our token, is destroyed with it).

#include <functional>
#include <memory>

#include "platform/world/Runtime.h"

namespace Platform {

class RuntimeAttachment {
public:
    // True when the current runtime is the one attached (no runtime: false).
    bool IsAttachedToCurrent() const {
        Runtime* current = Runtime::Current();
        return current && current == _runtime && !_token.expired();
    }
    // Installs `hook` in `phase` of `runtime` unless it is already attached; answers whether this
    // call attached it (the caller then resets its per-runtime state).
    bool Attach(Runtime& runtime, FramePhase phase, std::function<void()> hook) {
        if (&runtime == _runtime && !_token.expired()) return false;
        auto token = std::make_shared<int>(0);
        _token = token;
        _runtime = &runtime;
        runtime.AddPhaseHook(phase, [token, hook = std::move(hook)] { hook(); });
        return true;
    }

private:
    std::weak_ptr<int> _token;
    Runtime* _runtime = nullptr;
};

} // namespace Platform
