// Remote configuration against a local HTTP server (success, the faults,
// throttling, bad values) and push messaging through a fake service.
#include <gtest/gtest.h>

#include <algorithm>
#include <chrono>
#include <thread>

#include "game/services/ServiceControl.hpp"
#include "game/services/Tamblocrossinstall.hpp"
#include "tests/engine/platform/HttpTestServer.hpp"
#include "tests/game/services/ServicesFixture.hpp"

using namespace servicestest;
using namespace frtest;
using game::GlobalVariable;
using game::ServiceControl;
using game::Tamblocrossinstall;

namespace {

// Looks for a part of a line, so a short text can match more than intended. Checks on exact
// wording or order compare the whole list instead.
bool has(const std::vector<std::string>& lines, const std::string& text) {
    return std::any_of(lines.begin(), lines.end(), [&](auto& l) { return l.find(text) != std::string::npos; });
}

// Each test sets the server's answer, starts the services with start() and then waits in settle(),
// as the fetch runs in real time.
class RemoteConfigTest : public ServicesTest {
protected:
    void start(const std::string& url, long timeoutMs = 500) {
        // The configuration source must be set before the services start, since they begin the
        // fetch on their own.
        fr::remote::setConfig(fr::remote::makeHttpRemoteConfig(url, timeoutMs));
        services<ServiceControl, Tamblocrossinstall>();
    }
    // Runs frames until the fetch outcome is logged and applied.
    void settle(LogCapture& log) {
        // Five seconds of real time, ten times the default request timeout, so even a fetch that
        // times out ends well within it.
        auto until = std::chrono::steady_clock::now() + std::chrono::seconds(5);
        auto done = [&] {
            return has(log.lines, "Fetch completed successfully!") || has(log.lines, "Fetch encountered an error.");
        };
        while (!done() && std::chrono::steady_clock::now() < until) {
            steps(1);
            std::this_thread::sleep_for(std::chrono::milliseconds(2));
        }
        // The outcome line can appear before the values have been applied, so a few more frames
        // run before the caller looks at them.
        steps(3);
        ASSERT_TRUE(done()) << "the fetch never ended";
    }
    HttpTestServer server;
};

}  // namespace

