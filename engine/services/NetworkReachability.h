#pragma once
// Whether the device reaches a network, as the operating system sees it (no traffic is sent to
// find out). On Linux `DesktopReachability` looks for a default route through an interface
// other than loopback in /proc/net/route and /proc/net/ipv6_route; a route through a mobile
// broadband interface (wwan*, ppp*) counts as carrier data.
#include <memory>
#include <string>

namespace engine {

enum class NetworkReachability { NotReachable, ReachableViaCarrierDataNetwork, ReachableViaLocalAreaNetwork };

class INetworkReachability {
public:
    virtual ~INetworkReachability() = default;
    virtual NetworkReachability Reachability() const = 0;
};

class DesktopReachability : public INetworkReachability {
public:
    explicit DesktopReachability(std::string ipv4Routes = "/proc/net/route",
                                 std::string ipv6Routes = "/proc/net/ipv6_route")
        : m_Ipv4Routes(std::move(ipv4Routes)), m_Ipv6Routes(std::move(ipv6Routes)) {}
    NetworkReachability Reachability() const override;

private:
    std::string m_Ipv4Routes;
    std::string m_Ipv6Routes;
};

class FakeReachability : public INetworkReachability {
public:
    NetworkReachability Reachability() const override { return reachability; }
    NetworkReachability reachability = NetworkReachability::ReachableViaLocalAreaNetwork;
};

class Network {
public:
    static INetworkReachability& Get();
    // None puts the desktop check back.
    static void Set(std::shared_ptr<INetworkReachability> service);
};

}  // namespace engine
