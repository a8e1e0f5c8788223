#pragma once

#include <filesystem>
#include <map>
#include <memory>
#include <optional>
#include <string>
#include <string_view>
#include <vector>

#include "engine/template.hpp"

namespace engine {

struct Sprite;

// Loads templates, sprites, sprite sheets and texts by resource path, each path once;
// a miss is remembered too, so a missing file is looked for (and logged) only once.
//
//   templates:      data/Resources/<path>.json        e.g. "Fish/tuna"
//   sprites:        data/<path>.svg or .png            e.g. "Img/Fish/tuna"
//   sprite sheets:  data/<path>_0, _1, ... (.svg/.png), the frames in order
//   texts:          data/<path> or data/<path>.json / .txt
class Resources {
  public:
    explicit Resources(std::filesystem::path dataDir, float pixelsPerUnit = 100.0f);

    const std::filesystem::path& dataDir() const { return dataDir_; }
    float pixelsPerUnit() const { return pixelsPerUnit_; }

    // The template at `path`, or null when it is missing or malformed; `problem` then
    // holds one message naming the file, e.g. "Resources/Fish/tuna.json: missing".
    std::shared_ptr<const Template> templ(std::string_view path, std::string* problem = nullptr);
    std::shared_ptr<const Sprite> sprite(std::string_view path);
    const std::vector<std::shared_ptr<const Sprite>>& spriteSheet(std::string_view path);
    std::optional<std::string> text(std::string_view path);

    // How many times a file was actually read (for tests of the cache).
    int fileLoads() const { return fileLoads_; }

    // Puts a template that was made in code under a path (tests, generated content).
    void putTemplate(std::string path, nlohmann::json root);

    // A path is only ever resolved below the data folder.
    std::optional<std::filesystem::path> resolve(std::string_view relative) const;

  private:
    std::filesystem::path dataDir_;
    float pixelsPerUnit_;
    int fileLoads_ = 0;
    struct TemplateEntry {
        std::shared_ptr<const Template> templ;
        std::string problem;  // why templ is null
    };
    std::map<std::string, TemplateEntry, std::less<>> templates_;
    std::map<std::string, std::shared_ptr<const Sprite>, std::less<>> sprites_;
    std::map<std::string, std::vector<std::shared_ptr<const Sprite>>, std::less<>> sheets_;
    std::map<std::string, std::optional<std::string>, std::less<>> texts_;
};

// Reads a whole file as text; empty when it cannot be read.
std::optional<std::string> readTextFile(const std::filesystem::path& file);

}  // namespace engine
