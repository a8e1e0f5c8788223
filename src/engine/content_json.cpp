#include "engine/content_json.hpp"

#include "engine/json_depth.hpp"

#include <cmath>
#include <limits>
#include <set>
#include <vector>

namespace engine {

namespace {

using nlohmann::json;

// Where the parser is, so a problem can name the member: "fish_list[3].key".
class PathTracker {
  public:
    void openContainer(bool isArray) { frames_.push_back({isArray, childName(), {}, {}, 0}); }
    void closeContainer() {
        frames_.pop_back();
        valueDone();
    }
    // A member's name; false when the object already has a member of that name.
    bool key(const std::string& name) {
        Frame& top = frames_.back();
        top.key = name;
        return top.keys.insert(name).second;
    }
    void valueDone() {
        if (!frames_.empty() && frames_.back().isArray) ++frames_.back().index;
    }
    // The path of the value being read now.
    std::string here() const {
        std::string path;
        for (const Frame& f : frames_) path += f.name;
        if (!frames_.empty()) path += current(frames_.back());
        // The root's members read as "fish_list", not ".fish_list".
        if (!path.empty() && path.front() == '.') path.erase(0, 1);
        return path.empty() ? "the root" : path;
    }

  private:
    struct Frame {
        bool isArray;
        std::string name;  // how the parent reaches this container
        std::set<std::string> keys;
        std::string key;
        std::size_t index;
    };
    static std::string current(const Frame& f) {
        return f.isArray ? "[" + std::to_string(f.index) + "]" : "." + f.key;
    }
    std::string childName() const { return frames_.empty() ? "" : current(frames_.back()); }
    std::vector<Frame> frames_;
};

// "[json.exception.parse_error.101] parse error at ..." reads better without the tag.
std::string withoutTag(const char* what) {
    std::string text = what;
    if (!text.empty() && text.front() == '[') {
        const auto end = text.find("] ");
        if (end != std::string::npos) text.erase(0, end + 2);
    }
    return text;
}

bool beyondFloat(const json& value) {
    if (!value.is_number_float()) return false;
    const double d = value.get<double>();
    return !std::isfinite(d) || std::fabs(d) > std::numeric_limits<float>::max();
}

}  // namespace

namespace {

// The content as it nearly always is: well formed, no member twice, no number past a float.
// Read without naming where the reader is, which would cost more than the reading itself
// (a scene has tens of thousands of values); nothing when anything is amiss.
std::optional<json> parseUntracked(std::string_view text) {
    // Members read so far in each open object, held against the object's size at its end:
    // a member given twice is stored once.
    std::vector<std::size_t> members;
    bool amiss = false;
    const json::parser_callback_t watch = [&](int, json::parse_event_t event, json& parsed) {
        switch (event) {
            case json::parse_event_t::object_start:
                members.push_back(0);
                break;
            case json::parse_event_t::object_end:
                amiss = amiss || members.back() != parsed.size();
                members.pop_back();
                break;
            case json::parse_event_t::key:
                ++members.back();
                break;
            case json::parse_event_t::value:
                amiss = amiss || beyondFloat(parsed);
                break;
            default:
                break;
        }
        return !amiss;
    };
    try {
        json root = json::parse(text.begin(), text.end(), watch);
        if (!amiss) return root;
    } catch (const json::exception&) {
    }
    return std::nullopt;
}

}  // namespace

std::optional<json> parseContentJson(std::string_view text, const std::string& file,
                                     std::string& error) {
    if (!jsonDepthWithin(text)) {
        error = file + ": nested deeper than " + std::to_string(kMaxJsonDepth) + " levels";
        return std::nullopt;
    }
    if (auto parsed = parseUntracked(text)) return parsed;
    // Read again, this time keeping track of where, to name the problem.
    PathTracker path;
    std::string problem;
    const json::parser_callback_t watch = [&](int, json::parse_event_t event, json& parsed) {
        if (!problem.empty()) return true;
        switch (event) {
            case json::parse_event_t::object_start:
                path.openContainer(false);
                break;
            case json::parse_event_t::array_start:
                path.openContainer(true);
                break;
            case json::parse_event_t::object_end:
            case json::parse_event_t::array_end:
                path.closeContainer();
                break;
            case json::parse_event_t::key:
                if (!path.key(parsed.get<std::string>()))
                    problem = "the member \"" + parsed.get<std::string>() + "\" appears twice (" +
                              path.here() + ")";
                break;
            case json::parse_event_t::value:
                if (beyondFloat(parsed))
                    problem = "the number " + parsed.dump() + " is too large (" + path.here() + ")";
                path.valueDone();
                break;
        }
        return true;
    };
    try {
        json root = json::parse(text.begin(), text.end(), watch);
        if (problem.empty()) return root;
    } catch (const json::out_of_range& e) {
        // The parser's own overflow (1e400) comes before our callback sees the number.
        problem = withoutTag(e.what()) + " (" + path.here() + ")";
    } catch (const json::exception& e) {
        problem = "not valid JSON (" + withoutTag(e.what()) + ")";
    }
    error = file + ": " + problem;
    return std::nullopt;
}

}  // namespace engine
