/*
 * Encrypts a text into a self-contained file image and back. seal() draws an IV, derives the key
 * from password and IV, and puts the IV in front of the ciphertext; open() reads the IV from
 * there, derives the same key and decrypts the rest. Both directions share runCipher(), and a
 * failure comes back as an empty optional.
 */
#include "adapters/save_envelope.hpp"

#include <openssl/crypto.h>
#include <openssl/evp.h>
#include <openssl/rand.h>

#include <algorithm>
#include <memory>

#include "engine/log.hpp"

namespace adapters::envelope {

namespace {

struct CipherContextFree {
    void operator()(EVP_CIPHER_CTX* context) const { EVP_CIPHER_CTX_free(context); }
};
using CipherContext = std::unique_ptr<EVP_CIPHER_CTX, CipherContextFree>;

// Keys live on the stack only while they are used.
struct ScopedKey {
    Key key;
    ~ScopedKey() { OPENSSL_cleanse(key.data(), key.size()); }
};

std::optional<std::string> runCipher(std::string_view input, const Key& key, const Iv& iv,
                                     bool encrypting) {
    const CipherContext context(EVP_CIPHER_CTX_new());
    if (!context || EVP_CipherInit_ex(context.get(), EVP_aes_128_cbc(), nullptr, key.data(),
                                      iv.data(), encrypting ? 1 : 0) != 1) {
        return std::nullopt;
    }
    // Padding adds 1 to 16 bytes, so one extra block is enough: 32 bytes of text become 48. The
    // resize below trims what was not used.
    std::string output(input.size() + kIvSize, '\0');
    int length = 0;
    int finalLength = 0;
    auto* out = reinterpret_cast<unsigned char*>(output.data());
    if (EVP_CipherUpdate(context.get(), out, &length,
                         reinterpret_cast<const unsigned char*>(input.data()),
                         static_cast<int>(input.size())) != 1 ||
        EVP_CipherFinal_ex(context.get(), out + length, &finalLength) != 1) {
        // When decrypting, the final step also checks the padding, so a wrong key usually ends
        // here.
        return std::nullopt;
    }
    output.resize(static_cast<std::size_t>(length + finalLength));
    return output;
}

}  // namespace

// The same password and IV give the same key, which lets open() rebuild it from the file. The IV
// is the salt, so a new IV also means a new key.
Key deriveKey(std::string_view password, const Iv& iv) {
    Key key{};
    PKCS5_PBKDF2_HMAC(password.data(), static_cast<int>(password.size()), iv.data(),
                      static_cast<int>(iv.size()), kIterations, EVP_sha1(),
                      static_cast<int>(key.size()), key.data());
    return key;
}

std::optional<std::string> encrypt(std::string_view plain, const Key& key, const Iv& iv) {
    return runCipher(plain, key, iv, true);
}

std::optional<std::string> decrypt(std::string_view cipher, const Key& key, const Iv& iv) {
    return runCipher(cipher, key, iv, false);
}

std::optional<std::string> seal(std::string_view plain, std::string_view password) {
    Iv iv{};
    if (RAND_bytes(iv.data(), static_cast<int>(iv.size())) != 1) {
        engine::log().error("no random bytes for the save file's IV");
        return std::nullopt;
    }
    return seal(plain, password, iv);
}

std::optional<std::string> seal(std::string_view plain, std::string_view password, const Iv& iv) {
    // Wiped on each way out, a failed encryption included.
    const ScopedKey scoped{deriveKey(password, iv)};
    std::optional<std::string> cipher = encrypt(plain, scoped.key, iv);
    if (!cipher) return std::nullopt;
    std::string file(reinterpret_cast<const char*>(iv.data()), iv.size());
    file += *cipher;
    return file;
}

std::optional<std::string> open(std::string_view file, std::string_view password) {
    // At least the IV and one block, and whole blocks after it.
    if (file.size() < 2 * kIvSize || file.size() % kIvSize != 0) return std::nullopt;
    Iv iv{};
    std::copy_n(reinterpret_cast<const unsigned char*>(file.data()), kIvSize, iv.begin());
    const ScopedKey scoped{deriveKey(password, iv)};
    // A 64-byte file is 16 bytes of IV and 48 of ciphertext, which hold 32 to 47 bytes of text.
    return decrypt(file.substr(kIvSize), scoped.key, iv);
}

}  // namespace adapters::envelope
