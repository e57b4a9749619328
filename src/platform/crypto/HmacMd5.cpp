/*
 * Computes a keyed MD5 digest with OpenSSL and returns it as hex text.
 */
#include "platform/crypto/HmacMd5.h"

#include <openssl/evp.h>

#include <array>

namespace platform {

std::string hmacMd5Hex(std::string_view key, std::string_view message) {
    // EVP_Q_mac needs a non-null key pointer even when the key is empty.
    static const unsigned char EMPTY = 0;
    // The sizes passed on stay 0 for empty input, so the byte behind EMPTY does not count as data.
    const auto* keyBytes = key.empty() ? &EMPTY : reinterpret_cast<const unsigned char*>(key.data());
    const auto* messageBytes =
        message.empty() ? &EMPTY : reinterpret_cast<const unsigned char*>(message.data());

    std::array<unsigned char, EVP_MAX_MD_SIZE> digest{};
    size_t length = 0;
    if (!EVP_Q_mac(nullptr, "HMAC", nullptr, "MD5", nullptr, keyBytes, key.size(), messageBytes,
                   message.size(), digest.data(), digest.size(), &length)) {
        return {};
    }
    static const char HEX[] = "0123456789abcdef";
    std::string out;
    out.reserve(length * 2);
    for (size_t i = 0; i < length; ++i) {
        // High half first: 0xa7 becomes "a7", and 16 digest bytes make 32 digits.
        out += HEX[digest[i] >> 4];
        out += HEX[digest[i] & 0x0f];
    }
    return out;
}

} // namespace platform
