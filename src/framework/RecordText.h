#pragma once
// The save records' one way of being written: the record's JSON text appended to an open writer's
// buffer, with the missing writer, the missing record and a failed text each logged.

#include <optional>
#include <string>

#include "framework/QRNDebug.h"
#include "platform/system/JsonRecord.h"

namespace QRN::Common {

// `missingRecordMessage` names the record ("Scene data is null"); `fail` makes the text fail, for
// tests of what a failed save leaves behind.
template <class T>
bool AppendRecordText(std::string* writer, const T* record, const char* missingRecordMessage, bool indented, bool fail = false) {
    if (!writer) {
        QRNDebug::LogError("StreamWriter is null");
        return false;
    }
    if (!record) {
        QRNDebug::LogError(missingRecordMessage);
        return false;
    }
    std::string error;
    std::optional<std::string> text;
    if (!fail) text = Platform::WriteRecord(*record, indented, &error);
    if (!text || text->empty()) {
        QRNDebug::LogError("Unable to generate JSON" + (error.empty() ? std::string() : ": " + error));
        return false;
    }
    writer->append(*text);
    return true;
}

} // namespace QRN::Common
