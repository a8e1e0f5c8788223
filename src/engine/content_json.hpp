#pragma once

#include <optional>
#include <string>
#include <string_view>

#include <nlohmann/json.hpp>

namespace engine {

// Parses the text of one content file (a table, a template, a scene). Besides malformed
// JSON it refuses what the parser would let through quietly or throw as something else:
// a number too large for the float that every content number ends up in (1e400, 1e39),
// a member named twice in one object, whose first value would silently lose, and nesting
// deeper than kMaxJsonDepth (json_depth.hpp). On
// failure returns nothing and `error` is "<file>: <problem>", e.g.
//   Json/level_info.json: the number 1e400 is too large (level_info_list[0].level_up_exp)
// Never throws.
std::optional<nlohmann::json> parseContentJson(std::string_view text, const std::string& file,
                                               std::string& error);

}  // namespace engine
