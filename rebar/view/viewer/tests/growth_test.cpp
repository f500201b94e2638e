// The viewer's scene takes a large drawing in linear time: each layer's storage grows in proportion to
// what it holds, so it is replaced a few dozen times for 100,000 objects, not every tenth addition (each
// replacement copies the whole layer).
#include <gtest/gtest.h>

#include <vector>

#include "GLLines.h"
#include "GLScene2D_3D.h"

namespace {

class Layers : public GLScene2D_3D {
public:
    GLObjectArray& layer(bool twoD) { return twoD ? objects2D : entities; }
    bool add(bool twoD, GLEntity* e) { return twoD ? add2DEntity(e) : add3DEntity(e); }
};

TEST(TwoLayerSceneGrowth, EachLayerIsReplacedLogarithmicallyOftenAndRefillsAfterClearing) {
    constexpr int kObjects = 100000;
    for (bool twoD : {true, false}) {
        SCOPED_TRACE(twoD ? "2D layer" : "3D layer");
        Layers scene;
        for (int round = 0; round < 2; ++round) {
            int replaced = 0;
            uint32_t capacity = scene.layer(twoD).getCapacity();
            std::vector<GLEntity*> added;
            for (int i = 0; i < kObjects; ++i) {
                added.push_back(new GLLine(GLVector(i, 0, 0), GLVector(i, 1, 0), 1));
                ASSERT_TRUE(scene.add(twoD, added.back()));
                if (scene.layer(twoD).getCapacity() != capacity) ++replaced, capacity = scene.layer(twoD).getCapacity();
            }
            EXPECT_LE(replaced, 40) << "round " << round;
            ASSERT_EQ(scene.layer(twoD).getCount(), uint32_t(kObjects));
            for (int i : {0, 1, kObjects / 2, kObjects - 1}) EXPECT_EQ(scene.layer(twoD).getAt(i), added[i]);
            GLVector max, min;
            scene.setLayers(twoD ? GLScene2D_3D::Layer2D : GLScene2D_3D::Layer3D);
            scene.getExtents().getMax(max);
            EXPECT_EQ(max.x, kObjects - 1.0);
            // Emptied (a new density), the scene is read again.
            scene.clearAll();
            EXPECT_EQ(scene.layer(twoD).getCount(), 0u);
        }
    }
}

}  // namespace
