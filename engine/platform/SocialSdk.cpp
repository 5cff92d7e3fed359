#include "engine/platform/SocialSdk.hpp"

#include "engine/core/Log.hpp"

namespace fr::social {

namespace {

class DesktopSocialSdk : public SocialSdk {
public:
    bool isInitialized() const override { return false; }
    void init(std::function<void()>, std::function<void(bool)>) override {
        log::info("Social SDK: not available on the desktop");
    }
    void activateApp() override {}
};

std::unique_ptr<SocialSdk> g_sdk;

}  // namespace

SocialSdk& sdk() {
    if (!g_sdk) g_sdk = std::make_unique<DesktopSocialSdk>();
    return *g_sdk;
}

void setSdk(std::unique_ptr<SocialSdk> s) { g_sdk = std::move(s); }

}  // namespace fr::social
