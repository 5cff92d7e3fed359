#pragma once
// Remote configuration: string values by key, with defaults, a fetch, the
// status of the last fetch and an activation step that makes fetched values
// current. The desktop service GETs a JSON object of string values over
// HTTP from --remote-config URL, else from the deployment settings
// ("remoteConfigUrl"). HTTP 429 is a throttled failure (until Retry-After);
// no address, a connection or HTTP error, or a body that is not a JSON
// object is a failure; a failed fetch keeps the values fetched before.
#include <chrono>
#include <functional>
#include <map>
#include <memory>
#include <string>
#include <vector>

#include "engine/platform/Task.hpp"

namespace fr::remote {

enum class FetchStatus { Success, Failure, Pending };
enum class FailureReason { None, Invalid, Throttled, Error };
enum class ValueSource { Static, Default, Remote };

struct Value {
    std::string string;
    ValueSource source = ValueSource::Static;
    std::vector<unsigned char> bytes() const { return {string.begin(), string.end()}; }
};

struct FetchInfo {
    FetchStatus lastFetchStatus = FetchStatus::Failure;
    FailureReason lastFetchFailureReason = FailureReason::None;
    std::chrono::system_clock::time_point throttledEndTime{};
};
// "2025-03-01 12:00:30 UTC"
std::string formatTime(std::chrono::system_clock::time_point t);

class RemoteConfig {
public:
    using Continuation = std::function<void(const platform::TaskResult&)>;
    virtual ~RemoteConfig() = default;
    // Continuations may run on any thread.
    virtual void setDefaults(std::map<std::string, std::string> defaults, Continuation done) = 0;
    // cacheExpiry zero: always ask the server.
    virtual void fetch(std::chrono::seconds cacheExpiry, Continuation done) = 0;
    virtual FetchInfo info() const = 0;
    virtual void activate(Continuation done) = 0;
    // Every key with a default or an active value, in key order.
    virtual std::vector<std::string> keys() const = 0;
    virtual Value getValue(const std::string& key) const = 0;
};

// The service of this run, made on first use.
RemoteConfig& config();
void setConfig(std::unique_ptr<RemoteConfig> c);  // tests; nullptr restores the default
// The address the default service fetches from: --remote-config, else the deployment setting.
std::string configuredUrl();

// The values of a fetched answer: a JSON object whose string, number and
// boolean members become strings (any other member is logged, naming
// `source`, and skipped). False when the body is not a JSON object.
bool parseValues(const std::string& body, std::map<std::string, std::string>& out, const std::string& source);

// The desktop service.
std::unique_ptr<RemoteConfig> makeHttpRemoteConfig(const std::string& url, long timeoutMs = 30000);

}  // namespace fr::remote
