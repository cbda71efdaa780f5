#pragma once

// What the response tests share: a curve's value at a graph column, and a
// worst error written short for the test report.

#include <cstddef>
#include <cstdio>
#include <string>

#include "eq_scales.h"
#include "response_curve.h"

namespace ampdesk::response_checks {

inline std::string scientific(double v) {
    char text[32];
    std::snprintf(text, sizeof text, "%.3g", v);
    return text;
}

inline double at(const CurveRow& row, int x) {
    return row[static_cast<std::size_t>(curveElement(x))];
}

}  // namespace ampdesk::response_checks
