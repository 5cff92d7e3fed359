#pragma once
// A fresh world with a private save directory and data from assets/, plus
// helpers that build the service objects the way the scene holds them.
#include "engine/data/Resources.hpp"
#include "engine/platform/AdService.hpp"
#include "engine/platform/Deploy.hpp"
#include "engine/platform/Paths.hpp"
#include "engine/platform/PushMessaging.hpp"
#include "engine/platform/Reachability.hpp"
#include "engine/platform/RemoteConfig.hpp"
#include "engine/platform/SocialSdk.hpp"
#include "engine/platform/UrlOpener.hpp"
#include "engine/core/Time.hpp"
#include "game/services/Bridge.hpp"
#include "game/services/GlobalVariable.hpp"
#include "game/services/ShowAds.hpp"
#include "tests/engine/core/CoreTest.hpp"

namespace servicestest {

class ServicesTest : public frtest::PrefsTest {
protected:
    void SetUp() override {
        frtest::PrefsTest::SetUp();
        fr::Resources::setDataDir(std::string(FENNRIG_SOURCE_DIR) + "/assets");
        fr::deploy::reload();
        fr::paths::setSaveDir(dir.path());
        game::GlobalVariable::timerad = game::GlobalVariable::kDefaultTimerad;
        fr::platform::setUrlHandler([this](const std::string& url) {
            opened.push_back(url);
            return true;
        });
    }
    void TearDown() override {
        frtest::PrefsTest::TearDown();
        fr::ads::setService(nullptr);
        fr::remote::setConfig(nullptr);
        fr::push::setMessaging(nullptr);
        fr::push::setDependencyCheck(nullptr);
        fr::social::setSdk(nullptr);
        fr::platform::setUrlHandler(nullptr);
        fr::platform::setReachabilityProbe(nullptr);
    }
    // Steps frames of `dt` until game time reaches `t`.
    static void until(double t, float dt = 0.25f) {
        while (fr::Time::time() + dt / 2 < t) fr::World::get().step(dt);
    }
    // The services root as the scene holds it: its own object, survives loads.
    template <typename... C>
    static fr::GameObject* services(const std::string& name = "Services") {
        fr::GameObject* go = fr::GameObject::Create(name);
        (go->AddComponent<C>(), ...);
        return go;
    }
    std::vector<std::string> opened;
};

}  // namespace servicestest
