#pragma once

#include <chrono>
#include <cstddef>
#include <functional>
#include <string>

#include "adapters/background_worker.hpp"
#include "adapters/stop_token.hpp"

namespace adapters {

struct HttpRequest {
    std::string url;   // http:// or https:// only
    std::string body;  // sent as a POST when not empty, else a GET
    std::string contentType = "application/json";
    std::chrono::milliseconds timeout{3000};  // the whole exchange, connecting included
    std::size_t maxResponseBytes = 64 * 1024;
};

struct HttpResponse {
    bool ok = false;  // a 2xx answer arrived in time
    long status = 0;
    std::string body;
    std::string error;  // for the log when not ok
};

// Blocking, for background threads only. A stop request aborts the exchange. (A browser
// has no blocking exchange: there it answers at once that it cannot.)
HttpResponse httpSend(const HttpRequest& request, StopToken stop = {});

using HttpDone = std::function<void(const HttpResponse&)>;
// Starts an exchange and returns at once; `done` gets its response, on the worker's thread
// (the desktop's blocking exchange as the worker's job), or in a browser from the page's
// own loop between frames (its fetch). Never once the worker is gone. False, and nothing
// sent, when too many exchanges are waiting.
bool httpSendLater(BackgroundWorker& worker, HttpRequest request, HttpDone done);

}  // namespace adapters
