/*
 * Shows, places, titles and marks the editing panels, turning a panel kind and a section into
 * widgets through two lookups, panel and button. Both give null where there is no widget, and
 * their callers then do nothing. Graph calls go straight on to the EqGraph. The methods are
 * independent steps: placing a panel does not show it, and showing it does not mark its button.
 */
#include "window_panel_view.h"

#include <QGroupBox>
#include <QLabel>

#include "color_button.h"
#include "edition_texts.h"
#include "eq_graph.h"

namespace ampdesk {

namespace {
const QColor kOpenPanelColor(255, 255, 128);
const QColor kClosedPanelColor(ColorButton::kNormalColor);

bool validSection(int section) {
    return section >= 0 && section <= kSectionMaster;
}
}  // namespace

QWidget* WindowPanelView::panel(PanelKind kind) const {
    switch (kind) {
        case PanelKind::Eq:
            return m_c.eqFrame;
        case PanelKind::Gain:
            return m_c.gainPanel;
        case PanelKind::Delay:
            return m_c.delayPanel;
        case PanelKind::Limiter:
            return m_c.limiterPanel;
        case PanelKind::Search:
            return m_c.searchResults;
        case PanelKind::Temperature:
            return m_c.temperaturePanel;
        case PanelKind::None:
            break;
    }
    return nullptr;
}

ColorButton* WindowPanelView::button(PanelKind kind, int section) const {
    // Tested before the section, because this one button belongs to no section and is returned for
    // any number.
    if (kind == PanelKind::Temperature) return m_c.temperatureButton;
    if (!validSection(section)) return nullptr;
    const auto s = static_cast<std::size_t>(section);
    switch (kind) {
        case PanelKind::Eq:
            return m_c.eqButtons[s];
        case PanelKind::Gain:
            return m_c.gainButtons[s];
        case PanelKind::Delay:
            return m_c.delayButtons[s];
        case PanelKind::Limiter:
            return m_c.limiterButtons[s];
        // Search ends here: it has a panel but no button in this lookup, so placePanelAtButton
        // leaves it where it stands.
        default:
            return nullptr;
    }
}

void WindowPanelView::showPanel(PanelKind kind, bool shown) {
    if (QWidget* p = panel(kind)) p->setVisible(shown);
}

void WindowPanelView::markPanelButton(PanelKind kind, int section, bool open) {
    if (ColorButton* b = button(kind, section)) b->setColor(open ? kOpenPanelColor : kClosedPanelColor);
}

void WindowPanelView::showCrossoverBox() {
    m_c.crossoverBox->show();
}

void WindowPanelView::setPanelTitles(PanelKind kind, int section) {
    if (!validSection(section)) return;
    const auto s = static_cast<std::size_t>(section);
    const Edition ed = m_c.edition;
    switch (kind) {
        case PanelKind::Eq:
            m_c.eqTitle->setText(texts::kEqTitle[s].in(ed));
            m_c.crossoverTitle->setText(texts::kCrossoverTitle[s].in(ed));
            // Edition A sets the texts all the same but keeps both labels hidden.
            if (ed == Edition::A) {
                m_c.eqTitle->hide();
                m_c.crossoverTitle->hide();
            }
            break;
        case PanelKind::Gain:
            // The size test allows a title table shorter than the section range; past its end the
            // old title stays.
            if (s < texts::kGainTitle.size()) m_c.gainTitle->setText(texts::kGainTitle[s].in(ed));
            break;
        case PanelKind::Delay:
            m_c.delayTitle->setText(texts::kDelayTitle[s].in(ed));
            break;
        case PanelKind::Limiter:
            if (s < texts::kLimiterTitle.size())
                m_c.limiterTitle->setText(texts::kLimiterTitle[s].in(ed));
            break;
        default:
            break;
    }
}

void WindowPanelView::placePanelAtButton(PanelKind kind, int section) {
    QWidget* p = panel(kind);
    ColorButton* b = button(kind, section);
    if (!p || !b) return;
    // Top-left corner at the bottom-right corner of the pressed button.
    const QRect g = b->geometry();
    // The button's position counts from the strip, so the strip's own is added: a strip at (10,
    // 40) and a button at (100, 20) sized 60 x 25 put the panel at (170, 85). This fits panels
    // that share the strip's parent.
    p->move(m_c.strip->x() + g.x() + g.width(), m_c.strip->y() + g.y() + g.height());
    p->raise();
}

void WindowPanelView::placeTemperaturePanel() {
    if (!m_c.temperaturePanel) return;
    m_c.temperaturePanel->move(m_c.temperaturePlace);
    m_c.temperaturePanel->raise();
}

void WindowPanelView::redrawGraph() {
    m_graph.redrawSection();
}

void WindowPanelView::setGraphSection(int section) {
    m_graph.setSection(section);
}

}  // namespace ampdesk
