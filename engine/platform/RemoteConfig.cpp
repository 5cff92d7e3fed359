/*
 * Fetches a JSON object of settings over HTTP and serves it by key on top of local defaults.
 * Values move through three maps: setDefaults fills one, a successful fetch fills a second, and
 * activate copies that into the third, so fetched values stay invisible to readers until
 * activation. fetch leaves the answer to State::take on the HTTP thread, which is why the maps and
 * the fetch status sit in one shared, mutex-guarded state.
 */
#include "engine/platform/RemoteConfig.hpp"

#include <ctime>
#include <mutex>

#include "engine/platform/Installed.hpp"
#include "engine/core/CommandLine.hpp"
#include "engine/core/Log.hpp"
#include "engine/data/Json.hpp"
#include "engine/platform/Deploy.hpp"
#include "engine/platform/Http.hpp"

namespace fr::remote {

FR_OPTION("--remote-config", "URL", "where remote configuration is fetched from");

namespace {

using Clock = std::chrono::system_clock;
using platform::TaskResult;

constexpr std::uint64_t kMaxConfigBytes = 1 << 20;
constexpr auto kThrottleWithoutRetryAfter = std::chrono::seconds(60);

TaskResult faulted(const std::string& why) {
    TaskResult r;
    r.status = TaskResult::Status::Faulted;
    r.errors.push_back({false, "", why});
    return r;
}

class HttpRemoteConfig : public RemoteConfig {
public:
    HttpRemoteConfig(std::string url, long timeoutMs) : state_(std::make_shared<State>()) {
        state_->url = std::move(url);
        state_->timeoutMs = timeoutMs;
    }

    void setDefaults(std::map<std::string, std::string> defaults, Continuation done) override {
        {
            std::lock_guard lock(state_->m);
            state_->defaults = std::move(defaults);
        }
        // Called after the lock is released: the mutex is not recursive, so a continuation that
        // reads a value or activates would otherwise deadlock.
        if (done) done(TaskResult{});
    }

    void fetch(std::chrono::seconds, Continuation done) override {
        // The callback captures this copy, not the object, so an answer that arrives after the
        // config is destroyed still has a state to write to.
        auto st = state_;
        std::string url;
        {
            std::lock_guard lock(st->m);
            // Within the throttle window no request is sent. Once throttledEndTime has passed, the
            // same recorded failure no longer blocks, so nothing has to clear it.
            if (st->info.lastFetchStatus == FetchStatus::Failure && st->info.lastFetchFailureReason == FailureReason::Throttled &&
                Clock::now() < st->info.throttledEndTime) {
                if (done) done(faulted("throttled"));
                return;
            }
            url = st->url;
            if (url.empty()) {
                st->fail(FailureReason::Error);
                // Off unless the deploy settings or --remote-config name a
                // server: the defaults serve, which is normal, not a fault.
                log::info("remote config: no address to fetch from; the defaults serve");
                if (done) done(faulted("no address"));
                return;
            }
            st->info.lastFetchStatus = FetchStatus::Pending;
        }
        http::Request req(url);
        req.timeoutMs = st->timeoutMs;
        req.maxBytes = kMaxConfigBytes;
        // The transfer handle is not kept: the state outlives it through the callback.
        http::get(req, [st, url, done](const http::Response& res) {
            // take has given up the lock by the time done runs, so done can activate the new
            // values straight away.
            TaskResult result = st->take(url, res);
            if (done) done(result);
        });
    }

    FetchInfo info() const override {
        std::lock_guard lock(state_->m);
        return state_->info;
    }

    void activate(Continuation done) override {
        {
            std::lock_guard lock(state_->m);
            // Copies the whole map, so activating twice without a new fetch changes nothing, and a
            // key missing from the newest answer falls back to its default.
            if (state_->hasFetched) state_->active = state_->fetched;
        }
        if (done) done(TaskResult{});
    }

    std::vector<std::string> keys() const override {
        std::lock_guard lock(state_->m);
        // The map merges duplicates and sorts: defaults b, a with active b, c give a, b, c.
        std::map<std::string, bool> all;
        for (auto& [k, v] : state_->defaults) all[k] = true;
        for (auto& [k, v] : state_->active) all[k] = true;
        std::vector<std::string> out;
        out.reserve(all.size());
        for (auto& [k, v] : all) out.push_back(k);
        return out;
    }

