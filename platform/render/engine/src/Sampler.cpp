/*
 * Prepares sets of sample points in advance and deals them out one at a time. A generator fills
 * numSets sets of numSamples points in the unit square, and mapSamples then derives a disk and a
 * hemisphere point from each, so it has to run last. A draw picks a random set whenever a new set
 * begins and follows that set's shuffled order. Progress is kept in the caller's cursor, so
 * several cursors can draw from one sampler.
 */
#include "render/Sampler.h"

#include <cmath>
#include <algorithm>
#include <cstdlib>
#include <ctime>

// The mask limits values to 0 through 32767 whatever RAND_MAX is, and kRandScale depends on that
// range.
int crtRand()
{
    return std::rand() & 0x7FFF;
}

namespace {

constexpr float kRandScale = 1.0f / 32767.0f;
constexpr double kPi = 3.14159265358979323846;

// The standard library's random shuffle over the C generator, as the run-time did it.
void randomShuffle(std::vector<int32_t>& list)
{
    for (size_t i = 1; i < list.size(); ++i) {
        const size_t j = static_cast<size_t>(crtRand()) % (i + 1);
        if (i != j) std::swap(list[i], list[j]);
    }
}

}  // namespace

Sampler::Sampler() : Sampler(1) {}

Sampler::Sampler(int32_t samples)
    // A set of no points would make every draw divide by zero: the smallest set has one point.
    : numSamples(samples < 1 ? 1 : samples)
{
    // The parameter hides the member of the same name, hence this->. No points exist yet; until a
    // generator fills them, draws return their fallback.
    this->samples.reserve(static_cast<size_t>(numSamples) * static_cast<size_t>(numSets));
    setupShuffledIndices();
}

// Stores one permutation of 0 to numSamples - 1 per set, end to end, so that set p begins at p *
// numSamples.
void Sampler::setupShuffledIndices()
{
    shuffledIndices.clear();
    shuffledIndices.reserve(static_cast<size_t>(numSamples) * static_cast<size_t>(numSets));
    std::vector<int32_t> list(static_cast<size_t>(numSamples));
    for (int32_t i = 0; i < numSamples; ++i) list[static_cast<size_t>(i)] = i;
    for (int32_t p = 0; p < numSets; ++p) {
        randomShuffle(list);
        shuffledIndices.insert(shuffledIndices.end(), list.begin(), list.end());
    }
}

int32_t Sampler::gridSide() const
{
    // Rounds down: 10 samples give a side of 3 and thus 9 generated points per set.
    return static_cast<int32_t>(std::sqrt(static_cast<float>(numSamples)));
}

namespace {

// The index of the next point of the set the cursor stands in, choosing a new set at each set's start.
template <class T>
const T* nextPoint(const std::vector<T>& set, const std::vector<int32_t>& shuffled, int32_t numSamples,
                   int32_t numSets, SampleCursor& at)
{
    const uint32_t n = static_cast<uint32_t>(numSamples);
    // The jump is the offset of the chosen set. With 16 samples, set 5 gives 80; at count 18 the
    // index is 82, and if the shuffled entry there is 7, point 87 is returned.
    if (at.count % n == 0) at.jump = ((at.ownGenerator ? at.next() : crtRand()) % numSets) * numSamples;
    const size_t index = static_cast<size_t>(at.jump) + static_cast<size_t>(at.count % n);
    if (set.empty() || index >= shuffled.size()) return nullptr;
    const size_t point = static_cast<size_t>(at.jump) + static_cast<size_t>(shuffled[index]);
    if (point >= set.size()) return nullptr;
    ++at.count;
    return &set[point];
}

}  // namespace

Point2 Sampler::sampleUnitSquare(SampleCursor& at) const
{
    const Point2* p = nextPoint(samples, shuffledIndices, numSamples, numSets, at);
    return p ? *p : Point2{};
}

Point2 Sampler::sampleUnitDisk(SampleCursor& at) const
{
    const Point2* p = nextPoint(diskSamples, shuffledIndices, numSamples, numSets, at);
    return p ? *p : Point2{};
}

Point3 Sampler::sampleHemisphere(SampleCursor& at) const
{
    const Point3* p = nextPoint(hemisphereSamples, shuffledIndices, numSamples, numSets, at);
    // The fallback is the pole, because a zero vector would not be a direction.
    return p ? *p : Point3{0.0, 0.0, 1.0};
}

// Moves sets of perSet points to a stride of numSamples, leaving the extra slots at their default.
// With 10 samples and 9 points, set 1 moves from index 9 to 10; otherwise the offsets used by
// nextPoint would fall into the wrong set. The caller must pass perSet no larger than numSamples.
void Sampler::padSets(std::vector<Point2>& filled, int32_t perSet) const
{
    std::vector<Point2> padded(static_cast<size_t>(numSamples) * static_cast<size_t>(numSets));
    for (int32_t p = 0; p < numSets; ++p)
        for (int32_t i = 0; i < perSet; ++i)
            padded[static_cast<size_t>(p) * numSamples + i] = filled[static_cast<size_t>(p) * perSet + i];
    filled.swap(padded);
}

