#pragma once

#include <filesystem>
#include <string>
#include <string_view>

namespace app {

// A phone package carries the game data as read-only assets that only SDL's file calls can
// open, and cannot be listed. The bundle therefore carries a manifest: its first line a
// stamp of the content, then one file a line, relative to the bundle. Unpacked once into a
// folder of real files, the data is read like a desktop's.
inline constexpr std::string_view kBundleManifestName = "manifest.txt";

// Copies every file the manifest of `bundle` lists into `destination`, unless the
// destination already holds that same manifest (the same content was unpacked before).
// The manifest is written last, so an unpack cut short is done again at the next start.
// `bundle` is opened with SDL's file calls: on Android a path inside the assets, elsewhere a
// folder. False with the problem in `error`: a missing or empty manifest, a listed file
// that is missing or reaches outside the bundle, a file that cannot be written.
bool unpackBundledData(const std::string& bundle, const std::filesystem::path& destination,
                       std::string& error);

}  // namespace app
