/*
 * Supplies a social SDK that never becomes initialised, creating it when sdk() finds the installed
 * slot empty.
 */
#include "engine/platform/SocialSdk.hpp"

#include "engine/platform/Installed.hpp"
#include "engine/core/Log.hpp"

namespace fr::social {

namespace {

class DesktopSocialSdk : public SocialSdk {
public:
    bool isInitialized() const override { return false; }
    // Neither callback is kept or run, so a caller must not wait for initialisation to complete.
    void init(std::function<void()>, std::function<void(bool)>) override {
        log::info("Social SDK: not available on the desktop");
    }
    void activateApp() override {}
};

}  // namespace

SocialSdk& sdk() {
    if (!installed<SocialSdk>()) installed<SocialSdk>() = std::make_unique<DesktopSocialSdk>();
    return *installed<SocialSdk>();
}

void setSdk(std::unique_ptr<SocialSdk> s) { installed<SocialSdk>() = std::move(s); }

}  // namespace fr::social
