/*
 * Checks the scheme and characters of an address before handing it to the platform.
 */
#include "framework/WebLinks.h"

#include <string>

#include "framework/QRNDebug.h"
#include "platform/system/Application.h"

namespace QRN::Common {

namespace {
bool StartsWithNoCase(std::string_view text, std::string_view prefix) {
    if (text.size() < prefix.size()) return false;
    for (size_t i = 0; i < prefix.size(); ++i) {
        char c = text[i];
        if (c >= 'A' && c <= 'Z') c = static_cast<char>(c - 'A' + 'a');
        if (c != prefix[i]) return false;
    }
    return true;
}
} // namespace

bool WebLinks::IsWebAddress(std::string_view url) {
    const std::string_view rest = StartsWithNoCase(url, "https://") ? url.substr(8) : StartsWithNoCase(url, "http://") ? url.substr(7) : std::string_view();
    // A host must follow, and no space or control character may be anywhere in the address.
    if (rest.empty() || rest.front() == '/') return false;
    // The cast matters where char is signed: bytes from 0x80 up would be negative and be refused
    // as control characters.
    for (char c : url)
        if (static_cast<unsigned char>(c) <= ' ' || c == 0x7f) return false;
    return true;
}

bool WebLinks::Open(std::string_view url) {
    if (!IsWebAddress(url)) {
        QRNDebug::LogWarning("Not a web address, not opened: " + std::string(url));
        return false;
    }
    return Platform::Application::OpenURL(url);
}

} // namespace QRN::Common