void Sampler::mapSamples()
{
    diskSamples.clear();
    hemisphereSamples.clear();
    diskSamples.reserve(samples.size());
    hemisphereSamples.reserve(samples.size());
    for (const Point2& s : samples) {
        // Concentric map of the square [-1, 1]^2 onto the disk: equal areas stay equal.
        const double a = 2.0 * s.x - 1.0, b = 2.0 * s.y - 1.0;
        double r = 0.0, phi = 0.0;
        // The diagonals cut the square into four triangles; in each, the dominant coordinate gives
        // the radius and the ratio the angle. The point (0.5, 1) has a = 0 and b = 1, so r is 1
        // and phi is pi / 2.
        if (a > -b) {
            if (a > b) {
                r = a;
                phi = (kPi / 4.0) * (b / a);
            } else {
                r = b;
                phi = (kPi / 4.0) * (2.0 - a / b);
            }
        } else if (a < b) {
            r = -a;
            phi = (kPi / 4.0) * (4.0 + b / a);
        } else {
            r = -b;
            // The center, a = b = 0, ends up in this branch, the only one where the divisor can be
            // zero.
            phi = b != 0.0 ? (kPi / 4.0) * (6.0 - a / b) : 0.0;
        }
        diskSamples.push_back({r * std::cos(phi), r * std::sin(phi)});
        // Cosine-weighted hemisphere: z = cos(theta) with cos^2 uniform gives the density cos(theta) / pi.
        const double az = 2.0 * kPi * s.x;
        // The squares of the two roots add up to one, so the point has unit length.
        const double cosTheta = std::sqrt(1.0 - s.y);
        const double sinTheta = std::sqrt(s.y);
        hemisphereSamples.push_back({sinTheta * std::cos(az), sinTheta * std::sin(az), cosTheta});
    }
}

// Takes over the other sampler's size and index lists, then replaces its points with this class's
// own pattern.
BasicSampler::BasicSampler(const Sampler& other) : Sampler(other)
{
    generateSamples();
}

// Uses the cell centers of a regular grid, so every set holds the same points; a side of 4 starts
// at (0.125, 0.125).
void BasicSampler::generateSamples()
{
    const int32_t r = gridSide();
    std::vector<Point2> filled;
    filled.reserve(static_cast<size_t>(numSamples) * numSets);
    for (int32_t p = 0; p < numSets; ++p)
        for (int32_t j = 0; j < r; ++j)
            for (int32_t k = 0; k < r; ++k) filled.push_back({(k + 0.5) / r, (j + 0.5) / r});
    padSets(filled, r * r);
    samples.swap(filled);
    mapSamples();
}

Jittered::Jittered(const Sampler& other) : Sampler(other)
{
    generateSamples();
}

void Jittered::generateSamples()
{
    // Reseeds the C generator that crtRand shares, so later draws elsewhere follow from this seed
    // too. Calls within one second repeat the same points.
    std::srand(static_cast<unsigned>(std::time(nullptr)));
    const int32_t r = gridSide();
    const float rf = static_cast<float>(r);
    std::vector<Point2> filled;
    filled.reserve(static_cast<size_t>(numSamples) * numSets);
    for (int32_t p = 0; p < numSets; ++p)
        for (int32_t j = 0; j < r; ++j)
            for (int32_t k = 0; k < r; ++k) {
                const float a = static_cast<float>(crtRand());
                const float b = static_cast<float>(crtRand());
                // Puts one random point in each cell of the grid. The first number drawn goes to y
                // and the second to x.
                filled.push_back({(static_cast<float>(k) + b * kRandScale) / rf,
                                  (static_cast<float>(j) + a * kRandScale) / rf});
            }
    padSets(filled, r * r);
    samples.swap(filled);
    mapSamples();
}

MultiJittered::MultiJittered(int32_t count) : Sampler(count)
{
    generateSamples();
}

MultiJittered::MultiJittered(const Sampler& other) : Sampler(other)
{
    generateSamples();
}

void MultiJittered::generateSamples()
{
    const int32_t r = gridSide();
    const float w = 1.0f / static_cast<float>(numSamples);
    const size_t n = static_cast<size_t>(numSamples);
    // Sets are laid out at their final stride from the start, so padSets is not needed here.
    samples.assign(n * static_cast<size_t>(numSets), Point2{});
    for (int32_t p = 0; p < numSets; ++p)
        for (int32_t j = 0; j < r; ++j)
            for (int32_t k = 0; k < r; ++k) {
                Point2& pt = samples[p * n + static_cast<size_t>(j * r + k)];
                // For a square count, each of the numSamples strips in x and in y gets one point,
                // and so does each coarse cell. With 16 samples, j = 1 and k = 2 give x strip 6
                // and y strip 9.
                const float x = static_cast<float>(j * r + k) * w + static_cast<float>(crtRand()) * kRandScale * w;
                const float y = static_cast<float>(k * r + j) * w + static_cast<float>(crtRand()) * kRandScale * w;
                pt.x = x;
                pt.y = y;
            }
    auto pick = [r](int32_t k) {
        return k + static_cast<int32_t>(static_cast<float>(crtRand()) * kRandScale * static_cast<float>(r - k));
    };
    // Shuffle x within each row, then y within each column; the value held in the exchange is a float.
    auto shuffle = [&](double Point2::*coordinate, bool rows) {
        for (int32_t p = 0; p < numSets; ++p)
            for (int32_t j = 0; j < r; ++j)
                for (int32_t k = 0; k < r; ++k) {
                    // rand() * q reaches 1 at 32767, which would pick one past the row's end.
                    const int32_t m = std::min(pick(k), r - 1);
                    // The x values within a row share one coarse column, and the y values within a
                    // column group share one coarse row. Exchanging them therefore keeps one point
                    // per strip and per coarse cell.
                    const size_t a = rows ? static_cast<size_t>(j * r + k) : static_cast<size_t>(k * r + j);
                    const size_t b = rows ? static_cast<size_t>(j * r + m) : static_cast<size_t>(m * r + j);
                    double& va = samples[p * n + a].*coordinate;
                    double& vb = samples[p * n + b].*coordinate;
                    const float t = static_cast<float>(va);
                    va = vb;
                    vb = t;
                }
    };
    shuffle(&Point2::x, true);
    shuffle(&Point2::y, false);
    mapSamples();
}
