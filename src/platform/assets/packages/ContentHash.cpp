/*
 * Hashes a byte span with OpenSSL's one-shot digest call and spells the raw digest as lower-case
 * hexadecimal text.
 */
#include "platform/assets/packages/ContentHash.h"

#include <openssl/evp.h>

namespace Platform {

std::string Sha256Hex(std::span<const uint8_t> bytes) {
    unsigned char digest[EVP_MAX_MD_SIZE];
    unsigned int length = 0;
    EVP_Digest(bytes.data(), bytes.size(), digest, &length, EVP_sha256(), nullptr);
    static const char* hex = "0123456789abcdef";
    std::string out;
    out.reserve(length * 2);
    // High nibble first, so the byte 0x0A becomes "0a" with its leading zero.
    for (unsigned int i = 0; i < length; ++i) {
        out.push_back(hex[digest[i] >> 4]);
        out.push_back(hex[digest[i] & 0xF]);
    }
    return out;
}

} // namespace Platform
