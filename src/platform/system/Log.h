#pragma once
// The platform log: three levels plus exceptions, with an optional context object.

#include <cstddef>
#include <filesystem>
#include <functional>
#include <string>
#include <string_view>

namespace Platform {

// Anything that can be named in a log line (scene objects, components, machines).
class LogContext {
public:
    virtual ~LogContext() = default;
    virtual std::string LogContextName() const = 0;
};

enum class LogLevel { Info, Warning, Error, Exception };

class Log {
public:
    using Listener = std::function<void(LogLevel, const std::string& message, const LogContext* context)>;

    static void Info(std::string_view message, const LogContext* context = nullptr);
    static void Warning(std::string_view message, const LogContext* context = nullptr);
    static void Error(std::string_view message, const LogContext* context = nullptr);
    static void Exception(std::string_view message, const LogContext* context = nullptr);
    static void Write(LogLevel level, std::string_view message, const LogContext* context = nullptr);

    // Listeners see every line (tests capture them); returns an id for RemoveListener.
    static int AddListener(Listener listener);
    static void RemoveListener(int id);

    // Lowest level written to the console (Info by default; tests may raise it to keep output short).
    static void SetConsoleLevel(LogLevel level);
    // Off: no line reaches the console, whatever its level; listeners and the file see every line.
    static void SetConsoleEnabled(bool enabled);

    // Also writes every line to a file, rotated: each call starts a new file and keeps the last
    // `keptFiles` ones beside it (name.1.log ...), and a file that grows past `maxBytes` is
    // rotated too. False with the reason when the file cannot be opened.
    static bool OpenFile(const std::filesystem::path& file, std::size_t maxBytes, std::size_t keptFiles, std::string& error);
    // Flushes and closes the file (lines go only to the terminal afterwards).
    static void CloseFile();
};

} // namespace Platform
