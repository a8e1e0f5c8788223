#pragma once

#include <cstdint>
#include <functional>
#include <map>
#include <optional>
#include <string>
#include <string_view>
#include <variant>

#include "engine/utf8.hpp"

namespace adapters {

// A value of a key-value store. The save store holds strings, 32-bit and 64-bit
// integers; the preference store holds strings, 32-bit integers and floats.
using EntryValue = std::variant<std::string, std::int32_t, std::int64_t, float>;
using Entries = std::map<std::string, EntryValue, std::less<>>;

// The stored form of a store, one JSON text. Files written by earlier builds must stay
// readable, so this layout only ever grows (new types, a higher version):
//
//   {
//     "format": "<the store's name>",      e.g. "squid-save"
//     "version": 1,
//     "entries": {
//       "<key>": {"type": "string", "value": "text"},
//       "<key>": {"type": "int",    "value": 42},          32-bit signed
//       "<key>": {"type": "long",   "value": 1700000000},  64-bit signed
//       "<key>": {"type": "float",  "value": 0.5}
//     }
//   }
//
// Keys and strings are UTF-8. An entry whose type this build does not know, or whose
// value does not fit its type, costs only itself: its stored JSON is kept, as a string,
// under "<key>_damaged" (damagedKeyFor) and logged. A value that is readable through a
// conversion (an int written as "7" or 7.0, a record stored as a JSON object instead of
// its text) is read, and its stored form is kept aside the same way.
inline constexpr int kEntriesVersion = 1;

std::string writeEntries(const Entries& entries, std::string_view format);
// The same written over `out`, keeping its room: a save written again and again costs no
// heap once the text stops growing.
void writeEntries(const Entries& entries, std::string_view format, std::string& out);

// Nothing when the text is not such a document, or one in which an object names a member
// twice (which of the two was meant is unknown); `problem` then says why. A number too
// large for a double costs only its entry.
std::optional<Entries> readEntries(std::string_view text, std::string_view format,
                                   std::string* problem = nullptr);

// The name under which a stored value of `key` that could not be read as written is kept:
// "<key>_damaged", or "<key>_damaged_2", "_3", ... when that is `taken`. Nothing else ever
// writes those names, so a value kept there outlives every later save.
std::string damagedKeyFor(std::string_view key, const std::function<bool(std::string_view)>& taken);

// JSON can carry only UTF-8 text, so stores refuse anything else at the door.
using engine::isValidUtf8;

}  // namespace adapters
