#pragma once
// SHA-256 content hashes of package bytes, as 64 lower-case hexadecimal digits.

#include <cstdint>
#include <span>
#include <string>

namespace Platform {

std::string Sha256Hex(std::span<const uint8_t> bytes);

} // namespace Platform
