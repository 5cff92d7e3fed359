#include "engine/platform/PushMessaging.hpp"

#include <atomic>
#include <mutex>

namespace fr::push {

namespace {

// Accepts handlers and never delivers; tasks fail: there is no service.
class DesktopMessaging : public PushMessaging {
public:
    void setTokenRegistrationOnInitEnabled(bool) override {}
    int addMessageReceived(MessageHandler) override { return ++next_; }
    void removeMessageReceived(int) override {}
    int addTokenReceived(TokenHandler) override { return ++next_; }
    void removeTokenReceived(int) override {}
    void subscribe(const std::string&, Continuation done) override { fail(done); }
    void requestPermission(Continuation done) override { fail(done); }

private:
    static void fail(const Continuation& done) {
        if (!done) return;
        platform::TaskResult r;
        r.status = platform::TaskResult::Status::Faulted;
        r.errors.push_back({false, "", "push messaging is not available on the desktop"});
        done(r);
    }
    std::atomic<int> next_{0};
};

std::unique_ptr<PushMessaging> g_messaging;
std::function<void(std::function<void(DependencyStatus)>)> g_check;

}  // namespace

const char* statusName(DependencyStatus s) {
    switch (s) {
        case DependencyStatus::Available: return "Available";
        case DependencyStatus::UnavailableDisabled: return "UnavailableDisabled";
        case DependencyStatus::UnavailableInvalid: return "UnavailableInvalid";
        case DependencyStatus::UnavailableMissing: return "UnavailableMissing";
        case DependencyStatus::UnavailablePermission: return "UnavailablePermission";
        case DependencyStatus::UnavailableUpdateRequired: return "UnavailableUpdateRequired";
        case DependencyStatus::UnavailableUpdating: return "UnavailableUpdating";
        case DependencyStatus::UnavailableOther: return "UnavailableOther";
    }
    return "UnavailableOther";
}

void checkAndFixDependencies(std::function<void(DependencyStatus)> done) {
    if (g_check) return g_check(std::move(done));
    // The desktop build carries no messaging services.
    if (done) done(DependencyStatus::UnavailableMissing);
}

PushMessaging& messaging() {
    if (!g_messaging) g_messaging = std::make_unique<DesktopMessaging>();
    return *g_messaging;
}

void setMessaging(std::unique_ptr<PushMessaging> m) { g_messaging = std::move(m); }
void setDependencyCheck(std::function<void(std::function<void(DependencyStatus)>)> check) { g_check = std::move(check); }

}  // namespace fr::push
