// Sample sets of the unit square, the unit disk and the hemisphere, handed out set by set in a shuffled order.
#pragma once

#include <cstdint>
#include <vector>

struct Point2 {
    double x = 0.0, y = 0.0;
};

struct Point3 {
    double x = 0.0, y = 0.0, z = 0.0;
};

// Where a caller stands in the sets: the threaded cameras give each worker its own, so that one worker's
// draws do not move another's. A cursor with a seed chooses its sets with a generator of its own (the C
// library's generator takes a lock on every call, which four workers drawing at once would queue on).
struct SampleCursor {
    uint32_t count = 0;
    int32_t jump = 0;
    bool ownGenerator = false;
    uint32_t seed = 0;

    static SampleCursor seeded(uint32_t s) { return SampleCursor{0, 0, true, s}; }
    // The platform run-time's generator: 0 to 32767.
    int next()
    {
        seed = seed * 214013u + 2531011u;
        return static_cast<int>((seed >> 16) & 0x7FFFu);
    }
};

class Sampler {
public:
    Sampler();
    explicit Sampler(int32_t samples);
    Sampler(const Sampler&) = default;
    Sampler& operator=(const Sampler&) = default;

    virtual Sampler* clone() const = 0;
    virtual ~Sampler() = default;
    virtual void generateSamples() = 0;

    void setupShuffledIndices();
    int32_t getNumSamples() const { return numSamples; }

    Point2 sampleUnitSquare() { return sampleUnitSquare(own); }
    Point2 sampleUnitDisk() { return sampleUnitDisk(own); }
    Point3 sampleHemisphere() { return sampleHemisphere(own); }
    Point2 sampleUnitSquare(SampleCursor& at) const;
    Point2 sampleUnitDisk(SampleCursor& at) const;
    Point3 sampleHemisphere(SampleCursor& at) const;

    const std::vector<Point2>& squareSamples() const { return samples; }
    const std::vector<Point2>& unitDiskSamples() const { return diskSamples; }
    const std::vector<Point3>& unitHemisphereSamples() const { return hemisphereSamples; }
    const std::vector<int32_t>& shuffled() const { return shuffledIndices; }
    int32_t setCount() const { return numSets; }
    const SampleCursor& cursor() const { return own; }

protected:
    // r: the side of the square grid the generators fill, the integer part of the square root of the count.
    int32_t gridSide() const;
    // Fills the sets that the square set stands for: the disk (concentric map) and the hemisphere with
    // density cos(theta) / pi, one point for each square point.
    void mapSamples();
    // Pads each set of r x r points to the full count with (0, 0), so every draw addresses a point.
    void padSets(std::vector<Point2>& filled, int32_t perSet) const;

    int32_t numSamples = 1;
    int32_t numSets = 83;
    std::vector<Point2> samples;
    std::vector<int32_t> shuffledIndices;
    std::vector<Point2> diskSamples;
    std::vector<Point3> hemisphereSamples;
    SampleCursor own;  // count and jump of the draws without a cursor of their own
};

// Copying any generator from another sampler takes its count and sets and generates anew, which gives an
// equivalent sampler; clones are made that way.
class BasicSampler : public Sampler {
public:
    BasicSampler() = default;
    explicit BasicSampler(const Sampler& other);
    BasicSampler(const BasicSampler& other) : BasicSampler(static_cast<const Sampler&>(other)) {}
    Sampler* clone() const override { return new BasicSampler(*this); }
    void generateSamples() override;
};

class Jittered : public Sampler {
public:
    explicit Jittered(const Sampler& other);
    Jittered(const Jittered& other) : Jittered(static_cast<const Sampler&>(other)) {}
    Sampler* clone() const override { return new Jittered(*this); }
    void generateSamples() override;
};

class MultiJittered : public Sampler {
public:
    explicit MultiJittered(int32_t samples);
    explicit MultiJittered(const Sampler& other);
    MultiJittered(const MultiJittered& other) : MultiJittered(static_cast<const Sampler&>(other)) {}
    Sampler* clone() const override { return new MultiJittered(*this); }
    void generateSamples() override;
};

// The C library's generator in the range the platform's run-time gives it (0 to 32767), which the
// generators' scale 1/32767 assumes.
int crtRand();
