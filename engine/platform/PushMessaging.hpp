#pragma once
// Push messaging and the dependency check of the platform's messaging
// services. The desktop has neither: its dependency check reports them
// unavailable, and its messaging stand-in never delivers anything.
#include <functional>
#include <map>
#include <memory>
#include <optional>
#include <string>

#include "engine/platform/Task.hpp"

namespace fr::push {

enum class DependencyStatus {
    Available,
    UnavailableDisabled,
    UnavailableInvalid,
    UnavailableMissing,
    UnavailablePermission,
    UnavailableUpdateRequired,
    UnavailableUpdating,
    UnavailableOther
};
const char* statusName(DependencyStatus s);

// Checks (and where possible fixes) the services' dependencies; `done` may
// run on any thread.
void checkAndFixDependencies(std::function<void(DependencyStatus)> done);

struct Notification {
    std::string title, body;
};
struct Message {
    std::optional<Notification> notification;
    std::string from;
    std::string link;  // empty when none
    std::map<std::string, std::string> data;
};

class PushMessaging {
public:
    using MessageHandler = std::function<void(const Message&)>;
    using TokenHandler = std::function<void(const std::string& token)>;
    using Continuation = std::function<void(const platform::TaskResult&)>;

    virtual ~PushMessaging() = default;
    virtual void setTokenRegistrationOnInitEnabled(bool enabled) = 0;
    // Handlers may be called on any thread; each add returns an id for remove.
    virtual int addMessageReceived(MessageHandler h) = 0;
    virtual void removeMessageReceived(int id) = 0;
    virtual int addTokenReceived(TokenHandler h) = 0;
    virtual void removeTokenReceived(int id) = 0;
    virtual void subscribe(const std::string& topic, Continuation done) = 0;
    virtual void requestPermission(Continuation done) = 0;
};

PushMessaging& messaging();
// Tests install fakes; nullptr restores the desktop stand-ins.
void setMessaging(std::unique_ptr<PushMessaging> m);
void setDependencyCheck(std::function<void(std::function<void(DependencyStatus)>)> check);

}  // namespace fr::push
