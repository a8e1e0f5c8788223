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
    // The sprite if this thread has it already (asked for before), without reading or
    // waiting; null otherwise.
    std::shared_ptr<const Sprite> spriteIfLoaded(std::string_view path) const;
    // There is an image file for this sprite path (without reading it). The answer is kept:
    // a list's hidden rows ask for the same few pictures on every refresh.
    bool spriteExists(std::string_view path);
    const std::vector<std::shared_ptr<const Sprite>>& spriteSheet(std::string_view path);
    std::optional<std::string> text(std::string_view path);

    // How many times a file was actually read (for tests of the cache), on any thread.
    int fileLoads() const;
    // Files the calling (main) thread read itself or waited for: the loads that stall a
    // frame.
    int foregroundLoads() const { return foregroundLoads_; }

    // A run that never draws (the balance simulation) reads only each sprite's size, not its
    // pixels, and preloads nothing. Set before the first sprite is asked for.
    void setPixelsWanted(bool wanted) { pixelsWanted_ = wanted; }

    // Rasterises these sprites on background threads, in this order, so that asking for
    // one later finds it ready (or waits only for the rest of its own load). Paths already
    // loaded or queued are skipped; a path asked for before its turn is loaded at once.
    // `Next` puts them ahead of what is queued already (what is about to be shown goes
    // before the art that only later play needs); `Last` behind it.
    enum class PreloadOrder { Last, Next };
    void preload(const std::vector<std::string>& spritePaths,
                 PreloadOrder order = PreloadOrder::Last);
    // One path, last in the queue, looked up without a copy: a hidden image asked again
    // for a picture already queued or read touches no heap.
    void preloadOne(std::string_view path);
    // The background threads start with the first preload, as many as spareThreads(),
    // unless set before; a later, larger count adds threads, a smaller one stops none.
    void setPreloadThreads(int count);
    // The cores the machine has besides the main thread's (at least 2, at most 7; none
    // where no thread can start).
    static int spareThreads();
    // Rasterises queued sprites on the calling thread for about `seconds` (at least one),
    // where no thread does it: a browser page's frames while its loading screen shows.
    // Returns how many are still queued.
    std::size_t preloadSlice(double seconds);
    // Sprites still queued for the background or being read there.
    std::size_t preloadsLeft() const;
    // Every sprite image below a folder of the data folder, e.g. "Img".
    std::vector<std::string> spritePathsUnder(std::string_view folder) const;

    // Puts a template that was made in code under a path (tests, generated content).
    void putTemplate(std::string path, nlohmann::json root);

    // A path is only ever resolved below the data folder.
    std::optional<std::filesystem::path> resolve(std::string_view relative) const;

    Resources(const Resources&) = delete;
    Resources& operator=(const Resources&) = delete;
    ~Resources();

  private:
    struct Preloader;
    std::shared_ptr<Sprite> readSprite(std::string_view path) const;

    std::filesystem::path dataDir_;
    float pixelsPerUnit_;
    bool pixelsWanted_ = true;
    int fileLoads_ = 0;
    int foregroundLoads_ = 0;
    std::unique_ptr<Preloader> preloader_;
    struct TemplateEntry {
        std::shared_ptr<const Template> templ;
        std::string problem;  // why templ is null
    };
    std::map<std::string, TemplateEntry, std::less<>> templates_;
    std::map<std::string, std::shared_ptr<const Sprite>, std::less<>> sprites_;
    std::map<std::string, bool, std::less<>> spriteFileKnown_;  // spriteExists' answers
    std::map<std::string, std::vector<std::shared_ptr<const Sprite>>, std::less<>> sheets_;
    std::map<std::string, std::optional<std::string>, std::less<>> texts_;
};

// Reads a whole file as text; empty when it cannot be read.
std::optional<std::string> readTextFile(const std::filesystem::path& file);

}  // namespace engine
