#pragma once

#include <chrono>
#include <cstddef>
#include <stop_token>
#include <string>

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

// Blocking, for background threads only. A stop request aborts the exchange.
HttpResponse httpSend(const HttpRequest& request, std::stop_token stop = {});

}  // namespace adapters
