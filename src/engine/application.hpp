#pragma once

#include <string>

namespace engine {

// What game code asks of the application around the scene; the host carries it out
// between frames.
struct Application {
    std::string identifier = "com.squidsea.game";
    int targetFrameRate = 60;
    bool vsync = true;
    bool screenMaySleep = true;
    // The host offers a sound device; without one (headless runs, tests) sounds are only
    // tracked, never heard.
    bool soundDevice = false;
    // The host draws the frames. A run that never draws (the balance simulation) leaves out
    // work that only a picture needs, such as smoothing the legs' curves.
    bool drawn = true;

    bool quitRequested = false;    // leave the app (the quit handling still runs)
    bool reloadRequested = false;  // build the scene anew after this frame
    std::string lastOpenedUrl;     // the address last asked to be opened
    std::string urlToOpen;         // asked for and not yet handed to the system
    // Unreadable content met at start-up: the game stops with this one message.
    std::string fatalError;

    void quit() { quitRequested = true; }
    void reloadScene() { reloadRequested = true; }
    void openUrl(const std::string& url) { lastOpenedUrl = urlToOpen = url; }
    void fail(std::string message) {
        fatalError = std::move(message);
        quitRequested = true;
    }
};

}  // namespace engine
