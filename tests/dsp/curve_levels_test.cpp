#include <gtest/gtest.h>

#include <algorithm>
#include <cmath>
#include <limits>
#include <string>

#include "response_curve.h"

namespace ampdesk {
namespace {

// The level the library's log gives for the same squared magnitudes.
double libraryLevel(const SectionSums& a, const SectionSums* b, const ColumnTerms& t,
                    std::size_t i) {
    double num = squaredNumerator(a, t.oneMinusCos[i], t.sinOmega[i]);
    double den = squaredDenominator(a, t.oneMinusCos[i], t.sinOmega[i]);
    if (b != nullptr) {
        num *= squaredNumerator(*b, t.oneMinusCos[i], t.sinOmega[i]);
        den *= squaredDenominator(*b, t.oneMinusCos[i], t.sinOmega[i]);
    }
    return 20.0 * std::log(num / den) / std::log(101.0);
}

void expectLibraryLevels(const SectionSums& a, const SectionSums* b, const CurveRow& row,
                         const std::string& what) {
    const ColumnTerms& t = CurveColumnTerms();
    for (std::size_t i = 0; i < static_cast<std::size_t>(kCurveColumns); ++i) {
        const double expected = libraryLevel(a, b, t, i);
        const double got = row[i + 1];
        if (!std::isfinite(expected)) {
            ASSERT_EQ(got, expected) << what << " column " << i;
            continue;
        }
        ASSERT_NEAR(got, expected, 1e-13 * std::max(1.0, std::abs(expected)))
            << what << " column " << i;
    }
}

// The curve loop's own logarithm over ratios far wider than any filter
// produces: tiny and huge magnitudes, ratios near 1 (where a flat curve must
// stay flat), and each mantissa range the exponent split has to handle.
TEST(CurveLevels, MatchTheLibraryLogarithmOverTheWholeRange) {
    struct Case {
        const char* what;
        SectionSums sums;
    };
    const Case cases[] = {
        {"identity", {}},
        {"near flat", {1.0, 0.5, 0.3, 1.0 + 1e-12, 0.5, 0.3}},
        {"peaking", {0.01, 1.0, 0.2, 0.01, 1.0, 0.05}},
        {"tiny over one", {1e-150, 1e-150, 1e-150, 1.0, 1.0, 1.0}},
        {"huge over one", {1e150, 1e150, 1e150, 1.0, 0.5, 1.0}},
        {"one over tiny", {1.0, 0.5, 1.0, 3e-140, 1e-140, 2e-140}},
        {"mantissas apart", {1.9999, 0.0, 0.0, 1.0001, 0.0, 0.0}},
        {"mantissas crossed", {1.0001, 0.0, 0.0, 1.9999, 0.0, 0.0}},
        {"at the square-root-of-two edge", {1.189207115002721, 0.0, 0.0, 1.0, 0.0, 0.0}},
    };
    for (const Case& c : cases) {
        CurveRow row{};
        FillSectionCurve(c.sums, CurveColumnTerms(), row);
        expectLibraryLevels(c.sums, nullptr, row, c.what);
        const SectionSums other{0.3, 0.7, 0.2, 0.5, 1.0, 0.9};
        FillSectionCurve(c.sums, other, CurveColumnTerms(), row);
        expectLibraryLevels(c.sums, &other, row, std::string(c.what) + " cascaded");
    }
}

// Zeros, subnormals and overflow are outside the fast path; the row then comes
// out as the library computes it, infinities included.
TEST(CurveLevels, ValuesOutsideTheNormalRangeFallBackToTheLibrary) {
    const double zeroAt100 = CurveColumnTerms().oneMinusCos[100];
    struct Case {
        const char* what;
        SectionSums sums;
    };
    const Case cases[] = {
        {"numerator zero at one column", {zeroAt100, 1.0, 0.0, 1.0, 1.0, 1.0}},
        {"denominator zero at one column", {1.0, 1.0, 1.0, zeroAt100, 1.0, 0.0}},
        {"subnormal numerator", {1e-160, 0.0, 0.0, 1.0, 0.0, 0.0}},
        {"numerator overflows", {1e200, 0.0, 0.0, 1.0, 0.0, 0.0}},
    };
    for (const Case& c : cases) {
        CurveRow row{};
        FillSectionCurve(c.sums, CurveColumnTerms(), row);
        expectLibraryLevels(c.sums, nullptr, row, c.what);
    }
    CurveRow row{};
    FillSectionCurve(cases[0].sums, CurveColumnTerms(), row);
    EXPECT_EQ(row[101], -std::numeric_limits<double>::infinity());
}

}  // namespace
}  // namespace ampdesk
