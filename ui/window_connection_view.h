/*
 * Binds the abstract connection interface to concrete widgets, handed over once in a struct of
 * pointers. The methods act on those widgets at once, and the object stores just the struct and
 * one flag about the application's cursor. The widgets are not deleted here, so they must live as
 * long as calls are made.
 */
#pragma once

#include <QImage>
#include <QPoint>

#include "connection_view.h"

class QComboBox;
class QGroupBox;
class QLabel;
class QLineEdit;
class QPushButton;

namespace ampdesk {

class PictureBox;

// The connection bar, the status bar and the initial-data box as the
// connection drives them.
class WindowConnectionView : public ConnectionView {
public:
    // Every pointer but searchButton is dereferenced without a test and must be set before the
    // first call that uses it.
    struct Controls {
        QPushButton* connectButton = nullptr;  // Button3
        QLabel* status = nullptr;              // status bar panel 0
        QComboBox* ports = nullptr;            // RzComboBox1
        QComboBox* deviceIds = nullptr;        // RzComboBox6
        PictureBox* icon = nullptr;            // Image15
        QImage iconConnected;
        QImage iconDisconnected;
        QLineEdit* assignedId = nullptr;      // RzEdit2
        QGroupBox* initialDataBox = nullptr;  // RzGroupBox16
        QGroupBox* editorsArea = nullptr;     // RzGroupBox12
        QLineEdit* sourceId = nullptr;        // RzEdit3
        QPoint initialDataAt;                 // where the initial-data box stands
        QPushButton* searchButton = nullptr;  // Button8
    };

    explicit WindowConnectionView(Controls controls) : m_c(std::move(controls)) {}
    ~WindowConnectionView() override;
    // A copy would carry the busy flag too, and both destructors would then restore a cursor that
    // was pushed once.
    WindowConnectionView(const WindowConnectionView&) = delete;
    WindowConnectionView& operator=(const WindowConnectionView&) = delete;

    void setConnectButton(const std::string& caption) override;
    void setConnectEnabled(bool enabled) override;
    void setStatusText(const std::string& text) override;
    void enableConnectionLists(bool enabled) override;
    void setPortEntries(const std::vector<std::string>& names, int selected) override;
    int selectedPortIndex() const override;
    void showPortOpen(bool open) override;
    void showPortOpening(bool opening) override;
    void setAssignedIdText(const std::string& text) override;
    void showInitialDataBox() override;
    void hideInitialDataBox() override;
    void setInitialDataSourceText(const std::string& text) override;
    void showEditorsArea(bool shown) override;

private:
    Controls m_c;
    // True while this object has one override cursor pushed and still has to restore it.
    bool m_busyCursor = false;
};

}  // namespace ampdesk
