#pragma once

#include "asio_network_backend.h"
#include "asio_scheduler.h"
#include "asio_serial_backend.h"
#include "port_backend_switch.h"

namespace ampdesk {

// The command-line program's ports as the window has them: serial devices
// and device servers (tcp://, rfc2217://) behind one backend for the link.
class AsioPortBackends {
public:
    explicit AsioPortBackends(AsioScheduler& scheduler) : serial(scheduler), network(scheduler) {}

    SerialBackend& backend() { return m_switch; }

    AsioSerialBackend serial;
    AsioNetworkBackend network;

private:
    PortBackendSwitch m_switch{serial, network};
};

}  // namespace ampdesk
