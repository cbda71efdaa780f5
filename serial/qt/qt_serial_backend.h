/*
 * Declares the serial backend that keeps its QSerialPort by value, so port and backend live
 * equally long. isOpen asks the port itself, so no second flag has to be kept in step.
 */
#pragma once

#include <QSerialPort>

#include "serial_backend.h"

namespace ampdesk {

// The serial port through QSerialPort: raw 9600 8N1, opened exclusively.
class QtSerialBackend : public SerialBackend {
public:
    QtSerialBackend();
    ~QtSerialBackend() override;

    bool open(const std::string& devicePath) override;
    void close() override;
    bool isOpen() const override { return m_port.isOpen(); }
    std::optional<std::size_t> bytesWaiting() override;
    long read(std::uint8_t* buffer, std::size_t max) override;
    bool write(const std::uint8_t* data, std::size_t size) override;
    void purgeInput() override;
    void setDtr(bool on) override;
    void holdArrivals(bool hold) override;
    void setListener(std::function<void()> onReadable, std::function<void()> onFailure) override;

private:
    QSerialPort m_port;
    // Members are destroyed in reverse order, so these flags and the callbacks go before the port
    // does.
    bool m_closing = false;
    bool m_holding = false;
    std::function<void()> m_onReadable;
    std::function<void()> m_onFailure;
};

}  // namespace ampdesk
