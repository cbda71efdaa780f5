#pragma once

namespace ampdesk {

// The broadcast button and the parts of the connection bar that broadcast
// mode moves, hides or shows.
class BroadcastView {
public:
    virtual ~BroadcastView() = default;

    // The connection bar laid out for broadcast (no ID list) or for one ID.
    virtual void setBroadcastLayout(bool on) = 0;
    // RzButton8 lit while broadcast mode is on.
    virtual void setBroadcastButtonOn(bool on) = 0;
    // The device-ID list shows entry index, not an edit.
    virtual void selectDeviceIdEntry(int index) = 0;
};

}  // namespace ampdesk
