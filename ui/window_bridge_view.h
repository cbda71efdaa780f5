#pragma once

#include <QImage>
#include <vector>

class QWidget;

namespace ampdesk {

class ColorButton;
class PictureBox;

// Output 2's row while the outputs are bridged: its controls give way to the
// bridge arrow, and the bridge button shows the mode.
class WindowBridgeView {
public:
    struct Controls {
        std::vector<QWidget*> outputTwoRow;   // the row's buttons and its line
        PictureBox* arrow = nullptr;          // Image1
        ColorButton* bridgeButton = nullptr;  // RzButton7
        QImage rowArrow;
        QImage bridgeArrow;
    };

    explicit WindowBridgeView(Controls controls) : m_c(std::move(controls)) {}

    void showBridgeMode(bool bridged);

private:
    Controls m_c;
};

}  // namespace ampdesk
