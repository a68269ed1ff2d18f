/*
 * Sends each line to one spdlog logger, whose sinks are stderr and, while one is open, a rotating
 * file, and then to the registered listeners. The four level methods all go through Write, which
 * works on a single state shared by the whole process. The setters change that state and the
 * console sink together, so that the check in Write and the sink's own filter agree.
 */
#include "platform/system/Log.h"

#include <spdlog/sinks/rotating_file_sink.h>
#include <spdlog/sinks/stdout_color_sinks.h>
#include <spdlog/spdlog.h>

#include <algorithm>
#include <map>
#include <memory>

namespace Platform {
namespace {

struct LogState {
    std::shared_ptr<spdlog::logger> logger;
    std::shared_ptr<spdlog::sinks::sink> console;
    std::shared_ptr<spdlog::sinks::sink> file;
    std::map<int, Log::Listener> listeners;
    int nextId = 1;
    // Kept apart from the sink's level, so the choice survives while the console is off.
    LogLevel consoleLevel = LogLevel::Info;
    bool consoleEnabled = true;
};

LogState& State() {
    static LogState state = [] {
        LogState s;
        s.console = std::make_shared<spdlog::sinks::stderr_color_sink_mt>();
        s.console->set_pattern("[%l] %v");
        s.logger = std::make_shared<spdlog::logger>("kx", s.console);
        s.logger->set_level(spdlog::level::info);
        // Info lines may stay buffered until a warning or worse, or CloseFile, flushes them.
        s.logger->flush_on(spdlog::level::warn);
        return s;
    }();
    return state;
}

spdlog::level::level_enum ToSpd(LogLevel level) {
    switch (level) {
        case LogLevel::Info: return spdlog::level::info;
        case LogLevel::Warning: return spdlog::level::warn;
        case LogLevel::Error: return spdlog::level::err;
        case LogLevel::Exception: return spdlog::level::critical;
    }
    return spdlog::level::info;
}

} // namespace

void Log::Info(std::string_view message, const LogContext* context) { Write(LogLevel::Info, message, context); }
void Log::Warning(std::string_view message, const LogContext* context) { Write(LogLevel::Warning, message, context); }
void Log::Error(std::string_view message, const LogContext* context) { Write(LogLevel::Error, message, context); }
void Log::Exception(std::string_view message, const LogContext* context) { Write(LogLevel::Exception, message, context); }

// Levels compare by their order in the enum. With the console at Error and no file, a Warning (1 <
// 2) skips the logger but still reaches the listeners; with a file open it is logged, and the
// console sink drops it.
void Log::Write(LogLevel level, std::string_view message, const LogContext* context) {
    LogState& state = State();
    std::string text(message);
    // The console sink filters by its own level; the file takes every line.
    if ((state.consoleEnabled && level >= state.consoleLevel) || state.file) {
        if (context) {
            // The text goes in as an argument, not as the format, so braces in a message are
            // printed as they are.
            state.logger->log(ToSpd(level), "{} (context: {})", text, context->LogContextName());
        } else {
            state.logger->log(ToSpd(level), "{}", text);
        }
    }
    // Copy first: a listener may remove itself while being called.
    auto listeners = state.listeners;
    for (auto& [id, listener] : listeners) {
        if (listener) listener(level, text, context);
    }
}

int Log::AddListener(Listener listener) {
    LogState& state = State();
    int id = state.nextId++;
    state.listeners[id] = std::move(listener);
    return id;
}

void Log::RemoveListener(int id) { State().listeners.erase(id); }

void Log::SetConsoleLevel(LogLevel level) {
    LogState& state = State();
    state.consoleLevel = level;
    // While the console is off the sink must stay at off; SetConsoleEnabled(true) applies the
    // remembered level later.
    if (state.consoleEnabled) state.console->set_level(ToSpd(level));
}

void Log::SetConsoleEnabled(bool enabled) {
    LogState& state = State();
    state.consoleEnabled = enabled;
    state.console->set_level(enabled ? ToSpd(state.consoleLevel) : spdlog::level::off);
}

bool Log::OpenFile(const std::filesystem::path& file, std::size_t maxBytes, std::size_t keptFiles, std::string& error) {
    LogState& state = State();
    // The previous file is closed first, so after a failed open no file is in use.
    CloseFile();
    try {
        auto sink = std::make_shared<spdlog::sinks::rotating_file_sink_mt>(file.string(), maxBytes, keptFiles, true);
        sink->set_pattern("%Y-%m-%d %H:%M:%S.%e [%l] %v");
        state.logger->sinks().push_back(sink);
        state.file = sink;
        return true;
    } catch (const std::exception& e) {
        error = e.what();
        return false;
    }
}

void Log::CloseFile() {
    LogState& state = State();
    if (!state.file) return;
    state.file->flush();
    auto& sinks = state.logger->sinks();
    // Found by pointer, so the console sink stays; this must precede the reset, which clears the
    // pointer compared here.
    sinks.erase(std::remove(sinks.begin(), sinks.end(), state.file), sinks.end());
    state.file.reset();
}

} // namespace Platform
