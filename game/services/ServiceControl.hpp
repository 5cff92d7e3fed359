#pragma once
// Remote configuration and push messages. At start it sets the defaults of
// the remote keys, fetches fresh values and applies them on the main
// thread ("adduration" -> GlobalVariable::timerad, "ad_inhouse" -> the
// cross-promotion list), and, when the platform's messaging services are
// present, subscribes to the push topic and logs incoming messages.
#include <atomic>
#include <memory>
#include <string>

#include "engine/core/Component.hpp"
#include "engine/platform/PushMessaging.hpp"
#include "engine/platform/Task.hpp"
#include "game/services/MainThreadQueue.hpp"
#include "game/services/ServiceObject.hpp"

namespace game {

class ServiceControl : public fr::Component, public ServiceComponent {
public:
    static inline ServiceControl* mInstance = nullptr;
    static ServiceControl* Instance();

    std::atomic<fr::push::DependencyStatus> dependencyStatus{fr::push::DependencyStatus::UnavailableOther};
    std::string topic;  // the deployment setting "pushTopic"
    std::shared_ptr<MainThreadQueue> ExecuteOnMainThread = MainThreadQueue::make();

    void Start() override;
    void Update() override;
    void OnDestroy() override;
    // A world torn down without callbacks (tests) must not leave a stale instance.
    ~ServiceControl() override {
        if (mInstance == this) mInstance = nullptr;
    }

    void FetchData();
    void FetchComplete(const fr::platform::TaskResult& fetchTask);
    void InitializeMessaging();
    static void OnMessageReceived(const fr::push::Message& e);
    static void OnTokenReceived(const std::string& token);
    static bool LogTaskCompletion(const fr::platform::TaskResult& task, const std::string& operation);

private:
    void ApplyFetched();
    int messageHandler_ = 0, tokenHandler_ = 0;
};

}  // namespace game
