// Text entities: lines, layout along the text's direction, the display list and the style index.
#include <gtest/gtest.h>

#include <GL/gl.h>

#include <algorithm>
#include <cmath>
#include <memory>

#include "GLException.h"
#include "GLText.h"
#include "scene_window.h"
#include "win/msgbox.h"

namespace {

// The box of character k's placed faces.
GLExtents boxOf(const GLText& text, uint32_t k) {
    // Reads the faces that the last layout has placed, so a test asks the text for its extents
    // first.
    GLExtents e;
    const GLFacesArray* faces = text.getCharFaces(k);
    for (uint32_t f = 0; f < faces->getCount(); ++f)
        for (uint32_t i = 0; i < faces->at(f)->getPoints().getCount(); ++i) e.addPoint(*faces->at(f)->getPoints().at(i));
    return e;
}

GLVector minOf(const GLExtents& e) {
    GLVector v;
    e.getMin(v);
    return v;
}

// Puts one material and one style into the scene, both at index 0, where the texts of these tests
// look for them.
struct TextScene : SceneWindow {
    GLTextStyle* style = new GLTextStyle;
    TextScene() : SceneWindow(100, 100) {
        const float white[4] = {1, 1, 1, 1};
        scene->addMaterial(new GLMaterial(white));
        scene->addTextStyle(style);
    }
    // The width of a character's cell at height 2.0, taken by placing it in a list that is thrown
    // away. A test with another height has to scale the result.
    double cell(char c) {
        double step = 0;
        GLFacesArray placed;
        style->makeCharFaces(placed, uint8_t(c), step, GLMatrix(), GLVector(), 2.0);
        placed.deleteAll();
        return step;
    }
};

}  // namespace

TEST(Texts, LinesAndTheirPlaces) {
    TextScene w;
    auto* text = new GLText(u"AB\nC", 0);
    text->height = 2.0;
    text->position = GLVector(1, 5, 0);
    w.scene->addEntity(text);
    ASSERT_EQ(text->getLineCount(), 2u);
    EXPECT_EQ(text->getCharCount(), 3u);
    // Called for the layout it does; the result itself is not needed.
    text->getExtents();
    double gap = 0;
    w.style->getLineGap(2.0, gap);
    const GLVector a = minOf(boxOf(*text, 0)), b = minOf(boxOf(*text, 1)), c = minOf(boxOf(*text, 2));
    // The left edges differ by exactly one cell only while both glyphs begin equally far from
    // their pen positions; other letters may need a correction here.
    EXPECT_NEAR(b.x - a.x, w.cell('A'), 1e-9);
    EXPECT_NEAR(b.y, a.y, 1e-9);
    EXPECT_NEAR(c.x, a.x, 1e-9);
    // The next line lies lower by the height and the font's line gap.
    EXPECT_NEAR(a.y - c.y, 2.0 + gap, 1e-9);
    EXPECT_GE(a.x, 1.0);

    // Only the line feed splits and is dropped; a carriage return stays in its line. A line feed
    // at the end opens one more, empty line, and an empty text has one line, while a null text has
    // none.
    struct Case { const char16_t* text; std::vector<std::string> lines; } cases[] = {
        {u"ab\r\ncd\r\n", {"ab\r", "cd\r", ""}},
        {u"", {""}},
        {u"\u4e2d", {"\\U+4e2d"}},
    };
    for (const Case& k : cases) {
        GLText t(k.text, 0);
        std::vector<std::string> got;
        for (uint32_t i = 0; i < t.getLineCount(); ++i) got.push_back(t.getLine(i));
        EXPECT_EQ(got, k.lines);
    }
    GLText none(nullptr, 0);
    EXPECT_EQ(none.getLineCount(), 0u);
}

