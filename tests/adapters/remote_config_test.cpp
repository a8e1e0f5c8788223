/*
 * Tests a configuration client that fetches in the background and hands its answer to a listener
 * from inside poll, against a small local HTTP server. An answer carries its origin: remote when
 * the service replied properly, cached when an earlier reply is known, and defaults otherwise. The
 * tests drive the server into errors, silence and shutdown and check which origin results. The
 * cache file lies in the fixture's folder, so instances within one test share it.
 */
#include "adapters/remote_config.hpp"

#include <gtest/gtest.h>

#include "test_support.hpp"

namespace adapters {
namespace {

using testing::TempFolder;
using testing::TinyHttpServer;
using testing::waitUntil;

class RemoteConfigTest : public ::testing::Test {
  protected:
    // The last field is the cache file. Building the settings twice in a test gives two clients
    // the same cache, which is how a restart is imitated.
    RemoteConfigSettings settings(std::string url,
                                  std::chrono::milliseconds timeout = std::chrono::seconds(5)) {
        return {std::move(url), timeout, folder / "remote_config.json"};
    }

    // Fetches and polls, as the game's frames would, until the answer is delivered.
    std::optional<RemoteAnswer> fetchAndWait(RemoteConfig& config) {
        // Filled by the listener, which runs inside poll on this thread, so it needs no lock. It
        // stays empty if waitUntil gives up first.
        std::optional<RemoteAnswer> delivered;
        config.fetch([&](const RemoteAnswer& answer) { delivered = answer; });
        waitUntil([&] {
            config.poll();
            return delivered.has_value();
        });
        return delivered;
    }

