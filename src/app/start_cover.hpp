#pragma once

#include <nlohmann/json_fwd.hpp>

namespace app {

// The start-up cover on its own, as a scene document of its own: the objects on the way to
// it with their layout only (canvases and rectangles), and the cover itself, shown. A
// window shows it as soon as it opens, while the scene is built behind it. Null when the
// scene names no cover (its game manager's "loadingObj") or the cover is not there.
nlohmann::json startCoverDocument(const nlohmann::json& scene);

}  // namespace app
