// HTTP in a browser page: the browser's fetch (emscripten_fetch), answered from the page's
// own loop. There is no curl and no blocking exchange on the page's only thread.
#include "adapters/http.hpp"

#include <emscripten/fetch.h>

#include <cstring>
#include <memory>

namespace adapters {

namespace {

struct Pending {
    HttpRequest request;
    HttpDone done;
    StopToken stop;  // the worker's: asked once it is gone
    std::string contentTypeHeader = "Content-Type";
};

// Both onsuccess and onerror lead here, so the status decides the outcome: 204 is ok, 404 gives an
// error text, 0 means the server was not reached. The unique_ptr takes back the Pending released
// in httpSendLater and frees it on return, after done has run.
void finish(emscripten_fetch_t* fetch) {
    const std::unique_ptr<Pending> pending(static_cast<Pending*>(fetch->userData));
    HttpResponse response;
    response.status = fetch->status;
    if (fetch->numBytes > pending->request.maxResponseBytes) {
        response.error = "the answer is too large";
    } else {
        response.body.assign(fetch->data, static_cast<std::size_t>(fetch->numBytes));
        response.ok = fetch->status >= 200 && fetch->status < 300;
        if (!response.ok)
            response.error =
                fetch->status == 0 ? "not reached" : "status " + std::to_string(fetch->status);
    }
    // Closing frees the fetch and its data, so the status and body have to be copied out before
    // this.
    emscripten_fetch_close(fetch);
    if (!pending->stop.stop_requested()) pending->done(response);
}

bool isHttp(const std::string& url) {
    return url.rfind("http://", 0) == 0 || url.rfind("https://", 0) == 0;
}

}  // namespace

HttpResponse httpSend(const HttpRequest&, StopToken) {
    return {false, 0, {}, "a browser page has no blocking exchange"};
}

bool httpSendLater(BackgroundWorker& worker, HttpRequest request, HttpDone done) {
    if (!isHttp(request.url)) {
        // The refusal goes through done before this call returns, so a caller must not hold a lock
        // that done also takes.
        done({false, 0, {}, "only http and https addresses"});
        return true;
    }
    auto pending =
        std::make_unique<Pending>(Pending{std::move(request), std::move(done), worker.stopToken()});
    const HttpRequest& r = pending->request;
    emscripten_fetch_attr_t attr;
    emscripten_fetch_attr_init(&attr);
    std::strcpy(attr.requestMethod, r.body.empty() ? "GET" : "POST");
    attr.attributes = EMSCRIPTEN_FETCH_LOAD_TO_MEMORY;
    attr.timeoutMSecs = static_cast<unsigned long>(r.timeout.count());
    attr.onsuccess = finish;
    attr.onerror = finish;
    const char* headers[] = {pending->contentTypeHeader.c_str(), r.contentType.c_str(), nullptr};
    if (!r.body.empty()) {
        attr.requestHeaders = headers;
        // The fetch keeps only this pointer to the body; the Pending holds the text alive until
        // finish.
        attr.requestData = r.body.data();
        attr.requestDataSize = r.body.size();
    }
    attr.userData = pending.get();
    // A copy, because finish may delete the Pending, and r with it, as soon as the fetch has
    // started.
    const std::string url = r.url;
    pending.release();  // `finish` owns it from here
    emscripten_fetch(&attr, url.c_str());
    return true;
}

}  // namespace adapters
