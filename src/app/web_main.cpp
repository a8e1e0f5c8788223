// The squid game in a browser page. The page's script (web/page/squid_page.js) has
// mounted the browser's storage at /save, the packed data is at /data, and a script named
// in the address is at /page/<name>. The options come from the address's query.
#include <emscripten.h>

#include <cstdio>
#include <memory>
#include <string>

#include "app/browser_page.hpp"
#include "app/game_host.hpp"
#include "app/input_script.hpp"
#include "app/url_options.hpp"
#include "core/game_manager.hpp"
#include "engine/game_object.hpp"
#include "engine/scene.hpp"

namespace {

EM_JS(char*, pageQuery, (), { return stringToNewUTF8(window.location.search); });
// The phone's safe area (env(safe-area-inset-*)), in the canvas's pixels.
EM_JS(int, pageSafeTop, (), { return window.squidPage ? window.squidPage.safeArea().top : 0; });
EM_JS(int, pageSafeBottom, (),
      { return window.squidPage ? window.squidPage.safeArea().bottom : 0; });
EM_JS(void, pageFailed, (const char* message), {
    if (window.squidPage) window.squidPage.failed(UTF8ToString(message));
});

// The host outlives main: the browser calls its frames after main has returned.
std::unique_ptr<app::GameHost> host;

app::BrowserPage* page() {
    return host ? dynamic_cast<app::BrowserPage*>(&host->platform()) : nullptr;
}

int fail(const std::string& message) {
    std::fprintf(stderr, "squid: %s\n", message.c_str());
    pageFailed(message.c_str());
    return 1;
}

}  // namespace

// Called by the page's script.
extern "C" {

EMSCRIPTEN_KEEPALIVE int squid_frame() {
    return page() ? page()->framesDrawn() : 0;
}

EMSCRIPTEN_KEEPALIVE void squid_page_hidden() {
    if (page()) page()->pageHidden();
}

EMSCRIPTEN_KEEPALIVE void squid_page_shown() {
    if (page()) page()->pageShown();
}

EMSCRIPTEN_KEEPALIVE void squid_back() {
    if (page()) page()->backGesture();
}

// Whether the interface shows the object at `path` below layeredUI (e.g. "confirm_layer/quit").
EMSCRIPTEN_KEEPALIVE int squid_shown(const char* path) {
    if (!host) return 0;
    const engine::GameObject* object = host->scene().find(std::string("layeredUI/") + path);
    return object && object->activeInHierarchy() ? 1 : 0;
}

// Milliseconds the last frames took, the game's frame and its drawing: mean and 99th
// percentile of each, as "stepMean stepP99 drawMean drawP99 frames".
EMSCRIPTEN_KEEPALIVE const char* squid_frame_times() {
    static std::string text;
    text = page() ? page()->frameTimes() : "";
    return text.c_str();
}

// For the benchmark: `count` frames at once, back to back (BrowserPage::timeFramesBackToBack).
EMSCRIPTEN_KEEPALIVE const char* squid_time_frames(int count) {
    static std::string text;
    text = page() ? page()->timeFramesBackToBack(count) : "";
    return text.c_str();
}

// The save's whole JSON text, as `squid-save export` writes it; empty when there is none.
EMSCRIPTEN_KEEPALIVE const char* squid_save_json() {
    static std::string text;
    core::GameManager* gm = host ? host->gameManager() : nullptr;
    text = gm ? gm->getSaveFileJsonString().value_or("") : "";
    return text.c_str();
}

// A save's JSON text (`squid-save export`'s) becomes the save, and the game starts again
// from it. 0, and nothing changed, when it is no save.
EMSCRIPTEN_KEEPALIVE int squid_import_save(const char* json) {
    core::GameManager* gm = host ? host->gameManager() : nullptr;
    if (!gm || !gm->saveJsonToFile(json)) return 0;
    host->application().reloadScene();
    return 1;
}
}

int main() {
    app::HostOptions options;
    options.dataDir = "/data";
    options.saveDir = "/save";
    options.logToConsole = true;
    char* query = pageQuery();
    std::string problem;
    const std::optional<app::UrlOptions> url = app::readUrlOptions(query, problem);
    std::free(query);
    if (!url) return fail(problem);
    options.seed = url->seed;
    options.wallClock = url->now;
    options.safeTop = static_cast<float>(pageSafeTop());
    options.safeBottom = static_cast<float>(pageSafeBottom());

    std::optional<app::InputScript> script;
    if (!url->script.empty()) {
        script = app::readInputScript("/page/" + url->script, problem);
        if (!script) return fail(problem);
    }
    host = std::make_unique<app::GameHost>(options);
    if (!host->start()) return fail(host->error());
    if (page()) page()->stepFixedFrames(url->fixedFrames);
    if (script) {
        host->settle();
        if (!app::checkInputScript(*script, host->scene(), problem)) return fail(problem);
        host->playScript(std::move(*script));
    }
    return host->platform().run();
}
