/*
 * Copies the game data out of a bundle that only SDL can open into a folder of ordinary files. The
 * bundle's manifest drives it all: it names the files to copy, and its copy in the destination
 * marks a finished unpack. The order matters: compare manifests, check every listed path, clear
 * the destination, copy the files, then write the manifest.
 */
#include "app/bundled_data.hpp"

#include <SDL.h>

#include <fstream>
#include <optional>
#include <sstream>
#include <system_error>
#include <vector>

#include "engine/log.hpp"

namespace app {

namespace fs = std::filesystem;

namespace {

// The whole of a file opened through SDL; nothing when it cannot be opened or read.
std::optional<std::string> readThroughSdl(const std::string& path) {
    // SDL resolves the path, which is why bundle files are not opened with ifstream as unpacked
    // ones are.
    SDL_RWops* file = SDL_RWFromFile(path.c_str(), "rb");
    if (!file) return std::nullopt;
    std::string content;
    char buffer[16384];
    for (std::size_t got; (got = SDL_RWread(file, buffer, 1, sizeof buffer)) > 0;)
        content.append(buffer, got);
    SDL_RWclose(file);
    return content;
}

// Reads an unpacked file from the real file system; nothing when it cannot be opened, as on a
// first start.
std::optional<std::string> readFile(const fs::path& path) {
    std::ifstream in(path, std::ios::binary);
    if (!in) return std::nullopt;
    std::ostringstream content;
    content << in.rdbuf();
    return content.str();
}

// Replaces any existing file and creates missing parent folders. The error from creating them is
// ignored, because the file then fails to open and the stream reports it.
bool writeFile(const fs::path& path, const std::string& content) {
    std::error_code ec;
    fs::create_directories(path.parent_path(), ec);
    std::ofstream out(path, std::ios::binary | std::ios::trunc);
    out.write(content.data(), static_cast<std::streamsize>(content.size()));
    return static_cast<bool>(out);
}

// A listed file must stay inside the bundle and the destination.
bool isInside(const fs::path& relative) {
    // A root name is tested apart from is_absolute because a Windows path such as "C:x" has a
    // drive and yet is relative.
    if (relative.empty() || relative.is_absolute() || relative.has_root_name()) return false;
    for (const auto& part : relative)
        if (part == "..") return false;
    return true;
}

}  // namespace

bool unpackBundledData(const std::string& bundle, const fs::path& destination, std::string& error) {
    const std::string manifestPath = bundle + "/" + std::string(kBundleManifestName);
    const auto manifest = readThroughSdl(manifestPath);
    if (!manifest || manifest->empty()) {
        error = "no data manifest " + manifestPath;
        return false;
    }
    const fs::path unpackedManifest = destination / kBundleManifestName;
    // A missing unpacked manifest reads as nothing and so differs from the bundle's. The whole
    // text is compared, so a change of the stamp alone brings a new unpack.
    if (readFile(unpackedManifest) == manifest) return true;

    std::istringstream lines(*manifest);
    std::string stamp;
    // Takes the stamp off first, so that it is not treated as a file name; after this it is only
    // logged.
    std::getline(lines, stamp);
    std::vector<fs::path> files;
    for (std::string line; std::getline(lines, line);) {
        if (line.empty()) continue;
        // Normalizing first lets isInside look for ".." parts alone: "a/../b" becomes "b" and
        // passes, while "a/../../b" becomes "../b" and is refused.
        const fs::path relative = fs::path(line).lexically_normal();
        if (!isInside(relative)) {
            error = manifestPath + ": \"" + line + "\" is outside the bundle";
            return false;
        }
        // Paths are only collected here. As copying starts after the whole list has passed, a bad
        // line leaves the previous unpack untouched.
        files.push_back(relative);
    }
    // The old unpack goes first, manifest and all, so a failed unpack is never taken for a
    // finished one and no file of older content stays behind.
    std::error_code ec;
    // Deletes everything in `destination`, so the caller must give a folder that holds nothing
    // else.
    fs::remove_all(destination, ec);
    for (const fs::path& relative : files) {
        // generic_string joins with forward slashes on every platform, as the bundle path does.
        const std::string source = bundle + "/" + relative.generic_string();
        const auto content = readThroughSdl(source);
        if (!content) {
            error = "the data bundle lists " + source + ", which cannot be read";
            return false;
        }
        if (!writeFile(destination / relative, *content)) {
            error = "cannot write " + (destination / relative).string();
            return false;
        }
    }
    if (!writeFile(unpackedManifest, *manifest)) {
        error = "cannot write " + unpackedManifest.string();
        return false;
    }
    engine::log().info("unpacked {} data files ({}) into {}", files.size(), stamp,
                       destination.string());
    return true;
}

}  // namespace app
