/*
 * Checks the in-memory doubles that other tests can use in place of a network and a disk. The HTTP
 * one hands out an id for each post, keeps the request for inspection and holds the answer given
 * for that id until poll() delivers it. The store keeps flushed values by name, apart from the
 * open ones, and can be told to fail. Both must follow the same order of calls as the real
 * classes.
 */
#include "platform/recording.h"

#include <gtest/gtest.h>

namespace platform {
namespace {

class RecordingHttpTest : public ::testing::Test {
protected:
    /// Posts a request whose handlers log "reply <id> <variables>" or "error <id>".
    std::uint64_t post(const std::string& url) {
        // The id is known only after post() returns, yet the handlers need it, so they share a
        // cell that is filled in afterwards. This works because no handler runs before poll().
        auto id = std::make_shared<std::uint64_t>(0);
        *id = http_.post(
            url, {{"url", url}},
            [this, id](const FormFields& variables) {
                std::string line = "reply " + std::to_string(*id);
                for (const auto& [name, value] : variables) line += " " + name + "=" + value;
                log_.push_back(line);
            },
            [this, id] { log_.push_back("error " + std::to_string(*id)); },
            [this, id] { log_.push_back("unreadable " + std::to_string(*id)); });
        return *id;
    }

    RecordingHttp http_;
    std::vector<std::string> log_;
};

TEST_F(RecordingHttpTest, RecordsEachRequestOnce) {
    auto a = post("http://a/");
    auto b = post("http://b/");
    // Taking the requests empties the record, so a second call returns nothing until something new
    // is posted.
    auto requests = http_.takeRequests();
    ASSERT_EQ(requests.size(), 2u);
    EXPECT_EQ(requests[0].id, a);
    EXPECT_EQ(requests[0].url, "http://a/");
    EXPECT_EQ(requests[0].fields, (FormFields{{"url", "http://a/"}}));
    EXPECT_EQ(requests[1].id, b);
    EXPECT_TRUE(http_.takeRequests().empty());
    post("http://c/");
    EXPECT_EQ(http_.takeRequests().size(), 1u);
}

TEST_F(RecordingHttpTest, AnswersArriveAtPollInTheOrderQueued) {
    auto a = post("http://a/");
    auto b = post("http://b/");
    auto c = post("http://c/");
    // Answered in the order b, a, c although posted as a, b, c, so the log shows that delivery
    // follows the answers and not the posts.
    EXPECT_TRUE(http_.fail(b));
    EXPECT_TRUE(http_.respond(a, "nome=Ana+Silva"));
    EXPECT_TRUE(http_.respond(c, "<html>erro</html>"));
    EXPECT_TRUE(log_.empty());
    EXPECT_TRUE(http_.inFlight());

    http_.poll();
    EXPECT_EQ(log_, (std::vector<std::string>{"error " + std::to_string(b),
                                              "reply " + std::to_string(a) + " nome=Ana Silva",
                                              "unreadable " + std::to_string(c)}));
    EXPECT_FALSE(http_.inFlight());  // c was answered, with a body that decodes to nothing
}

TEST_F(RecordingHttpTest, RefusesAnswersToUnknownOrAnsweredRequests) {
    auto a = post("http://a/");
    // An id that was never handed out, as only one request has been posted.
    EXPECT_FALSE(http_.respond(a + 100, "x=1"));
    EXPECT_FALSE(http_.fail(a + 100));
    EXPECT_TRUE(http_.respond(a, "x=1"));
    EXPECT_FALSE(http_.respond(a, "x=2"));  // queued, not yet delivered
    EXPECT_FALSE(http_.fail(a));
    http_.poll();
    EXPECT_FALSE(http_.respond(a, "x=3"));
    EXPECT_EQ(log_, (std::vector<std::string>{"reply " + std::to_string(a) + " x=1"}));
}

TEST_F(RecordingHttpTest, ARequestPostedFromAHandlerWaitsForItsOwnAnswer) {
    std::uint64_t inner = 0;
    auto outer = http_.post(
        "http://a/", {}, [&](const FormFields&) { inner = post("http://b/"); }, [] {});
    // An empty body is a reply without variables, so the success handler runs and posts the inner
    // request during this poll.
    http_.respond(outer, "");
    http_.poll();
    ASSERT_NE(inner, 0u);
    EXPECT_TRUE(http_.inFlight());
    // The inner request has no answer yet, so another poll must neither deliver anything nor drop
    // it.
    http_.poll();
    EXPECT_TRUE(log_.empty());  // nothing delivered without an answer
    ASSERT_TRUE(http_.respond(inner, "ok=1"));
    http_.poll();
    EXPECT_EQ(log_, (std::vector<std::string>{"reply " + std::to_string(inner) + " ok=1"}));
}

TEST(MemoryStore, OpenReadsWhatTheLastFlushOfThatNameWrote) {
    MemoryStore store;
    store.open("a");
    store.set("x", 1.0);
    EXPECT_TRUE(store.flush());
    // Lives only in the open values, so opening "b" and returning to "a" loses it and x alone
    // remains.
    store.set("y", true);  // not flushed
    store.open("b");
    EXPECT_TRUE(store.values().empty());
    store.open("a");
    EXPECT_EQ(store.values(), (std::map<std::string, StoreValue>{{"x", 1.0}}));

    store.setFlushFails(true);
    store.set("x", 2.0);
    EXPECT_FALSE(store.flush());
    // A failed flush changes neither side: memory keeps 2.0 and the stored copy keeps 1.0, which
    // reopening brings back.
    EXPECT_EQ(store.get("x"), StoreValue(2.0));
    store.open("a");
    EXPECT_EQ(store.get("x"), StoreValue(1.0));
    // One successful flush and one failed one, so attempts are counted and not successes.
    EXPECT_EQ(store.flushCount(), 2);
}

}  // namespace
}  // namespace platform
