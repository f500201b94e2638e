// Growth of the scene's arrays: filling one with 100,000 elements replaces its storage a few dozen times,
// not once per growth step, and keeps every element; small arrays still grow by their step.
#include <gtest/gtest.h>

#include <cstdint>
#include <functional>
#include <string>
#include <vector>

#include "GLArray.h"
#include "GLGrowth.h"
#include "GLLines.h"
#include "GLMath.h"
#include "GLPointerArray.h"
#include "GLScene.h"
#include "GLVectorArray.h"

namespace {

constexpr uint32_t kMany = 100000;

struct Filling {
    uint32_t replacements = 0;   // times the capacity changed, each a new storage
    uint64_t copied = 0;         // elements carried over into the new storages
    std::vector<uint32_t> firstCapacities;
};

// Calls add(i) for i in 0..n-1 and watches the capacity after each.
Filling fill(uint32_t n, const std::function<void(uint32_t)>& add, const std::function<uint32_t()>& capacity) {
    Filling f;
    uint32_t held = capacity();
    for (uint32_t i = 0; i < n; ++i) {
        add(i);
        const uint32_t now = capacity();
        if (now == held) continue;
        ++f.replacements;
        f.copied += i;
        if (f.firstCapacities.size() < 3) f.firstCapacities.push_back(now);
        held = now;
    }
    return f;
}

// A scene whose entity list can be watched.
class WatchedScene : public GLScene {
public:
    uint32_t entityCapacity() const { return entities.getCapacity(); }
};

TEST(SceneArrayGrowth, HundredThousandAdditionsReplaceTheStorageRarely) {
    GLObjectArray objects;
    GLName name;
    GLUIntArray values;
    GLVectorArray vectors;
    GLVectorArray counted;  // grown one element at a time through setCount
    GLArray<uint32_t*> pointers;
    GLMatrixArray matrices;
    uint32_t slot = 0;

    struct Case {
        std::string what;
        std::function<void(uint32_t)> add;
        std::function<uint32_t()> capacity;
        std::function<bool()> kept;  // a sample of the elements after the filling
    };
    const std::vector<Case> cases = {
        {"GLObjectArray", [&](uint32_t i) { objects.add(i % 2 ? &name : nullptr); },
         [&] { return objects.getCapacity(); },
         [&] {
             return objects.getCount() == kMany && objects.getAt(1) == &name && objects.getAt(kMany - 2) == nullptr;
         }},
        {"GLUIntArray", [&](uint32_t i) { values.add(i * 3); }, [&] { return values.getCapacity(); },
         [&] { return values.getCount() == kMany && *values.at(0) == 0 && *values.at(kMany - 1) == (kMany - 1) * 3; }},
        {"GLVectorArray", [&](uint32_t i) { vectors.append(GLVector(i, 0, 1)); }, [&] { return vectors.getCapacity(); },
         [&] { return vectors.getCount() == kMany && *vectors.at(7) == GLVector(7, 0, 1) &&
                      *vectors.last() == GLVector(kMany - 1, 0, 1); }},
        {"GLVectorArray::setCount", [&](uint32_t i) { counted.setCount(i + 1); }, [&] { return counted.getCapacity(); },
         [&] { return counted.getCount() == kMany && *counted.at(kMany - 1) == GLVector(); }},
        {"GLArray", [&](uint32_t) { pointers.append(&slot); }, [&] { return pointers.getCapacity(); },
         [&] { return pointers.getCount() == kMany && pointers.at(0) == &slot && *pointers.last() == &slot; }},
        {"GLMatrixArray", [&](uint32_t i) {
             GLMatrix m;
             m.setTranslation(i, 0, 0);
             matrices.append(m);
         },
         [&] { return matrices.getCapacity(); },
         [&] {
             GLMatrix first, last;
             first.setTranslation(0, 0, 0);
             last.setTranslation(kMany - 1, 0, 0);
             return matrices.getCount() == kMany && *matrices.at(0) == first && *matrices.last() == last;
         }},
    };
    for (const Case& c : cases) {
        const Filling f = fill(kMany, c.add, c.capacity);
        // With the fixed step of 10 it was 10,000 replacements and about 500 million copied elements.
        EXPECT_LE(f.replacements, 40u) << c.what;
        EXPECT_LE(f.copied, 3ull * kMany) << c.what;
        EXPECT_TRUE(c.kept()) << c.what;
        EXPECT_EQ(f.firstCapacities, (std::vector<uint32_t>{10, 20, 30})) << c.what;
    }
    // The step itself is what the arrays keep (and what the records of the value arrays carry).
    EXPECT_EQ(objects.getGrowBy(), 10);
    EXPECT_EQ(values.getGrowBy(), 10);
    EXPECT_EQ(vectors.getGrowBy(), 10);
}

TEST(SceneArrayGrowth, SceneOfHundredThousandLines) {
    WatchedScene scene;
    const Filling f = fill(
        kMany, [&](uint32_t i) { scene.addEntity(new GLLine(GLVector(i, 0, 0), GLVector(i, 1, 0), 1)); },
        [&] { return scene.entityCapacity(); });
    EXPECT_LE(f.replacements, 40u);
    EXPECT_EQ(scene.getEntityCount(), kMany);
    EXPECT_NE(scene.getEntity(kMany - 1), nullptr);
    GLVector low, high;
    const GLExtents e = scene.getExtents();
    e.getMin(low);
    e.getMax(high);
    EXPECT_EQ(low, GLVector(0, 0, 0));
    EXPECT_EQ(high, GLVector(kMany - 1, 1, 0));
}

TEST(SceneArrayGrowth, StepsAndTheThirtyTwoBitEnd) {
    struct Case {
        uint32_t capacity;
        int32_t step;
        uint64_t grown;
    };
    const Case cases[] = {
        {0, 10, 10},                          // an empty array takes its step
        {0, 0, 1},                            // a step below 1 is 1
        {3, -4, 4},
        {100, 1000, 1100},                    // a step larger than half stays the step
        {1000, 10, 1500},
        {3000000000u, 10, UINT32_MAX},        // half would pass the end: up to the end
        {UINT32_MAX - 5, 10, uint64_t(UINT32_MAX) + 5},  // the step itself passes it: refused as before
    };
    for (const Case& c : cases) EXPECT_EQ(GLGrownCapacity(c.capacity, c.step), c.grown) << c.capacity << " " << c.step;
}

}  // namespace
