// The scheme previews on a dialog of the tests' own: the shape preview's scene, pick numbers and selection,
// its clear colour from the drawing's background (through a formwork plug-in double) and its picks; the
// bubble and the swatch as recorded drawing; the mask codes over the tests' text database.
#include <gtest/gtest.h>

#include <cstdlib>
#include <filesystem>
#include <memory>
#include <string>
#include <vector>

#include "GLLines.h"
#include "GLScene.h"
#include "ProcAddress.h"
#include "SchemePreview.h"
#include "gl/record.h"
#include "ui/gdi.h"
#include "ui/script.h"
#include "win/module.h"
#include "win/text.h"

namespace {

constexpr int kSide = 100;

class PreviewDialog : public CDialog {
public:
    PreviewDialog() : CDialog(301, nullptr), swatch(RGB(10, 20, 30)) {}
    CBtnGL shape;
    CBtnIteming bubble;
    CColorStatic swatch;
    std::vector<std::pair<WPARAM, LPARAM>> commands;

protected:
    void DoDataExchange(CDataExchange* dx) override
    {
        DDX_Control(dx, 1007, shape);
        DDX_Control(dx, 1008, bubble);
        DDX_Control(dx, 1009, swatch);
    }
    BOOL OnInitDialog() override
    {
        CDialog::OnInitDialog();
        shape.MoveWindow(10, 10, kSide, kSide);
        bubble.MoveWindow(120, 10, 100, 40);
        return TRUE;
    }
    BOOL OnCommand(WPARAM wParam, LPARAM lParam) override
    {
        if (LOWORD(wParam) == CBtnGL::kPickedCommand) commands.emplace_back(wParam, lParam);
        return CDialog::OnCommand(wParam, lParam);
    }
};

HMODULE g_formwork = nullptr;
HMODULE g_odbc = nullptr;

class SchemePreviews : public ::testing::Test {
protected:
    static void SetUpTestSuite()
    {
        HMODULE resources = LoadLibraryW(win::utf8ToUtf16(SCHEME_TEST_CONTROLS_TZR).c_str());
        ASSERT_NE(resources, nullptr) << win::moduleLoadError();
        AfxSetResourceHandle(resources);
        g_formwork = LoadLibraryW(win::utf8ToUtf16(SCHEME_TEST_FORMWORK).c_str());
        ASSERT_NE(g_formwork, nullptr) << win::moduleLoadError();
        g_odbc = LoadLibraryW(win::utf8ToUtf16(SCHEME_TEST_ODBC).c_str());
        ASSERT_NE(g_odbc, nullptr) << win::moduleLoadError();
    }
    // The stand-in text database goes with the suite: a later one's real database is found by name.
    static void TearDownTestSuite()
    {
        if (g_odbc) FreeLibrary(g_odbc);
        g_odbc = nullptr;
    }
    void SetUp() override { background(0xFFFFFF); }
    void open()
    {
        dialog = std::make_unique<PreviewDialog>();
        ASSERT_TRUE(dialog->Create(301, nullptr));
        dialog->ShowWindow(SW_SHOW);
    }
    void TearDown() override
    {
        if (dialog && dialog->m_hWnd) dialog->DestroyWindow();
        dialog.reset();
    }
    static void background(int32_t colour)
    {
        GetProcAs<void (*)(int32_t)>(g_formwork, "SchemeFormwork_SetBackground")(colour);
    }
    // The pick numbers of the scene's name markers, in order.
    std::vector<int32_t> names()
    {
        std::vector<int32_t> out;
        GLScene* scene = dialog->shape.getScene();
        for (uint32_t i = 0; i < scene->getEntityCount(); ++i)
            if (GLName* name = GLName::cast(scene->getEntity(i))) out.push_back(name->getNumber());
        return out;
    }
    // The first point of the preview (in steps of two pixels) where a pick answers the number.
    CPoint where(int32_t number)
    {
        for (int y = 0; y < kSide; y += 2)
            for (int x = 0; x < kSide; x += 2)
                if (dialog->shape.getScene()->pickName(x, y) == number) return CPoint(x, y);
        return CPoint(-1, -1);
    }
    void click(const CPoint& at)
    {
        run(win::format(u"click 1007 %d %d", at.x, at.y));
    }
    void run(const std::u16string& actions)
    {
        std::string error;
        EXPECT_TRUE(ui::script::runOnWindow(dialog->m_hWnd, actions, &error)) << error;
    }
    std::unique_ptr<PreviewDialog> dialog;
};

// Pick numbers count the pickable points only: an entry outside its point list takes no number, the
// marked last free point none either.
TEST_F(SchemePreviews, PickNumbersOfTheScene)
{
    open();
    CBtnGL& shape = dialog->shape;
    shape.mainPoints = {GLVector(-40, -40, 0), GLVector(40, -40, 0), GLVector(40, 40, 0)};
    shape.mainSelectable = {0, 5, 2, -1};
    shape.freePoints = {GLVector(-20, 20, 0), GLVector(0, 0, 0)};
    shape.buildScene();
    EXPECT_EQ(names(), (std::vector<int32_t>{-1, 0, 1, -1, 2, 3, -1}));
    shape.markLastFreePoint = 1;
    shape.buildScene();
    EXPECT_EQ(names(), (std::vector<int32_t>{-1, 0, 1, -1, 2, -1, -1}));
    GLScene* scene = shape.getScene();
    int32_t marked = -1;
    for (uint32_t i = 0; i < scene->getEntityCount(); ++i)
        if (auto* point = dynamic_cast<GLSelectPoint*>(scene->getEntity(i))) marked = point->getMaterial();
    EXPECT_EQ(marked, 254) << "the last point drawn is the marked one";
}

// The highlight from the selection and the selection from a pick number, for each pair of shown lists
// (a = 3 main, b = 2 second selectable vertices, c = 2 free points).
TEST(SchemePreviewPicks, NumbersAndSelectionsBothWays)
{
    CBtnGL shape;
    shape.mainSelectable = {0, 1, 2};
    shape.secondSelectable = {0, 1};
    shape.freePoints = {GLVector(), GLVector()};
    const struct {
        uint8_t main, second;
        int32_t kind, index, pick;
    } cases[] = {
        {1, 1, 1, 2, 2}, {1, 1, 2, 1, 4}, {1, 1, 3, 0, 5}, {1, 1, 3, 2, -1}, {1, 1, 1, 3, -1},
        {1, 0, 1, 0, 0}, {1, 0, 3, 1, 4}, {1, 0, 2, 0, -1},
        {0, 1, 2, 1, 1}, {0, 1, 3, 0, 2}, {0, 0, 3, 1, 3}, {0, 1, 1, 0, -1}, {1, 1, 0, 0, -1}, {1, 1, 7, 0, -1},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(testing::Message() << int(c.main) << int(c.second) << " kind " << c.kind << " index " << c.index);
        shape.showMainVertices = c.main;
        shape.showSecondVertices = c.second;
        shape.selectionKind = c.kind;
        shape.selectionIndex = c.index;
        EXPECT_EQ(shape.pickNumberOfSelection(), c.pick);
        if (c.pick < 0) continue;
        shape.selectPickNumber(c.pick);
        EXPECT_EQ(shape.selectionKind, c.kind);
        EXPECT_EQ(shape.selectionIndex, c.index);
    }
    for (int32_t pick : {-1, 7, 100}) {
        shape.showMainVertices = shape.showSecondVertices = 1;
        shape.selectPickNumber(pick);
        EXPECT_EQ(shape.selectionKind, 0);
        EXPECT_EQ(shape.selectionIndex, -1);
    }
    // The point index of a selection: the selectable entry of a vertex, the free point's own index.
    shape.mainSelectable = {4, 9};
    int32_t kind = 0, point = 0;
    shape.selectionKind = 1, shape.selectionIndex = 1;
    shape.currentSelection(kind, point);
    EXPECT_EQ(point, 9);
    shape.selectionIndex = 2;
    shape.currentSelection(kind, point);
    EXPECT_EQ(point, -1);
    shape.selectionKind = 0;
    shape.currentSelection(kind, point);
    EXPECT_EQ(kind, 0);
    EXPECT_EQ(point, -1);
}

// A click on a pickable point selects it and tells the parent (command 1161 with the button); a click on
// the marked last free point or on nothing changes nothing.
TEST_F(SchemePreviews, PickTellsTheParent)
{
    open();
    CBtnGL& shape = dialog->shape;
    shape.secondPoints = {GLVector(-30, -30, 0), GLVector(30, -30, 0)};
    shape.secondSelectable = {0, 1};
    shape.showMainVertices = 0;
    shape.showSecondVertices = 1;
    shape.freePoints = {GLVector(-30, 30, 0), GLVector(30, 30, 0)};
    shape.markLastFreePoint = 1;
    shape.selectionKind = 3;
    shape.selectionIndex = 0;
    shape.buildScene();
    EXPECT_EQ(shape.highlighted, 2) << "free point 0 after the two second vertices";
    // Where the scene answers each number (the marked point lies right of free point 0, above vertex 1).
    const CPoint vertex = where(1), free = where(2);
    ASSERT_GE(vertex.x, 0);
    ASSERT_GE(free.x, 0);
    click(vertex);
    EXPECT_EQ(shape.selectionKind, 2);
    EXPECT_EQ(shape.selectionIndex, 1);
    EXPECT_EQ(shape.highlighted, 1);
    ASSERT_EQ(dialog->commands.size(), 1u);
    EXPECT_EQ(dialog->commands[0].second, reinterpret_cast<LPARAM>(shape.m_hWnd));
    click(CPoint(vertex.x, free.y));
    click(CPoint(kSide / 2, kSide / 2 - 10));
    EXPECT_EQ(dialog->commands.size(), 1u);
    EXPECT_EQ(shape.selectionKind, 2);
    EXPECT_EQ(shape.selectionIndex, 1);
}

// The clear colour is the drawing's background, white shown as black.
TEST_F(SchemePreviews, ClearColourFromTheBackground)
{
    open();
    const struct {
        COLORREF background;
        double red, green, blue;
    } cases[] = {{RGB(255, 255, 255), 0, 0, 0}, {RGB(128, 64, 0), 0.502, 0.251, 0.0}, {RGB(0, 0, 255), 0, 0, 1}};
    for (const auto& c : cases) {
        background(static_cast<int32_t>(c.background));
        gl::startRecording();
        ui::paint(dialog->shape.m_hWnd);
        gl::stopRecording();
        std::vector<double> clear;
        for (const gl::Call& call : gl::calls())
            if (call.name == "glClearColor") clear = call.args;
        ASSERT_EQ(clear.size(), 4u);
        EXPECT_NEAR(clear[0], c.red, 0.001);
        EXPECT_NEAR(clear[1], c.green, 0.001);
        EXPECT_NEAR(clear[2], c.blue, 0.001);
        EXPECT_EQ(clear[3], 1.0);
    }
}

// A bubble of 100 x 40 with ratio 0.8: diameter 32 centred, text size 25 and so a font of 35; a ratio of 2
// keeps the text at 32 and halves the circle.
TEST_F(SchemePreviews, BubbleByTheRatio)
{
    open();
    const struct {
        double ratio;
        int diameter, fontHeight;
    } cases[] = {{0.8, 32, 35}, {2.0, 16, 44}, {0.01, 32, 1}};
    for (const auto& c : cases) {
        SCOPED_TRACE(c.ratio);
        dialog->bubble.ratio = c.ratio;
        const std::vector<ui::DrawOp> ops = ui::paint(dialog->bubble.m_hWnd);
        const ui::DrawOp* circle = nullptr;
        const ui::DrawOp* text = nullptr;
        for (const ui::DrawOp& op : ops) {
            if (op.kind == ui::DrawOp::Ellipse) circle = &op;
            if (op.kind == ui::DrawOp::Text) text = &op;
        }
        ASSERT_NE(circle, nullptr);
        EXPECT_EQ(circle->rect.right - circle->rect.left, c.diameter);
        EXPECT_EQ(circle->rect.left, (100 - c.diameter) / 2);
        EXPECT_EQ(circle->rect.top, (40 - c.diameter) / 2);
        EXPECT_EQ(circle->penColor, RGB(0, 255, 0));
        ASSERT_NE(text, nullptr);
        EXPECT_EQ(text->text, u"1");
        EXPECT_EQ(std::abs(text->fontHeight), c.fontHeight);
        EXPECT_EQ(text->face, u"Arial");
    }
    bool filled = false;
    for (const ui::DrawOp& op : ui::paint(dialog->swatch.m_hWnd))
        filled = filled || (op.kind == ui::DrawOp::Fill && op.brushColor == RGB(10, 20, 30));
    EXPECT_TRUE(filled);
}

TEST_F(SchemePreviews, MaskCodes)
{
    auto set = GetProcAs<void (*)(int32_t, int32_t, const char16_t*)>(g_odbc, "OdbcDouble_SetText");
    set(13, 5631, u"bending radius");
    set(13, 5957, u"axis diameter, whole");
    set(13, 5948, u"Diameter codes:");
    const DiameterMaskCodes radius = LoadDiameterMaskCodes(false);
    EXPECT_EQ(radius.entries[0], u"&R1    bending radius");
    EXPECT_EQ(radius.entries[4], u"&R5    ") << "a text the database lacks stays empty";
    const DiameterMaskCodes diameter = LoadDiameterMaskCodes(true);
    EXPECT_EQ(diameter.entries[4], u"&D5    axis diameter, whole");
    EXPECT_EQ(diameter.label, u"Diameter codes:");
}

TEST_F(SchemePreviews, Snapshot)
{
    open();
    CBtnGL& shape = dialog->shape;
    shape.mainPoints = {GLVector(-40, -40, 0), GLVector(40, -40, 0), GLVector(40, 40, 0)};
    shape.mainSelectable = {0, 1, 2};
    shape.selectFirst();
    shape.buildScene();
    std::filesystem::create_directories(SCHEME_TEST_PICTURES);
    ::setenv("ORVA_UI_SNAPSHOTS", SCHEME_TEST_PICTURES, 1);
    run(u"snapshot scheme_previews");
    EXPECT_TRUE(std::filesystem::exists(std::filesystem::path(SCHEME_TEST_PICTURES) / "scheme_previews.png"));
}

}  // namespace
