/*
 * Folds the connection bar down for broadcast and unfolds it again, using fixed pixel positions.
 * Each call sets absolute places and sizes, so no earlier layout has to be remembered.
 */
#include "window_broadcast_view.h"

#include <QComboBox>
#include <QLabel>
#include <QSignalBlocker>

#include "color_button.h"

namespace ampdesk {

namespace {

void moveTop(QWidget* w, int top) {
    w->move(w->x(), top);
}

}  // namespace

void WindowBroadcastView::setBroadcastLayout(bool on) {
    const bool a = m_c.editionA;
    QWidget* bar = m_c.connectionBar;
    moveTop(m_c.connectButton, on ? 31 : 55);
    moveTop(m_c.icon, on ? 29 : 54);
    if (on) {
        // Edition B's bar keeps its top; just its width changes, 215 against 600.
        if (a) moveTop(bar, 90);
        bar->resize(215, bar->height());
    } else {
        if (a) moveTop(bar, 2);
        bar->resize(a ? 594 : 600, bar->height());
    }
    m_c.fileBox->setVisible(!on);
    m_c.idLabel->setVisible(!on);
    m_c.deviceIds->setVisible(!on);
}

void WindowBroadcastView::setBroadcastButtonOn(bool on) {
    m_c.button->setColor(on ? QColor(0, 128, 0) : QColor(ColorButton::kNormalColor));
}

void WindowBroadcastView::selectDeviceIdEntry(int index) {
    // Blocked so that an entry selected by the program does not run the handlers of a user's
    // choice.
    const QSignalBlocker quiet(m_c.deviceIds);
    m_c.deviceIds->setCurrentIndex(index);
}

}  // namespace ampdesk
