#pragma once
// Runs the timed sequences: once per frame after the updates, and again at the end of the frame.

#include <memory>
#include <vector>

#include "platform/routine/Routine.h"

namespace Platform {

class RoutineScheduler {
public:
    enum class Phase { Frame, EndOfFrame };

    RoutineScheduler();
    ~RoutineScheduler();
    RoutineScheduler(const RoutineScheduler&) = delete;
    RoutineScheduler& operator=(const RoutineScheduler&) = delete;

    static RoutineScheduler* Current();

    // Starts on a host (null: a sequence that belongs to no component and ends only by itself).
    RoutineHandle Start(Routine routine, Component* host);
    void Stop(const RoutineHandle& handle);
    void StopAll(Component* host);
    void StopEverything();

    void Resume(Phase phase);
    size_t RunningCount() const;

    // The serial of the end-of-frame pass now running or last run.
    uint64_t EndOfFrameSerial() const { return _endOfFrameSerial; }

private:
    void Step(const std::shared_ptr<RoutineState>& state, Phase phase);
    // `stopped`: ended by a stop (by handle, with its host, at shutdown), not by returning or throwing.
    void Finish(const std::shared_ptr<RoutineState>& state, bool stopped);
    bool Satisfied(const Routine::promise_type& p, Phase phase) const;
    // After a sequence suspends on a handle: be resumed by the awaited one in the pass it ends.
    static void WatchAwaited(const std::shared_ptr<RoutineState>& state);

    std::vector<std::shared_ptr<RoutineState>> _states;
    uint64_t _endOfFrameSerial = 0;
    RoutineScheduler* _previous = nullptr;
};

} // namespace Platform
