#include "adapters/http.hpp"

#include <curl/curl.h>

#include <memory>
#include <mutex>

namespace adapters {

namespace {

struct Exchange {
    HttpResponse response;
    std::size_t maxBytes = 0;
    StopToken stop;
    bool tooLarge = false;
};

std::size_t receive(char* data, std::size_t size, std::size_t count, void* user) {
    auto& exchange = *static_cast<Exchange*>(user);
    const std::size_t bytes = size * count;
    if (exchange.response.body.size() + bytes > exchange.maxBytes) {
        exchange.tooLarge = true;
        return 0;  // makes curl abort the transfer
    }
    exchange.response.body.append(data, bytes);
    return bytes;
}

int progress(void* user, curl_off_t, curl_off_t, curl_off_t, curl_off_t) {
    return static_cast<Exchange*>(user)->stop.stop_requested() ? 1 : 0;
}

void initCurlOnce() {
    static std::once_flag once;
    std::call_once(once, [] { curl_global_init(CURL_GLOBAL_DEFAULT); });
}

struct CurlFree {
    void operator()(CURL* handle) const { curl_easy_cleanup(handle); }
};
struct HeadersFree {
    void operator()(curl_slist* list) const { curl_slist_free_all(list); }
};

}  // namespace

HttpResponse httpSend(const HttpRequest& request, StopToken stop) {
    initCurlOnce();
    Exchange exchange{{}, request.maxResponseBytes, std::move(stop)};
    const std::unique_ptr<CURL, CurlFree> curl(curl_easy_init());
    if (!curl) return {false, 0, {}, "no curl handle"};
    std::unique_ptr<curl_slist, HeadersFree> headers;
    CURL* handle = curl.get();

    curl_easy_setopt(handle, CURLOPT_URL, request.url.c_str());
    curl_easy_setopt(handle, CURLOPT_PROTOCOLS_STR, "http,https");
    curl_easy_setopt(handle, CURLOPT_FOLLOWLOCATION, 0L);
    curl_easy_setopt(handle, CURLOPT_NOSIGNAL, 1L);  // signals and threads do not mix
    curl_easy_setopt(handle, CURLOPT_TIMEOUT_MS, static_cast<long>(request.timeout.count()));
    curl_easy_setopt(handle, CURLOPT_CONNECTTIMEOUT_MS, static_cast<long>(request.timeout.count()));
    curl_easy_setopt(handle, CURLOPT_WRITEFUNCTION, receive);
    curl_easy_setopt(handle, CURLOPT_WRITEDATA, &exchange);
    curl_easy_setopt(handle, CURLOPT_XFERINFOFUNCTION, progress);
    curl_easy_setopt(handle, CURLOPT_XFERINFODATA, &exchange);
    curl_easy_setopt(handle, CURLOPT_NOPROGRESS, 0L);
    if (!request.body.empty()) {
        headers.reset(curl_slist_append(nullptr, ("Content-Type: " + request.contentType).c_str()));
        curl_easy_setopt(handle, CURLOPT_HTTPHEADER, headers.get());
        curl_easy_setopt(handle, CURLOPT_POSTFIELDS, request.body.c_str());
        curl_easy_setopt(handle, CURLOPT_POSTFIELDSIZE, static_cast<long>(request.body.size()));
    }

    const CURLcode result = curl_easy_perform(handle);
    HttpResponse& response = exchange.response;
    curl_easy_getinfo(handle, CURLINFO_RESPONSE_CODE, &response.status);
    if (result != CURLE_OK) {
        response.error = exchange.tooLarge ? "answer too large" : curl_easy_strerror(result);
    } else if (response.status < 200 || response.status >= 300) {
        response.error = "HTTP status " + std::to_string(response.status);
    } else {
        response.ok = true;
    }
    return std::move(response);
}

bool httpSendLater(BackgroundWorker& worker, HttpRequest request, HttpDone done) {
    return worker.post([request = std::move(request), done = std::move(done)](StopToken stop) {
        const HttpResponse response = httpSend(request, stop);
        if (!stop.stop_requested()) done(response);
    });
}

}  // namespace adapters
