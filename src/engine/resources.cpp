/*
 * Maps resource paths to files below the data folder and keeps what each path gave, misses
 * included, in per-kind maps. Those maps belong to the main thread and have no lock; the
 * background loaders share just the Preloader's members, under its mutex. A preloaded sprite path
 * moves from the queue through running into ready, and sprite() then takes it from there into
 * sprites_. Loaders, preloadSlice and sprite() all read through readSprite, so a picture comes out
 * the same whichever thread made it.
 */
#include "engine/resources.hpp"

#include <algorithm>
#include <atomic>
#include <chrono>
#include <condition_variable>
#include <deque>
#include <fstream>
#include <mutex>
#include <set>
#include <sstream>
#include <thread>

#include "engine/content_json.hpp"
#include "engine/log.hpp"
#include "engine/render/sprite.hpp"
#include "engine/threads.hpp"

namespace engine {

namespace fs = std::filesystem;

std::optional<std::string> readTextFile(const fs::path& file) {
    // Binary keeps the bytes as they are on disk. An empty file gives an empty string, which
    // callers can tell from the nullopt of a file that does not open.
    std::ifstream in(file, std::ios::binary);
    if (!in) return std::nullopt;
    std::ostringstream ss;
    ss << in.rdbuf();
    if (in.bad()) return std::nullopt;
    return ss.str();
}

// Background rasterising: a queue of paths, the threads that take them in order, and what
// they made, until the main thread adopts it into the cache.
struct Resources::Preloader {
    // One core stays with the main thread, which reads what it needs before its turn itself.
    static int threadCount() {
        if (!kThreadsAvailable) return 0;  // slices of the frame do it instead
        const int cores = static_cast<int>(std::thread::hardware_concurrency());
        // 4 cores give 3 threads and 16 give 7. hardware_concurrency may answer 0 when it does not
        // know; that and a single core both end at 2.
        return std::clamp(cores - 1, 2, 7);
    }
    // Guards queue, running, ready and stopping. loads is atomic so that fileLoads can read it
    // without the lock.
    std::mutex mutex;
    // Two kinds of waiters share this: loaders waiting for work and sprite() waiting for a path to
    // leave running. Hence notify_all throughout, as notify_one could wake the wrong kind.
    std::condition_variable changed;
    std::deque<std::string> queue;
    std::set<std::string, std::less<>> running;
    // A null sprite here is a read that failed. It is adopted like any other, so the file is not
    // tried again.
    std::map<std::string, std::shared_ptr<const Sprite>, std::less<>> ready;
    std::atomic<int> loads{0};
    bool stopping = false;
    std::vector<std::thread> threads;

