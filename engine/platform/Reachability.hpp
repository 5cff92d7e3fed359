#pragma once
// Whether the device has a network that may reach the internet. The desktop
// answer: some interface other than loopback is up and has an address.
#include <functional>

namespace fr::platform {

enum class Reachability { NotReachable = 0, ViaCarrierData = 1, ViaLocalArea = 2 };

Reachability internetReachability();
// Replaces the answer (tests); an empty function restores the real check.
void setReachabilityProbe(std::function<Reachability()> probe);

}  // namespace fr::platform
