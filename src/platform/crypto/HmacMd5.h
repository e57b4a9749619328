#pragma once
// HMAC-MD5 (RFC 2104) with lower-case hex output.

#include <string>
#include <string_view>

namespace platform {

// 32 lower-case hex digits; empty only when the crypto library cannot compute it.
std::string hmacMd5Hex(std::string_view key, std::string_view message);

} // namespace platform
