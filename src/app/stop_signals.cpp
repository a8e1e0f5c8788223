#include "app/stop_signals.hpp"

#include <csignal>
#include <initializer_list>

namespace app {

namespace {

volatile std::sig_atomic_t stopRequested = 0;

extern "C" void onStopSignal(int) {
    stopRequested = 1;
}

}  // namespace

void catchStopSignals() {
    struct sigaction action {};
    action.sa_handler = onStopSignal;
    sigemptyset(&action.sa_mask);
    // Interrupted calls resume: the flag is looked at between frames, not inside them.
    action.sa_flags = SA_RESTART;
    for (const int signal : {SIGTERM, SIGINT}) {
        // A signal ignored by whoever started the game stays ignored, as for any program
        // (a shell's background job ignores Ctrl-C meant for the foreground).
        struct sigaction before {};
        if (sigaction(signal, nullptr, &before) == 0 && before.sa_handler == SIG_IGN) continue;
        sigaction(signal, &action, nullptr);
    }
}

bool stopSignalled() {
    return stopRequested != 0;
}

}  // namespace app
