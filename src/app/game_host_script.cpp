// The input script's player: due actions go into the frame's input, one pointer gesture
// at a time.
#include "app/game_host.hpp"

#include <algorithm>
#include <string>

#include "app/debug_actions.hpp"
#include "core/game_manager.hpp"
#include "engine/log.hpp"

namespace app {

using engine::Vec2;

void GameHost::playScript(InputScript script) {
    script_ = std::move(script);
    nextAction_ = 0;
    pointerQueue_.clear();
    gesture_ = {};
}

bool GameHost::scriptDone() const {
    return !script_ ||
           (nextAction_ == script_->actions.size() && pointerQueue_.empty() && !gesture_.active);
}

void GameHost::runScript() {
    if (!script_) return;
    // Float frame times add up a hair short of a whole second; an action at 2 s still
    // belongs to the frame that starts at 2 s.
    constexpr double kSlack = 1e-4;
    const bool released = gesture_.active && gesture_.releaseNext;
    moveGesture();
    const auto& actions = script_->actions;
    while (nextAction_ < actions.size() && actions[nextAction_].at <= clock_ + kSlack) {
        const ScriptAction& action = actions[nextAction_];
        // The lines before a quit are done first, however slow the frames: a quit waits
        // for the pointer to finish what came due before it, up to the frame that lets go.
        const bool pointerBusy = gesture_.active || released || !pointerQueue_.empty();
        if (action.kind == ScriptAction::Kind::Quit && pointerBusy) break;
        if (action.usesPointer())
            pointerQueue_.push_back(nextAction_);
        else
            runAction(action);
        ++nextAction_;
        if (quitRequested_) return;
    }
    // One pointer, one gesture at a time; a press never shares a frame with a release.
    while (!released && !gesture_.active && !pointerQueue_.empty()) {
        const ScriptAction& action = actions[pointerQueue_.front()];
        pointerQueue_.pop_front();
        startPointerAction(action);
    }
}

void GameHost::moveGesture() {
    if (!gesture_.active) return;
    engine::Input& in = scene_->input();
    if (gesture_.releaseNext) {
        // Where the gesture ended, not where a window's mouse happens to be.
        in.pointerPosition = gesture_.to;
        in.pointerHeld = false;
        in.pointerUp = true;
        gesture_.active = false;
        return;
    }
    const double t = gesture_.seconds > 0.0 ? (clock_ - gesture_.start) / gesture_.seconds : 1.0;
    const float f = static_cast<float>(std::clamp(t, 0.0, 1.0));
    in.pointerPosition = gesture_.from + (gesture_.to - gesture_.from) * f;
    in.pointerHeld = true;
    // The pointer rests at the end for one frame, then comes up.
    if (f >= 1.0f) gesture_.releaseNext = true;
}

bool GameHost::startPointerAction(const ScriptAction& action) {
    const std::string where = script_->file + ":" + std::to_string(action.line);
    Vec2 from = action.from;
    Vec2 to = action.from;
    double seconds = 0.0;
    if (action.kind == ScriptAction::Kind::Press) {
        const std::string path = std::string(kScriptUiRoot) + "/" + action.path;
        // Logged before the press, so what the press sets off is logged after it.
        const Press press = pressControl(path, true);
        if (press == Press::Done) engine::log().info("script {}: press {}", where, path);
        if (press != Press::Done || pressControl(path) != Press::Done)
            engine::log().info("script {}: press {}: {}, nothing happens", where, path,
                               pressProblem(press));
        return false;
    }
    if (action.kind == ScriptAction::Kind::Click) {
        const std::string path = std::string(kScriptUiRoot) + "/" + action.path;
        const ClickAim aim = aimClick(path);
        if (!aim.point) {
            engine::log().info("script {}: click {}: {}, nothing happens", where, path,
                               aim.problem);
            return false;
        }
        // A tap at the control's middle, as a finger on it: whatever the interface does
        // with that tap is what the click does.
        engine::log().info("script {}: click {} (a tap at {}, {})", where, path, aim.point->x,
                           aim.point->y);
        from = to = *aim.point;
    } else if (action.kind == ScriptAction::Kind::Drag) {
        to = action.to;
        seconds = action.seconds;
        engine::log().info("script {}: drag ({}, {}) to ({}, {}) over {} s", where, from.x, from.y,
                           to.x, to.y, seconds);
    } else {
        engine::log().info("script {}: tap ({}, {})", where, from.x, from.y);
    }
    gesture_ = {true, false, from, to, clock_, seconds};
    engine::Input& in = scene_->input();
    in.pointerPosition = from;
    in.pointerDown = in.pointerHeld = true;
    if (seconds <= 0.0) gesture_.releaseNext = true;
    return true;
}

void GameHost::runAction(const ScriptAction& action) {
    using Kind = ScriptAction::Kind;
    const std::string where = script_->file + ":" + std::to_string(action.line);
    switch (action.kind) {
        case Kind::Back:
            engine::log().info("script {}: back", where);
            scene_->input().backPressed = true;
            break;
        case Kind::Key:
            engine::log().info("script {}: key {} {}", where, action.key,
                               action.down ? "down" : "up");
            holdKey(action.key, action.down);
            break;
        case Kind::Background:
            engine::log().info("script {}: background", where);
            enterBackground();
            break;
        case Kind::Foreground:
            engine::log().info("script {}: foreground", where);
            enterForeground();
            break;
        case Kind::Screenshot:
            if (saveScreenshot(action.path))
                engine::log().info("script {}: screenshot {}", where, action.path);
            else
                engine::log().warn("script {}: cannot write the screenshot {}", where, action.path);
            break;
        case Kind::Quit:
            engine::log().info("script {}: quit", where);
            quit();
            break;
        case Kind::Debug: {
            core::GameManager* gm = gameManager();
            const bool done =
                gm && gm->isInit() && runDebugAction(*gm, action.debug, action.debugKey);
            engine::log().info("script {}: debug {}{}{}: {}", where, action.debug,
                               action.debugKey.empty() ? "" : " ", action.debugKey,
                               done ? "done" : "refused");
            break;
        }
        default:
            break;
    }
}

}  // namespace app
