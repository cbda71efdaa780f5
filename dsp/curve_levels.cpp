// The inner loop of every response curve: the squared magnitude of one or two
// sections at each plot column, and its level. It runs for every drag step and
// 32 times per parameter block, so it is written for the vectorizer: plain
// arrays, no branches, and a logarithm of our own (the library's log is a
// call per element that no loop around it can vectorize).
//
// The level of num/den is taken without dividing num by den first: both are
// split into exponent and mantissa by their bits, the mantissa ratio is
// brought into [1/sqrt 2, sqrt 2] by a power of two, and its logarithm is
// 2 atanh(s) with s = (mn - md) / (mn + md), |s| <= 0.1716, by a polynomial
// in s^2 fitted to 2e-16 relative over that range. The level agrees with
// curveLevelOfSquare(num / den) to about 1e-14. Values that are not positive
// normal numbers (zero, subnormal, infinite, NaN) are flagged, and the row is
// then computed again with the library's log.
#include <bit>
#include <cmath>
#include <cstdint>

#include "response_curve.h"

// The loop is compiled twice on x86-64: for the baseline (SSE2, two columns a
// step) and for AVX2 (four), chosen when the program loads. Both do the same
// IEEE operations in the same order (no FMA), so their results are identical.
// -DAMPDESK_CURVE_NO_CLONES builds the baseline loop only (to measure it);
// Windows has no resolver for the clones, so its build has the baseline.
#if defined(__x86_64__) && defined(__GNUC__) && !defined(__clang__) && !defined(_WIN32) && \
    !defined(AMPDESK_CURVE_NO_CLONES)
#define AMPDESK_CURVE_CLONES __attribute__((target_clones("avx2", "default")))
#else
#define AMPDESK_CURVE_CLONES
#endif

namespace ampdesk {

namespace {

constexpr std::uint64_t kMantissaBits = 0x000fffffffffffffULL;
constexpr std::uint64_t kOneBits = 0x3ff0000000000000ULL;
// 2^52 as bits: or-ing a small integer into its mantissa gives 2^52 + n.
constexpr std::uint64_t kTwoTo52Bits = 0x4330000000000000ULL;
constexpr std::uint64_t kOutOfRangeBit = 0x800;
constexpr double kSqrt2 = 1.41421356237309504880;

// kLevelPerLnSquare x ln 2: the level of one binary order of magnitude.
constexpr double kLevelPerOctave = 3.0038096644737595;
// kLevelPerLnSquare x 2 atanh(s) / s as a polynomial in s^2, 0 <= s^2 <= 0.02944
// (Chebyshev fit, error 1.5e-15 against 8.67).
constexpr double kP0 = 8.667162613421269;
constexpr double kP1 = 2.8890542044688265;
constexpr double kP2 = 1.7334325253598766;
constexpr double kP3 = 1.238165543753249;
constexpr double kP4 = 0.9630706052603089;
constexpr double kP5 = 0.7853287629255005;
constexpr double kP6 = 0.7296736849769088;

// kLevelPerLnSquare x ln(num / den) for positive normal num and den. Sets bits
// in outOfRange when either is not a positive normal number.
inline double levelOfRatio(double num, double den, std::uint64_t& outOfRange) {
    const auto nb = std::bit_cast<std::uint64_t>(num);
    const auto db = std::bit_cast<std::uint64_t>(den);
    const std::uint64_t ne = nb >> 52;  // a set sign bit lands above 0x7ff
    const std::uint64_t de = db >> 52;
    // Exponent fields 1..0x7fe give no 0x800 bit here; 0, 0x7ff and signed do.
    outOfRange |= ((ne - 1) | (ne + 1) | (de - 1) | (de + 1)) & kOutOfRangeBit;
    const double mn = std::bit_cast<double>((nb & kMantissaBits) | kOneBits);
    const double md = std::bit_cast<double>((db & kMantissaBits) | kOneBits);
    const double e =
        std::bit_cast<double>(kTwoTo52Bits | ne) - std::bit_cast<double>(kTwoTo52Bits | de);
    // The mantissa ratio is brought into range by doubling or halving md. At
    // most one of up and down is 1; the scale is exactly 1, 2 or 1/2, and all
    // arithmetic is unconditional so that the selections become masks.
    const double up = mn > md * kSqrt2 ? 1.0 : 0.0;
    const double down = mn * kSqrt2 < md ? 1.0 : 0.0;
    const double t = md * (1.0 + up - 0.5 * down);
    const double s = (mn - t) / (mn + t);
    const double z = s * s;
    const double z2 = z * z;
    // Estrin's scheme: shorter dependency chains than Horner's.
    const double series =
        (kP0 + z * kP1) + z2 * ((kP2 + z * kP3) + z2 * ((kP4 + z * kP5) + z2 * kP6));
    return (e + up - down) * kLevelPerOctave + s * series;
}

double* plotColumns(CurveRow& row) {
    return row.data() + curveElement(kFirstCurveColumn);
}

}  // namespace

AMPDESK_CURVE_CLONES
void FillSectionCurve(const SectionSums& section, const ColumnTerms& terms, CurveRow& row) {
    // Local copies and restrict: the row is not read, so the loop needs no
    // aliasing checks.
    const SectionSums s = section;
    double* __restrict out = plotColumns(row);
    const double* __restrict c = terms.oneMinusCos.data();
    const double* __restrict sn = terms.sinOmega.data();
    std::uint64_t outOfRange = 0;
    for (std::size_t i = 0; i < static_cast<std::size_t>(kCurveColumns); ++i) {
        const double num = squaredNumerator(s, c[i], sn[i]);
        const double den = squaredDenominator(s, c[i], sn[i]);
        out[i] = levelOfRatio(num, den, outOfRange);
    }
    if (outOfRange == 0) return;
    for (std::size_t i = 0; i < static_cast<std::size_t>(kCurveColumns); ++i) {
        out[i] = curveLevelOfSquare(squaredNumerator(s, c[i], sn[i]) /
                                    squaredDenominator(s, c[i], sn[i]));
    }
}

AMPDESK_CURVE_CLONES
void FillSectionCurve(const SectionSums& firstSection, const SectionSums& secondSection,
                      const ColumnTerms& terms, CurveRow& row) {
    const SectionSums first = firstSection;
    const SectionSums second = secondSection;
    double* __restrict out = plotColumns(row);
    const double* __restrict c = terms.oneMinusCos.data();
    const double* __restrict sn = terms.sinOmega.data();
    std::uint64_t outOfRange = 0;
    // The two sections' levels add, so their squared gains multiply.
    for (std::size_t i = 0; i < static_cast<std::size_t>(kCurveColumns); ++i) {
        const double num =
            squaredNumerator(first, c[i], sn[i]) * squaredNumerator(second, c[i], sn[i]);
        const double den =
            squaredDenominator(first, c[i], sn[i]) * squaredDenominator(second, c[i], sn[i]);
        out[i] = levelOfRatio(num, den, outOfRange);
    }
    if (outOfRange == 0) return;
    for (std::size_t i = 0; i < static_cast<std::size_t>(kCurveColumns); ++i) {
        const double num =
            squaredNumerator(first, c[i], sn[i]) * squaredNumerator(second, c[i], sn[i]);
        const double den =
            squaredDenominator(first, c[i], sn[i]) * squaredDenominator(second, c[i], sn[i]);
        out[i] = curveLevelOfSquare(num / den);
    }
}

}  // namespace ampdesk
