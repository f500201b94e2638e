// Sample sets: their layout, the shuffled draws and the sets every generator fills.
#include <gtest/gtest.h>

#include <algorithm>
#include <cmath>
#include <cstdlib>
#include <set>

#include "render/Sampler.h"

namespace {

// Checks the point sets that samplers build in advance and the order in which draws use them. A
// sampler of n samples keeps 83 sets of n points in one flat array, with point i of set p at p * n
// + i, and a shuffled index list of the same length. Draws go through one whole set before another
// is chosen. Their position is kept in a cursor, either the sampler's own or one the caller passes
// in.
TEST(Sampler, BasicSamplerOfTheRenderCommandDrawsTheOrigin)
{
    BasicSampler sampler;
    EXPECT_EQ(sampler.getNumSamples(), 1);
    EXPECT_EQ(sampler.shuffled().size(), 83u);
    for (int i = 0; i < 5; ++i) {
        const Point2 p = sampler.sampleUnitSquare();
        EXPECT_EQ(p.x, 0.0);
        EXPECT_EQ(p.y, 0.0);
    }
    EXPECT_EQ(sampler.cursor().count, 0u);  // an empty set does not move the draw on
    const Point2 d = sampler.sampleUnitDisk();
    EXPECT_EQ(d.x, 0.0);
    // The origin of the square maps to the pole of the hemisphere, straight along z.
    EXPECT_EQ(sampler.sampleHemisphere().z, 1.0);
}

TEST(Sampler, MultiJitteredFourPutsOnePointInEachQuarterAndEachStrip)
{
    MultiJittered sampler(4);
    ASSERT_EQ(sampler.squareSamples().size(), 4u * 83u);
    for (int p = 0; p < 83; ++p) {
        std::set<int> cells, xs, ys;
        for (int i = 0; i < 4; ++i) {
            const Point2& s = sampler.squareSamples()[p * 4 + i];
            ASSERT_GE(s.x, 0.0);
            ASSERT_LT(s.x, 1.0);
            ASSERT_GE(s.y, 0.0);
            ASSERT_LT(s.y, 1.0);
            // Numbers the quarters 0 to 3: the point (0.6, 0.3) gives 1 + 2 x 0 = 1. Four
            // different numbers from four points mean that each quarter holds exactly one.
            cells.insert(int(s.x * 2) + 2 * int(s.y * 2));
            // The same point lies in vertical strip int(0.6 x 4) = 2. Four different strips each
            // way show that the points do not line up.
            xs.insert(int(s.x * 4));
            ys.insert(int(s.y * 4));
        }
        EXPECT_EQ(cells.size(), 4u) << "set " << p;
        EXPECT_EQ(xs.size(), 4u) << "set " << p;
        EXPECT_EQ(ys.size(), 4u) << "set " << p;
    }
}

TEST(Sampler, SixteenSamplesMakeSetsOfPermutations)
{
    MultiJittered sampler(16);
    // 16 samples x 83 sets = 1328 entries.
    EXPECT_EQ(sampler.squareSamples().size(), 1328u);
    EXPECT_EQ(sampler.shuffled().size(), 1328u);
    for (int p = 0; p < 83; ++p) {
        std::vector<int> set(sampler.shuffled().begin() + p * 16, sampler.shuffled().begin() + p * 16 + 16);
        std::sort(set.begin(), set.end());
        // After sorting, each set must read 0 to 15: the indices count within their own set, not
        // through the whole array, and none is missing or repeated.
        for (int i = 0; i < 16; ++i) ASSERT_EQ(set[i], i);
    }
}

TEST(Sampler, DrawsRunThroughOneSetBeforeChoosingTheNext)
{
    std::srand(7);
    MultiJittered sampler(9);
    const auto& all = sampler.squareSamples();
    for (int round = 0; round < 4; ++round) {
        std::set<size_t> seen;
        int setIndex = -1;
        for (int i = 0; i < 9; ++i) {
            const Point2 p = sampler.sampleUnitSquare();
            // Finds the drawn point by exact comparison, which works because a draw returns the
            // stored doubles unchanged. Dividing its index by 9 then tells the set it came from.
            const auto it = std::find_if(all.begin(), all.end(), [&](const Point2& q) { return q.x == p.x && q.y == p.y; });
            ASSERT_NE(it, all.end());
            const size_t index = size_t(it - all.begin());
            if (setIndex < 0) setIndex = int(index / 9);
            EXPECT_EQ(int(index / 9), setIndex);
            seen.insert(index);
        }
        EXPECT_EQ(seen.size(), 9u);  // a permutation of the whole set
    }
    // One point a set: every draw chooses a set of its own.
    MultiJittered one(1);
    std::set<double> xs;
    for (int i = 0; i < 40; ++i) xs.insert(one.sampleUnitSquare().x);
    // Sets are chosen at random and may come up again, so 40 draws need not give 40 values; a
    // sampler stuck on one set would give a single one.
    EXPECT_GT(xs.size(), 10u);
}

TEST(Sampler, CountsThatAreNoSquareStillAddressAPointWithEveryDraw)
{
    // The largest square grid within 5 samples is 2 x 2, so four points are generated and the
    // fifth place of each set stays at the origin. The other two samplers take their count from
    // this one.
    MultiJittered from(5);
    BasicSampler basic(from);
    Jittered jittered(from);
    for (const Sampler* s : {static_cast<const Sampler*>(&basic), static_cast<const Sampler*>(&jittered),
                             static_cast<const Sampler*>(&from)}) {
        ASSERT_EQ(s->squareSamples().size(), 5u * 83u);
        ASSERT_EQ(s->unitDiskSamples().size(), 5u * 83u);
        ASSERT_EQ(s->unitHemisphereSamples().size(), 5u * 83u);
        for (int p = 0; p < 83; ++p) {
            const Point2& pad = s->squareSamples()[p * 5 + 4];
            EXPECT_EQ(pad.x, 0.0);
            EXPECT_EQ(pad.y, 0.0);
        }
    }
    // The regular grid puts its points at the cell centres, x running fastest: (0.25, 0.25),
    // (0.75, 0.25), then y = 0.75.
    EXPECT_DOUBLE_EQ(basic.squareSamples()[0].x, 0.25);
    EXPECT_DOUBLE_EQ(basic.squareSamples()[1].x, 0.75);
    EXPECT_DOUBLE_EQ(basic.squareSamples()[2].y, 0.75);
    for (const Point2& p : jittered.squareSamples()) {
        EXPECT_GE(p.x, 0.0);
        EXPECT_LE(p.x, 1.0);
    }
    SampleCursor cursor;
    for (int i = 0; i < 3000; ++i) {
        const Point2 p = basic.sampleUnitSquare(cursor);
        // The 0 comes from the filler point, which is drawn like the others.
        EXPECT_TRUE(p.x == 0.0 || p.x == 0.25 || p.x == 0.75);
    }
    EXPECT_EQ(basic.cursor().count, 0u);  // a cursor of its own leaves the sampler's draw position alone
    EXPECT_EQ(cursor.count, 3000u);
}

TEST(Sampler, DiskAndHemisphereSetsAreFilledWithTheirDensities)
{
    MultiJittered sampler(256);
    // The densities are judged by averages over all 256 x 83 = 21248 points, enough for a
    // tolerance of 0.01 without a fixed seed.
    double sumZ = 0.0, sumR2 = 0.0;
    for (const Point2& d : sampler.unitDiskSamples()) {
        const double r2 = d.x * d.x + d.y * d.y;
        // Points on the rim may exceed 1 by rounding, hence the small allowance.
        ASSERT_LE(r2, 1.0 + 1e-12);
        sumR2 += r2;
    }
    for (const Point3& h : sampler.unitHemisphereSamples()) {
        ASSERT_NEAR(h.x * h.x + h.y * h.y + h.z * h.z, 1.0, 1e-12);
        ASSERT_GE(h.z, 0.0);
        sumZ += h.z;
    }
    const double n = double(sampler.unitHemisphereSamples().size());
    EXPECT_NEAR(sumR2 / n, 0.5, 0.01);        // uniform over the disk: E[r^2] = 1/2
    EXPECT_NEAR(sumZ / n, 2.0 / 3.0, 0.01);   // density cos(theta)/pi: E[cos(theta)] = 2/3
    SampleCursor at;
    const Point3 h = sampler.sampleHemisphere(at);
    EXPECT_NEAR(h.x * h.x + h.y * h.y + h.z * h.z, 1.0, 1e-12);
}

TEST(Sampler, ACountBelowOneIsOne)
{
    MultiJittered sampler(-3);
    EXPECT_EQ(sampler.getNumSamples(), 1);
    EXPECT_EQ(sampler.squareSamples().size(), 83u);
    sampler.sampleUnitSquare();
    // clone returns a sampler that the caller has to delete. The copy must carry the corrected
    // count of 1, not the -3 that was asked for.
    std::unique_ptr<Sampler> copy(sampler.clone());
    EXPECT_EQ(copy->getNumSamples(), 1);
    EXPECT_EQ(copy->squareSamples().size(), 83u);
}

}  // namespace
