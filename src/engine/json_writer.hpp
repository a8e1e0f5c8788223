#pragma once

#include <cstdint>
#include <string>
#include <string_view>
#include <type_traits>
#include <vector>

namespace engine {

// Writes compact JSON straight into a kept string, with no tree of nodes, so text the game
// writes often (the save) costs no heap once the string has its room. The bytes are those
// of nlohmann::json's compact dump with UTF-8 kept as it is and invalid UTF-8 replaced:
// members in the order written, the library's own shortest float form, the same escapes.
// Files written by either must stay the same, so the tests hold the two side by side.
class JsonWriter {
  public:
    // Writes over `out`, keeping its room.
    explicit JsonWriter(std::string& out) : out_(out) { out_.clear(); }

    void beginObject() { open('{'); }
    void endObject() { close('}'); }
    void beginArray() { open('['); }
    void endArray() { close(']'); }
    // A member's name; its value follows.
    void key(std::string_view name);

    void value(std::string_view text);
    void value(const char* text) { value(std::string_view(text)); }
    void value(const std::string& text) { value(std::string_view(text)); }
    void value(bool flag);
    void value(std::int64_t number);
    template <class Int>
    requires(std::is_integral_v<Int> && !std::is_same_v<Int, bool>) void value(Int number) {
        value(static_cast<std::int64_t>(number));
    }
    // A float is written in the shortest form that reads back as that float, a double in
    // the shortest for a double: 0.1f gives "0.1" here, while as a double it is
    // 0.10000000149011612. Neither infinity nor NaN is JSON: both are written as null.
    void value(float number);
    void value(double number);
    void value(const std::vector<std::string>& texts);

    // A JSON string of `text`, appended to `out`.
    static void appendString(std::string& out, std::string_view text);

  private:
    void separate();
    void open(char bracket);
    void close(char bracket);

    std::string& out_;
    bool needComma_ = false;
};

}  // namespace engine
