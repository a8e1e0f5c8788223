#pragma once

#include <array>
#include <optional>
#include <string>
#include <string_view>

namespace adapters::envelope {

// The save file's encryption: a fresh random 16-byte IV, then the AES-128-CBC
// ciphertext (PKCS#7 padding) of the text. The key comes from the password through
// PBKDF2-HMAC-SHA1 with the IV as the salt, 100 iterations. Files of earlier releases
// use exactly this, so none of it may change.
inline constexpr std::size_t kIvSize = 16;
inline constexpr std::size_t kKeySize = 16;
inline constexpr int kIterations = 100;

using Iv = std::array<unsigned char, kIvSize>;
using Key = std::array<unsigned char, kKeySize>;

Key deriveKey(std::string_view password, const Iv& iv);

// AES-128-CBC with PKCS#7 padding; `decrypt` gives nothing when the padding is wrong.
std::optional<std::string> encrypt(std::string_view plain, const Key& key, const Iv& iv);
std::optional<std::string> decrypt(std::string_view cipher, const Key& key, const Iv& iv);

// The whole file: IV followed by ciphertext. Nothing only if the system has no randomness.
std::optional<std::string> seal(std::string_view plain, std::string_view password);
std::optional<std::string> seal(std::string_view plain, std::string_view password, const Iv& iv);

// The text inside a file; nothing when it is too short, not whole blocks, or the
// padding does not check out (a wrong password or a damaged file).
std::optional<std::string> open(std::string_view file, std::string_view password);

}  // namespace adapters::envelope
