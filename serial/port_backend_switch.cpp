/*
 * Chooses a backend by the form of the path at each open. The choice outlasts a failed open, so
 * the reason is read from the backend that failed.
 */
#include "port_backend_switch.h"

#include "network_address.h"

namespace ampdesk {

PortBackendSwitch::PortBackendSwitch(SerialBackend& serial, SerialBackend& network)
    : m_serial(serial), m_network(network), m_active(&serial) {}

bool PortBackendSwitch::open(const std::string& devicePath) {
    // Switching now would leave the open backend out of close's reach.
    if (m_active->isOpen()) return false;
    m_active = isNetworkAddressText(devicePath) ? &m_network : &m_serial;
    return m_active->open(devicePath);
}

void PortBackendSwitch::setListener(std::function<void()> onReadable,
                                    std::function<void()> onFailure) {
    // Each reports only while it is the one open.
    m_serial.setListener(onReadable, onFailure);
    m_network.setListener(std::move(onReadable), std::move(onFailure));
}

}  // namespace ampdesk
