// The HTTP client against a local server: bodies in memory and in files,
// HTTP errors, timeouts, cut and oversize bodies, refused schemes.
#include <gtest/gtest.h>

#include <chrono>
#include <filesystem>
#include <fstream>
#include <sstream>
#include <thread>

#include "engine/platform/Http.hpp"
#include "tests/engine/core/CoreTest.hpp"
#include "tests/engine/platform/HttpTestServer.hpp"

using namespace frtest;
namespace http = fr::http;

namespace {

// Polls until the transfer is done, for at most 10 s, so a stuck transfer fails the test instead
// of hanging it. The response comes back by value and stays usable after the transfer is released.
http::Response wait(const std::shared_ptr<http::Transfer>& t) {
    auto until = std::chrono::steady_clock::now() + std::chrono::seconds(10);
    while (!t->done() && std::chrono::steady_clock::now() < until) std::this_thread::sleep_for(std::chrono::milliseconds(2));
    EXPECT_TRUE(t->done());
    return t->response();
}

http::Request toFile(const std::string& url, const std::string& file) {
    http::Request r(url);
    r.toFile = file;
    return r;
}

// Counts entries of whatever name, so a leftover temporary file is noticed without knowing how it
// is called.
size_t filesIn(const std::string& dir) {
    size_t n = 0;
    for ([[maybe_unused]] auto& e : std::filesystem::directory_iterator(dir)) ++n;
    return n;
}

}  // namespace

// A missing Retry-After header reads as -1, and the body of an error answer ("slow down") is not
// handed on.
TEST(Http, BodyInMemoryAndRetryAfter) {
    HttpTestServer server;
    server.set("/ok", {200, "{\"a\":\"1\"}"});
    server.set("/busy", {429, "slow down", {"Retry-After: 120"}});
    auto ok = wait(http::get(http::Request(server.url("/ok"))));
    EXPECT_TRUE(ok.ok);
    EXPECT_EQ(ok.status, 200);
    EXPECT_EQ(ok.body, "{\"a\":\"1\"}");
    EXPECT_EQ(ok.retryAfterSeconds, -1);
    auto busy = wait(http::get(http::Request(server.url("/busy"))));
    EXPECT_FALSE(busy.ok);
    EXPECT_EQ(busy.status, 429);
    EXPECT_EQ(busy.error, "HTTP 429");
    EXPECT_EQ(busy.retryAfterSeconds, 120);
    EXPECT_TRUE(busy.body.empty());
    // The transfers ran in the helper: libcurl and TLS never came in here.
    std::ifstream maps("/proc/self/maps");
    std::string line;
    while (std::getline(maps, line)) EXPECT_EQ(line.find("libcurl"), std::string::npos) << line;
}

// Runs each fault once in memory and once to a file. Both ways must give the same error text, and
// the file way must leave the directory empty.
TEST(Http, FaultsEndWithAClearErrorAndNoFileLeft) {
    HttpTestServer server;
    TempDir dir;
    std::string big(4096, 'x');
    struct Case {
        const char* name;
        HttpTestServer::Answer answer;
        std::string error;
    };
    // Each case trips one limit set below: "/slow" answers after 3000 ms against a timeout of 400,
    // "/cut" announces 800 bytes but sends 100, which stays under the 1000 byte limit, and "/big"
    // has 4096 bytes and exceeds it.
    std::vector<Case> cases = {
        {"/missing", {404, "gone"}, "HTTP 404"},
        {"/broken", {500, "oops"}, "HTTP 500"},
        {"/slow", {200, "late", {}, 3000}, "Timeout was reached"},
        {"/cut", {200, std::string(800, 'y'), {}, 0, 100}, "Transferred a partial file"},
        {"/big", {200, big}, "the body is larger than the limit of 1000 bytes"},
    };
    for (auto& c : cases) server.set(c.name, c.answer);
    for (bool toFile : {false, true}) {
        for (auto& c : cases) {
            SCOPED_TRACE(std::string(c.name) + (toFile ? " to file" : " in memory"));
            http::Request r(server.url(c.name));
            r.timeoutMs = 400;
            r.maxBytes = 1000;
            if (toFile) r.toFile = dir.file("cache1.mp4");
            auto t = http::get(r);
            auto res = wait(t);
            EXPECT_FALSE(res.ok);
            EXPECT_EQ(res.error, c.error);
            EXPECT_TRUE(res.tempFile.empty());
            // The transfer t is still held here, so the file must be gone when the transfer ends,
            // not just when it is released.
            EXPECT_EQ(filesIn(dir.path()), 0u) << "a failed download left a file";
        }
    }
}

