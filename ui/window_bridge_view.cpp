/*
 * Turns one flag into row visibility, arrow picture and button colour together, so the three stay
 * in step and a repeated call gives the same result.
 */
#include "window_bridge_view.h"

#include <QWidget>

#include "color_button.h"
#include "picture_box.h"

namespace ampdesk {

void WindowBridgeView::showBridgeMode(bool bridged) {
    for (QWidget* w : m_c.outputTwoRow) w->setVisible(!bridged);
    m_c.arrow->setPicture(bridged ? m_c.bridgeArrow : m_c.rowArrow);
    m_c.bridgeButton->setColor(bridged ? QColor(0, 128, 0) : QColor(ColorButton::kNormalColor));
}

}  // namespace ampdesk
