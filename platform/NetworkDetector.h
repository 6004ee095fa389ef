#pragma once
// Whether the machine can reach a network: the desktop stand-in for the
// phone's reachability service. Main thread only.

struct ifaddrs;

class NetworkDetector {
public:
    enum { kDetect = -1, kNone = 0, kMobile = 1, kWifi = 2 };

    // kWifi when some interface other than loopback is up with an IPv4 or
    // IPv6 address, kNone otherwise (also when the list cannot be read).
    // A desktop has no mobile data, so kMobile is never answered. A forced
    // type is answered as it is.
    static int detectNetworkType();
    // Answers type from now on instead of looking (tests take the machine
    // off the network this way); kDetect looks again.
    static void forceType(int type);

    // The same decision over a given interface list (tests build one).
    static int classify(const struct ifaddrs* list);
};
