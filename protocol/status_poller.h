#pragma once

#include "protocol_context.h"

namespace ampdesk {

// Status polling and the link watchdog: Timer1 polls every 500 ms and arms
// intimer, which every received batch stops; a silent line thus ends the
// connection 2 s after the first unanswered poll (not in broadcast). Also
// the handling of status and settings answers and the connect time-out chcon.
class StatusPoller {
public:
    explicit StatusPoller(ProtocolContext& context);
    StatusPoller(const StatusPoller&) = delete;
    StatusPoller& operator=(const StatusPoller&) = delete;

    // A status answer at the start of RxHexBuffer (at least 40 characters):
    // tells a running search, shows temperature and attenuation. Consumes
    // nothing.
    void HandleStatus();
    // A settings answer at the start of RxHexBuffer: stores the device
    // settings and shows them. Consumes nothing.
    void HandleSettings();

    // "The last load group:Usr0         " and the like.
    static std::string LastLoadedGroupText(int group, Edition edition);

private:
    void pollTick();
    void watchdogExpired();
    void connectTimedOut();
    int payloadByte(int k) const;
    // Byte offset of the frame at the buffer's start (header and payload alike).
    int headerByte(std::size_t offset) const;

    ProtocolContext& m_ctx;
};

}  // namespace ampdesk
