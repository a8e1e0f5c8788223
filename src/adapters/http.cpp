/*
 * Performs one blocking HTTP exchange with libcurl and turns its outcome into an HttpResponse.
 * httpSend() sets up a fresh handle for each request; while the transfer runs, curl calls back
 * into receive() and progress(), which share an Exchange on the caller's stack. Either callback
 * can end the transfer early, for size or for a stop. httpSendLater() runs the same exchange as a
 * BackgroundWorker job and hands the answer to a callback.
 */
#include "adapters/http.hpp"

#include <curl/curl.h>

#include <memory>
#include <string>

#include "adapters/late_library.hpp"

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
    // An answer of exactly maxBytes still passes: with a limit of 10 and 8 bytes held, a piece of
    // 2 is added and a piece of 3 is refused whole.
    if (exchange.response.body.size() + bytes > exchange.maxBytes) {
        exchange.tooLarge = true;
        return 0;  // makes curl abort the transfer
    }
    exchange.response.body.append(data, bytes);
    return bytes;
}

int progress(void* user, curl_off_t, curl_off_t, curl_off_t, curl_off_t) {
    // Any value but 0 makes curl abort, which is how a stop request reaches a transfer that is
    // waiting on the network.
    return static_cast<Exchange*>(user)->stop.stop_requested() ? 1 : 0;
}

// curl's functions: linked in, or from the library opened at the first request.
struct Curl {
    decltype(&curl_global_init) globalInit = nullptr;
    decltype(&curl_easy_init) init = nullptr;
    decltype(&curl_easy_setopt) setopt = nullptr;
    decltype(&curl_easy_perform) perform = nullptr;
    decltype(&curl_easy_getinfo) getinfo = nullptr;
    decltype(&curl_easy_strerror) strerror = nullptr;
    decltype(&curl_easy_cleanup) cleanup = nullptr;
    decltype(&curl_slist_append) slistAppend = nullptr;
    decltype(&curl_slist_free_all) slistFreeAll = nullptr;
    std::string problem;  // why there is no curl
};

const Curl& curl() {
    static const Curl api = [] {
        Curl c;
#if SQUID_LATE_LIBRARIES
        static LateLibrary library("libcurl.so.4");
#endif
        const bool all = SQUID_BIND(library, c.globalInit, curl_global_init) &&
                         SQUID_BIND(library, c.init, curl_easy_init) &&
                         SQUID_BIND(library, c.setopt, curl_easy_setopt) &&
                         SQUID_BIND(library, c.perform, curl_easy_perform) &&
                         SQUID_BIND(library, c.getinfo, curl_easy_getinfo) &&
                         SQUID_BIND(library, c.strerror, curl_easy_strerror) &&
                         SQUID_BIND(library, c.cleanup, curl_easy_cleanup) &&
                         SQUID_BIND(library, c.slistAppend, curl_slist_append) &&
                         SQUID_BIND(library, c.slistFreeAll, curl_slist_free_all);
#if SQUID_LATE_LIBRARIES
        if (!all) c.problem = library.problem();
#endif
        // Runs once, inside the initialisation of the static, so it is done before any caller can
        // get a handle, whichever thread comes first.
        if (all) c.globalInit(CURL_GLOBAL_DEFAULT);
        return c;
    }();
    return api;
}

struct CurlFree {
    void operator()(CURL* handle) const { curl().cleanup(handle); }
};
struct HeadersFree {
    void operator()(curl_slist* list) const { curl().slistFreeAll(list); }
};

}  // namespace

HttpResponse httpSend(const HttpRequest& request, StopToken stop) {
    const Curl& api = curl();
    if (!api.problem.empty()) return {false, 0, {}, api.problem};
    Exchange exchange{{}, request.maxResponseBytes, std::move(stop)};
    const std::unique_ptr<CURL, CurlFree> owned(api.init());
    if (!owned) return {false, 0, {}, "no curl handle"};
    std::unique_ptr<curl_slist, HeadersFree> headers;
    CURL* handle = owned.get();

    api.setopt(handle, CURLOPT_URL, request.url.c_str());
    api.setopt(handle, CURLOPT_PROTOCOLS_STR, "http,https");
    // A redirect is not followed: a 302 comes back as the error "HTTP status 302".
    api.setopt(handle, CURLOPT_FOLLOWLOCATION, 0L);
    api.setopt(handle, CURLOPT_NOSIGNAL, 1L);  // signals and threads do not mix
    api.setopt(handle, CURLOPT_TIMEOUT_MS, static_cast<long>(request.timeout.count()));
    api.setopt(handle, CURLOPT_CONNECTTIMEOUT_MS, static_cast<long>(request.timeout.count()));
    api.setopt(handle, CURLOPT_WRITEFUNCTION, receive);
    api.setopt(handle, CURLOPT_WRITEDATA, &exchange);
    api.setopt(handle, CURLOPT_XFERINFOFUNCTION, progress);
    api.setopt(handle, CURLOPT_XFERINFODATA, &exchange);
    // curl leaves the progress callback uncalled by default; without this line a stop request
    // would go unnoticed.
    api.setopt(handle, CURLOPT_NOPROGRESS, 0L);
    if (!request.body.empty()) {
        headers.reset(api.slistAppend(nullptr, ("Content-Type: " + request.contentType).c_str()));
        api.setopt(handle, CURLOPT_HTTPHEADER, headers.get());
        // Setting the body also makes the request a POST; with an empty body it stays a GET. curl
        // keeps only the pointer, so the request must outlive perform().
        api.setopt(handle, CURLOPT_POSTFIELDS, request.body.c_str());
        // The explicit size lets a body contain zero bytes, where curl would otherwise stop at the
        // first.
        api.setopt(handle, CURLOPT_POSTFIELDSIZE, static_cast<long>(request.body.size()));
    }

    const CURLcode result = api.perform(handle);
    HttpResponse& response = exchange.response;
    // Read even after a failed transfer; the status stays 0 if no answer arrived.
    api.getinfo(handle, CURLINFO_RESPONSE_CODE, &response.status);
    if (result != CURLE_OK) {
        response.error = exchange.tooLarge ? "answer too large" : api.strerror(result);
    } else if (response.status < 200 || response.status >= 300) {
        response.error = "HTTP status " + std::to_string(response.status);
    } else {
        response.ok = true;
    }
    // `response` refers to a member of the exchange, so without the move the whole body would be
    // copied.
    return std::move(response);
}

// Returns false when the worker's queue is full, and `done` is then never called. Otherwise `done`
// runs wherever the job does, normally on the worker's thread, so it must not assume the caller's.
bool httpSendLater(BackgroundWorker& worker, HttpRequest request, HttpDone done) {
    return worker.post([request = std::move(request), done = std::move(done)](StopToken stop) {
        const HttpResponse response = httpSend(request, stop);
        // After a stop the callback is skipped, since what it would report to may be going away
        // with the worker.
        if (!stop.stop_requested()) done(response);
    });
}

}  // namespace adapters
