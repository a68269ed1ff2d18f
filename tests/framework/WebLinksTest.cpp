// Only web addresses reach the link opener.

#include <gtest/gtest.h>

#include "framework/WebLinks.h"
#include "platform/system/Application.h"

namespace {

using QRN::Common::WebLinks;

TEST(WebLinksTest, OnlyHttpAndHttpsAddressesWithAHostAreOpened) {
    struct Case {
        const char* url;
        bool opened;
    };
    // The scheme is matched without regard to case, while a missing host, a space or a line break
    // gets an address refused even when the scheme is right.
    const Case cases[] = {
        {"https://example.org/travellers/rules", true}, {"http://example.org", true}, {"HTTPS://Example.org/x", true},
        {"mailto:someone@example.org", false},        {"file:///etc/passwd", false}, {"javascript:alert(1)", false},
        {"https://", false},                          {"https:///path", false},      {"https://example.org/a b", false},
        {"https://example.org/\n--flag", false},     {"", false},                   {"example.org", false},
        {"ftp://example.org", false},
    };
    for (const Case& c : cases) {
        // Emptied for each case, so the count of 1 or 0 below belongs to this address alone.
        Platform::Application::ClearOpenedURLs();
        EXPECT_EQ(WebLinks::Open(c.url), c.opened) << c.url;
        EXPECT_EQ(Platform::Application::OpenedURLs().size(), c.opened ? 1u : 0u) << c.url;
    }
    // The list is shared static state; leave it empty for later tests.
    Platform::Application::ClearOpenedURLs();
}

} // namespace