    Value getValue(const std::string& key) const override {
        std::lock_guard lock(state_->m);
        // Active values win over defaults. A key in neither map yields an empty string marked
        // Static.
        if (auto it = state_->active.find(key); it != state_->active.end()) return {it->second, ValueSource::Remote};
        if (auto it = state_->defaults.find(key); it != state_->defaults.end()) return {it->second, ValueSource::Default};
        return {};
    }

private:
    struct State {
        mutable std::mutex m;
        std::string url;
        long timeoutMs = 30000;
        std::map<std::string, std::string> defaults, fetched, active;
        bool hasFetched = false;
        FetchInfo info;

        // Callers hold m, since info is also read by other threads.
        void fail(FailureReason why) {
            info.lastFetchStatus = FetchStatus::Failure;
            info.lastFetchFailureReason = why;
        }

        // Runs on the HTTP thread.
        TaskResult take(const std::string& from, const http::Response& res) {
            std::lock_guard lock(m);
            if (res.status == 429) {
                // A zero wait is honoured and ends at once; a negative value selects the fixed 60
                // seconds.
                auto wait =
                    res.retryAfterSeconds >= 0
                        ? std::chrono::duration_cast<Clock::duration>(std::chrono::duration<double>(res.retryAfterSeconds))
                        : Clock::duration(kThrottleWithoutRetryAfter);
                fail(FailureReason::Throttled);
                info.throttledEndTime = Clock::now() + wait;
                log::err("remote config: ", from, ": throttled (HTTP 429)");
                return faulted("throttled");
            }
            if (!res.ok) {
                fail(FailureReason::Error);
                log::err("remote config: ", from, ": ", res.error);
                return faulted(res.error);
            }
            // Parsed into a local map first, so a bad body leaves the values fetched earlier in
            // place.
            std::map<std::string, std::string> values;
            if (!parseValues(res.body, values, from)) {
                fail(FailureReason::Error);
                log::err("remote config: ", from, ": the answer is not a JSON object of values");
                return faulted("not a JSON object");
            }
            fetched = std::move(values);
            hasFetched = true;
            info.lastFetchStatus = FetchStatus::Success;
            info.lastFetchFailureReason = FailureReason::None;
            return TaskResult{};
        }
    };
    std::shared_ptr<State> state_;
};

}  // namespace

bool parseValues(const std::string& body, std::map<std::string, std::string>& out, const std::string& source) {
    // With exceptions off, malformed text comes back as a discarded value. out is cleared only
    // after both checks, so it is untouched on false.
    Json doc = Json::parse(body, nullptr, false);
    if (doc.is_discarded() || !doc.is_object()) return false;
    out.clear();
    for (auto& [k, v] : doc.items()) {
        // A string is taken without its JSON quotes; dump gives the JSON text, so the number 5
        // becomes "5" and true becomes "true".
        if (v.is_string()) out[k] = v.get<std::string>();
        else if (v.is_number() || v.is_boolean()) out[k] = v.dump();
        else log::err("remote config: ", source, ": the value of \"", k, "\" is not a string; ignored");
    }
    return true;
}

std::string formatTime(std::chrono::system_clock::time_point t) {
    std::time_t tt = Clock::to_time_t(t);
    std::tm tm{};
    ::gmtime_r(&tt, &tm);
    char buf[64];
    std::strftime(buf, sizeof buf, "%Y-%m-%d %H:%M:%S UTC", &tm);
    return buf;
}

std::string configuredUrl() {
    if (cli::args().has("--remote-config")) return cli::args().get("--remote-config");
    return deploy::get("remoteConfigUrl");
}

std::unique_ptr<RemoteConfig> makeHttpRemoteConfig(const std::string& url, long timeoutMs) {
    return std::make_unique<HttpRemoteConfig>(url, timeoutMs);
}

RemoteConfig& config() {
    // The address is read once, here; a later change to the settings takes effect only after the
    // installed config is replaced or cleared.
    if (!installed<RemoteConfig>()) installed<RemoteConfig>() = makeHttpRemoteConfig(configuredUrl());
    return *installed<RemoteConfig>();
}

void setConfig(std::unique_ptr<RemoteConfig> c) { installed<RemoteConfig>() = std::move(c); }

}  // namespace fr::remote
