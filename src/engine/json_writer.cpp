#include "engine/json_writer.hpp"

#include <array>
#include <charconv>
#include <cmath>

#include <nlohmann/json.hpp>

#include "engine/utf8.hpp"

namespace engine {

namespace {

// The library's own float formatter (grisu2, then its layout), so a number reads exactly as
// the library would have written it; its buffer of 64 is the library's too.
template <class Float>
void appendFloat(std::string& out, Float number) {
    if (!std::isfinite(number)) {
        out += "null";
        return;
    }
    std::array<char, 64> buffer{};
    const char* end =
        nlohmann::detail::to_chars(buffer.data(), buffer.data() + buffer.size(), number);
    out.append(buffer.data(), static_cast<std::size_t>(end - buffer.data()));
}

}  // namespace

void JsonWriter::appendString(std::string& out, std::string_view text) {
    // Text that is not UTF-8 is rare (the stores refuse it at the door) and the library's
    // replacement of its bad bytes is intricate: it writes that text itself.
    if (!isValidUtf8(text)) {
        out += nlohmann::json(text).dump(-1, ' ', false, nlohmann::json::error_handler_t::replace);
        return;
    }
    static constexpr char kHex[] = "0123456789abcdef";
    out += '"';
    std::size_t plain = 0;  // start of the bytes not yet copied
    for (std::size_t i = 0; i < text.size(); ++i) {
        const auto byte = static_cast<unsigned char>(text[i]);
        if (byte >= 0x20 && byte != '"' && byte != '\\') continue;
        out.append(text.data() + plain, i - plain);
        plain = i + 1;
        out += '\\';
        switch (byte) {
            case '"':
                out += '"';
                break;
            case '\\':
                out += '\\';
                break;
            case '\b':
                out += 'b';
                break;
            case '\t':
                out += 't';
                break;
            case '\n':
                out += 'n';
                break;
            case '\f':
                out += 'f';
                break;
            case '\r':
                out += 'r';
                break;
            default:
                out += "u00";
                out += kHex[byte >> 4];
                out += kHex[byte & 0xF];
        }
    }
    out.append(text.data() + plain, text.size() - plain);
    out += '"';
}

void JsonWriter::separate() {
    if (needComma_) out_ += ',';
    needComma_ = true;
}

void JsonWriter::open(char bracket) {
    separate();
    out_ += bracket;
    needComma_ = false;
}

void JsonWriter::close(char bracket) {
    out_ += bracket;
    needComma_ = true;
}

void JsonWriter::key(std::string_view name) {
    separate();
    appendString(out_, name);
    out_ += ':';
    needComma_ = false;
}

void JsonWriter::value(std::string_view text) {
    separate();
    appendString(out_, text);
}

void JsonWriter::value(bool flag) {
    separate();
    out_ += flag ? "true" : "false";
}

void JsonWriter::value(std::int64_t number) {
    separate();
    std::array<char, 24> buffer{};
    const auto written = std::to_chars(buffer.data(), buffer.data() + buffer.size(), number);
    out_.append(buffer.data(), static_cast<std::size_t>(written.ptr - buffer.data()));
}

void JsonWriter::value(float number) {
    separate();
    appendFloat(out_, number);
}

void JsonWriter::value(double number) {
    separate();
    appendFloat(out_, number);
}

void JsonWriter::value(const std::vector<std::string>& texts) {
    beginArray();
    for (const std::string& text : texts) value(std::string_view(text));
    endArray();
}

}  // namespace engine
