/*
 * Turns a decoded log entry back into text by looking up its key in the current language and
 * rendering its stored inserts into it. The constructor sizes the four parallel arrays that the
 * rendering reads at the same index.
 */
#include "content/LogEntry.h"

#include "framework/QRNDebug.h"
#include "platform/widgets/Localization.h"
#include "ui/KX_LocalizationPacket.h"

namespace QRN::KX {

LogEntry::LogEntry(int insertCount) {
    // Leaves the arrays unset, which InsertCount reports as 0.
    if (insertCount <= 0) return;
    const auto n = static_cast<size_t>(insertCount);
    InsertTypes.emplace(n);
    IntInsertData.emplace(n);
    StringInsertData.emplace(n);
    ExtraData.emplace(n);
}

std::string LogEntry::ResolveLocalization() {
    const int count = InsertCount();
    if (count <= 0) return Platform::Localization::Get(MessageKey);
    // Always full length, so insert positions beyond count are passed as empty strings.
    std::vector<std::string> args(KX_LocalizationPacket::MAX_INSERT_COUNT);
    for (int i = 0; i < count && i < KX_LocalizationPacket::MAX_INSERT_COUNT; ++i) {
        const auto k = static_cast<size_t>(i);
        args[k] = KX_LocalizationPacket::DecompressInsert((*InsertTypes)[k], (*IntInsertData)[k], (*StringInsertData)[k], (*ExtraData)[k]);
    }
    auto result = Platform::Localization::Format(MessageKey, args);
    if (!result.ok) {
        Common::QRNDebug::LogException("Log entry " + MessageKey + ": " + result.error);
        // LocalizedValue keeps its earlier text in this case.
        return MessageKey;
    }
    LocalizedValue = result.text;
    return LocalizedValue;
}

} // namespace QRN::KX
