// Materials, the material library with its standard table, and lights, checked through the call record.
#include <gtest/gtest.h>

#include <GL/gl.h>

#include <cstring>
#include <vector>

#include "GLException.h"
#include "GLMaterial.h"
#include "GLScene.h"
#include "gl_window.h"

namespace {

// Flattens the call record to text so that a test can compare a whole run of GL calls, order and
// arguments included, in one EXPECT_EQ. The tests call gl::startRecording just before the step
// they check, so the list holds that step's calls only.
std::vector<std::string> recorded() {
    std::vector<std::string> out;
    for (const gl::Call& c : gl::calls()) out.push_back(c.text());
    return out;
}

// Allocates with new and keeps no pointer: every caller passes the result straight to
// GLMatLib::add. Alpha is fixed at 1.
GLMaterial* coloured(float r, float g, float b) {
    float d[4] = {r, g, b, 1};
    return new GLMaterial(d);
}

TEST(MatLib, AppliesOnlyWhatChanged) {
    GlWindow w;
    ASSERT_TRUE(w.ok());
    GLMatLib lib;
    EXPECT_EQ(lib.getMaterial(0), nullptr);
    // A null material takes no slot. The first real one returns 1 although its index is 0, so add
    // answers with a count and not with an index.
    EXPECT_EQ(lib.add(nullptr), 0u);
    EXPECT_EQ(lib.add(coloured(1, 0, 0)), 1u);
    lib.add(coloured(0, 1, 0));
    lib.add(coloured(0, 0, 1));

    gl::startRecording();
    // Indices start at 0, so 2 is the blue material, added third. The second applyColor adds no
    // call because the colour is already current.
    lib.select(2);
    lib.applyColor();
    lib.applyColor();
    EXPECT_EQ(recorded(), std::vector<std::string>{"glColor4fv(0, 0, 1, 1)"});

    gl::startRecording();
    // The first call sends five parameters, the second none. The colour then goes out again
    // although it was sent above: applying a material makes the earlier colour stale.
    lib.applyMaterial(GL_FRONT_AND_BACK);
    lib.applyMaterial(GL_FRONT_AND_BACK);
    lib.applyColor();
    EXPECT_EQ(recorded(), (std::vector<std::string>{
                              "glMaterialfv(1032, 4608, 0.200000003, 0.200000003, 0.200000003, 1)",
                              "glMaterialfv(1032, 4609, 0, 0, 1, 1)",
                              "glMaterialfv(1032, 4610, 0.100000001, 0.100000001, 0.100000001, 1)",
                              "glMaterialfv(1032, 5632, 0, 0, 0, 1)", "glMaterialf(1032, 5633, 0)",
                              "glColor4fv(0, 0, 1, 1)"}));

    gl::startRecording();
    lib.select(2);  // the same index keeps the flags
    lib.applyColor();
    lib.applyLight(1);
    EXPECT_EQ(recorded(), (std::vector<std::string>{
                              "glLightfv(16385, 4609, 0, 0, 1, 1)",
                              "glLightfv(16385, 4610, 0.100000001, 0.100000001, 0.100000001, 1)",
                              "glLightfv(16385, 4608, 0.200000003, 0.200000003, 0.200000003, 1)"}));

    // Nothing is sent for an index outside the library, or after a reset.
    gl::startRecording();
    // Three materials make 0 to 2 the valid indices, so 7 leaves applyColor with nothing to send.
    lib.select(7);
    lib.applyColor();
    lib.reset();
    EXPECT_EQ(lib.getSelected(), -1);
    lib.applyMaterial(GL_FRONT);
    EXPECT_TRUE(gl::calls().empty());
}

TEST(MatLib, StandardMaterialsFromTheResourceLibrary) {
    GLMatLib lib;
    // This material takes index 0 and moves the loaded ones up by one: 4 and 144 below are entries
    // 3 and 143 of the table, counted from 0.
    lib.add(coloured(0.5f, 0.5f, 0.5f));
    ASSERT_TRUE(lib.loadFromResource());
    // Guarantees that the loop reaches the translucent index 144.
    ASSERT_GE(lib.getCount(), 146u);
    // Indices count over the whole library, the material added first included.
    for (uint32_t i = 0; i < lib.getCount(); ++i) {
        const GLMaterial* m = lib.getMaterial(static_cast<int32_t>(i));
        bool translucent = i == 4 || i == 144;
        // Alpha is carried over unscaled. With the colours' factor of 0.4 the ambient alpha of a
        // translucent entry would be 0.08, not 0.2.
        EXPECT_EQ(m->diffuse[3], translucent ? 0.2f : 1.0f) << i;
        EXPECT_EQ(m->ambient[3], translucent ? 0.2f : 1.0f) << i;
        EXPECT_EQ(m->specular[3], translucent ? 0.2f : 1.0f) << i;
        // Index 0 came from the constructor, which does not derive specular from the colour: the
        // test above shows 0.1 for a blue material.
        if (i > 0)
            for (int k = 0; k < 3; ++k) {
                EXPECT_EQ(m->ambient[k], m->diffuse[k] * 0.4f) << i;
                EXPECT_EQ(m->specular[k], m->diffuse[k] * 0.4f) << i;
            }
    }
}

TEST(MatLib, TableRecordsAndTheirCount) {
    // Builds a 12-byte header, with the count in its first 4 bytes and zeros after it, then four
    // floats a record. The count is passed apart from the colours so that the two can disagree.
    auto table = [](uint32_t count, std::vector<float> colours) {
        std::vector<uint8_t> bytes(12 + colours.size() * 4);
        std::memcpy(bytes.data(), &count, 4);
        std::memcpy(bytes.data() + 12, colours.data(), colours.size() * 4);
        return bytes;
    };
    GLMatLib lib;
    auto one = table(1, {1.0f, 0.5f, 0.0f, 1.0f});
    ASSERT_TRUE(lib.loadFromData(one.data(), one.size()));
    const GLMaterial* m = lib.getMaterial(0);
    EXPECT_EQ(m->ambient[0], 0.4f);
    EXPECT_EQ(m->ambient[1], 0.2f);
    EXPECT_EQ(m->ambient[2], 0.0f);
    EXPECT_EQ(m->ambient[3], 1.0f);
    EXPECT_EQ(m->specular[1], 0.2f);
    EXPECT_EQ(m->shininess, 0.0f);

    // A count the data does not hold adds nothing.
    auto lying = table(3, {1, 1, 1, 1, 0, 0, 0, 1});
    EXPECT_FALSE(lib.loadFromData(lying.data(), lying.size()));
    // 0x10000000 records of 16 bytes are 2^32 bytes, which wraps to 0 in 32-bit arithmetic. A size
    // check done that way would accept this data.
    auto huge = table(0x10000000u, {1, 1, 1, 1});
    EXPECT_FALSE(lib.loadFromData(huge.data(), huge.size()));
    // One byte short of the header.
    EXPECT_FALSE(lib.loadFromData(one.data(), 11));
    EXPECT_EQ(lib.getCount(), 1u);
}

TEST(Lights, SendPositionAndParameters) {
    GlWindow w;
    ASSERT_TRUE(w.ok());
    GLDirectionLight sun(0);
    gl::startRecording();
    // Light 0 is GL_LIGHT0, 16384. The position goes out with a fourth component of 0, which
    // OpenGL reads as a direction; the omni light below sends 1, a point.
    sun.applyPosition();
    EXPECT_EQ(recorded(), (std::vector<std::string>{
                              "glLightf(16384, 4614, 180)",
                              "glLightfv(16384, 4609, 0.800000012, 0.800000012, 0.800000012, 1)",
                              "glLightfv(16384, 4610, 0.100000001, 0.100000001, 0.100000001, 1)",
                              "glLightfv(16384, 4608, 0.200000003, 0.200000003, 0.200000003, 1)",
                              "glLightf(16384, 4613, 0)", "glEnable(16384)", "glLightfv(16384, 4611, 0, 0, 0, 0)",
                              "glLightfv(16384, 4612, 0, 0, 0)"}));
    // Applied once; setters of spot values do not resend, a new material does.
    gl::startRecording();
    sun.setSpotCutoff(30);
    sun.applyPosition();
    EXPECT_EQ(gl::countCalls("glLightf"), 0u);
    sun.setMaterial(GLMaterial());
    sun.applyPosition();
    // The record still runs from before setSpotCutoff, so both calls come from this last
    // applyPosition. They are the two glLightf lines of the list above; glLightfv is counted under
    // its own name.
    EXPECT_EQ(gl::countCalls("glLightf"), 2u);

    GLOmniLight bulb(1);
    bulb.setPosition(GLVector(1, 2, 3));
    // A disabled light still sends its position, with glDisable in the place of glEnable.
    bulb.setEnabled(false);
    EXPECT_FALSE(bulb.isEnabled());
    gl::startRecording();
    bulb.applyPosition();
    auto calls = recorded();
    EXPECT_EQ(calls.back(), "glLightfv(16385, 4611, 1, 2, 3, 1)");
    EXPECT_EQ(calls[calls.size() - 2], "glDisable(16385)");
    GLfloat position[4];
    glGetLightfv(GL_LIGHT1, GL_POSITION, position);
    EXPECT_EQ(position[2], 3.0f);  // reached Mesa (the model-view matrix is the identity)

    // In a scene the position passes through the scene transform (the identity here).
    GLScene scene;
    auto* held = new GLOmniLight(2);
    held->setPosition(GLVector(4, 5, 6));
    scene.addLight(held);
    EXPECT_EQ(held->getOwner(), &scene);
    gl::startRecording();
    held->applyPosition();
    EXPECT_EQ(recorded().back(), "glLightfv(16386, 4611, 4, 5, 6, 1)");
}

}  // namespace