    // A loader's whole life. The lock is held except during the read itself, so a path being
    // handled by a loader is seen by others in exactly one of queue, running and ready.
    void run(const Resources& owner) {
        std::unique_lock lock(mutex);
        for (;;) {
            changed.wait(lock, [this] { return stopping || !queue.empty(); });
            // Tested before the queue is touched, so shutting down drops the paths still queued
            // instead of working through them.
            if (stopping) return;
            std::string path = std::move(queue.front());
            queue.pop_front();
            // Entered before the lock is let go; otherwise preload could queue the path again and
            // sprite() would read it a second time.
            running.insert(path);
            lock.unlock();
            std::shared_ptr<const Sprite> sprite = owner.readSprite(path);
            lock.lock();
            // Leaves running and enters ready under one lock, so a waiter in sprite() that sees it
            // gone finds the result. The erase comes first because the next line moves the path
            // away.
            running.erase(path);
            ready.emplace(std::move(path), std::move(sprite));
            loads.fetch_add(1, std::memory_order_relaxed);  // counted once it can be taken
            changed.notify_all();
        }
    }
};

Resources::Resources(fs::path dataDir, float pixelsPerUnit)
    : dataDir_(std::move(dataDir)), pixelsPerUnit_(pixelsPerUnit) {}

Resources::~Resources() {
    if (!preloader_) return;
    {
        const std::lock_guard lock(preloader_->mutex);
        // Set under the lock, so a loader that has just found nothing to do cannot miss the
        // wake-up and sleep on through the join.
        preloader_->stopping = true;
    }
    preloader_->changed.notify_all();
    // The loaders use this object and its preloader, so they must end before any member is
    // destroyed. One in the middle of a file finishes that file first.
    for (std::thread& t : preloader_->threads) t.join();
}

int Resources::fileLoads() const {
    return fileLoads_ + (preloader_ ? preloader_->loads.load(std::memory_order_relaxed) : 0);
}

int Resources::spareThreads() {
    return Preloader::threadCount();
}

void Resources::setPreloadThreads(int count) {
    if (!pixelsWanted_) return;  // a size is read faster than a thread is started
    // Made even where no thread can start, since preloadSlice works from the same queue.
    if (!preloader_) preloader_ = std::make_unique<Preloader>();
    // Threads only join; one at work is never stopped.
    const std::lock_guard lock(preloader_->mutex);
    // With 3 threads running, a count of 5 starts two more and a count of 2 starts none. New
    // threads wait in run() until this lock is released.
    while (kThreadsAvailable && static_cast<int>(preloader_->threads.size()) < count)
        preloader_->threads.emplace_back([this] { preloader_->run(*this); });
}

void Resources::preload(const std::vector<std::string>& spritePaths, PreloadOrder order) {
    if (!pixelsWanted_) return;
    if (!preloader_) setPreloadThreads(spareThreads());
    // What this thread has already needs no lock and wakes no loader (a list's rows set
    // pictures they had before each time it opens).
    if (std::all_of(spritePaths.begin(), spritePaths.end(),
                    [this](const std::string& path) { return sprites_.count(path) > 0; }))
        return;
    Preloader& p = *preloader_;
    bool added = false;  // the loaders are woken only for new work
    {
        const std::lock_guard lock(p.mutex);
        // Collected apart and put in front as one block, so the caller's order holds. With a, b, c
        // queued, asking for c, d as Next gives c, d, a, b; as Last it gives a, b, c, d.
        std::vector<std::string> next;
        for (const std::string& path : spritePaths) {
            if (sprites_.count(path) || p.ready.count(path) || p.running.count(path) ||
                std::find(next.begin(), next.end(), path) != next.end())
                continue;
            const auto queued = std::find(p.queue.begin(), p.queue.end(), path);
            if (order == PreloadOrder::Last) {
                if (queued == p.queue.end()) {
                    p.queue.push_back(path);
                    added = true;
                }
                continue;
            }
            // Moving a path forward is not new work: the loaders already know the queue is not
            // empty.
            added = added || queued == p.queue.end();
            // Moved up from its place further back.
            if (queued != p.queue.end()) p.queue.erase(queued);
            next.push_back(path);
        }
        // For Last, next is empty and this does nothing.
        p.queue.insert(p.queue.begin(), next.begin(), next.end());
    }
    if (added) p.changed.notify_all();
}

void Resources::preloadOne(std::string_view path) {
    if (!pixelsWanted_ || sprites_.find(path) != sprites_.end()) return;
    if (!preloader_) setPreloadThreads(spareThreads());
    Preloader& p = *preloader_;
    {
        const std::lock_guard lock(p.mutex);
        if (p.ready.find(path) != p.ready.end() || p.running.find(path) != p.running.end() ||
            std::find(p.queue.begin(), p.queue.end(), path) != p.queue.end())
            return;
        p.queue.emplace_back(path);
    }
    p.changed.notify_all();
}

std::size_t Resources::preloadSlice(double seconds) {
    if (!preloader_) return 0;
    Preloader& p = *preloader_;
    const auto until = std::chrono::steady_clock::now() + std::chrono::duration<double>(seconds);
    std::unique_lock lock(p.mutex);
    // At least one sprite a slice, so that slices always make headway.
    do {
        // The clock is looked at after each sprite, so even a slice of 0 seconds reads one unless
        // the queue is empty.
        if (p.queue.empty()) break;
        std::string path = std::move(p.queue.front());
        p.queue.pop_front();
        lock.unlock();
        // Read without the lock, so loaders can use the queue if there are any. The path is not
        // entered in running, because the thread that would look for it there is this one.
        std::shared_ptr<const Sprite> sprite = readSprite(path);
        lock.lock();
        p.ready.emplace(std::move(path), std::move(sprite));
        p.loads.fetch_add(1, std::memory_order_relaxed);
    } while (std::chrono::steady_clock::now() < until);
    return p.queue.size();
}

std::size_t Resources::preloadsLeft() const {
    if (!preloader_) return 0;
    const std::lock_guard lock(preloader_->mutex);
    // Sprites being read count too, so 0 means that everything asked for has reached ready.
    return preloader_->queue.size() + preloader_->running.size();
}

std::vector<std::string> Resources::spritePathsUnder(std::string_view folder) const {
    std::vector<std::string> paths;
    const auto root = resolve(folder);
    std::error_code ec;
    if (!root || !fs::is_directory(*root, ec)) return paths;
    // The walk's paths all begin with the data folder's own (fs::relative would resolve
    // every one on the disk again).
    const std::size_t prefix = (dataDir_ / "").native().size();
    for (fs::recursive_directory_iterator it(*root, ec), end; !ec && it != end; it.increment(ec)) {
        const fs::path& file = it->path();
        if (!it->is_regular_file(ec) || (file.extension() != ".svg" && file.extension() != ".png"))
            continue;
        paths.push_back(
            fs::path(file.native().substr(prefix)).replace_extension().generic_string());
    }
    // Directory order is unspecified; sorting gives the same preload order on each run.
    std::sort(paths.begin(), paths.end());
    return paths;
}

std::optional<fs::path> Resources::resolve(std::string_view relative) const {
    const fs::path rel(relative);
    // Joining an absolute path to the data folder would replace the folder altogether, so it is
    // refused here. Whether the file exists is left to the caller.
    if (rel.empty() || rel.is_absolute()) return std::nullopt;
    for (const auto& part : rel)
        if (part == "..") return std::nullopt;
    return dataDir_ / rel;
}

std::shared_ptr<const Template> Resources::templ(std::string_view path, std::string* problem) {
    auto it = templates_.find(path);
    if (it == templates_.end()) {
        // Stored below whether or not it worked, so a later call for a bad path gets the same
        // problem text without reading or logging again.
        TemplateEntry entry;
        const std::string file = "Resources/" + std::string(path) + ".json";
        const auto resolved = resolve(file);
        const auto text = resolved ? readTextFile(*resolved) : std::nullopt;
        if (!text) {
            entry.problem = file + ": missing or unreadable";
        } else {
            ++fileLoads_;
            ++foregroundLoads_;
            auto root = parseContentJson(*text, file, entry.problem);
            if (root && !root->is_object()) entry.problem = file + ": is not a JSON object";
            if (root && root->is_object())
                entry.templ =
                    std::make_shared<Template>(Template{std::string(path), std::move(*root)});
        }
        if (!entry.templ) log().error("template \"{}\" refused: {}", path, entry.problem);
        it = templates_.emplace(std::string(path), std::move(entry)).first;
    }
    // On success this empties the caller's string, so an old message does not linger.
    if (problem) *problem = it->second.problem;
    return it->second.templ;
}

void Resources::putTemplate(std::string path, nlohmann::json root) {
    auto t = std::make_shared<Template>(Template{path, std::move(root)});
    // Replaces whatever the path held, a remembered miss included. Those who already hold the
    // former template keep it through their shared_ptr.
    templates_[std::move(path)] = TemplateEntry{std::move(t), {}};
}

namespace {
// "Img/Fish/tuna" gives "Img/Fish", and a path without a slash gives an empty view. The result
// points into the argument and must not outlive it.
std::string_view folderOf(std::string_view path) {
    const auto slash = path.rfind('/');
    return slash == std::string_view::npos ? std::string_view() : path.substr(0, slash);
}

std::optional<fs::path> imageFile(const fs::path& stem) {
    // When both exist, the SVG wins.
    for (const char* ext : {".svg", ".png"}) {
        fs::path candidate = stem;
        // Appended rather than set with replace_extension, which would cut a name such as "a.b" at
        // its dot.
        candidate += ext;
        std::error_code ec;
        if (fs::is_regular_file(candidate, ec)) return candidate;
    }
    return std::nullopt;
}
}  // namespace

// Reads one sprite file; safe on any thread (it only reads the data folder's name).
std::shared_ptr<Sprite> Resources::readSprite(std::string_view path) const {
    const auto stem = resolve(path);
    if (!stem) return nullptr;
    const auto file = imageFile(*stem);
    if (!file) {
        log().warn("sprite \"{}\" not found", path);
        return nullptr;
    }
    // pixelsWanted_ and pixelsPerUnit_ are read here without a lock, possibly on a loader, so
    // neither may change once loading has begun.
    std::shared_ptr<Sprite> s = pixelsWanted_ ? loadSpriteFile(*file, pixelsPerUnit_)
                                              : measureSpriteFile(*file, pixelsPerUnit_);
    if (s) s->name = fs::path(path).filename().string();
    return s;
}

bool Resources::spriteExists(std::string_view path) {
    // A finished load outranks the file check: an image that is there but could not be decoded
    // counts as missing from then on.
    if (const auto it = sprites_.find(path); it != sprites_.end()) return it->second != nullptr;
    if (const auto it = spriteFileKnown_.find(path); it != spriteFileKnown_.end())
        return it->second;
    const auto stem = resolve(path);
    const bool found = stem && imageFile(*stem);
    spriteFileKnown_.emplace(std::string(path), found);
    return found;
}

// Null also for a path whose load failed, and for a sprite that waits in ready but has not been
// adopted by sprite() yet.
std::shared_ptr<const Sprite> Resources::spriteIfLoaded(std::string_view path) const {
    const auto it = sprites_.find(path);
    return it == sprites_.end() ? nullptr : it->second;
}

std::shared_ptr<const Sprite> Resources::sprite(std::string_view path) {
    if (auto it = sprites_.find(path); it != sprites_.end()) return it->second;
    std::shared_ptr<const Sprite> result;
    // Needed beside result, because an adopted sprite may itself be null and must not be read
    // again.
    bool adopted = false;
    if (preloader_) {
        Preloader& p = *preloader_;
        std::unique_lock lock(p.mutex);
        // Not begun yet: read it here rather than wait for its turn. Art is asked for a folder
        // at a time (a list's pictures, a sheet's frames), so the rest of its folder goes next.
        if (const auto q = std::find(p.queue.begin(), p.queue.end(), path); q != p.queue.end()) {
            p.queue.erase(q);
            const auto sameFolder = [folder = folderOf(path)](const std::string& queued) {
                return folderOf(queued) == folder;
            };
            // Stable, so both groups keep their order: with A/1, B/1, A/2, B/2 queued, asking for
            // B/1 leaves B/2, A/1, A/2.
            std::stable_partition(p.queue.begin(), p.queue.end(), sameFolder);
        }
        if (p.running.count(path)) {
            ++foregroundLoads_;  // the frame waits for it
            // The wait gives up the lock, without which the loader could not hand in its result.
            p.changed.wait(lock, [&] { return !p.running.count(path); });
        }
        if (const auto r = p.ready.find(path); r != p.ready.end()) {
            result = std::move(r->second);
            p.ready.erase(r);
            adopted = true;
        }
    }
    if (!adopted) {
        const auto stem = resolve(path);
        // Only a file that exists counts as a load; the background's own reads were counted in
        // loads.
        if (stem && imageFile(*stem)) {
            ++fileLoads_;
            ++foregroundLoads_;
        }
        // The preloader's lock is gone by now, so the loaders carry on during this read.
        result = readSprite(path);
    }
    sprites_.emplace(std::string(path), result);
    return result;
}

const std::vector<std::shared_ptr<const Sprite>>& Resources::spriteSheet(std::string_view path) {
    if (auto it = sheets_.find(path); it != sheets_.end()) return it->second;
    std::vector<std::string> framePaths;
    for (int i = 0;; ++i) {
        std::string framePath = std::string(path) + "_" + std::to_string(i);
        const auto stem = resolve(framePath);
        // The first gap ends the sheet: with _0, _1 and _3 on disk it has two frames.
        if (!stem || !imageFile(*stem)) break;
        framePaths.push_back(std::move(framePath));
    }
    // The other frames are rasterised in the background while this thread reads the first.
    if (preloader_ && framePaths.size() > 1) preload(framePaths, PreloadOrder::Next);
    std::vector<std::shared_ptr<const Sprite>> frames;
    // A frame that cannot be decoded is left out, and those after it move down one index.
    for (const std::string& framePath : framePaths)
        if (auto s = sprite(framePath)) frames.push_back(std::move(s));
    if (frames.empty()) {
        // A sheet of one frame may be a plain sprite.
        const auto stem = resolve(path);
        // Checked first so that a missing sheet logs its own warning alone, not a sprite's as
        // well.
        if (stem && imageFile(*stem))
            if (auto s = sprite(path)) frames.push_back(std::move(s));
    }
    if (frames.empty()) log().warn("sprite sheet \"{}\" not found", path);
    // The reference stays good while this object lives: map entries do not move, and nothing
    // erases or replaces a sheet.
    return sheets_.emplace(std::string(path), std::move(frames)).first->second;
}

std::optional<std::string> Resources::text(std::string_view path) {
    if (auto it = texts_.find(path); it != texts_.end()) return it->second;
    std::optional<std::string> result;
    if (const auto base = resolve(path)) {
        // The bare path comes first, for callers that name the extension themselves. The first
        // regular file found settles it, even when reading it fails.
        for (const char* ext : {"", ".json", ".txt"}) {
            fs::path candidate = *base;
            candidate += ext;
            std::error_code ec;
            if (!fs::is_regular_file(candidate, ec)) continue;
            ++fileLoads_;
            ++foregroundLoads_;
            result = readTextFile(candidate);
            break;
        }
    }
    if (!result) log().warn("text \"{}\" not found", path);
    texts_.emplace(std::string(path), result);
    return result;
}

}  // namespace engine
