/*
 * Compares hmacMd5Hex with known digests, for keys from empty to longer than MD5's 64-byte block,
 * and checks that a NUL byte does not cut a key short.
 */
#include "platform/crypto/HmacMd5.h"

#include <gtest/gtest.h>

#include <string>

namespace {

struct Vector {
    // Key and message are strings with a length of their own, so they can hold arbitrary bytes.
    std::string key;
    std::string message;
    const char* digest;
};

std::string bytes(std::size_t n, unsigned char value) {
    return std::string(n, static_cast<char>(value));
}

std::string counting(unsigned char from, unsigned char to) {
    std::string out;
    // The counter is wider than its bounds, so an upper bound of 0xff would not wrap and loop
    // forever. Both ends are included: 0x01 to 0x19 gives 25 bytes.
    for (unsigned c = from; c <= to; ++c)
        out += static_cast<char>(c);
    return out;
}

// RFC 2202, section 2 (HMAC-MD5), and the empty key and message.
const Vector VECTORS[] = {
    {bytes(16, 0x0b), "Hi There", "9294727a3638bb1c13f48ef8158bfc9d"},
    {"Jefe", "what do ya want for nothing?", "750c783e6ab0b503eaa86e310a5db738"},
    {bytes(16, 0xaa), bytes(50, 0xdd), "56be34521d144c88dbb8c733f0e8b3f6"},
    {counting(0x01, 0x19), bytes(50, 0xcd), "697eaf0aca3a3aea3a75164746ffaa79"},
    {bytes(16, 0x0c), "Test With Truncation", "56461ef2342edc00f9bab995690efd4c"},
    {bytes(80, 0xaa), "Test Using Larger Than Block-Size Key - Hash Key First",
     "6b1ab7fe4bd7bf8f0b62e6ce61b9d0cd"},
    {bytes(80, 0xaa), "Test Using Larger Than Block-Size Key and Larger Than One Block-Size Data",
     "6f630fad67cda0ee1fb1f562db3aa53e"},
    {"", "", "74e6f7298a9c2d168935f58c001bad88"},
};

TEST(HmacMd5Test, MatchesTheReferenceVectors) {
    for (const auto& v : VECTORS) {
        EXPECT_EQ(platform::hmacMd5Hex(v.key, v.message), v.digest) << "key of " << v.key.size() << " bytes";
    }
}

TEST(HmacMd5Test, KeyBytesAfterANulCount) {
    // The explicit length is needed: without it the string would stop at the NUL and equal the
    // other key.
    const std::string withNul("ab\0cd", 5);
    EXPECT_NE(platform::hmacMd5Hex(withNul, "m"), platform::hmacMd5Hex("ab", "m"));
}

} // namespace
