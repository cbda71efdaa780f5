/*
 * Carries out the connection's display commands directly on the window's widgets and reads back
 * one thing, the selected port index. Apart from the busy cursor flag, the state lives in the
 * widgets, and the caller decides the order of calls. Each showPortOpening(true) needs a later
 * call with false to bring the normal cursor back.
 */
#include "window_connection_view.h"

#include <QComboBox>
#include <QGroupBox>
#include <QGuiApplication>
#include <QLabel>
#include <QLineEdit>
#include <QPushButton>
#include <QSignalBlocker>

#include "control_factory.h"
#include "picture_box.h"

namespace ampdesk {

using controls::qstr;

void WindowConnectionView::setConnectButton(const std::string& caption) {
    m_c.connectButton->setText(qstr(caption));
}

void WindowConnectionView::setConnectEnabled(bool enabled) {
    m_c.connectButton->setEnabled(enabled);
}

void WindowConnectionView::setStatusText(const std::string& text) {
    m_c.status->setText(qstr(text));
}

void WindowConnectionView::enableConnectionLists(bool enabled) {
    m_c.ports->setEnabled(enabled);
    m_c.deviceIds->setEnabled(enabled);
}

void WindowConnectionView::setPortEntries(const std::vector<std::string>& names, int selected) {
    // Clearing and refilling change the current index by themselves; blocked, the list's handlers
    // do not take that for a user's choice.
    const QSignalBlocker quiet(m_c.ports);
    m_c.ports->clear();
    for (const auto& name : names) m_c.ports->addItem(qstr(name));
    // Qt selects the first item added to an empty list, so this call is needed even for -1, which
    // leaves no port selected.
    m_c.ports->setCurrentIndex(selected);
}

int WindowConnectionView::selectedPortIndex() const {
    return m_c.ports->currentIndex();
}

void WindowConnectionView::showPortOpen(bool open) {
    m_c.icon->setPicture(open ? m_c.iconConnected : m_c.iconDisconnected);
}

void WindowConnectionView::showPortOpening(bool opening) {
    // Disabled for both values: the end of the opening does not enable the button again,
    // setConnectEnabled does.
    m_c.connectButton->setEnabled(false);
    if (m_c.searchButton) m_c.searchButton->setEnabled(!opening);
    // The whole window shows the wait; its events still run meanwhile.
    if (opening && !m_busyCursor)
        QGuiApplication::setOverrideCursor(Qt::BusyCursor);
    else if (!opening && m_busyCursor)
        QGuiApplication::restoreOverrideCursor();
    // Qt stacks override cursors, so the flag pairs one push with one restore; true twice in a row
    // pushes once.
    m_busyCursor = opening;
}

WindowConnectionView::~WindowConnectionView() {
    // A view destroyed during an opening would otherwise leave the whole application with the busy
    // cursor.
    if (m_busyCursor) QGuiApplication::restoreOverrideCursor();
}

void WindowConnectionView::setAssignedIdText(const std::string& text) {
    m_c.assignedId->setText(qstr(text));
}

void WindowConnectionView::showInitialDataBox() {
    m_c.initialDataBox->move(m_c.initialDataAt);
    m_c.initialDataBox->show();
    m_c.initialDataBox->raise();
}

void WindowConnectionView::hideInitialDataBox() {
    m_c.initialDataBox->hide();
}

void WindowConnectionView::setInitialDataSourceText(const std::string& text) {
    m_c.sourceId->setText(qstr(text));
}

void WindowConnectionView::showEditorsArea(bool shown) {
    m_c.editorsArea->setVisible(shown);
}

}  // namespace ampdesk
