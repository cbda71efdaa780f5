#pragma once

#include <QImage>
#include <array>
#include <optional>
#include <string>

#include "response_picture.h"

class QPainter;

namespace ampdesk {

// The response graph's drawing, on any painter: the window's plot, a picture
// file, a vector file. Sections are 0..2 for the outputs and 3 for the
// master; any other section draws nothing.

// The fill, the frame, the level and frequency lines and their labels.
void paintResponseGrid(QPainter& p, int width, int height);
// The total response of a section in red.
void paintSectionTotal(QPainter& p, const ResponseCurves& curves, int section);
// The six handles of a section, each 8 x 8 in its band colour, numbered.
void paintBandHandles(QPainter& p, const std::array<BandMarker, kFlatBandCount>& markers,
                      int section);

// The band colours, band 1 first.
extern const std::array<QRgb, 6> kBandColors;

// The graph of a section as the window shows it: grid, total, handles.
QImage responseImage(const ResponsePicture& picture, int section, int width, int height);

enum class ResponseFileKind { Png, Svg, Pdf };
// The kind a file name asks for by its extension (any case), if any.
std::optional<ResponseFileKind> responseFileKindOf(const std::string& path);

// The bytes of a file holding the graph of a section: a picture (PNG) or the
// same strokes as vectors (SVG, PDF). Nothing when it could not be drawn.
std::optional<std::string> responseFileBytes(const ResponsePicture& picture, int section, int width,
                                             int height, ResponseFileKind kind);

}  // namespace ampdesk
