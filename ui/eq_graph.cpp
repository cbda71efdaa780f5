/*
 * Draws the response plot into the picture's off-screen image and turns mouse presses on it into
 * handle drags. A changed curve only sets a pending flag; drawPending later lays down the
 * background, the total and the handles in one go. The public drawing calls run a pending redraw
 * first, so that it can't wipe out what they draw afterwards. DrawPlotGrid has to come before any
 * redraw, since each one starts from the background it builds. Bands are numbered flat, as section
 * * 6 + row.
 */
#include "eq_graph.h"

#include <QCheckBox>
#include <QPainter>
#include <algorithm>

#include "picture_box.h"
#include "response_painter.h"
#include "response_picture.h"

namespace ampdesk {

EqGraph::EqGraph(Controls controls) : m_c(controls) {
    // Each of the four sections starts with the same six places: flat band 13 gets default 1.
    for (int b = 0; b < 24; ++b) m_markers[static_cast<std::size_t>(b)] = DefaultBandMarker(b % 6);
    m_c.plot->setBeforePaint([this] { drawPending(); });
}

EqGraph::~EqGraph() {
    // The callback captures this and must not outlive the graph. The picture therefore has to
    // exist until here.
    m_c.plot->setBeforePaint({});
}

QImage& EqGraph::canvas() {
    return m_c.plot->canvas();
}

const QImage& EqGraph::plot() {
    drawPending();
    return m_c.plot->canvas();
}

void EqGraph::update() {
    m_c.plot->update();
}

void EqGraph::DrawPlotGrid(int width, int height) {
    m_background = QImage(width, height, QImage::Format_RGB32);
    QPainter p(&m_background);
    paintResponseGrid(p, width, height);
}

void EqGraph::ClearPlot() {
    drawPending();
    canvas() = m_background;
    update();
}

void EqGraph::DrawSectionTotal(bool applyBypass) {
    drawPending();
    const int s = m_section;
    if (s < 0 || s > kSectionMaster) return;
    if (applyBypass) flattenBypassedBands(s);
    drawTotal(s);
}

void EqGraph::flattenBypassedBands(int s) {
    if (s < 0 || s > kSectionMaster) return;
    // A ticked bypass box flattens the stored curve of its band of the
    // section drawn; it stays flat until the band is computed again.
    for (int b = 0; b < 6; ++b) {
        const QCheckBox* box = m_c.bypass[static_cast<std::size_t>(b)];
        if (box && box->isChecked())
            FlattenCurve(m_curves.BandCurve[static_cast<std::size_t>(s * 6 + b)]);
    }
}

void EqGraph::drawTotal(int s) {
    if (s < 0 || s > kSectionMaster) return;
    QPainter p(&canvas());
    paintSectionTotal(p, m_curves, s);
    update();
}

void EqGraph::DrawBandMarkers(int section) {
    drawPending();
    drawMarkers(section);
}

void EqGraph::drawMarkers(int section) {
    if (section < 0 || section > kSectionMaster) return;
    QPainter p(&canvas());
    paintBandHandles(p, m_markers, section);
    update();
}

void EqGraph::redrawSection() {
    // The order matters: the background covers everything, and the handles go last to lie on top
    // of the curve.
    ClearPlot();
    DrawSectionTotal(false);
    DrawBandMarkers(m_section);
}

void EqGraph::RecomputeBand(int type, const EqBand& band) {
    // CurrentBand must name the band before the call. The clamp only keeps the index inside the
    // arrays: 30 would write to band 23.
    const auto flat = static_cast<std::size_t>(std::clamp(CurrentBand, 0, 23));
    placeBand(type, band, m_markers[flat], m_curves.BandCurve[flat]);
    // The new curve may have replaced a flattened one, so the ticked bypass boxes are applied
    // again.
    flattenBypassedBands(m_section);
    requestRedraw();
}

void EqGraph::requestRedraw() {
    m_redrawPending = true;
    // Remembered now, so that a setSection before the redraw doesn't change which section is
    // drawn.
    m_pendingSection = m_section;
    update();
}

void EqGraph::drawPending() {
    if (!m_redrawPending) return;
    // Cleared first, so that a call coming back here during the drawing finds nothing to do.
    m_redrawPending = false;
    canvas() = m_background;
    drawTotal(m_pendingSection);
    drawMarkers(m_pendingSection);
}

void EqGraph::recomputeCrossover(int channel, FilterSide side, const CrossoverFilter& filter) {
    if (channel < 0 || channel > kSectionMaster) return;
    const auto c = static_cast<std::size_t>(channel);
    placeCrossover(
        side, filter,
        side == FilterSide::HighPass ? m_curves.HighPassCurve[c] : m_curves.LowPassCurve[c]);
    flattenBypassedBands(m_section);
    requestRedraw();
}

void EqGraph::Image5MouseDown(int x, int y) {
    // Leaving the field being edited commits it before the drag starts.
    m_c.firstFrequency->setFocus(Qt::MouseFocusReason);
    const int s = m_section;
    if (s < 0 || s > kSectionMaster) return;
    for (int b = 0; b < 6; ++b) {
        const BandMarker& m = m_markers[static_cast<std::size_t>(s * 6 + b)];
        // Both bounds are exclusive: a handle at x = 100 is hit from 93 to 107. Where handles
        // overlap, the lowest band number wins.
        if (m.x - 8 < x && x < m.x + 8 && m.y - 8 < y && y < m.y + 8) {
            CurrentBand = s * 6 + b;
            DragActive = true;
            return;
        }
    }
}

void EqGraph::Image5MouseMove(int x, int y) {
    if (!DragActive) return;
    BandMarker& marker = m_markers[static_cast<std::size_t>(CurrentBand)];
    // Each axis follows the pointer only inside its limits.
    if (x >= kDragLeft && x <= kDragRight) marker.x = x;
    // With the pointer at x = 700, y = 100 the handle keeps its last x, as 700 is beyond
    // kDragRight, but still takes the new y.
    if (y >= kDragTop && y <= kDragBottom) marker.y = y;
    // The editor's recompute puts the handle on the snapped values.
    if (m_handleDragged) m_handleDragged(CurrentBand, marker.x, marker.y);
}

void EqGraph::Image5MouseUp() {
    DragActive = false;
}

}  // namespace ampdesk
