/*
 * Puts ready-formatted texts, list indexes and knob positions into the editors' controls, and
 * forwards band and crossover filters to the graph. Values are not converted here; just band and
 * row numbers are tested for range. Combo lists and check boxes change with their signals blocked,
 * so filling an editor does not come back as a user's edit. Both knob looks go through drawFader,
 * which repaints the whole fader picture each time.
 */
#include "window_editors_view.h"

#include <QCheckBox>
#include <QComboBox>
#include <QLabel>
#include <QLineEdit>
#include <QPainter>
#include <QScrollBar>
#include <QSignalBlocker>

#include "control_factory.h"
#include "device_state.h"
#include "eq_graph.h"
#include "picture_box.h"

namespace ampdesk {

using controls::qstr;

namespace {
void selectQuietly(QComboBox* list, int index) {
    const QSignalBlocker quiet(list);
    list->setCurrentIndex(index);
}
}  // namespace

void WindowEditorsView::recomputeBand(int flatBand, const EqBand& band) {
    // Tested before CurrentBand changes, so a number out of range leaves the graph as it was.
    if (flatBand < 0 || flatBand >= kFlatBandCount) return;
    // RecomputeBand gets no band number, so the band is chosen through CurrentBand, which is not
    // put back here.
    m_graph.CurrentBand = flatBand;
    m_graph.RecomputeBand(band.BandType, band);
}

void WindowEditorsView::recomputeCrossover(int channel, FilterSide side,
                                           const CrossoverFilter& filter) {
    m_graph.recomputeCrossover(channel, side, filter);
}

void WindowEditorsView::clearBandBypass() {
    for (QCheckBox* box : m_c.bypass) {
        if (!box) continue;
        const QSignalBlocker quiet(box);
        box->setChecked(false);
    }
}

void WindowEditorsView::showBandRow(int row, const std::string& freq, const std::string& q,
                                    const std::string& gain, int type) {
    // Rows count from 0, so with six rows 5 is the last and 6 is ignored.
    if (row < 0 || row >= static_cast<int>(m_c.rows.size())) return;
    const BandRowControls& r = m_c.rows[static_cast<std::size_t>(row)];
    r.freq->setText(qstr(freq));
    r.q->setText(qstr(q));
    r.gain->setText(qstr(gain));
    selectQuietly(r.type, type);
}

void WindowEditorsView::showCrossover(const std::string& highPassFreq, int highPassAlignment,
                                      const std::string& lowPassFreq, int lowPassAlignment) {
    m_c.highPassFreq->setText(qstr(highPassFreq));
    m_c.lowPassFreq->setText(qstr(lowPassFreq));
    selectQuietly(m_c.highPassAlignment, highPassAlignment);
    selectQuietly(m_c.lowPassAlignment, lowPassAlignment);
}

void WindowEditorsView::drawFader(int knobLeft, int knobTop, const QImage& knob) {
    QPainter p(&m_c.fader->canvas());
    // Source mode replaces the old pixels, alpha included, so the previous knob is wiped even
    // where the background is transparent.
    p.setCompositionMode(QPainter::CompositionMode_Source);
    p.drawImage(0, 0, m_c.faderBackground);
    // Blending again, so the knob's transparent parts let the background through.
    p.setCompositionMode(QPainter::CompositionMode_SourceOver);
    p.drawImage(knobLeft, knobTop, knob);
    // Schedules a repaint; the new picture appears once the event loop handles it.
    m_c.fader->update();
}

void WindowEditorsView::showFader(int knobLeft, int knobTop) {
    drawFader(knobLeft, knobTop, m_c.knob);
}

void WindowEditorsView::showFaderPressed(int knobLeft, int knobTop) {
    drawFader(knobLeft, knobTop, m_c.knobPressed);
}

void WindowEditorsView::setGainText(const std::string& text) {
    m_c.gain->setText(qstr(text));
}

void WindowEditorsView::showDelay(int position, const std::string& ms, const std::string& metres,
                                  const std::string& feet) {
    m_c.delayBar->setValue(position);
    m_c.delay->setText(qstr(ms));
    m_c.metres->setText(qstr(metres));
    m_c.feet->setText(qstr(feet));
}

void WindowEditorsView::showLimiter(int threshold, int attack, int release) {
    selectQuietly(m_c.limiter[0], threshold);
    selectQuietly(m_c.limiter[1], attack);
    selectQuietly(m_c.limiter[2], release);
}

}  // namespace ampdesk
