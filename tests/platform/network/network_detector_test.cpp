// The desktop stand-in for the phone's reachability service.
#include <gtest/gtest.h>

#include <ifaddrs.h>
#include <net/if.h>
#include <netinet/in.h>

#include "NetworkDetector.h"

namespace {

// A hand-built interface list.
struct Iface {
    ifaddrs entry{};
    sockaddr_in addr{};
    // ifa_addr points into this object's addr and ifa_next into the next Iface, so each Iface must
    // outlive every list that links to it.
    Iface(const char* name, int family, unsigned int flags, Iface* next) {
        entry.ifa_name = const_cast<char*>(name);
        entry.ifa_flags = flags;
        addr.sin_family = static_cast<sa_family_t>(family);
        // A negative family leaves ifa_addr null.
        entry.ifa_addr = family >= 0 ? reinterpret_cast<sockaddr*>(&addr) : nullptr;
        entry.ifa_next = next ? &next->entry : nullptr;
    }
};

TEST(NetworkDetector, ReachableOnlyThroughAnUpNonLoopbackInterface) {
    Iface loopback("lo", AF_INET, IFF_UP | IFF_LOOPBACK, nullptr);
    EXPECT_EQ(NetworkDetector::classify(&loopback.entry), 0);
    EXPECT_EQ(NetworkDetector::classify(nullptr), 0);

    Iface down("eth0", AF_INET, 0, &loopback);
    EXPECT_EQ(NetworkDetector::classify(&down.entry), 0);
    Iface noAddress("eth1", -1, IFF_UP, &down);
    EXPECT_EQ(NetworkDetector::classify(&noAddress.entry), 0);
    Iface linkLayer("eth2", AF_PACKET, IFF_UP, &noAddress);
    EXPECT_EQ(NetworkDetector::classify(&linkLayer.entry), 0);

    // Lists grow head-first: wlan0 leads a chain of the four entries rejected above, and one up,
    // non-loopback IPv6 entry still yields 2.
    Iface up("wlan0", AF_INET6, IFF_UP, &linkLayer);
    EXPECT_EQ(NetworkDetector::classify(&up.entry), 2);

    // The host's real interfaces decide this, so either value passes.
    int live = NetworkDetector::detectNetworkType();
    EXPECT_TRUE(live == 0 || live == 2);
}

}  // namespace
