#pragma once

#include <memory>

namespace ampdesk {

class DeskCore;
class TForm1;
class WindowBroadcastView;
class WindowSearchView;

// The adapters of the device-management controls.
struct DeviceViews {
    DeviceViews();
    ~DeviceViews();
    std::unique_ptr<WindowSearchView> search;
    std::unique_ptr<WindowBroadcastView> broadcast;
};

// Built from the window's controls before the core.
std::unique_ptr<DeviceViews> createDeviceViews(TForm1& form);

// The connect button and the device-ID list; search, ID assignment,
// broadcast, the initial-data box and the version box.
void connectDevicesControls(TForm1& form, DeskCore& core);

}  // namespace ampdesk