TEST_F(RemoteConfigTest, AppliesTheIntervalAndHandsOnTheList) {
    // The video address points to a port on this machine where nothing listens, so handing the
    // list on starts no download that could succeed.
    server.set(
        "/config",
        {200, R"({"adduration": "30", "ad_inhouse": "4-http://127.0.0.1:1/v.mp4-https://example.com/g-Cats", "other": "x"})"});
    LogCapture log;
    start(server.url("/config"));
    settle(log);
    EXPECT_EQ(GlobalVariable::timerad, 30);
    EXPECT_TRUE(has(log.lines, "Fetching data..."));
    std::vector<std::string> keys;
    for (auto& l : log.lines)
        if (l.rfind("key: ", 0) == 0) keys.push_back(l);
    // The keys are logged in byte order, not in the order of the answer: ad_inhouse comes first
    // because the underscore sorts before the d of adduration.
    EXPECT_EQ(keys, (std::vector<std::string>{"key: ad_inhouse", "key: adduration", "key: other"}));
    EXPECT_TRUE(has(log.lines, "InitCrossAds"));
}

TEST_F(RemoteConfigTest, EveryFaultKeepsTheDefaultsAndLogsWhy) {
    // The outcome may stand in any log line, but the error text must be found in an error line.
    struct Case {
        const char* name;
        HttpTestServer::Answer answer;
        const char* outcome;
        const char* error;
    };
    // Each answer is bad in one respect only. The oversize body is 2,097,152 spaces and then an
    // empty object, which would parse if its size were allowed. The timeout case waits 2000 ms
    // against a limit of 500.
    std::vector<Case> cases = {
        {"404", {404, "gone"}, "Fetch failed for unknown reason", "HTTP 404"},
        {"500", {500, "oops"}, "Fetch failed for unknown reason", "HTTP 500"},
        {"timeout", {200, R"({"adduration": "40"})", {}, 2000}, "Fetch failed for unknown reason", "Timeout was reached"},
        {"truncated",
         {200, R"({"adduration": "40", "ad_inhouse": ""})", {}, 0, 10},
         "Fetch failed for unknown reason",
         "partial"},
        {"oversize", {200, std::string(2 << 20, ' ') + "{}"}, "Fetch failed for unknown reason", "larger than the limit"},
        {"not JSON", {200, "<html>adduration=40</html>"}, "Fetch failed for unknown reason", "not a JSON object"},
        {"not an object", {200, R"(["adduration", "40"])"}, "Fetch failed for unknown reason", "not a JSON object"},
        {"throttled", {429, "", {"Retry-After: 120"}}, "Fetch throttled until ", "throttled (HTTP 429)"},
    };
    for (auto& c : cases) {
        SCOPED_TRACE(c.name);
        fresh();
        // The interval is static and outlives a run, so it is set again for each case. Several
        // faulty answers offer 40, which would show if it were taken.
        GlobalVariable::timerad = 15;
        // A marker for the saved list size. It would change if a failed fetch still handed a list
        // on.
        fr::Prefs::SetInt("CROSS_TOTAL", 2);
        std::string path = std::string("/") + c.name;
        // Case names hold spaces, which have no place in a request path: "not JSON" is served as
        // /not_JSON.
        std::replace(path.begin(), path.end(), ' ', '_');
        server.set(path, c.answer);
        LogCapture log;
        start(server.url(path));
        settle(log);
        EXPECT_TRUE(has(log.lines, "Fetch encountered an error."));
        EXPECT_TRUE(has(log.lines, c.outcome));
        EXPECT_TRUE(has(log.errors(), c.error)) << "no error line says why";
        // No key line means that no value was read at all, not merely that the values were
        // rejected later.
        EXPECT_FALSE(has(log.lines, "key: "));
        EXPECT_EQ(GlobalVariable::timerad, 15);
        EXPECT_EQ(fr::Prefs::GetInt("CROSS_TOTAL"), 2);
    }
}

TEST_F(RemoteConfigTest, ThrottleEndIsRetryAfterFromNowAndHoldsLaterFetches) {
    server.set("/config", {429, "", {"Retry-After: 3600"}});
    LogCapture log;
    start(server.url("/config"));
    settle(log);
    auto info = fr::remote::config().info();
    EXPECT_EQ(info.lastFetchFailureReason, fr::remote::FailureReason::Throttled);
    auto left =
        std::chrono::duration_cast<std::chrono::seconds>(info.throttledEndTime - std::chrono::system_clock::now()).count();
    // Some time passes between the answer and this line, and the cast drops fractions, so the
    // value lies a little under 3600. Five seconds of slack cover that.
    EXPECT_NEAR(double(left), 3600, 5);
    EXPECT_TRUE(has(log.lines, "Fetch throttled until " + fr::remote::formatTime(info.throttledEndTime)));
    bool faulted = false;
    // An age of zero seconds rules out an answer from stored values. The flag is read straight
    // after the call, so the refusal has to be reported before fetch returns.
    fr::remote::config().fetch(std::chrono::seconds(0), [&](const fr::platform::TaskResult& r) { faulted = r.IsFaulted(); });
    EXPECT_TRUE(faulted);
    EXPECT_EQ(server.hits("/config"), 1) << "a throttled client asked again";
}

TEST_F(RemoteConfigTest, BadIntervalIsIgnoredButTheListStillApplies) {
    // Four near misses: no number, a number with a unit, a negative one and a fraction. A parser
    // that stops at the first odd character would take 12 from the second and 1 from the last.
    for (const char* bad : {"abc", "12s", "-5", "1.5"}) {
        SCOPED_TRACE(bad);
        fresh();
        GlobalVariable::timerad = 15;
        server.set("/config", {200, std::string(R"({"adduration": ")") + bad +
                                        R"(", "ad_inhouse": "4-http://127.0.0.1:1/v.mp4-https://example.com/g-Cats"})"});
        LogCapture log;
        start(server.url("/config"));
        settle(log);
        EXPECT_EQ(GlobalVariable::timerad, 15);
        EXPECT_TRUE(has(log.errors(), "\"adduration\" must be a whole number of seconds"));
        // The two keys are handled apart, so a bad interval does not hold back the list beside it.
        EXPECT_TRUE(has(log.lines, "InitCrossAds"));
    }
    // The interval is not reset here. It still holds the 15 of the last pass, which the empty
    // value must leave alone.
    fresh();
    server.set("/config", {200, R"({"adduration": "", "ad_inhouse": ""})"});
    LogCapture log;
    start(server.url("/config"));
    settle(log);
    EXPECT_EQ(GlobalVariable::timerad, 15);
    EXPECT_FALSE(has(log.errors(), "remote config")) << "empty values are the defaults, not faults";
    EXPECT_FALSE(has(log.lines, "InitCrossAds"));
}

// The fetch still has to end with an outcome, or settle() would run into its limit. Only the level
// of the message differs from the other failures.
TEST_F(RemoteConfigTest, NoAddressIsAFailedFetchButNoError) {
    LogCapture log;
    start("");
    settle(log);
    EXPECT_TRUE(has(log.lines, "Fetch failed for unknown reason"));
    EXPECT_TRUE(has(log.lines, "no address"));
    EXPECT_FALSE(has(log.errors(), "remote config")) << "no server set up is the normal desktop case";
}

namespace {

// Counts handlers and records topics, and reports a subscription from a thread of its own, so the
// component must cope with a result that arrives off the main thread.
class FakeMessaging : public fr::push::PushMessaging {
public:
    std::vector<std::string> topics;
    // Shared by message and token handlers. Removal ignores the id, so a count of zero shows that
    // adds and removes balance, not that the right ids were returned.
    int handlers = 0;
    fr::platform::TaskResult subscribeResult;
    void setTokenRegistrationOnInitEnabled(bool) override {}
    int addMessageReceived(MessageHandler) override { return ++handlers; }
    void removeMessageReceived(int) override { --handlers; }
    // The offset keeps token ids apart from message ids: a first message handler gets 1 and a
    // token handler after it gets 102.
    int addTokenReceived(TokenHandler) override { return ++handlers + 100; }
    void removeTokenReceived(int) override { --handlers; }
    void subscribe(const std::string& topic, Continuation done) override {
        topics.push_back(topic);
        // Joined before returning, so the result has been reported by the time subscribe() ends.
        std::thread([=, this] { done(subscribeResult); }).join();
    }
    void requestPermission(Continuation done) override { done({}); }
};

}  // namespace

TEST_F(RemoteConfigTest, MessagingStartsOnlyWhenTheServicesArePresent) {
    // The configuration fetch fails here and logs errors of its own, so the checks below look for
    // the messaging texts and not for an empty error list.
    server.set("/config", {404, ""});
    {
        // The desktop has no such services: that is information, not an error.
        LogCapture log;
        start(server.url("/config"));
        steps(3);
        EXPECT_FALSE(has(log.errors(), "dependencies"));
        EXPECT_TRUE(has(log.lines, "Platform services not present: UnavailableMissing"));
        EXPECT_FALSE(has(log.lines, "Push messaging initialized"));
    }
    // Services that are there but broken are errors.
    for (auto status : {fr::push::DependencyStatus::UnavailableDisabled, fr::push::DependencyStatus::UnavailableUpdateRequired}) {
        fresh();
        // Replaces the platform's check and must be in place before start(), as the component asks
        // for the status when it starts.
        fr::push::setDependencyCheck([status](auto done) { done(status); });
        LogCapture log;
        start(server.url("/config"));
        steps(3);
        EXPECT_TRUE(has(log.errors(),
                        std::string("Could not resolve all platform service dependencies: ") + fr::push::statusName(status)));
        EXPECT_FALSE(has(log.lines, "Push messaging initialized"));
    }
    fresh();
    auto m = std::make_unique<FakeMessaging>();
    // Taken before the move, so the test can still read the counts after the push layer has become
    // the owner.
    FakeMessaging* fake = m.get();
    fr::push::setMessaging(std::move(m));
    // Answers from another thread, so everything that follows the check is tested with a result
    // from outside the main thread.
    fr::push::setDependencyCheck([](auto done) { std::thread([done] { done(fr::push::DependencyStatus::Available); }).join(); });
    LogCapture log;
    start(server.url("/config"));
    steps(3);
    EXPECT_EQ(fake->topics, (std::vector<std::string>{"com.fennrig.puzzle"}));
    EXPECT_TRUE(has(log.lines, "Push messaging initialized"));
    EXPECT_TRUE(has(log.lines, "SubscribeAsync completed"));
    EXPECT_TRUE(has(log.lines, "RequestPermissionAsync completed"));
    // One count for both kinds, so 2 covers the message and the token handler together.
    EXPECT_EQ(fake->handlers, 2);
    EXPECT_EQ(ServiceControl::Instance()->dependencyStatus, fr::push::DependencyStatus::Available);
    fr::Destroy(ServiceControl::Instance()->gameObject());
    // Destruction is completed in the next frame, and only then can the handlers have been
    // removed.
    steps(1);
    EXPECT_EQ(fake->handlers, 0) << "handlers outlived the component";
}

// Calls the static handlers directly, with no service or component running, so the log holds
// nothing but their own lines.
TEST_F(RemoteConfigTest, MessagesAndTaskOutcomesAreLogged) {
    LogCapture log;
    fr::push::Message msg;
    msg.notification = fr::push::Notification{"Hello", "New levels"};
    msg.from = "/topics/com.fennrig.puzzle";
    msg.link = "https://fennrig.games";
    msg.data = {{"a", "1"}};
    ServiceControl::OnMessageReceived(msg);
    // Compares the whole log, so order counts too, and each data pair is indented under its
    // heading.
    EXPECT_EQ(log.lines,
              (std::vector<std::string>{"Received a new message", "title: Hello", "body: New levels",
                                        "from: /topics/com.fennrig.puzzle", "link: https://fennrig.games", "data:", "  a: 1"}));
    log.lines.clear();
    ServiceControl::OnTokenReceived("secret-token-value");
    EXPECT_FALSE(has(log.lines, "secret-token-value")) << "the device token was logged";

    using S = fr::platform::TaskResult::Status;
    // Two errors in one result: the first has a code and is logged with it, the second has none
    // and is logged as plain text.
    fr::platform::TaskResult faulted{S::Faulted, {{true, "InvalidToken", "bad token"}, {false, "", "socket closed"}}};
    struct Case {
        fr::platform::TaskResult task;
        bool result;
        std::vector<std::string> lines;
    };
    // Only a completed task returns true. A running one returns false and logs nothing, as it has
    // no outcome yet.
    for (auto& c : std::vector<Case>{
             {{S::Completed, {}}, true, {"SubscribeAsync completed"}},
             {{S::Canceled, {}}, false, {"SubscribeAsync canceled."}},
             {faulted, false, {"SubscribeAsync encounted an error.", "Error.InvalidToken: bad token", "socket closed"}},
             {{S::Running, {}}, false, {}}}) {
        // The capture spans all cases, so lines from the one before would spoil the exact
        // comparison.
        log.lines.clear();
        EXPECT_EQ(ServiceControl::LogTaskCompletion(c.task, "SubscribeAsync"), c.result);
        EXPECT_EQ(log.lines, c.lines);
    }
}
