#pragma once
// The social SDK: initialisation and app activation reports. The desktop
// has none; its stand-in stays uninitialised and says so in the log.
#include <functional>
#include <memory>

namespace fr::social {

class SocialSdk {
public:
    virtual ~SocialSdk() = default;
    virtual bool isInitialized() const = 0;
    // onInitComplete runs once initialised; onHideGame(shown) when the SDK
    // covers or uncovers the game.
    virtual void init(std::function<void()> onInitComplete, std::function<void(bool shown)> onHideGame) = 0;
    virtual void activateApp() = 0;
};

SocialSdk& sdk();
void setSdk(std::unique_ptr<SocialSdk> s);  // tests; nullptr restores the desktop stand-in

}  // namespace fr::social
