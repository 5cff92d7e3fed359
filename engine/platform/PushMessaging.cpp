#include "engine/platform/PushMessaging.hpp"

#include <atomic>
#include <mutex>

#include "engine/platform/Installed.hpp"

namespace fr::push {

namespace {

// Accepts handlers and never delivers; tasks fail: there is no service.
class DesktopMessaging : public PushMessaging {
public:
    void setTokenRegistrationOnInitEnabled(bool) override {}
    // Ids start at 1 and come from one counter shared with addTokenReceived, so message and token
    // handlers do not share ids. The handler itself is dropped.
    int addMessageReceived(MessageHandler) override { return ++next_; }
    void removeMessageReceived(int) override {}
    int addTokenReceived(TokenHandler) override { return ++next_; }
    void removeTokenReceived(int) override {}
    void subscribe(const std::string&, Continuation done) override { fail(done); }
    void requestPermission(Continuation done) override { fail(done); }

private:
    static void fail(const Continuation& done) {
        // An empty continuation is allowed; calling an empty std::function would throw.
        if (!done) return;
        platform::TaskResult r;
        r.status = platform::TaskResult::Status::Faulted;
        r.errors.push_back({false, "", "push messaging is not available on the desktop"});
        done(r);
    }
    std::atomic<int> next_{0};
};

// A test's stand-in for the dependency check, kept like the installed service.
struct Check {
    static constexpr bool kKeptOnReset = true;
    std::function<void(std::function<void(DependencyStatus)>)> check;
};

}  // namespace

const char* statusName(DependencyStatus s) {
    switch (s) {
        case DependencyStatus::Available:
            return "Available";
        case DependencyStatus::UnavailableDisabled:
            return "UnavailableDisabled";
        case DependencyStatus::UnavailableInvalid:
            return "UnavailableInvalid";
        case DependencyStatus::UnavailableMissing:
            return "UnavailableMissing";
        case DependencyStatus::UnavailablePermission:
            return "UnavailablePermission";
        case DependencyStatus::UnavailableUpdateRequired:
            return "UnavailableUpdateRequired";
        case DependencyStatus::UnavailableUpdating:
            return "UnavailableUpdating";
        case DependencyStatus::UnavailableOther:
            return "UnavailableOther";
    }
    // Reached only by a value outside the enum, so the caller still gets a printable name.
    return "UnavailableOther";
}

void checkAndFixDependencies(std::function<void(DependencyStatus)> done) {
    // An installed check takes over completely, and calling done becomes its job.
    if (Engine::state<Check>().check) return Engine::state<Check>().check(std::move(done));
    // The desktop build carries no messaging services.
    if (done) done(DependencyStatus::UnavailableMissing);
}

PushMessaging& messaging() {
    if (!installed<PushMessaging>()) installed<PushMessaging>() = std::make_unique<DesktopMessaging>();
    return *installed<PushMessaging>();
}

void setMessaging(std::unique_ptr<PushMessaging> m) { installed<PushMessaging>() = std::move(m); }
void setDependencyCheck(std::function<void(std::function<void(DependencyStatus)>)> check) {
    Engine::state<Check>().check = std::move(check);
}

}  // namespace fr::push
