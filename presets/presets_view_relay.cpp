/*
 * Forwards the preset box calls to whichever view is bound, testing the pointer on every call, so
 * a bind takes effect from the next call and binding null brings the defaults back.
 */
#include "presets_view_relay.h"

namespace ampdesk {

int PresetsViewRelay::loadListIndex() const {
    // Unbound gives 0, not the -1 that PresetsView uses for no choice.
    return m_view ? m_view->loadListIndex() : 0;
}

int PresetsViewRelay::saveListIndex() const {
    return m_view ? m_view->saveListIndex() : 0;
}

std::string PresetsViewRelay::presetName() const {
    return m_view ? m_view->presetName() : std::string();
}

void PresetsViewRelay::setPresetName(const std::string& name) {
    if (m_view) m_view->setPresetName(name);
}

void PresetsViewRelay::selectWholePresetName() {
    if (m_view) m_view->selectWholePresetName();
}

void PresetsViewRelay::setLoadListEntry(int index, const std::string& text) {
    if (m_view) m_view->setLoadListEntry(index, text);
}

void PresetsViewRelay::ClosePanel() {
    if (m_view) m_view->ClosePanel();
}

}  // namespace ampdesk
