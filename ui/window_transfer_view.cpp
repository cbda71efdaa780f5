/*
 * Shows the progress box during an exchange and switches groups of controls on and off around it.
 * Callers name groups by WindowGroup, and group() maps each to its widget, so the enable, disable
 * and lock calls share one lookup. Locking and unlocking run through setPanelsEnabled, which also
 * covers the menus.
 */
#include "window_transfer_view.h"

#include <QGroupBox>
#include <QMenu>
#include <QProgressBar>

namespace ampdesk {

void WindowTransferView::showProgressBox(ProgressKind kind) {
    // Reset before the box is shown, so it never appears with the last run's percentage.
    m_c.progressBar->setValue(0);
    m_c.progressBox->move(kind == ProgressKind::BandReset ? m_c.bandResetAt : m_c.transferAt);
    m_c.progressBox->show();
    m_c.progressBox->raise();
}

void WindowTransferView::setProgressBar(int percent) {
    m_c.progressBar->setValue(percent);
}

void WindowTransferView::hideProgressBox() {
    m_c.progressBox->hide();
}

// May return null for a group without a widget, and callers must check for that.
QWidget* WindowTransferView::group(WindowGroup g) const {
    switch (g) {
        case WindowGroup::EqFrame:
            return m_c.eqFrame;
        case WindowGroup::BandTable:
            return m_c.bandTable;
        case WindowGroup::Strip:
            return m_c.strip;
        case WindowGroup::ConnectionBar:
            return m_c.connectionBar;
        case WindowGroup::FileBox:
            return m_c.fileBox;
        case WindowGroup::Presets:
            return m_c.presets;
    }
    return nullptr;
}

void WindowTransferView::enableGroups(const std::vector<WindowGroup>& groups) {
    for (WindowGroup g : groups)
        if (QWidget* w = group(g)) w->setEnabled(true);
}

void WindowTransferView::disableGroups(const std::vector<WindowGroup>& groups) {
    for (WindowGroup g : groups)
        if (QWidget* w = group(g)) w->setEnabled(false);
}

void WindowTransferView::setPanelsEnabled(bool enabled) {
    // Four groups are locked in both editions, and edition A adds two more.
    std::vector<WindowGroup> groups{WindowGroup::Strip, WindowGroup::ConnectionBar,
                                    WindowGroup::FileBox, WindowGroup::Presets};
    // Edition B's editors sit in the EQ frame, which the lock leaves alone.
    if (m_c.editionA) {
        groups.push_back(WindowGroup::EqFrame);
        groups.push_back(WindowGroup::BandTable);
    }
    for (WindowGroup g : groups)
        if (QWidget* w = group(g)) w->setEnabled(enabled);
    // A QMenu's entry in the menu bar is greyed out through its menuAction.
    for (QMenu* m : m_c.menus) m->menuAction()->setEnabled(enabled);
}

void WindowTransferView::LockPanels() {
    setPanelsEnabled(false);
}

void WindowTransferView::UnlockPanels() {
    setPanelsEnabled(true);
}

}  // namespace ampdesk
