#include "adapters/analytics.hpp"

#include <gtest/gtest.h>
#include <sys/stat.h>

#include <ctime>
#include <filesystem>

#include <nlohmann/json.hpp>
#include <sstream>

#include "support/allocation_count.hpp"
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
    analytics.logEvent("odd \"name\"\nwith a line break", {{"note", std::string("tab\there")}});
    analytics.logEvent("bad byte \xff", {{"bad \xfe key", std::string("\xc3")}});
    analytics.logEvent("nothing");
    analytics.flush();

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

// What reaches the file is exactly what the game always wrote: the fields sorted by name,
// integers as integers, and the time the event was logged.
TEST(AnalyticsTest, ALineIsTheEventsJsonWithItsTime) {
    const TempFolder folder;
    Analytics analytics({folder / "analytics.jsonl"});
    const std::string before = [] {
        const std::time_t t = std::time(nullptr);
        std::tm utc{};
        gmtime_r(&t, &utc);
        char text[32];
        std::strftime(text, sizeof text, "%Y-%m-%dT%H:%M:%SZ", &utc);
        return std::string(text);
    }();
    analytics.logEvent("level3_12",
                       {{"play_time", 81.25}, {"level", std::int64_t{12}}, {"note", "a \"b\""}});
    analytics.flush();
    const std::string text = testing::readBytes(folder / "analytics.jsonl");
    const std::string head =
        R"({"event":"level3_12","params":{"level":12,"note":"a \"b\"","play_time":81.25},"time":")";
    ASSERT_EQ(text.substr(0, head.size()), head);
    const std::string time = text.substr(head.size(), before.size());
    EXPECT_GE(time, before);  // the same format, so text order is time order
    EXPECT_EQ(text.substr(head.size() + time.size()), "\"}\n");
}

// Logging copies the event into room kept for it: many events, longer than a short
// string's own room, around the ring several times, and none of them touches the heap
// of the caller's thread. All reach the file, in order.
TEST(AnalyticsTest, LoggingAnEventTouchesNoHeap) {
    const TempFolder folder;
    Analytics analytics({folder / "analytics.jsonl"});
    const std::string longName = "a_name_longer_than_sixteen_chars";
    const std::string text = "some text longer than sixteen";
    const std::size_t events = 3 * Analytics::kKeptEvents + 5;
    const std::uint64_t before = test_support::allocationsOnThisThread();
    for (std::size_t i = 0; i < events; ++i)
        analytics.logEvent(longName, {{"a_key_longer_than_sixteen", std::int64_t(i)},
                                      {"play_time", 0.5 * static_cast<double>(i)},
                                      {"note", text}});
    EXPECT_EQ(test_support::allocationsOnThisThread() - before, 0u);
    analytics.flush();
    const std::vector<json> lines = readLines(folder / "analytics.jsonl");
    ASSERT_EQ(lines.size(), events);
    for (std::size_t i = 0; i < events; ++i) {
        EXPECT_EQ(lines[i]["event"], longName);
        EXPECT_EQ(lines[i]["params"]["a_key_longer_than_sixteen"], i);
        EXPECT_EQ(lines[i]["params"]["play_time"], 0.5 * static_cast<double>(i));
        EXPECT_EQ(lines[i]["params"]["note"], text);
    }
}

// An event longer than its record's room, or with more fields, is written whole.
TEST(AnalyticsTest, AnEventLargerThanItsRoomIsWrittenWhole) {
    const TempFolder folder;
    Analytics analytics({folder / "analytics.jsonl"});
    const std::string big(5000, 'n');
    analytics.logEvent(big, {{"a", std::int64_t{1}},
                             {"b", 2.5},
                             {"c", big},
                             {"d", std::int64_t{4}},
                             {"e", std::int64_t{5}},
                             {"f", "six"}});
    analytics.logEvent("short", {{"a", std::int64_t{7}}});
    analytics.flush();
    const std::vector<json> lines = readLines(folder / "analytics.jsonl");
    ASSERT_EQ(lines.size(), 2u);
    EXPECT_EQ(lines[0]["event"], big);
    EXPECT_EQ(lines[0]["params"],
              json({{"a", 1}, {"b", 2.5}, {"c", big}, {"d", 4}, {"e", 5}, {"f", "six"}}));
    EXPECT_EQ(lines[1]["params"], json({{"a", 7}}));
}

