/*
 * Checks Sha256Hex against fixed digests, first for the well-known SHA-256 test texts and then for
 * generated bytes whose lengths lie around the 64-byte blocks. The result must be lowercase hex,
 * as the texts are compared directly.
 */
#include "platform/assets/packages/ContentHash.h"

#include <gtest/gtest.h>

#include <string>
#include <vector>

namespace Platform {
namespace {

std::vector<uint8_t> Bytes(const std::string& text) { return {text.begin(), text.end()}; }

TEST(ContentHashTest, StandardTestVectors) {
    struct Case {
        std::string text;
        const char* hash;
    };
    const Case cases[] = {
        {"", "e3b0c44298fc1c149afbf4c8996fb92427ae41e4649b934ca495991b7852b855"},
        {"abc", "ba7816bf8f01cfea414140de5dae2223b00361a396177a9cb410ff61f20015ad"},
        {"abcdbcdecdefdefgefghfghighijhijkijkljklmklmnlmnomnopnopq", "248d6a61d20638b8e5c026930c3e6039a33ce45964ff2167f6ecedd419db06c1"},
        {"abcdefghbcdefghicdefghijdefghijkefghijklfghijklmghijklmnhijklmnoijklmnopjklmnopqklmnopqrlmnopqrsmnopqrstnopqrstu",
         "cf5b16a778af8380036ce59e7b0492370b249b11e8f07a51afac45037afee9d1"},
        {std::string(1000000, 'a'), "cdc76e5c9914fb9281a1c7e284d73e67f1809a48a497200e046d39ccc7112cd0"},
    };
    // The last row is a million letters, exactly 15,625 blocks. The message is cut to 20
    // characters so that a failure doesn't print them all.
    for (const Case& c : cases) EXPECT_EQ(Sha256Hex(Bytes(c.text)), c.hash) << c.text.substr(0, 20);
}

TEST(ContentHashTest, LengthsAroundTheBlockEdges) {
    // Where the length field no longer fits the last block, and whole blocks with nothing left.
    struct Case {
        size_t length;
        const char* hash;
    };
    // SHA-256 adds one marker byte and an 8-byte length. 55 + 9 = 64 just fills a block, while 56
    // needs a second one; 119 and 120 repeat this one block later.
    const Case cases[] = {
        {55, "16ed9c4697ca11d5f6fb25ea7900252dd4cb97215d7f6d0b2bb3e2a86ac0ec72"},
        {56, "939ada93b2fe1e9c596d767bb408567c83e253667f0b25e5be8e16f35f2cbac9"},
        {63, "6073f83b09ae82016cdbe24c18996c48f0eaa08ca675d0f6b90b807fc29e0149"},
        {64, "b337ba9b0c69c391364e985fdcb23a889887e59800832c92fbfa22b8a3c40304"},
        {65, "9d6a3fb113b586b4ab97bc11c993a27bd9b7bbcb756e0646083dc47a679600e6"},
        {119, "9773fbac8194c3d789af101b49b6a26073076895ef6e0f658432849dd477a43f"},
        {120, "070a538f085dd94821d4dc197c5c8b791051891d4fa2a1bf25d3c275236676f7"},
        {127, "5072b7a9a4cda7f6d80f1eff09b8b9653201dba22319daf32c6c05339d57f483"},
        {128, "485a94e53eba9717a5d8b7b4489cad92a752f1c5722e7dfd29dd164b7c438d11"},
    };
    for (const Case& c : cases) {
        std::vector<uint8_t> bytes(c.length);
        // The bytes run 7, 138, 13 and so on. As 131 is odd, no value repeats within 256 bytes, so
        // mixed-up or repeated bytes change the digest.
        for (size_t i = 0; i < c.length; ++i) bytes[i] = static_cast<uint8_t>(i * 131 + 7);
        EXPECT_EQ(Sha256Hex(bytes), c.hash) << c.length;
    }
}

} // namespace
} // namespace Platform
