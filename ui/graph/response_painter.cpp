/*
 * Draws the response graph with QPainter calls, so the same strokes reach a window, an image or a
 * vector file. paintGraph sets the order: the grid fills the whole area, the red total goes over
 * it and the band handles come last. The curves and handles arrive precomputed in a
 * ResponsePicture, in graph pixels, so width and height shape the grid but do not rescale them.
 * responseFileBytes runs that same path into a memory buffer, through a QImage for PNG or straight
 * onto a vector device for SVG and PDF.
 */
#include "response_painter.h"

#include <QBuffer>
#include <QFileInfo>
#include <QFontMetrics>
#include <QPainter>
#include <QPdfWriter>
#include <QSvgGenerator>
#include <algorithm>
#include <cmath>

#include "eq_scales.h"

namespace ampdesk {

namespace {

const QColor kFillColor(20, 20, 20);
const QColor kFrameColor(128, 128, 128);
const QColor kGridColor(64, 64, 64);
const QColor kLabelBackground(4, 2, 4);
const QColor kTotalColor(255, 0, 0);

// x and y are the top left corner of the label's background box, not the text's baseline. They are
// fixed pixels and do not follow the width and height given to paintResponseGrid.
struct GridLabel {
    const char* text;
    int x;
    int y;
};

// clang-format off
constexpr GridLabel kGridLabels[] = {
    {"+15dB", 4, 10},  {"+10dB", 4, 33},  {"+5dB", 8, 56},   {"0dB", 12, 79},    {"-5dB", 9, 102},
    {"-10dB", 6, 126}, {"-15dB", 6, 149}, {"-20dB", 6, 172}, {"-25dB", 6, 195},  {"-30dB", 6, 218},
    {"20Hz", 90, 226}, {"50Hz", 166, 226}, {"100Hz", 222, 226}, {"200Hz", 280, 226}, {"500Hz", 357, 226},
    {"1KHz", 417, 226}, {"2KHz", 475, 226}, {"5KHz", 552, 226}, {"10KHz", 607, 226}, {"20KHz", 666, 226},
};
// clang-format on

// Arial 8 as the grid labels are set: an 11-pixel em on a 96-dpi screen.
QFont labelFont() {
    QFont f("Arial");
    f.setPixelSize(11);
    return f;
}

// A line from (x0, y) up to but not including (x1, y), as a pen's line-to
// draws it; likewise vertically.
void hLine(QPainter& p, int x0, int x1, int y) {
    // drawLine includes both end points, hence the - 1. A grid row from 42 to w - 6 ends at w - 7
    // and leaves the frame's edge at w - 6 uncovered.
    p.drawLine(x0, y, x1 - 1, y);
}
void vLine(QPainter& p, int x, int y0, int y1) {
    p.drawLine(x, y0, x, y1 - 1);
}

// Plot rows far outside the picture are drawn clipped; keep them in int range.
int totalToY(double total) {
    // NaN has to go first, because std::clamp hands a NaN back unchanged.
    if (std::isnan(total)) total = 0.0;
    return DbToY(std::clamp(total, -1.0e6, 1.0e6));
}

// Guards the indexing by section in the two functions below; an unknown section draws nothing
// rather than reading past the arrays.
bool drawnSection(int section) {
    return section >= 0 && section < kChannelCount;
}

void paintGraph(QPainter& p, const ResponsePicture& picture, int section, int width, int height) {
    paintResponseGrid(p, width, height);
    paintSectionTotal(p, picture.curves, section);
    paintBandHandles(p, picture.markers, section);
}

// The graph drawn onto a vector device; whether every stroke got there.
bool paintGraphOn(QPaintDevice& device, const ResponsePicture& picture, int section, int width,
                  int height) {
    QPainter p;
    // begin fails when the device cannot be painted on. end is called explicitly because the
    // vector devices finish their output there and its result is needed.
    if (!p.begin(&device)) return false;
    paintGraph(p, picture, section, width, height);
    return p.end();
}

}  // namespace

// Indexed by band number minus one, the same index the handles use within a section.
const std::array<QRgb, 6> kBandColors = {qRgb(255, 252, 0), qRgb(255, 0, 0),   qRgb(0, 252, 255),
                                         qRgb(0, 252, 0),   qRgb(255, 0, 255), qRgb(0, 0, 255)};

void paintResponseGrid(QPainter& p, int width, int height) {
    const int w = width;
    const int h = height;
    p.fillRect(QRect(0, 0, w, h), kFillColor);

    p.setPen(kFrameColor);
    // A one-pixel outline reaches one pixel beyond the given size, so the edges fall on columns 41
    // and w - 6 and on rows 17 and h - 24.
    p.drawRect(41, 17, (w - 6) - 41, (h - 24) - 17);

    p.setPen(kGridColor);
    // The level labels run from +15 dB to -30 dB in steps of 5, which is nine intervals and so
    // eight inner lines; the outer two levels lie on the frame.
    for (int j = 1; j <= 8; ++j) hLine(p, 42, w - 6, GridRowY(j, h));

    // 20 .. 100 Hz in tens, 200 .. 1000 Hz in hundreds, 2 .. 10 kHz in thousands.
    for (int decade = 10; decade <= 1000; decade *= 10) {
        // k starts at 2 because 1 would repeat the last line of the decade before: 10 * 10 and 100
        // * 1 are both 100 Hz.
        for (int k = 2; k <= 10; ++k) vLine(p, GridColumnX(decade * k, w), 18, h - 24);
    }
    // The two margins are measured inwards from the frame's edges, 41 and w - 6.
    vLine(p, plotLeftMargin(w) + 41, 18, h - 24);
    vLine(p, w - plotRightMargin(w) - 6, 18, h - 24);

    // Labels on an opaque background the size of the text.
    const QFont font = labelFont();
    const QFontMetrics metrics(font);
    p.setFont(font);
    p.setPen(QColor(255, 255, 255));
    for (const GridLabel& label : kGridLabels) {
        const QString text = QString::fromLatin1(label.text);
        const QRect box(label.x, label.y, metrics.horizontalAdvance(text), metrics.height());
        p.fillRect(box, kLabelBackground);
        // drawText takes the baseline, so the ascent is added to the top of the box.
        p.drawText(label.x, label.y + metrics.ascent(), text);
    }
}

void paintSectionTotal(QPainter& p, const ResponseCurves& curves, int section) {
    if (!drawnSection(section)) return;
    const auto s = static_cast<std::size_t>(section);
    const CurveRow* rows[8];
    // Bands are stored flat, six to a section: section 2 owns elements 12 to 17.
    for (std::size_t b = 0; b < 6; ++b) rows[b] = &curves.BandCurve[s * 6 + b];
    rows[6] = &curves.HighPassCurve[s];
    rows[7] = &curves.LowPassCurve[s];

    // Slot 0 holds kFirstCurveColumn. The whole array is drawn, so the loop must fill every slot;
    // one left out would pull the line to (0, 0).
    std::array<QPoint, kCurveColumns> points;
    for (int x = kFirstCurveColumn; x <= kLastCurveColumn; ++x) {
        const auto e = static_cast<std::size_t>(curveElement(x));
        double total = 0.0;
        // The rows are in dB, so adding them multiplies the gains of the filters in series: +6 and
        // -6 cancel to 0.
        for (const CurveRow* row : rows) total += (*row)[e];
        points[static_cast<std::size_t>(x - kFirstCurveColumn)] = QPoint(x, totalToY(total));
    }
    p.setPen(kTotalColor);
    p.drawPolyline(points.data(), static_cast<int>(points.size()));
}

void paintBandHandles(QPainter& p, const std::array<BandMarker, kFlatBandCount>& markers,
                      int section) {
    if (!drawnSection(section)) return;
    const auto s = static_cast<std::size_t>(section);
    for (std::size_t b = 0; b < 6; ++b) {
        const BandMarker& m = markers[s * 6 + b];
        // A marker at (100, 60) covers columns 96 to 103 and rows 56 to 63. The squares are
        // finished before the numbers start, so a neighbouring handle cannot hide a number.
        p.fillRect(QRect(m.x - 4, m.y - 4, 8, 8), QColor(kBandColors[b]));
    }
    const QFont font = labelFont();
    const QFontMetrics metrics(font);
    p.setFont(font);
    p.setPen(QColor(255, 255, 255));
    for (std::size_t b = 0; b < 6; ++b) {
        const BandMarker& m = markers[s * 6 + b];
        // Above the handle in the upper half of the plot, below it in the lower.
        const int top = m.y < 117 ? m.y - 18 : m.y + 4;
        // top is the upper edge of the text: a marker at y 116 gives 98, one at y 117 gives 121.
        p.drawText(m.x - 2, top + metrics.ascent(), QString::number(b + 1));
    }
}

QImage responseImage(const ResponsePicture& picture, int section, int width, int height) {
    // A new QImage has undefined pixels; the grid's fill over the full size is what initialises
    // them.
    QImage image(width, height, QImage::Format_RGB32);
    QPainter p(&image);
    paintGraph(p, picture, section, width, height);
    return image;
}

std::optional<ResponseFileKind> responseFileKindOf(const std::string& path) {
    // suffix() is the part after the last dot, so "a.b.PNG" gives png, and a name without a dot
    // gives an empty suffix and no kind.
    const QString suffix = QFileInfo(QString::fromStdString(path)).suffix().toLower();
    if (suffix == QLatin1String("png")) return ResponseFileKind::Png;
    if (suffix == QLatin1String("svg")) return ResponseFileKind::Svg;
    if (suffix == QLatin1String("pdf")) return ResponseFileKind::Pdf;
    return std::nullopt;
}

std::optional<std::string> responseFileBytes(const ResponsePicture& picture, int section, int width,
                                             int height, ResponseFileKind kind) {
    QBuffer buffer;
    buffer.open(QIODevice::WriteOnly);
    bool drawn = true;
    switch (kind) {
        case ResponseFileKind::Png:
            // The format is named because a buffer has no file name to take it from.
            drawn = responseImage(picture, section, width, height).save(&buffer, "PNG");
            break;
        case ResponseFileKind::Svg: {
            QSvgGenerator svg;
            svg.setOutputDevice(&buffer);
            svg.setSize(QSize(width, height));
            // With the view box equal to the size, one drawing unit is one pixel of the graph.
            svg.setViewBox(QRect(0, 0, width, height));
            svg.setResolution(96);
            svg.setTitle(QStringLiteral("Response"));
            drawn = paintGraphOn(svg, picture, section, width, height);
            break;
        }
        case ResponseFileKind::Pdf: {
            // One page the size of the graph at 96 dots per inch.
            QPdfWriter pdf(&buffer);
            pdf.setResolution(96);
            // A point is 1/72 inch, so 960 pixels become 720 points. ExactMatch keeps Qt from
            // replacing the size with a standard page close to it.
            pdf.setPageSize(QPageSize(QSizeF(width * 72.0 / 96.0, height * 72.0 / 96.0),
                                      QPageSize::Point, QString(), QPageSize::ExactMatch));
            // Without margins the painter's origin is the corner of the page and the graph fits it
            // exactly.
            pdf.setPageMargins(QMarginsF(0, 0, 0, 0));
            pdf.setTitle(QStringLiteral("Response"));
            drawn = paintGraphOn(pdf, picture, section, width, height);
            break;
        }
    }
    if (!drawn || buffer.data().isEmpty()) return std::nullopt;
    // The string may contain zero bytes, so its length counts, not a terminator.
    return buffer.data().toStdString();
}

}  // namespace ampdesk
