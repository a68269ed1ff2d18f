#include "platform/system/Log.h"

#include <spdlog/sinks/stdout_color_sinks.h>
#include <spdlog/spdlog.h>

#include <map>
#include <memory>

namespace Platform {
namespace {

struct LogState {
    std::shared_ptr<spdlog::logger> logger;
    std::map<int, Log::Listener> listeners;
    int nextId = 1;
    LogLevel consoleLevel = LogLevel::Info;
};

LogState& State() {
    static LogState state = [] {
        LogState s;
        s.logger = spdlog::stderr_color_mt("kx");
        s.logger->set_pattern("[%l] %v");
        s.logger->set_level(spdlog::level::info);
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

void Log::Write(LogLevel level, std::string_view message, const LogContext* context) {
    LogState& state = State();
    std::string text(message);
    if (level >= state.consoleLevel) {
        if (context) {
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

void Log::SetConsoleLevel(LogLevel level) { State().consoleLevel = level; }

} // namespace Platform
