#include "engine/resources.hpp"

#include <fstream>
#include <sstream>

#include "engine/content_json.hpp"
#include "engine/log.hpp"
#include "engine/render/sprite.hpp"

namespace engine {

namespace fs = std::filesystem;

std::optional<std::string> readTextFile(const fs::path& file) {
    std::ifstream in(file, std::ios::binary);
    if (!in) return std::nullopt;
    std::ostringstream ss;
    ss << in.rdbuf();
    if (in.bad()) return std::nullopt;
    return ss.str();
}

Resources::Resources(fs::path dataDir, float pixelsPerUnit)
    : dataDir_(std::move(dataDir)), pixelsPerUnit_(pixelsPerUnit) {}

std::optional<fs::path> Resources::resolve(std::string_view relative) const {
    const fs::path rel(relative);
    if (rel.empty() || rel.is_absolute()) return std::nullopt;
    for (const auto& part : rel)
        if (part == "..") return std::nullopt;
    return dataDir_ / rel;
}

std::shared_ptr<const Template> Resources::templ(std::string_view path, std::string* problem) {
    auto it = templates_.find(path);
    if (it == templates_.end()) {
        TemplateEntry entry;
        const std::string file = "Resources/" + std::string(path) + ".json";
        const auto resolved = resolve(file);
        const auto text = resolved ? readTextFile(*resolved) : std::nullopt;
        if (!text) {
            entry.problem = file + ": missing or unreadable";
        } else {
            ++fileLoads_;
            auto root = parseContentJson(*text, file, entry.problem);
            if (root && !root->is_object()) entry.problem = file + ": is not a JSON object";
            if (root && root->is_object())
                entry.templ =
                    std::make_shared<Template>(Template{std::string(path), std::move(*root)});
        }
        if (!entry.templ) log().error("template \"{}\" refused: {}", path, entry.problem);
        it = templates_.emplace(std::string(path), std::move(entry)).first;
    }
    if (problem) *problem = it->second.problem;
    return it->second.templ;
}

void Resources::putTemplate(std::string path, nlohmann::json root) {
    auto t = std::make_shared<Template>(Template{path, std::move(root)});
    templates_[std::move(path)] = TemplateEntry{std::move(t), {}};
}

namespace {
std::optional<fs::path> imageFile(const fs::path& stem) {
    for (const char* ext : {".svg", ".png"}) {
        fs::path candidate = stem;
        candidate += ext;
        std::error_code ec;
        if (fs::is_regular_file(candidate, ec)) return candidate;
    }
    return std::nullopt;
}
}  // namespace

std::shared_ptr<const Sprite> Resources::sprite(std::string_view path) {
    if (auto it = sprites_.find(path); it != sprites_.end()) return it->second;
    std::shared_ptr<const Sprite> result;
    if (const auto stem = resolve(path)) {
        if (const auto file = imageFile(*stem)) {
            ++fileLoads_;
            if (auto s = loadSpriteFile(*file, pixelsPerUnit_)) {
                s->name = fs::path(path).filename().string();
                result = std::move(s);
            }
        } else {
            log().warn("sprite \"{}\" not found", path);
        }
    }
    sprites_.emplace(std::string(path), result);
    return result;
}

const std::vector<std::shared_ptr<const Sprite>>& Resources::spriteSheet(std::string_view path) {
    if (auto it = sheets_.find(path); it != sheets_.end()) return it->second;
    std::vector<std::shared_ptr<const Sprite>> frames;
    for (int i = 0;; ++i) {
        const std::string framePath = std::string(path) + "_" + std::to_string(i);
        const auto stem = resolve(framePath);
        if (!stem || !imageFile(*stem)) break;
        if (auto s = sprite(framePath)) frames.push_back(std::move(s));
    }
    if (frames.empty()) {
        // A sheet of one frame may be a plain sprite.
        const auto stem = resolve(path);
        if (stem && imageFile(*stem))
            if (auto s = sprite(path)) frames.push_back(std::move(s));
    }
    if (frames.empty()) log().warn("sprite sheet \"{}\" not found", path);
    return sheets_.emplace(std::string(path), std::move(frames)).first->second;
}

std::optional<std::string> Resources::text(std::string_view path) {
    if (auto it = texts_.find(path); it != texts_.end()) return it->second;
    std::optional<std::string> result;
    if (const auto base = resolve(path)) {
        for (const char* ext : {"", ".json", ".txt"}) {
            fs::path candidate = *base;
            candidate += ext;
            std::error_code ec;
            if (!fs::is_regular_file(candidate, ec)) continue;
            ++fileLoads_;
            result = readTextFile(candidate);
            break;
        }
    }
    if (!result) log().warn("text \"{}\" not found", path);
    texts_.emplace(std::string(path), result);
    return result;
}

}  // namespace engine