TEST(Texts, AQuarterTurnRunsAlongY) {
    TextScene w;
    auto* text = new GLText(u"AA", 0);
    text->angle = 1.5707963267948966;
    text->position = GLVector(3, 3, 0);
    w.scene->addEntity(text);
    text->getExtents();
    const GLExtents first = boxOf(*text, 0), second = boxOf(*text, 1);
    // cell() measures at 2.0 and this text has the default height 1, hence the half. The step that
    // would go along x now goes along y.
    EXPECT_NEAR(minOf(second).y - minOf(first).y, w.cell('A') / 2.0, 1e-9);  // height 1
    EXPECT_NEAR(minOf(second).x, minOf(first).x, 1e-9);
}

TEST(Texts, PassesListsAndANewText) {
    TextScene w;
    auto* text = new GLText(u"A", 0);
    w.scene->addEntity(text);
    w.viewport->makeCurrent();
    gl::startRecording();
    text->render(3);
    gl::stopRecording();
    EXPECT_TRUE(gl::calls().empty());
    // Only the front is switched to lines, so the check below tells the two sides apart and shows
    // that drawing puts both modes back, not one mode for both.
    glPolygonMode(GL_FRONT, GL_LINE);
    gl::startRecording();
    text->render(0);
    gl::stopRecording();
    EXPECT_EQ(gl::countCalls("glNewList"), 1u);
    EXPECT_GT(gl::countCalls("glVertex3dv"), 0u);
    GLint modes[2];
    glGetIntegerv(GL_POLYGON_MODE, modes);
    EXPECT_EQ(modes[0], GL_LINE);
    EXPECT_EQ(modes[1], GL_FILL);
    glPolygonMode(GL_FRONT, GL_FILL);

    // A new text after the first draw is drawn, not the old list.
    GLVector before;
    text->getExtents().getMax(before);
    text->setText(u"AAAA");
    // Setting a text gives up the list, and 0 stands for having none. Otherwise the next render
    // would call the old list and show a single letter.
    EXPECT_EQ(text->getDisplayList(), 0);
    gl::startRecording();
    text->render(1);
    gl::stopRecording();
    EXPECT_EQ(gl::countCalls("glNewList"), 1u);
    GLVector after;
    // The extents must be worked out anew as well, or they would still end behind the first
    // letter.
    text->getExtents().getMax(after);
    EXPECT_GT(after.x, before.x);
}

TEST(Texts, StyleIndexAtAndBeyondTheEnd) {
    SceneWindow w(50, 50);
    auto* text = new GLText(u"A", 0);
    w.scene->addEntity(text);
    // An index equal to the number of styles gives an empty text without an error; only one
    // further, as with 1 of 0 below, raises error 1003.
    EXPECT_FALSE(text->getExtents().isValid());  // index 0 of no styles: empty
    gl::startRecording();
    text->render(1);
    gl::stopRecording();
    EXPECT_EQ(gl::countCalls("glVertex3dv"), 0u);
    GLText beyond(u"A", 0);
    beyond.setTextStyle(1);
    // Set directly, without addEntity, so that the exception arrives here and the scene does not
    // take over an object on the stack.
    beyond.setOwner(w.scene);
    try {
        beyond.getExtents();
        ADD_FAILURE() << "no index error";
    } catch (const GLException& e) {
        EXPECT_EQ(e.getId(), 1003);
    }
    // Added to the scene, such a text is refused with the error shown; the caller keeps and frees it.
    auto refused = std::make_unique<GLText>(u"B", 0);
    refused->setTextStyle(5);
    // Count and extents are kept to show that the refused text leaves no trace in the scene.
    const uint32_t count = w.scene->getEntityCount();
    const GLExtents extents = w.scene->getExtents();
    win::msgBoxClear();
    EXPECT_FALSE(w.scene->addEntity(refused.get()));
    EXPECT_EQ(w.scene->getEntityCount(), count);
    EXPECT_EQ(w.scene->getExtents().isValid(), extents.isValid());
    // The text outlives the refusal, so it must not go on pointing to the scene.
    EXPECT_EQ(refused->getOwner(), nullptr);
    ASSERT_EQ(win::msgBoxLog().size(), 1u);
    EXPECT_EQ(win::msgBoxLog()[0].text, GLException(1003).text());
    win::msgBoxClear();
}