// Events still waiting for the writer when the game closes are written, not lost.
TEST(AnalyticsTest, EventsStillWaitingAreWrittenWhenItCloses) {
    const TempFolder folder;
    const std::size_t events = 2 * Analytics::kKeptEvents;
    {
        Analytics analytics({folder / "analytics.jsonl"});
        for (std::size_t i = 0; i < events; ++i)
            analytics.logEvent("level1_2", {{"n", std::int64_t(i)}});
    }
    const std::vector<json> lines = readLines(folder / "analytics.jsonl");
    ASSERT_EQ(lines.size(), events);
    for (std::size_t i = 0; i < events; ++i) EXPECT_EQ(lines[i]["params"]["n"], i);
}

// The log stays open between events; one that could not be written does not stop the
// events after it once the file can be written again.
TEST(AnalyticsTest, AnEventThatCouldNotBeWrittenDoesNotStopTheNext) {
    const TempFolder folder;
    const auto file = folder / "later" / "analytics.jsonl";
    Analytics analytics({file});
    analytics.logEvent("level1_2");  // its folder is not there yet
    analytics.flush();
    std::filesystem::create_directory(folder / "later");
    analytics.logEvent("level1_3");
    analytics.logEvent("level1_4");
    analytics.flush();
    const std::vector<json> lines = readLines(file);
    ASSERT_EQ(lines.size(), 2u);
    EXPECT_EQ(lines[0]["event"], "level1_3");
    EXPECT_EQ(lines[1]["event"], "level1_4");
}

// A link at the log's name is replaced, not appended through, and a FIFO does not block
// the event; the log is the owner's alone whatever the umask.
TEST(AnalyticsTest, TheLogIsNeverWrittenThroughALinkOrAFifo) {
    const TempFolder folder;
    testing::writeBytes(folder / "outside", "not ours");
    const auto file = folder / "analytics.jsonl";
    const mode_t oldMask = ::umask(0);
    for (const char* kind : {"symlink", "fifo"}) {
        std::filesystem::remove(file);
        if (std::string(kind) == "symlink")
            std::filesystem::create_symlink(folder / "outside", file);
        else
            ASSERT_EQ(::mkfifo(file.c_str(), 0600), 0);
        Analytics analytics({file});
        analytics.logEvent("level1_2");
        analytics.flush();
        EXPECT_TRUE(std::filesystem::is_regular_file(std::filesystem::symlink_status(file)))
            << kind;
        EXPECT_EQ(readLines(file).size(), 1u) << kind;
        EXPECT_EQ(std::filesystem::status(file).permissions(), std::filesystem::perms(0600));
    }
    ::umask(oldMask);
    EXPECT_EQ(testing::readBytes(folder / "outside"), "not ours");
}

// Past its size the log moves to ".1", replacing the one before, and starts anew.
TEST(AnalyticsTest, TheLogIsRotatedPastItsSize) {
    const TempFolder folder;
    const auto file = folder / "analytics.jsonl";
    Analytics analytics({file});
    const std::string padding(1000, 'x');
    const std::size_t events = 3 * Analytics::kMaxLogBytes / padding.size();
    for (std::size_t i = 0; i < events; ++i)
        analytics.logEvent("level1_2", {{"note", padding}, {"n", std::int64_t(i)}});
    analytics.flush();
    const auto newest = readLines(file);
    const auto older = readLines(folder / "analytics.jsonl.1");
    EXPECT_LE(std::filesystem::file_size(file), Analytics::kMaxLogBytes);
    EXPECT_LE(std::filesystem::file_size(folder / "analytics.jsonl.1"), Analytics::kMaxLogBytes);
    ASSERT_FALSE(newest.empty());
    ASSERT_FALSE(older.empty());
    // Nothing between the two files is lost, and the last event is the newest line.
    EXPECT_EQ(older.back()["params"]["n"].get<std::int64_t>() + 1,
              newest.front()["params"]["n"].get<std::int64_t>());
    EXPECT_EQ(newest.back()["params"]["n"].get<std::size_t>(), events - 1);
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
