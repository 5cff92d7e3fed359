/*
 * Answers whether a network is there by scanning the interfaces getifaddrs lists, unless a probe
 * has been set to answer instead.
 */
#include "engine/platform/Reachability.hpp"

#include <ifaddrs.h>
#include <net/if.h>

namespace fr::platform {

namespace {
std::function<Reachability()> g_probe;
}

Reachability internetReachability() {
    if (g_probe) return g_probe();
    ifaddrs* list = nullptr;
    if (::getifaddrs(&list) != 0) return Reachability::NotReachable;
    bool up = false;
    // Stops at the first match; an interface can be listed with a null ifa_addr.
    for (ifaddrs* i = list; i && !up; i = i->ifa_next)
        up = i->ifa_addr && (i->ifa_flags & IFF_UP) && (i->ifa_flags & IFF_RUNNING) && !(i->ifa_flags & IFF_LOOPBACK);
    ::freeifaddrs(list);
    return up ? Reachability::ViaLocalArea : Reachability::NotReachable;
}

void setReachabilityProbe(std::function<Reachability()> probe) { g_probe = std::move(probe); }

}  // namespace fr::platform
