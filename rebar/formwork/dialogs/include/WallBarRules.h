// The wall bar page's rules on its numbers, apart from its controls: the grid of the third bar kind
// (pieces per square metre and the side of its square), the whole numbers, the covers and the two factor
// questions. Lengths are in drawing units; unitsPerMetre is the drawing's units per metre.
#pragma once

#include <optional>

namespace wall_rules {

// Text ids of the page's messages.
inline constexpr int kTextSpacing = 5120;      // a spacing or grid side of 0 or less
inline constexpr int kTextWholeNumber = 5149;  // a whole number of 0 or less
inline constexpr int kTextFactorLow = 5511;    // a factor below 1
inline constexpr int kTextFactorHigh = 5512;   // a factor of 2 or more

// The side of the square that n pieces per square metre take: sqrt(1000000 / n) at 1000 units per metre.
// None for n of 0 or less (a stored or handed-in count the grid cannot follow from): the side then stays.
std::optional<double> GridSide(double piecesPerSquareMetre, double unitsPerMetre);

// The pieces per square metre of a grid side: whole pieces per metre, squared. Not the inverse of GridSide
// (a side of 408.25 from 6 pieces gives 4). None for a side of 0 or less.
std::optional<double> PiecesPerSquareMetre(double side, double unitsPerMetre);

// A whole number as the page keeps it: floor of the value; none (text 5149) for 0 or less.
std::optional<double> WholeNumber(double value);

// A cover never below the kind's diameter.
inline double RaisedCover(double cover, double diameter) { return cover < diameter ? diameter : cover; }

// The factor questions, shared by both factor edits: a value the user accepted once is not asked again,
// whichever edit holds it; another value forgets the answer.
class FactorQuestions {
public:
    // The text to ask for v (already rounded to two decimals), 0 when nothing is asked.
    int questionFor(double v);
    // The user's answer to the question for v.
    void answer(double v, bool yes);

private:
    bool confirmed_ = false;
    double confirmedValue_ = 0;
};

}  // namespace wall_rules
