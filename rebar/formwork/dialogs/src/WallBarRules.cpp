/*
 * Number rules for wall bar input: grid side against pieces per square metre, whole numbers, and
 * questions about unusual factors.
 */
#include "WallBarRules.h"

#include <cmath>

namespace wall_rules {

std::optional<double> GridSide(double piecesPerSquareMetre, double unitsPerMetre)
{
    // Also refuses NaN: the comparison is false for it.
    if (!(piecesPerSquareMetre > 0))
        return std::nullopt;
    // 4 pieces at 1000 units per metre give a side of 500.
    return std::sqrt(1000000.0 / piecesPerSquareMetre) * unitsPerMetre / 1000.0;
}

std::optional<double> PiecesPerSquareMetre(double side, double unitsPerMetre)
{
    if (!(side > 0))
        return std::nullopt;
    // Only whole rows count: side 300 at 1000 units gives 3 per metre, hence 9.
    const double perMetre = std::floor(unitsPerMetre / side);
    return std::floor(perMetre * perMetre);
}

std::optional<double> WholeNumber(double value)
{
    if (!(value > 0))
        return std::nullopt;
    return std::floor(value);
}

int FactorQuestions::questionFor(double v)
{
    // A yes covers only the exact value it was given for.
    if (v != confirmedValue_) {
        confirmed_ = false;
        confirmedValue_ = 0;
    }
    if (confirmed_)
        return 0;
    if (v < 1.0)
        return kTextFactorLow;
    if (v >= 2.0)
        return kTextFactorHigh;
    return 0;
}

void FactorQuestions::answer(double v, bool yes)
{
    confirmed_ = yes;
    confirmedValue_ = yes ? v : 0;
}

}  // namespace wall_rules
