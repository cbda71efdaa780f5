#pragma once

#include <utility>

#include "broadcast_view.h"

class QComboBox;
class QLabel;
class QWidget;

namespace ampdesk {

class ColorButton;

// The broadcast button and the connection bar it folds down to the port
// list and the connect button.
class WindowBroadcastView : public BroadcastView {
public:
    struct Controls {
        QWidget* connectButton = nullptr;  // Button3
        QWidget* icon = nullptr;           // Image15
        QWidget* connectionBar = nullptr;  // GroupBox2
        QWidget* fileBox = nullptr;        // GroupBox3
        QLabel* idLabel = nullptr;         // RzLabel10
        QComboBox* deviceIds = nullptr;    // RzComboBox6
        ColorButton* button = nullptr;     // RzButton8
        bool editionA = true;
    };

    explicit WindowBroadcastView(Controls controls) : m_c(std::move(controls)) {}

    void setBroadcastLayout(bool on) override;
    void setBroadcastButtonOn(bool on) override;
    void selectDeviceIdEntry(int index) override;

private:
    Controls m_c;
};

}  // namespace ampdesk
