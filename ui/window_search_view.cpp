#include "window_search_view.h"

#include <QGroupBox>
#include <QLabel>
#include <QMenu>
#include <QPlainTextEdit>
#include <QProgressBar>

#include "control_factory.h"

namespace ampdesk {

using controls::qstr;

void WindowSearchView::showSearchProgress(bool shown) {
    m_c.progressBox->setVisible(shown);
    if (shown) m_c.progressBox->raise();
}

void WindowSearchView::setSearchProgress(int percent) {
    m_c.progressBar->setValue(percent);
}

void WindowSearchView::enableMainGroups(bool enabled) {
    for (QWidget* w : {m_c.strip, m_c.connectionBar, m_c.fileBox, m_c.eqFrame, m_c.editorsArea})
        if (w) w->setEnabled(enabled);
    for (QMenu* m : m_c.menus) m->menuAction()->setEnabled(enabled);
}

void WindowSearchView::revealMainGroups() {
    // Edition A's strip is never shown; edition B's EQ frame only with an EQ panel.
    if (m_c.editionA) {
        m_c.eqFrame->show();
        m_c.editorsArea->show();
    } else {
        m_c.strip->show();
    }
    m_c.connectionBar->show();
    m_c.fileBox->show();
    for (QMenu* m : m_c.shownMenus) m->menuAction()->setVisible(true);
}

void WindowSearchView::showSearchResult(const SearchResult& result) {
    m_c.resultLabel->setText(qstr(result.label));
    // An auto-sized label: the texts differ in length from the design caption.
    m_c.resultLabel->adjustSize();
    QStringList lines;
    for (const auto& line : result.lines) lines << qstr(line);
    m_c.resultText->setPlainText(lines.join('\n'));
    m_c.resultText->setVisible(result.memoVisible);
}

void WindowSearchView::showResultPanel(bool shown) {
    m_c.resultBox->setVisible(shown);
    if (shown) m_c.resultBox->raise();
    // Edition B's editors sit in the EQ frame and stay as they are.
    if (m_c.editionA) m_c.editorsArea->setVisible(!shown);
}

}  // namespace ampdesk
