#pragma once

#include <QImage>
#include <array>
#include <functional>

#include "band_response.h"
#include "device_state.h"
#include "device_state_view.h"
#include "editing_state.h"
#include "response_curve.h"
#include "response_painter.h"

class QCheckBox;
class QWidget;

namespace ampdesk {

class PictureBox;

// The EQ plot Image5: the grid drawn once, the open section's total
// response, and the six band handles that can be dragged. Every change redraws
// the whole plot into the picture's off-screen image, which the picture then
// copies to the screen. A recomputed curve only marks the plot for redrawing:
// the redraw is done once, before the picture is painted or read, so that the
// 32 curves of a parameter block (or a burst of drag steps) cost one redraw.
// The picture is always what drawing at every recompute would have made.
class EqGraph {
public:
    struct Controls {
        PictureBox* plot = nullptr;          // Image5
        QWidget* firstFrequency = nullptr;   // RzEdit94: a press on the plot focuses it
        std::array<QCheckBox*, 6> bypass{};  // edition A's bypass boxes; null in edition B
    };

    explicit EqGraph(Controls controls);
    ~EqGraph();
    EqGraph(const EqGraph&) = delete;
    EqGraph& operator=(const EqGraph&) = delete;

    // ---- Drawing ----
    // Builds PlotBackground: the fill, the frame, the level and frequency
    // lines and their labels.
    void DrawPlotGrid(int width, int height);
    // Copies PlotBackground onto the plot.
    void ClearPlot();
    // The total response of the section in red. Edition A first flattens
    // the stored curves of the bands whose bypass box is ticked, unless
    // applyBypass is false (opening a panel draws without that step).
    void DrawSectionTotal(bool applyBypass = true);
    // The six handles of a section, each 8 x 8 in its band colour, numbered.
    void DrawBandMarkers(int section);
    // ClearPlot, the total as stored, the handles: what opening a section's
    // panel draws.
    void redrawSection();

    // The section the plot belongs to (0..3, kSectionNone: none): whose
    // total is drawn and whose handles a press finds. Draws nothing now.
    void setSection(int section) { m_section = section; }
    int section() const { return m_section; }

    // ---- Curves ----
    // Places the handle of CurrentBand on the table values of band, which is
    // that band, recomputes its curve with the shape of type (0 PEQ, 1 LS,
    // 2 HS), flattens the bypassed bands of the section (edition A) and marks
    // the plot for redrawing.
    void RecomputeBand(int type, const EqBand& band);
    // Recomputes one crossover curve of channel 0..3 from filter and marks
    // the section for redrawing, as above.
    void recomputeCrossover(int channel, FilterSide side, const CrossoverFilter& filter);

    // ---- Mouse ----
    // Where a held handle was dragged to (plot pixels, each axis kept inside
    // its limits): the band editor snaps, stores and sends the band.
    using HandleDragged = std::function<void(int flatBand, int x, int y)>;
    void onHandleDragged(HandleDragged handler) { m_handleDragged = std::move(handler); }
    void Image5MouseDown(int x, int y);
    void Image5MouseMove(int x, int y);
    void Image5MouseUp();

    const QImage& PlotBackground() const { return m_background; }
    // The plot as shown; a redraw still pending is done first.
    const QImage& plot();
    ResponseCurves& curves() { return m_curves; }
    std::array<BandMarker, 24>& BandMarkers() { return m_markers; }

    // The band last edited or being dragged (flat number 0..23).
    int CurrentBand = 0;
    bool DragActive = false;

    // Where a drag may put a handle.
    static constexpr int kDragLeft = 97;
    static constexpr int kDragRight = 689;
    static constexpr int kDragTop = 32;
    static constexpr int kDragBottom = 198;

    static inline const std::array<QRgb, 6>& kBandColors = ampdesk::kBandColors;

private:
    void update();
    QImage& canvas();
    void flattenBypassedBands(int section);
    void drawTotal(int section);
    void drawMarkers(int section);
    void requestRedraw();
    // Does the pending redraw, if any: the plot, the total and the handles of
    // the section that was open when it was requested.
    void drawPending();

    Controls m_c;
    int m_section = kSectionNone;
    QImage m_background;
    ResponseCurves m_curves;
    std::array<BandMarker, 24> m_markers;
    bool m_redrawPending = false;
    int m_pendingSection = 0;
    HandleDragged m_handleDragged;
};

}  // namespace ampdesk
