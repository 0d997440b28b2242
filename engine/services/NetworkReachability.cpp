/*
 * Judges the network from the system's routing tables: an up default route means reachable, and
 * its interface name decides between mobile and local. Both tables are plain text, read afresh on
 * each query, so no result is cached. A route says nothing about whether a remote host answers.
 */
#include "engine/services/NetworkReachability.h"

#include <fstream>
#include <sstream>
#include <vector>

namespace engine {

namespace {
// `rfind` at position 0 is a prefix test: "wwan0" matches, "eth0" does not.
bool Mobile(const std::string& iface) { return iface.rfind("wwan", 0) == 0 || iface.rfind("ppp", 0) == 0; }

// The interface of the first usable default route, or "".
std::string DefaultRouteIpv4(const std::string& path) {
    // A file that cannot be opened makes every read fail, so the result is "", the same as no
    // route.
    std::ifstream in(path);
    std::string line;
    std::getline(in, line);  // header
    while (std::getline(in, line)) {
        std::istringstream f(line);
        std::string iface, dest, gateway, flagsHex;
        if (!(f >> iface >> dest >> gateway >> flagsHex)) continue;
        // The column is hexadecimal text: "0003" becomes 3, whose lowest bit marks the route as
        // up.
        unsigned long flags = std::strtoul(flagsHex.c_str(), nullptr, 16);
        if (dest == "00000000" && (flags & 0x1) && iface != "lo") return iface;  // RTF_UP
    }
    return "";
}

std::string DefaultRouteIpv6(const std::string& path) {
    std::ifstream in(path);
    std::string line;
    while (std::getline(in, line)) {
        std::istringstream f(line);
        std::vector<std::string> col;
        std::string c;
        while (f >> c) col.push_back(c);
        // Columns 8 and 9 are read below, so shorter lines must be skipped first.
        if (col.size() < 10) continue;
        unsigned long flags = std::strtoul(col[8].c_str(), nullptr, 16);
        const std::string& iface = col[9];
        // Destination ::/0, up, and not the loopback's unreachable placeholder route.
        bool defaultRoute = col[0] == std::string(32, '0') && col[1] == "00";
        bool rejected = (flags & 0x0200) != 0;  // RTF_REJECT
        if (defaultRoute && (flags & 0x1) && !rejected && iface != "lo") return iface;
    }
    return "";
}
}  // namespace

NetworkReachability DesktopReachability::Reachability() const {
    std::string iface = DefaultRouteIpv4(m_Ipv4Routes);
    // IPv6 is consulted only when IPv4 has no default route, so with both present the IPv4
    // interface decides the kind.
    if (iface.empty()) iface = DefaultRouteIpv6(m_Ipv6Routes);
    if (iface.empty()) return NetworkReachability::NotReachable;
    return Mobile(iface) ? NetworkReachability::ReachableViaCarrierDataNetwork
                         : NetworkReachability::ReachableViaLocalAreaNetwork;
}

namespace {
std::shared_ptr<INetworkReachability>& Current() {
    static std::shared_ptr<INetworkReachability> service;
    if (!service) service = std::make_shared<DesktopReachability>();
    return service;
}
}  // namespace

INetworkReachability& Network::Get() { return *Current(); }
// Passing null makes the next `Get` build a new desktop service.
void Network::Set(std::shared_ptr<INetworkReachability> service) { Current() = std::move(service); }

}  // namespace engine
