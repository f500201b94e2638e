/*
 * Computes mandrel diameters and anchorage or lap lengths of bars, with formulas chosen by
 * standard. The functions keep no state and work from their arguments alone. EuroAnchorageMm
 * builds on EuroBasicLengthMm, which takes its factors from partialFactors. The anchorage lengths
 * are raised to lower bounds, so a small ratio cannot shorten them at will.
 */
#include "EditCalculations.h"

#include <algorithm>
#include <cmath>

double MandrelDiameterMm(const MandrelInput& in)
{
    const double c = in.coverMm, d = in.diameterMm;
    switch (in.standard) {
    case kStandardCsn: {
        if (in.csnType == 2) return 2.5 * d;
        const bool strong = in.csnStrength > 240;
        const double base = d * (d <= 20 ? (strong ? 4.0 : 2.5) : (strong ? 5.0 : 4.0));
        const bool nearFace = c <= 3 * d;
        // With d = 16, c = 30, strength 400, csnR1 = 0 and csnType = 0, base is 64 and f is 3,
        // giving 256.
        const double f = in.csnR1 == 0 ? (nearFace ? 3 : 2) : (nearFace ? 4 : 3);
        return in.csnType == 0 ? (f + 1) * base : f * base;
    }
    case kStandardEuro: {
        // Cover of 120 with d = 20 exceeds 100 but not 7 * d, so k is 1 and the result 300.
        const int k = (c <= 50 || c <= 3 * d) ? 2 : (c > 100 && c > 7 * d) ? 0 : 1;
        if (in.steelS220) return k == 2 ? 15 * d : 10 * d;
        return k == 0 ? 10 * d : k == 1 ? 15 * d : 20 * d;
    }
    case kStandardDin: return (c <= 50 || c <= 3 * d) ? 20 * d : 15 * d;
    default: return 0.0;
    }
}

double CsnAnchorageMm(double ksd, double kps, double kj, double tableValue, double d, bool lap)
{
    const double lb = std::max(ksd * kps * tableValue * d, 20 * ksd * d);
    return lap ? std::max(kj * lb, 20 * kps * d) : lb;
}

namespace {
void partialFactors(int32_t choice, double& gammaC, double& gammaS)
{
    gammaC = choice == 0 ? 1.5 : 1.3;
    gammaS = choice == 0 ? 1.15 : 1.0;
}
}  // namespace

double EuroBasicLengthMm(const EuroInput& in)
{
    double gammaC, gammaS;
    partialFactors(in.factorChoice, gammaC, gammaS);
    const double fyd = in.fyk / gammaS;
    // The plain-bar formula takes the steel factor inside the root, as the code table gives it.
    const double fbd = in.highBond ? 2.25 * in.fctk / gammaC : 0.36 * std::sqrt(in.fck / gammaS);
    return in.diameter / 4 * (fyd / fbd);
}

double EuroAnchorageMm(const EuroInput& in)
{
    const double lb = EuroBasicLengthMm(in), d = in.diameter;
    // The bound uses lb before the ratio is applied, so it holds even for a ratio of 0.
    const double minimum = std::max({(in.minimumChoice == 0 ? 0.3 : 0.6) * lb, 10 * d, 100.0});
    const double net = std::max(in.alphaA * lb * in.ratio, minimum);
    return in.lap ? std::max({in.alpha1 * net, 15 * d, 200.0}) : net;
}

double DinAnchorageMm(double alpha, double tableValue, double ratio, double d, double bendDiameter, int32_t anchorKind)
{
    double l = std::max(alpha * tableValue * ratio, 10 * d);
    if (anchorKind != 4) l = std::max(l, bendDiameter / 2 + d);
    return l;
}
