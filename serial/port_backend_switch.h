#pragma once

#include "serial_backend.h"

namespace ampdesk {

// One backend for the link that opens serial devices with the first and
// network addresses (tcp://, rfc2217://) with the second; everything else
// goes to the one that opened last.
class PortBackendSwitch : public SerialBackend {
public:
    PortBackendSwitch(SerialBackend& serial, SerialBackend& network);

    bool open(const std::string& devicePath) override;
    void close() override { m_active->close(); }
    bool isOpen() const override { return m_active->isOpen(); }
    OpenFailure lastOpenFailure() const override { return m_active->lastOpenFailure(); }
    std::string lastOpenError() const override { return m_active->lastOpenError(); }
    std::optional<std::size_t> bytesWaiting() override { return m_active->bytesWaiting(); }
    long read(std::uint8_t* buffer, std::size_t max) override {
        return m_active->read(buffer, max);
    }
    bool write(const std::uint8_t* data, std::size_t size) override {
        return m_active->write(data, size);
    }
    void purgeInput() override { m_active->purgeInput(); }
    void setDtr(bool on) override { m_active->setDtr(on); }
    void holdArrivals(bool hold) override { m_active->holdArrivals(hold); }
    void setListener(std::function<void()> onReadable, std::function<void()> onFailure) override;

private:
    SerialBackend& m_serial;
    SerialBackend& m_network;
    SerialBackend* m_active;
};

}  // namespace ampdesk
