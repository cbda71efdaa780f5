/*
 * A push button that paints itself completely instead of using the platform style. setColor and
 * the pointer events only change the stored state and request a repaint; paintEvent then asks
 * faceColor which colour applies.
 */
#include "color_button.h"

#include <QEnterEvent>
#include <QPainter>

namespace ampdesk {

ColorButton::ColorButton(const QString& text, QWidget* parent) : QPushButton(text, parent) {
    setAttribute(Qt::WA_Hover);
    // A click takes the focus, so the field being typed in is left (and
    // commits) before the button acts.
    setFocusPolicy(Qt::StrongFocus);
}

void ColorButton::setColor(const QColor& color) {
    // Setting the same colour again costs no repaint, so callers may refresh button colours
    // freely.
    if (m_color == color) return;
    m_color = color;
    update();
}

QColor ColorButton::faceColor() const {
    // A disabled button keeps its stored colour under the pointer, so it does not look clickable.
    return (m_hovered && isEnabled()) ? hotTrackColor() : m_color;
}

void ColorButton::enterEvent(QEnterEvent* event) {
    m_hovered = true;
    update();
    QPushButton::enterEvent(event);
}

void ColorButton::leaveEvent(QEvent* event) {
    m_hovered = false;
    update();
    QPushButton::leaveEvent(event);
}

void ColorButton::paintEvent(QPaintEvent*) {
    QPainter p(this);
    const QRect r = rect();
    // A checked button is drawn like a pressed one and stays sunken.
    const bool down = isDown() || isChecked();
    p.fillRect(r, faceColor());

    // A raised bevel at rest, sunken while pressed.
    const QColor light = down ? QColor(128, 128, 128) : QColor(255, 255, 255);
    const QColor dark = down ? QColor(255, 255, 255) : QColor(96, 96, 96);
    p.setPen(light);
    p.drawLine(r.topLeft(), r.topRight());
    p.drawLine(r.topLeft(), r.bottomLeft());
    p.setPen(dark);
    // The dark edges are drawn last and so own the two corners shared with the light ones.
    p.drawLine(r.bottomLeft(), r.bottomRight());
    p.drawLine(r.topRight(), r.bottomRight());

    p.setFont(font());
    p.setPen(isEnabled() ? palette().color(QPalette::ButtonText) : QColor(128, 128, 128));
    QRect textRect = r.adjusted(2, 1, -2, -1);
    if (down) textRect.translate(1, 1);
    p.drawText(textRect, Qt::AlignCenter | Qt::TextWordWrap, text());
    if (hasFocus()) {
        p.setPen(QPen(QColor(0, 0, 0), 1, Qt::DotLine));
        // An outline drawn with a one pixel pen extends one pixel beyond the rectangle's size, so
        // -4 on the right and bottom leaves the same 3 pixel margin as on the left and top.
        p.drawRect(r.adjusted(3, 3, -4, -4));
    }
}

}  // namespace ampdesk