    TempFolder folder;
};

TEST_F(RemoteConfigTest, TheServiceAnswerIsDeliveredAsRemote) {
    TinyHttpServer server;
    server.answer(200, R"({"halloween_event": 1, "ddd": "0", "title": "fall", "big": 7.5})");
    RemoteConfig config(settings(server.url()));
    const std::optional<RemoteAnswer> answer = fetchAndWait(config);
    ASSERT_TRUE(answer.has_value());
    EXPECT_EQ(answer->origin, ConfigOrigin::remote);
    EXPECT_EQ(answer->getInt("halloween_event"), 1);
    // The value is the text "0", and the fallback of 5 shows that it was really read as a number
    // and not replaced.
    EXPECT_EQ(answer->getInt("ddd", 5), 0);
    EXPECT_EQ(answer->getInt("title", 3), 3);  // not an integer
    EXPECT_EQ(answer->getInt("big", 3), 3);
    EXPECT_EQ(config.pending(), 0);
    ASSERT_EQ(server.requests().size(), 1u);
    EXPECT_EQ(server.requests()[0].method, "GET");
    EXPECT_EQ(server.requests()[0].path, "/config");
}

TEST_F(RemoteConfigTest, TheLastRemoteAnswerIsServedCachedWhenTheServiceIsDown) {
    TinyHttpServer server;
    server.answer(200, R"({"halloween_event": 1, "ddd": 1})");
    {
        // This client is gone before the server stops, so the next one can know the answer from
        // the cache file alone.
        RemoteConfig config(settings(server.url()));
        ASSERT_EQ(fetchAndWait(config)->origin, ConfigOrigin::remote);
    }
    server.stop();
    RemoteConfig config(settings(server.url()));
    const std::optional<RemoteAnswer> answer = fetchAndWait(config);
    ASSERT_TRUE(answer.has_value());
    EXPECT_EQ(answer->origin, ConfigOrigin::cached);
    EXPECT_EQ(answer->getInt("halloween_event"), 1);
    EXPECT_EQ(answer->getInt("ddd"), 1);
}

TEST_F(RemoteConfigTest, AFailedAnswerDoesNotReplaceTheCache) {
    TinyHttpServer server;
    server.answer(200, R"({"ddd": 1})");
    RemoteConfig config(settings(server.url()));
    ASSERT_EQ(fetchAndWait(config)->origin, ConfigOrigin::remote);

    // An error status, JSON that is not an object, and text that is not JSON. The first has a
    // usable body with "ddd" as 0, so still reading 1 shows that the status is heeded.
    for (const auto& [status, body] :
         {std::pair{500, R"({"ddd": 0})"}, std::pair{200, "[1, 2]"}, std::pair{200, "not json"}}) {
        server.answer(status, body);
        const std::optional<RemoteAnswer> answer = fetchAndWait(config);
        ASSERT_TRUE(answer.has_value()) << body;
        EXPECT_EQ(answer->origin, ConfigOrigin::cached) << body;
        EXPECT_EQ(answer->getInt("ddd"), 1) << body;
    }
}

// A switch is on only when the service says 1, never because a large number was cut
// down to one.
TEST_F(RemoteConfigTest, IntegersAreReadWholeAndOutOfRangeGivesTheFallback) {
    TinyHttpServer server;
    // 4294967297 is 2^32 + 1 and -4294967295 is -2^32 + 1, so cutting either to 32 bits would
    // leave 1 and turn a switch on. "e" and "f" are the limits of a 32-bit int and must still be
    // read.
    server.answer(200, R"({"a": 4294967297, "b": "4294967297", "c": -4294967295,)"
                       R"( "d": 18446744073709551615, "e": 2147483647, "f": "-2147483648",)"
                       R"( "g": 9223372036854775807, "h": 1})");
    RemoteConfig config(settings(server.url()));
    const std::optional<RemoteAnswer> answer = fetchAndWait(config);
    ASSERT_TRUE(answer.has_value());
    ASSERT_EQ(answer->origin, ConfigOrigin::remote);
    struct Case {
        const char* key;
        int expected;
    };
    // The smallest int is written as a difference because 2147483648 on its own does not fit an
    // int.
    for (const Case& c :
         {Case{"a", 0}, Case{"b", 0}, Case{"c", 0}, Case{"d", 0}, Case{"e", 2147483647},
          Case{"f", -2147483647 - 1}, Case{"g", 0}, Case{"h", 1}}) {
        EXPECT_EQ(answer->getInt(c.key, 0), c.expected) << c.key;
    }
    EXPECT_EQ(answer->values.count("d"), 0u) << "no 64-bit integer holds it";
    // The answer keeps the whole 64-bit number; it is getInt that refuses to narrow it.
    EXPECT_EQ(answer->values.at("a"), 4294967297);
}

TEST_F(RemoteConfigTest, DefaultsWhenNothingIsConfiguredOrNothingIsKnown) {
    RemoteConfig unconfigured(settings(""));
    int delivered = 0;
    unconfigured.fetch([&](const RemoteAnswer& answer) {
        ++delivered;
        EXPECT_EQ(answer.origin, ConfigOrigin::defaults);
        EXPECT_EQ(answer.getInt("halloween_event", 0), 0);
    });
    EXPECT_EQ(delivered, 0) << "listeners run only inside poll";
    // poll returns the number of answers it delivered.
    EXPECT_EQ(unconfigured.poll(), 1);
    EXPECT_EQ(delivered, 1);

    TinyHttpServer server;
    server.stop();
    RemoteConfig unreachable(settings(server.url()));
    // This folder holds no cached answer, so an unreachable service leaves just the defaults.
    const std::optional<RemoteAnswer> answer = fetchAndWait(unreachable);
    ASSERT_TRUE(answer.has_value());
    EXPECT_EQ(answer->origin, ConfigOrigin::defaults);
    EXPECT_TRUE(answer->values.empty());
}

TEST_F(RemoteConfigTest, ASlowServiceRunsIntoTheTimeoutWhileTheMainThreadGoesOn) {
    TinyHttpServer server;
    server.answer(200, R"({"halloween_event": 1})");
    // Set before the fetch, so that the request is held as soon as it arrives.
    server.hold();
    RemoteConfig config(settings(server.url(), std::chrono::milliseconds(1000)));
    // Does not use fetchAndWait, because the state between the fetch and its answer is what is
    // looked at below.
    std::optional<RemoteAnswer> delivered;
    config.fetch([&](const RemoteAnswer& answer) { delivered = answer; });
    // fetch came back while the service still sits on the request.
    EXPECT_EQ(config.poll(), 0);
    EXPECT_EQ(config.pending(), 1);

    ASSERT_TRUE(waitUntil([&] {
        config.poll();
        return delivered.has_value();
    }));
    // The server did receive the request, so the defaults come from the timeout and not from a
    // failed connection.
    EXPECT_EQ(server.heldRequests(), 1) << "the service never answered";
    EXPECT_EQ(delivered->origin, ConfigOrigin::defaults);
    server.release();
}

TEST_F(RemoteConfigTest, DestroyingTheServiceAbandonsARunningFetch) {
    TinyHttpServer server;
    server.hold();
    bool called = false;
    {
        // The timeout of 60 seconds is far longer than the test should take, so the end of the
        // block has to abandon the fetch by itself.
        RemoteConfig config(settings(server.url(), std::chrono::seconds(60)));
        config.fetch([&](const RemoteAnswer&) { called = true; });
        // Waits until the request has arrived, which makes sure that the client is destroyed in
        // the middle of a fetch and not before it began.
        ASSERT_TRUE(waitUntil([&] { return server.heldRequests() == 1; }));
    }
    server.release();
    EXPECT_FALSE(called);
}

}  // namespace
}  // namespace adapters
