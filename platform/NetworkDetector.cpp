/*
 * Answers a forced type when one is set, otherwise reads the interface list, hands it to classify
 * and frees it afterwards.
 */
#include "NetworkDetector.h"

#include <ifaddrs.h>
#include <net/if.h>
#include <sys/socket.h>

#include "CCLog.h"

namespace {
int s_forcedType = NetworkDetector::kDetect;
}

void NetworkDetector::forceType(int type) { s_forcedType = type; }

int NetworkDetector::classify(const struct ifaddrs* list) {
    for (const struct ifaddrs* it = list; it; it = it->ifa_next) {
        if (!it->ifa_addr) continue;
        int family = it->ifa_addr->sa_family;
        if (family != AF_INET && family != AF_INET6) continue;
        // The first interface that is up, not loopback and has an IP address settles the answer;
        // later ones are not looked at.
        if (!(it->ifa_flags & IFF_UP) || (it->ifa_flags & IFF_LOOPBACK)) continue;
        return kWifi;
    }
    return kNone;
}

int NetworkDetector::detectNetworkType() {
    if (s_forcedType != kDetect) return s_forcedType;
    struct ifaddrs* list = nullptr;
    if (getifaddrs(&list) != 0) {
        cocos2d::CCLog("network check: cannot list the interfaces");
        return kNone;
    }
    int type = classify(list);
    freeifaddrs(list);
    return type;
}
