// The wall bar page's rules on its numbers: the grid of the third kind both ways, the whole numbers, the
// covers and the factor questions.
#include <gtest/gtest.h>

#include <cmath>
#include <limits>

#include "WallBarRules.h"

using namespace wall_rules;

TEST(WallGrid, SideFollowsFromPiecesPerSquareMetre)
{
    struct Case {
        double pieces, units, side;
    } cases[] = {
        {6, 1000, 408.248290463863},  // sqrt(1000000 / 6)
        {4, 1000, 500},
        {1, 1000, 1000},
        {4, 100, 50},   // centimetres
        {4, 1, 0.5},    // metres
        {0.25, 1000, 2000},
    };
    for (const Case& c : cases) {
        const auto side = GridSide(c.pieces, c.units);
        ASSERT_TRUE(side.has_value()) << c.pieces;
        EXPECT_NEAR(*side, c.side, 1e-9) << c.pieces << " at " << c.units;
    }
}

// A count of 0 or less (stored, or handed in by the caller) would divide by zero or take the root of a
// negative number: no side follows from it.
TEST(WallGrid, NoSideForPiecesOfZeroOrLess)
{
    for (double pieces : {0.0, -0.0, -1.0, -6.0, std::numeric_limits<double>::quiet_NaN()})
        EXPECT_FALSE(GridSide(pieces, 1000).has_value()) << pieces;
}

TEST(WallGrid, PiecesFollowFromTheSideAndAreNotItsInverse)
{
    struct Case {
        double side, units, pieces;
    } cases[] = {
        {500, 1000, 4},
        {408.25, 1000, 4},  // the side 6 pieces gave: 2 per metre, so 4, not 6
        {333.3, 1000, 9},
        {1000, 1000, 1},
        {1500, 1000, 0},    // less than one per metre
        {50, 100, 4},
    };
    for (const Case& c : cases) {
        const auto pieces = PiecesPerSquareMetre(c.side, c.units);
        ASSERT_TRUE(pieces.has_value()) << c.side;
        EXPECT_EQ(*pieces, c.pieces) << c.side << " at " << c.units;
    }
    for (double side : {0.0, -500.0, std::numeric_limits<double>::quiet_NaN()})
        EXPECT_FALSE(PiecesPerSquareMetre(side, 1000).has_value()) << side;
}

TEST(WallBarNumbers, WholeNumbersAndCovers)
{
    EXPECT_EQ(WholeNumber(3.7), 3.0);
    EXPECT_EQ(WholeNumber(6), 6.0);
    EXPECT_EQ(WholeNumber(0.5), 0.0);  // accepted, kept as floor
    EXPECT_FALSE(WholeNumber(0).has_value());
    EXPECT_FALSE(WholeNumber(-2).has_value());

    EXPECT_EQ(RaisedCover(8, 12), 12);   // below the diameter: raised
    EXPECT_EQ(RaisedCover(20, 12), 20);  // above: kept (a smaller diameter lowers nothing)
    EXPECT_EQ(RaisedCover(12, 12), 12);
}

TEST(WallBarFactors, AQuestionAnsweredYesIsNotAskedAgainForTheSameValue)
{
    FactorQuestions questions;
    // From 1 up to but not including 2 nothing is asked.
    EXPECT_EQ(questions.questionFor(1.0), 0);
    EXPECT_EQ(questions.questionFor(1.99), 0);

    EXPECT_EQ(questions.questionFor(0.8), kTextFactorLow);
    questions.answer(0.8, true);
    EXPECT_EQ(questions.questionFor(0.8), 0);  // left again, or the same value in the other edit

    EXPECT_EQ(questions.questionFor(2.5), kTextFactorHigh);
    questions.answer(2.5, true);
    EXPECT_EQ(questions.questionFor(2.5), 0);
    EXPECT_EQ(questions.questionFor(0.8), kTextFactorLow);  // another value forgot the first answer

    questions.answer(0.8, false);
    EXPECT_EQ(questions.questionFor(0.8), kTextFactorLow);  // No answers nothing for good
    EXPECT_EQ(questions.questionFor(2.0), kTextFactorHigh);
}
