/*
 * The format variants turn their arguments into strings with ToText, expand the placeholders in
 * FormatComposite and hand the result to the plain method of the same severity. The text is built
 * before the platform log is called, so a call pays for its formatting whatever the log does with
 * the line.
 */
#pragma once
// Logging front end of the game: passes every line straight to the platform log.

#include <sstream>
#include <string>
#include <string_view>
#include <type_traits>
#include <vector>

#include "platform/system/Log.h"

namespace QRN::Common {

class QRNDebug {
public:
    using Context = const Platform::LogContext*;

    static void Log(std::string_view message, Context context = nullptr);
    static void LogWarning(std::string_view message, Context context = nullptr);
    static void LogError(std::string_view message, Context context = nullptr);
    static void LogException(std::string_view message, Context context = nullptr);

    template <class... Args>
    static void LogFormat(std::string_view format, const Args&... args) {
        Log(Format(format, args...));
    }
    // The first argument picks the overload: a context pointer comes ahead of the format and is
    // not counted as {0}.
    template <class... Args>
    static void LogFormat(Context context, std::string_view format, const Args&... args) {
        Log(Format(format, args...), context);
    }
    template <class... Args>
    static void LogWarningFormat(std::string_view format, const Args&... args) {
        LogWarning(Format(format, args...));
    }
    template <class... Args>
    static void LogWarningFormat(Context context, std::string_view format, const Args&... args) {
        LogWarning(Format(format, args...), context);
    }
    template <class... Args>
    static void LogErrorFormat(std::string_view format, const Args&... args) {
        LogError(Format(format, args...));
    }
    template <class... Args>
    static void LogErrorFormat(Context context, std::string_view format, const Args&... args) {
        LogError(Format(format, args...), context);
    }

    // Composite format: "{0}".."{n}" replaced by the arguments, "{{" and "}}" give braces.
    // A malformed item or an index without an argument is kept as written.
    static std::string FormatComposite(std::string_view format, const std::vector<std::string>& args);

    // The arguments become strings in order, so {0} is the first. With no arguments the list is
    // empty and only doubled braces change.
    template <class... Args>
    static std::string Format(std::string_view format, const Args&... args) {
        return FormatComposite(format, std::vector<std::string>{ToText(args)...});
    }

    template <class A>
    static std::string ToText(const A& value) {
        // Tested first because a stream would print a bool as 1 or 0.
        if constexpr (std::is_same_v<A, bool>) {
            return value ? "True" : "False";
        } else if constexpr (std::is_convertible_v<const A&, std::string_view>) {
            // Covers literals, std::string and views. A char pointer must not be null, since the
            // view measures its length.
            return std::string(std::string_view(value));
        } else {
            // Other types need a stream operator. Default precision applies, so 0.1234567 becomes
            // 0.123457.
            std::ostringstream out;
            out << value;
            return out.str();
        }
    }
};

} // namespace QRN::Common
