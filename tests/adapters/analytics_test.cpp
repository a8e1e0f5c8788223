/*
 * Checks the analytics log from outside, by reading back the file that logEvent writes and, where
 * an address is set, what a local HTTP server received. The file is written by the time logEvent
 * returns, so it is read at once, while posts finish later and are waited for. Each test works in
 * its own temporary folder.
 */
#include "adapters/analytics.hpp"

#include <gtest/gtest.h>

#include <filesystem>

#include <nlohmann/json.hpp>
#include <sstream>

#include "test_support.hpp"

namespace adapters {
namespace {

using nlohmann::json;
using testing::TempFolder;

std::vector<json> readLines(const std::filesystem::path& file) {
    std::vector<json> lines;
    std::istringstream in(testing::readBytes(file));
    for (std::string line; std::getline(in, line);) {
        // With exceptions off, a malformed line becomes a discarded value instead of throwing, so
        // the test can count it and report it.
        lines.push_back(json::parse(line, nullptr, false));
    }
    return lines;
}

TEST(AnalyticsTest, EachEventIsOneLineOfValidJson) {
    const TempFolder folder;
    Analytics analytics({folder / "analytics.jsonl"});
    analytics.logEvent("level3_12", {{"play_time", 81.25}});
    analytics.logEvent("gen_4", {{"level", std::int64_t{12}}});
    // The quote, line break and tab must come out escaped. A raw line break would split this event
    // in two and make the count below 6 instead of 5.
    analytics.logEvent("odd \"name\"\nwith a line break", {{"note", std::string("tab\there")}});
    // None of these bytes is valid UTF-8: 0xff and 0xfe never occur in it, and 0xc3 opens a
    // two-byte character that does not follow. The JSON library's dump throws on such input by
    // default.
    analytics.logEvent("bad byte \xff", {{"bad \xfe key", std::string("\xc3")}});
    analytics.logEvent("nothing");

    const std::vector<json> lines = readLines(folder / "analytics.jsonl");
    ASSERT_EQ(lines.size(), 5u);
    for (const json& line : lines) {
        ASSERT_FALSE(line.is_discarded());
        EXPECT_TRUE(line["event"].is_string());
        EXPECT_TRUE(line["params"].is_object());
        EXPECT_TRUE(line["time"].is_string());
    }
    EXPECT_EQ(lines[0]["event"], "level3_12");
    EXPECT_EQ(lines[0]["params"]["play_time"], 81.25);
    EXPECT_EQ(lines[1]["params"]["level"], 12);
    EXPECT_EQ(lines[2]["event"], "odd \"name\"\nwith a line break");
    EXPECT_EQ(lines[2]["params"]["note"], "tab\there");
    EXPECT_EQ(lines[3]["event"], "bad byte \xef\xbf\xbd");  // U+FFFD stands in for the stray byte
}

// The log stays open between events; one that could not be written does not stop the
// events after it once the file can be written again.
TEST(AnalyticsTest, AnEventThatCouldNotBeWrittenDoesNotStopTheNext) {
    const TempFolder folder;
    const auto file = folder / "later" / "analytics.jsonl";
    Analytics analytics({file});
    analytics.logEvent("level1_2");  // its folder is not there yet
    std::filesystem::create_directory(folder / "later");
    analytics.logEvent("level1_3");
    analytics.logEvent("level1_4");
    const std::vector<json> lines = readLines(file);
    // Three events were logged, but the first had no folder to go to and is lost, not kept for
    // later.
    ASSERT_EQ(lines.size(), 2u);
    EXPECT_EQ(lines[0]["event"], "level1_3");
    EXPECT_EQ(lines[1]["event"], "level1_4");
}

TEST(AnalyticsTest, EventsArePostedWhenAnAddressIsSet) {
    const TempFolder folder;
    testing::TinyHttpServer server;
    Analytics analytics({folder / "analytics.jsonl", server.url("/events")});
    analytics.logEvent("gen_1", {{"level", std::int64_t{1}}});
    ASSERT_TRUE(testing::waitUntil([&] { return server.requests().size() == 1; }));
    const auto request = server.requests()[0];
    EXPECT_EQ(request.method, "POST");
    EXPECT_EQ(request.path, "/events");
    // Compares parsed values, so the posted body must carry the same event, time included, as the
    // line in the file.
    EXPECT_EQ(json::parse(request.body), readLines(folder / "analytics.jsonl").at(0));
}

TEST(AnalyticsTest, AnUnreachableServiceCostsNothingButThePost) {
    const TempFolder folder;
    testing::TinyHttpServer server;
    // Stopping the server first leaves an address at which nothing answers.
    server.stop();
    Analytics analytics({folder / "analytics.jsonl", server.url("/events")});
    analytics.logEvent("level1_1", {{"play_time", 0.0}});
    analytics.logEvent("gen_1", {{"level", std::int64_t{1}}});
    // A failed post must also leave the pending count, or this wait would run out.
    ASSERT_TRUE(testing::waitUntil([&] { return analytics.pendingPosts() == 0; }));
    EXPECT_EQ(readLines(folder / "analytics.jsonl").size(), 2u);
}

}  // namespace
}  // namespace adapters