// The temporary file lives as long as its transfer. A caller keeps it by renaming it while still
// holding the transfer; otherwise it goes with the transfer.
TEST(Http, FileModeGivesAWholeTemporaryFileRemovedUnlessKept) {
    HttpTestServer server;
    TempDir dir;
    std::string body(200000, '\0');
    // Since 7 is odd, the pattern runs through all 256 byte values, zeros and line ends included,
    // so a text-mode or string-terminated copy would show.
    for (size_t i = 0; i < body.size(); ++i) body[i] = char(i * 7);
    server.set("/v.mp4", {200, body});
    std::string kept;
    {
        auto t = http::get(toFile(server.url("/v.mp4"), dir.file("cache3.mp4")));
        auto res = wait(t);
        ASSERT_TRUE(res.ok) << res.error;
        ASSERT_FALSE(res.tempFile.empty());
        std::ifstream in(res.tempFile, std::ios::binary);
        std::stringstream ss;
        ss << in.rdbuf();
        EXPECT_EQ(ss.str(), body);
        // Must happen inside this block: t is released at its end, and a file still under the
        // temporary name would be removed.
        std::filesystem::rename(res.tempFile, dir.file("cache3.mp4"));
    }
    EXPECT_EQ(filesIn(dir.path()), 1u);
    {
        auto t = http::get(toFile(server.url("/v.mp4"), dir.file("cache4.mp4")));
        ASSERT_TRUE(wait(t).ok);
        // The kept file from before plus the new temporary one; the response returned by wait is
        // already gone, so it is the transfer that holds the file.
        EXPECT_EQ(filesIn(dir.path()), 2u);
    }
    EXPECT_EQ(filesIn(dir.path()), 1u) << "an unclaimed temporary file stays behind";
}

// A refused address still yields a transfer that finishes with an error, so callers need no
// separate path for it. The scheme is matched without regard to case.
TEST(Http, OnlyWebAddressesAreFetched) {
    for (const char* url :
         {"file:///etc/passwd", "ftp://127.0.0.1/x", "", "http://", "https://exa mple.com/", "javascript:alert(1)"}) {
        SCOPED_TRACE(url);
        EXPECT_FALSE(http::isWebAddress(url));
        auto res = wait(http::get(http::Request(url)));
        EXPECT_FALSE(res.ok);
        EXPECT_EQ(res.error, "not an http or https address");
    }
    EXPECT_TRUE(http::isWebAddress("HTTPS://example.com/a?b=c"));
    EXPECT_TRUE(http::isWebAddress("http://127.0.0.1:8080/x"));
}

TEST(Http, CompletionCallbackRunsOffTheCallingThreadAndCancelEnds) {
    HttpTestServer server;
    server.set("/ok", {200, "x"});
    server.set("/slow", {200, "late", {}, 5000});
    std::atomic<bool> called{false};
    std::thread::id caller = std::this_thread::get_id(), callee;
    auto t = http::get(http::Request(server.url("/ok")), [&](const http::Response& r) {
        // Stored before the atomic flag, so a thread that has seen the flag set can read this
        // plain variable without a race.
        callee = std::this_thread::get_id();
        called = r.ok;
    });
    wait(t);
    // Checked straight after wait, so the callback must have run before the transfer reports done.
    EXPECT_TRUE(called);
    EXPECT_NE(callee, caller);
    auto slow = http::get(http::Request(server.url("/slow")));
    // Gives the fetch time to get under way, so that cancel meets a running transfer; the 2 s
    // bound below is well under the 5 s the server takes to answer.
    std::this_thread::sleep_for(std::chrono::milliseconds(50));
    auto start = std::chrono::steady_clock::now();
    slow->cancel();
    EXPECT_EQ(wait(slow).error, "cancelled");
    EXPECT_LT(std::chrono::steady_clock::now() - start, std::chrono::seconds(2));
}
