#pragma once
// An operation that finishes on a later frame (scene load, resource load, download, package load).
// Timed sequences await it; it can also report completion through a callback.

#include <memory>
#include <string>

#include "platform/base/Delegate.h"

namespace Platform {

class AsyncOperation {
public:
    virtual ~AsyncOperation() = default;

    virtual bool IsDone() const { return _done; }
    virtual float Progress() const { return _done ? 1.0f : _progress; }
    const std::string& Error() const { return _error; }
    bool HasError() const { return !_error.empty(); }

    // Called by whoever drives the operation; the completion callbacks run once.
    void Finish(std::string error = {}) {
        if (_done) return;
        _done = true;
        _progress = 1.0f;
        _error = std::move(error);
        Completed.InvokeOnce();
    }
    void SetProgress(float p) { _progress = p; }

    // Per-frame work for operations registered with the runtime; return true once finished.
    virtual bool Poll() { return IsDone(); }

    Delegate<> Completed;

protected:
    bool _done = false;
    float _progress = 0.0f;
    std::string _error;
};

using AsyncOperationPtr = std::shared_ptr<AsyncOperation>;

} // namespace Platform
