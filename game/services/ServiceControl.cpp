/*
 * Runs two start-up chains, one for remote configuration and one for push messages. Service
 * callbacks hand their results to the main-thread queue, and Update drains it, so component state
 * changes there. The configuration chain goes from FetchData through FetchComplete to
 * ApplyFetched, which sets the interstitial interval and passes the promotion list on. The push
 * chain checks the platform's dependencies and calls InitializeMessaging only when they are
 * available.
 */
#include "game/services/ServiceControl.hpp"

#include <charconv>

#include "engine/core/Log.hpp"
#include "engine/core/World.hpp"
#include "engine/data/Registry.hpp"
#include "engine/platform/Deploy.hpp"
#include "engine/platform/RemoteConfig.hpp"
#include "game/services/GlobalVariable.hpp"
#include "game/services/Tamblocrossinstall.hpp"

namespace game {

FR_REGISTER(ServiceControl) {}

namespace {

using fr::platform::TaskResult;

// A whole, non-negative number of seconds; nothing else.
bool parseSeconds(const std::string& s, int& out) {
    // The number must fill the whole string: "30" gives 30, "30s" stops early and is refused, "-5"
    // parses but fails the sign test. Empty and overflowing text come back as errors in ec.
    auto [end, ec] = std::from_chars(s.data(), s.data() + s.size(), out);
    return ec == std::errc() && end == s.data() + s.size() && out >= 0;
}

}  // namespace

ServiceControl* ServiceControl::Instance() {
    if (mInstance) return mInstance;
    // Finds an instance before its Start has run, passing over one that is being destroyed.
    for (auto& root : fr::World::get().roots())
        if (auto* s = root->GetComponentInChildren<ServiceControl>(true); s && !s->destroying()) return mInstance = s;
    return nullptr;
}

void ServiceControl::Start() {
    // A duplicate leaves before it fetches anything or registers for messages.
    if (mInstance && mInstance != this) {
        serviceobject::DestroyDuplicate(this);
        return;
    }
    mInstance = this;
    // Must be set before InitializeMessaging runs, which subscribes to it.
    topic = fr::deploy::get("pushTopic");
    FetchData();
    std::weak_ptr<MainThreadQueue> queue = ExecuteOnMainThread;
    // The continuation may run on any thread: it only logs and queues.
    fr::push::checkAndFixDependencies([this, queue](fr::push::DependencyStatus status) {
        // Services that are simply not there (the desktop) are normal; broken ones are not.
        if (status == fr::push::DependencyStatus::UnavailableMissing)
            fr::log::info("Platform services not present: ", fr::push::statusName(status), "; push messages are off");
        else if (status != fr::push::DependencyStatus::Available)
            fr::log::err("Could not resolve all platform service dependencies: ", fr::push::statusName(status));
        // `this` is used only inside the queued action. Update is what runs that action, and the
        // weak queue cannot be locked once the component has released it.
        if (auto q = queue.lock())
            q->Enqueue([this, status] {
                dependencyStatus = status;
                if (status == fr::push::DependencyStatus::Available) InitializeMessaging();
            });
    });
    serviceobject::Persist(this, "ServiceControl");
}

void ServiceControl::Update() { ExecuteOnMainThread->Drain(); }

void ServiceControl::OnDestroy() {
    // A duplicate registered nothing and must not clear the survivor's pointer.
    if (mInstance != this) return;
    mInstance = nullptr;
    // Both ids stay 0 until InitializeMessaging runs, so the messaging service is not touched here
    // if it was never set up.
    if (messageHandler_ || tokenHandler_) {
        auto& m = fr::push::messaging();
        m.removeMessageReceived(messageHandler_);
        m.removeTokenReceived(tokenHandler_);
    }
}

void ServiceControl::FetchData() {
    std::map<std::string, std::string> defaults = {{"adduration", ""}, {"ad_inhouse", ""}};
    fr::log::info("Fetching data...");
    std::weak_ptr<MainThreadQueue> queue = ExecuteOnMainThread;
    // The fetch starts from the continuation of setDefaults, so the defaults are handled first.
    // Each step returns through the queue before the next one begins, and the chain stops quietly
    // if the queue is gone.
    fr::remote::config().setDefaults(defaults, [this, queue](const TaskResult&) {
        auto q = queue.lock();
        if (!q) return;
        q->Enqueue([this, queue] {
            fr::remote::config().fetch(std::chrono::seconds(0), [this, queue](const TaskResult& fetched) {
                if (auto q2 = queue.lock()) q2->Enqueue([this, fetched] { FetchComplete(fetched); });
            });
        });
    });
}

void ServiceControl::FetchComplete(const TaskResult& fetchTask) {
    if (fetchTask.IsCanceled()) fr::log::info("Fetch canceled.");
    else if (fetchTask.IsFaulted()) fr::log::info("Fetch encountered an error.");
    else if (fetchTask.IsCompleted()) fr::log::info("Fetch completed successfully!");

    // The task's own outcome is only logged above; the status recorded by the service decides
    // whether values are applied.
    auto info = fr::remote::config().info();
    using fr::remote::FailureReason;
    using fr::remote::FetchStatus;
    switch (info.lastFetchStatus) {
        case FetchStatus::Success:
            // This already runs inside a drain, so the queued action follows in the same drain.
            ExecuteOnMainThread->Enqueue([this] { ApplyFetched(); });
            break;
        case FetchStatus::Pending:
            fr::log::info("Latest Fetch call still pending.");
            break;
        case FetchStatus::Failure:
            if (info.lastFetchFailureReason == FailureReason::Throttled)
                fr::log::info("Fetch throttled until ", fr::remote::formatTime(info.throttledEndTime));
            else if (info.lastFetchFailureReason == FailureReason::Error) fr::log::info("Fetch failed for unknown reason");
            break;
        default:
            fr::log::info("default roi");
            break;
    }
}

void ServiceControl::ApplyFetched() {
    auto& rc = fr::remote::config();
    // Activation comes before the keys are read, so the loop sees the fetched values rather than
    // the earlier ones.
    rc.activate(nullptr);
    for (const std::string& key : rc.keys()) {
        fr::log::info("key: ", key);
        std::string value = rc.getValue(key).string;
        if (key == "adduration") {
            int seconds = 0;
            // "20" sets the interval to 20 seconds, and "0" removes the wait in
            // ShowAds::ShowInterstitial. Text that does not parse keeps the current interval, and
            // only non-empty text is reported.
            if (parseSeconds(value, seconds)) GlobalVariable::timerad = float(seconds);
            else if (!value.empty())
                fr::log::err("remote config: \"adduration\" must be a whole number of seconds, not \"", value,
                             "\"; the interstitial interval stays ", GlobalVariable::timerad, " s");
        } else if (key == "ad_inhouse") {
            if (value.empty()) continue;
            if (auto* cross = Tamblocrossinstall::instance) cross->InitCrossAds(value);
            else fr::log::err("remote config: no Tamblocrossinstall in the scene for \"ad_inhouse\"");
        }
    }
}

void ServiceControl::InitializeMessaging() {
    auto& m = fr::push::messaging();
    m.setTokenRegistrationOnInitEnabled(false);
    // Handlers are added before the subscription, and their ids are kept for removal in OnDestroy.
    messageHandler_ = m.addMessageReceived(&ServiceControl::OnMessageReceived);
    tokenHandler_ = m.addTokenReceived(&ServiceControl::OnTokenReceived);
    // The callback captures nothing and calls a static method, so it does not need the component
    // to be alive.
    m.subscribe(topic, [](const TaskResult& t) { LogTaskCompletion(t, "SubscribeAsync"); });
    fr::log::info("Push messaging initialized");
    m.requestPermission([](const TaskResult& t) { LogTaskCompletion(t, "RequestPermissionAsync"); });
}

void ServiceControl::OnMessageReceived(const fr::push::Message& e) {
    fr::log::info("Received a new message");
    if (e.notification) {
        fr::log::info("title: ", e.notification->title);
        fr::log::info("body: ", e.notification->body);
    }
    if (!e.from.empty()) fr::log::info("from: ", e.from);
    if (!e.link.empty()) fr::log::info("link: ", e.link);
    if (!e.data.empty()) {
        fr::log::info("data:");
        for (auto& [k, v] : e.data) fr::log::info("  ", k, ": ", v);
    }
}

// The token itself is a credential of this device: it is never logged.
void ServiceControl::OnTokenReceived(const std::string&) { fr::log::info("Received Registration Token"); }

// Returns true only for a completed task that was neither canceled nor faulted. A task in none of
// the three states returns false without a log line.
bool ServiceControl::LogTaskCompletion(const TaskResult& task, const std::string& operation) {
    if (task.IsCanceled()) {
        fr::log::info(operation, " canceled.");
        return false;
    }
    if (task.IsFaulted()) {
        fr::log::info(operation, " encounted an error.");
        // Only service errors get the code prefix, as in "Error.Timeout: " before the message;
        // others log the message alone.
        for (auto& e : task.errors) fr::log::info(e.serviceError ? "Error." + e.codeName + ": " : "", e.message);
        return false;
    }
    if (task.IsCompleted()) {
        fr::log::info(operation, " completed");
        return true;
    }
    return false;
}

}  // namespace game
