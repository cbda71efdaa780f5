#pragma once

#include <QPoint>
#include <vector>

#include "transfer_view.h"

class QGroupBox;
class QMenu;
class QProgressBar;
class QWidget;

namespace ampdesk {

// The progress box of data exchanges and the groups a transfer locks.
class WindowTransferView : public TransferView {
public:
    struct Controls {
        QGroupBox* progressBox = nullptr;  // RzGroupBox1
        QProgressBar* progressBar = nullptr;
        QWidget* eqFrame = nullptr;        // RzGroupBox8
        QWidget* bandTable = nullptr;      // RzGroupBox12
        QWidget* strip = nullptr;          // GroupBox1
        QWidget* connectionBar = nullptr;  // GroupBox2
        QWidget* fileBox = nullptr;        // GroupBox3
        QWidget* presets = nullptr;        // RzGroupBox4
        std::vector<QMenu*> menus;         // N1, N112, N6
        bool editionA = true;
        QPoint transferAt;  // where the box stands for each kind of progress
        QPoint bandResetAt;
    };

    explicit WindowTransferView(Controls controls) : m_c(std::move(controls)) {}

    void showProgressBox(ProgressKind kind) override;
    void setProgressBar(int percent) override;
    void hideProgressBox() override;
    void enableGroups(const std::vector<WindowGroup>& groups) override;
    void disableGroups(const std::vector<WindowGroup>& groups) override;
    void LockPanels() override;
    void UnlockPanels() override;

private:
    QWidget* group(WindowGroup g) const;
    void setPanelsEnabled(bool enabled);

    Controls m_c;
};

}  // namespace ampdesk
