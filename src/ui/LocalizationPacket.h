#pragma once
// A reference to one localization key, as content and script fields hold it.

#include <string>

#include "platform/system/JsonRecord.h"

namespace QRN::Common {

class LocalizationPacket {
public:
    LocalizationPacket() = default;
    LocalizationPacket(std::string key) : Key(std::move(key)) {}
    virtual ~LocalizationPacket() = default;
    LocalizationPacket(const LocalizationPacket&) = default;
    LocalizationPacket& operator=(const LocalizationPacket&) = default;

    // May be empty.
    std::string Key;

    static const LocalizationPacket DefaultPacket;
    static const LocalizationPacket ConfirmPacket;
    static const LocalizationPacket CancelPacket;
    static const LocalizationPacket DefeatPacket;

    // Same key, whatever the packet's kind; false for none.
    virtual bool Equals(const LocalizationPacket* other) const { return other && other->Key == Key; }
    virtual size_t GetHashCode() const;
    virtual std::string ToString() const { return "[LocalizationPacket]: Key: " + Key; }
    // Orders by the shown texts of the two keys.
    virtual int CompareTo(const LocalizationPacket* otherPacket) const;
    // False with "Empty Key detected!" or "Unknown Key detected!".
    virtual bool IsValid(std::string& errorMessage) const;

    bool operator==(const LocalizationPacket& other) const { return Equals(&other); }
};

PLATFORM_JSON_RECORD(LocalizationPacket, Key)

} // namespace QRN::Common
