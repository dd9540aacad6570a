#include "wake/udp_client.h"
#include "wake/wake.h"

#include <string>

namespace wake {

void SendWakePacket(std::string_view text) {
    SendWakePacket(text, SystemSockets());
}

void SendWakePacket(std::string_view text, TSocketApi& sockets) {
    const WakePacket packet = BuildWakePacket(ParseHardwareAddress(text));

    TUdpClient client(sockets);
    client.SetHost(std::string(kBroadcastHost));
    client.SetPort(kWakePort);
    client.SetBroadcastEnabled(true);
    client.SendBuffer(client.Host(), client.Port(), packet);
    client.SetBroadcastEnabled(false);
}

} // namespace wake
