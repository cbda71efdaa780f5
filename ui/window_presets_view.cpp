/*
 * Lets code that knows only the PresetsView interface read and change the preset lists and name
 * field, converting between UTF-8 strings and QString.
 */
#include "window_presets_view.h"

#include <QComboBox>
#include <QLineEdit>

namespace ampdesk {

int WindowPresetsView::loadListIndex() const {
    // Gives -1 when no entry is selected.
    return m_c.loadList->currentIndex();
}

int WindowPresetsView::saveListIndex() const {
    return m_c.saveList->currentIndex();
}

std::string WindowPresetsView::presetName() const {
    return m_c.name->text().toStdString();
}

void WindowPresetsView::setPresetName(const std::string& name) {
    m_c.name->setText(QString::fromStdString(name));
}

void WindowPresetsView::selectWholePresetName() {
    m_c.name->selectAll();
}

void WindowPresetsView::setLoadListEntry(int index, const std::string& text) {
    // An index outside the list, -1 included, changes nothing.
    if (index < 0 || index >= m_c.loadList->count()) return;
    m_c.loadList->setItemText(index, QString::fromStdString(text));
}

}  // namespace ampdesk
