// The description mask lists, the ".des" exchange files, the mask selection dialog and the mask editor in
// the test's own process: list files in a folder of the test's own named by TZRCBIN, the description
// plug-in of tests/mods, driven by the scripted user. Pictures in build/tests/settings.
#include <gtest/gtest.h>

#include <cstdlib>
#include <filesystem>
#include <fstream>
#include <string>
#include <vector>

#include "write_limit.h"
#include "ConcreteFrame.h"
#include "DescMasks.h"
#include "settings_fixture.h"
#include "ui/controls.h"
#include "ui/script.h"
#include "win/env.h"
#include "win/text.h"

namespace fs = std::filesystem;

namespace {

using namespace settings_test;

std::string readBytes(const fs::path& path)
{
    std::ifstream in(path, std::ios::binary);
    return std::string(std::istreambuf_iterator<char>(in), {});
}
void writeBytes(const fs::path& path, std::string_view bytes)
{
    std::ofstream out(path, std::ios::binary);
    out.write(bytes.data(), static_cast<std::streamsize>(bytes.size()));
}
std::string hex(std::string_view bytes)
{
    static const char* digits = "0123456789ABCDEF";
    std::string out;
    for (const unsigned char c : bytes) {
        if (!out.empty()) out += ' ';
        out += digits[c >> 4];
        out += digits[c & 15];
    }
    return out;
}
std::vector<std::u16string> strings(const std::vector<CString>& masks)
{
    std::vector<std::u16string> out;
    for (const CString& m : masks) out.emplace_back(m.GetString());
    return out;
}

HMODULE descriptionDouble()
{
    static HMODULE module = loadBy(std::string(SETTINGS_MODS) + "/description/PvReoDescription.orx");
    return module;
}
void setDescriptions(bool exists, int32_t answer, const char16_t* mask, HWND watched = nullptr)
{
    GetProcAs<void (*)(bool, int32_t, const char16_t*, HWND)>(descriptionDouble(), "DescDouble_Set")(exists, answer,
                                                                                                  mask, watched);
}
int32_t picks() { return GetProcAs<int32_t (*)()>(descriptionDouble(), "DescDouble_Calls")(); }
void setFrame(HWND frame) { GetProcAs<void (*)(HWND)>(modules().base, "SettingsBase_SetFrame")(frame); }

class DescMasks : public ::testing::Test {
protected:
    static void SetUpTestSuite()
    {
        loadModules();
        static HMODULE layers = loadBy(std::string(DESC_DIALOG_TEST_MODS) + "/layers/PvReoLayerManager.orx");
        ASSERT_NE(layers, nullptr) << win::moduleLoadError();
        ASSERT_NE(descriptionDouble(), nullptr) << win::moduleLoadError();
    }
    void SetUp() override
    {
        ui::script::clear();
        previous = AfxGetResourceHandle();
        AfxSetResourceHandle(modules().resources);
        dir = fs::temp_directory_path() / ("desc_masks_" + std::to_string(::getpid()));
        fs::remove_all(dir);
        fs::create_directories(dir / "user");
        win::setEnv(u"TZRCBIN", win::utf8ToUtf16(dir.string()));
        win::setEnv(u"TZRCUDAT", win::utf8ToUtf16((dir / "user").string()));
        fs::create_directories(PICTURE_DIR);
        ::setenv("ORVA_UI_SNAPSHOTS", PICTURE_DIR, 1);
        setText(13, 5342, u"(no text)");
        setDescriptions(false, 0, u"");
        setFrame(nullptr);
    }
    void TearDown() override
    {
        win::setEnv(u"TZRCBIN", std::nullopt);
        win::setEnv(u"TZRCUDAT", std::nullopt);
        AfxSetResourceHandle(previous);
        ui::script::clear();
        fs::remove_all(dir);
    }
    static void script(const char16_t* actions)
    {
        std::string error;
        ASSERT_TRUE(ui::script::load(actions, &error)) << error;
    }
    static void run(HWND window, const char16_t* actions)
    {
        std::string error;
        EXPECT_TRUE(ui::script::runOnWindow(window, actions, &error)) << error;
    }
    static bool enabled(HWND d, int id) { return ::IsWindowEnabled(::GetDlgItem(d, id)) != FALSE; }
    static bool visible(HWND d, int id) { return (::GetWindowLongW(::GetDlgItem(d, id), GWL_STYLE) & WS_VISIBLE) != 0; }
    void barList(std::string_view lines) { writeBytes(dir / "BARFORM.DAT", lines); }

    HINSTANCE previous = nullptr;
    fs::path dir;
};

// ---------------------------------------------------------------- files

// The exchange file byte for byte: the mark, the header, CR LF after every line; read back the same.
TEST(DesFiles, ExportIsUtf16WithItsMarkAndReadsBackEqual)
{
    const std::vector<std::u16string> masks{u"", u"&N\u00d8"};
    const std::string bytes = WriteDesBytes(masks);
    std::string expected = "FF FE";
    for (const char c : std::string("MOBREL DESCRIPTIONS rel.1\r\n")) expected += " " + hex(std::string(1, c)) + " 00";
    expected += " 0D 00 0A 00 26 00 4E 00 D8 00 0D 00 0A 00";
    EXPECT_EQ(hex(bytes), expected);
    EXPECT_EQ(ReadDesBytes(bytes), masks);
}

// What an import takes of a file: the header in any case, lines of any end, pieces of 299 characters, and
// no last line without its end; anything else than the header first takes nothing.
TEST(DesFiles, ImportRules)
{
    auto utf16 = [](std::u16string_view text, bool mark) {
        std::string out = mark ? "\xFF\xFE" : "";
        for (const char16_t c : text) {
            out += static_cast<char>(c & 0xFF);
            out += static_cast<char>(c >> 8);
        }
        return out;
    };
    const std::u16string m298(298, u'x'), m299(299, u'y'), m300(300, u'z');
    struct Case {
        const char* name;
        std::string bytes;
        std::optional<std::vector<std::u16string>> masks;
    };
    const Case cases[] = {
        {"header in other case, lone line feeds", utf16(u"mobrel descriptions REL.1\n\n&N\n", true),
         std::vector<std::u16string>{u"", u"&N"}},
        {"no mark is UTF-16LE", utf16(u"MOBREL DESCRIPTIONS rel.1\r\n&B\r\n", false), std::vector<std::u16string>{u"&B"}},
        {"UTF-8 with its mark", "\xEF\xBB\xBFMOBREL DESCRIPTIONS rel.1\r\n&N \xC3\xA1 &A1\r\n",
         std::vector<std::u16string>{u"&N \u00e1 &A1"}},
        {"last line without its end", utf16(u"MOBREL DESCRIPTIONS rel.1\r\n&N\r\n&B", true),
         std::vector<std::u16string>{u"&N"}},
        {"header alone", utf16(u"MOBREL DESCRIPTIONS rel.1\r\n", true), std::vector<std::u16string>{}},
        {"header without its end", utf16(u"MOBREL DESCRIPTIONS rel.1", true), std::nullopt},
        {"another first line", utf16(u"MOBREL DESCRIPTIONS rel.2\r\n&N\r\n", true), std::nullopt},
        {"empty", "", std::nullopt},
        {"odd byte", std::string("\xFF\xFE\x4D", 3), std::nullopt},
        {"298 whole", utf16(u"MOBREL DESCRIPTIONS rel.1\r\n" + m298 + u"\r\n", true), std::vector<std::u16string>{m298}},
        {"299 and the empty entry after it", utf16(u"MOBREL DESCRIPTIONS rel.1\r\n" + m299 + u"\r\n", true),
         std::vector<std::u16string>{m299, u""}},
        {"300 split", utf16(u"MOBREL DESCRIPTIONS rel.1\r\n" + m300 + u"\r\n", true),
         std::vector<std::u16string>{std::u16string(299, u'z'), u"z"}},
    };
    for (const Case& c : cases) EXPECT_EQ(ReadDesBytes(c.bytes), c.masks) << c.name;
    // Round trip of what fits in a piece.
    const std::vector<std::u16string> list{u"", u"&N&P&S&D1 \u00e1 &A1 mm", m298, u"", u"A\\B"};
    EXPECT_EQ(ReadDesBytes(WriteDesBytes(list)), list);
}

TEST_F(DescMasks, ListFileTakesTheUserCopyInTheAnsiCodePage)
{
    // The delivered file as text: CR LF ends a line; 0xE1 is the 1252 code page's a acute.
    barList("&N \xE1 &A1\r\n\r\n&B\r\n");
    {
        TextListFile file(u"BARFORM.DAT", u"TZRCBIN", TextListFile::Mode::kRead);
        char16_t line[10];
        ASSERT_TRUE(file.readLine(line, 10));
        EXPECT_EQ(std::u16string(line), u"&N \u00e1 &A1");
        ASSERT_TRUE(file.readLine(line, 10));
        EXPECT_EQ(std::u16string(line), u"");
        ASSERT_TRUE(file.readLine(line, 10));
        EXPECT_EQ(std::u16string(line), u"&B");
        EXPECT_FALSE(file.readLine(line, 10));
        EXPECT_FALSE(file.writeLine(u"x", true));
    }
    {
        TextListFile file(u"BARFORM.DAT", u"TZRCBIN", TextListFile::Mode::kWrite);
        EXPECT_TRUE(file.writeLine(u"&N \u00e1", true));
        EXPECT_TRUE(file.writeLine(u"&B", false));
    }
    EXPECT_EQ(hex(readBytes(dir / "BARFORM_UB.DAT")), "26 4E 20 E1 0A 26 42");
    EXPECT_EQ(readBytes(dir / "BARFORM.DAT"), "&N \xE1 &A1\r\n\r\n&B\r\n");
    TextListFile copy(u"BARFORM.DAT", u"TZRCBIN", TextListFile::Mode::kRead);
    char16_t line[10];
    ASSERT_TRUE(copy.readLine(line, 10));
    EXPECT_EQ(std::u16string(line), u"&N \u00e1");
    // A line that does not fit the buffer fails the stream for good.
    ASSERT_FALSE(copy.readLine(line, 2));
    EXPECT_FALSE(copy.readLine(line, 10));
    // Without the variable nothing opens.
    win::setEnv(u"TZRCBIN", std::nullopt);
    TextListFile none(u"BARFORM.DAT", u"TZRCBIN", TextListFile::Mode::kWrite);
    EXPECT_FALSE(none.writeLine(u"x", true));
    EXPECT_FALSE(none.readLine(line, 10));
    EXPECT_EQ(TextListFile::userCopyPath(u"BARFORM.DAT", u"TZRCBIN"), u"");
}

// ---------------------------------------------------------------- loading the list

TEST_F(DescMasks, TheCurrentMaskIsFoundOrAppended)
{
    barList("&N&P\n\n&B&P\n&N&P\n");
    struct Case {
        const char16_t* current;
        std::vector<std::u16string> masks;
        int selected;
    };
    const Case cases[] = {
        {u"", {u"", u"&N&P", u"&B&P", u"&N&P"}, 0},
        {u"&N&P", {u"", u"&N&P", u"&B&P", u"&N&P"}, 3},  // the last equal line
        {u"&n&p", {u"", u"&N&P", u"&B&P", u"&N&P", u"&n&p"}, 4},
    };
    for (const Case& c : cases) {
        SelDescMask dialog(c.current, u"", 0, 0, 0, nullptr, 0);
        EXPECT_EQ(strings(dialog.masks()), c.masks) << win::utf16ToUtf8(c.current);
        EXPECT_EQ(dialog.selectedIndex(), c.selected);
        EXPECT_EQ(std::u16string(dialog.selectedMask()), c.current);
    }
    // Each kind reads its own file.
    writeBytes(dir / "MESHFORM.DAT", "&M\n");
    writeBytes(dir / "BDESCFORM.DAT", "&T\n");
    EXPECT_EQ(strings(SelDescMask(u"", u"", 0, 0, 0, nullptr, 1).masks()), (std::vector<std::u16string>{u"", u"&M"}));
    EXPECT_EQ(strings(SelDescMask(u"", u"", 0, 0, 0, nullptr, 7).masks()), (std::vector<std::u16string>{u"", u"&T"}));
}

TEST_F(DescMasks, LoadingStopsAtALongLineOrAfter999Lines)
{
    barList("&N\n" + std::string(499, 'a') + "\n" + std::string(500, 'b') + "\n&B\n");
    SelDescMask longLine(u"", u"", 0, 0, 0, nullptr, 0);
    EXPECT_EQ(strings(longLine.masks()), (std::vector<std::u16string>{u"", u"&N", std::u16string(499, u'a')}));

    std::string many = "\n";  // empty lines count
    for (int i = 1; i < 1005; ++i) many += "m" + std::to_string(i) + "\n";
    barList(many);
    SelDescMask limited(u"m999", u"", 0, 0, 0, nullptr, 0);
    ASSERT_EQ(limited.masks().size(), 1u + 998u + 1u);
    EXPECT_EQ(std::u16string(limited.masks()[998].GetString()), u"m998");
    // m999 was line 1000: not read, so appended.
    EXPECT_EQ(std::u16string(limited.selectedMask()), u"m999");
    EXPECT_EQ(limited.selectedIndex(), 999);
}

// ---------------------------------------------------------------- the dialog

// OK writes the list with the caller's mask into the user copy; Cancel writes nothing.
TEST_F(DescMasks, OkWritesTheUserCopyCancelDoesNot)
{
    barList("&N&P&D1\r\n&B&P\r\n");
    script(u"cancel");
    SelDescMask cancelled(u"&P&D1", u"", 0, 0, 0, nullptr, 0);
    EXPECT_EQ(cancelled.DoModal(), IDCANCEL);
    EXPECT_FALSE(fs::exists(dir / "BARFORM_UB.DAT"));

    script(u"snapshot desc_mask_select; ok");
    SelDescMask dialog(u"&P&D1", u"Bar mask...", 0, 0, 0, nullptr, 0);
    EXPECT_EQ(dialog.DoModal(), IDOK);
    EXPECT_EQ(readBytes(dir / "BARFORM_UB.DAT"), "\n&N&P&D1\n&B&P\n&P&D1\n");
    EXPECT_EQ(std::u16string(dialog.selectedMask()), u"&P&D1");
    // The next run reads the user copy.
    SelDescMask again(u"&P&D1", u"", 0, 0, 0, nullptr, 0);
    EXPECT_EQ(again.selectedIndex(), 3);
    EXPECT_EQ(again.masks().size(), 4u);
}

// Without the options the list takes the options' place and they are gone; with them, the second radio is
// off; the caption loses its full stops; an empty sample shows text 5342; the markers follow the codes.
TEST_F(DescMasks, TheListShowsSamplesAndMarkers)
{
    barList("&S\n&B&P&S&D1\n&N&P&S&D1\n&B&N&P\n&P&D1\n");
    {
        SelDescMask dialog(u"", u"Mask of the row...", 0, 0, 0, nullptr, 0);
        ASSERT_TRUE(dialog.Create(SelDescMask::IDD, nullptr));
        const HWND d = dialog.m_hWnd;
        for (int id : {1089, 1046, 1047, 1032}) {
            EXPECT_FALSE(visible(d, id)) << id;
            EXPECT_FALSE(enabled(d, id)) << id;
        }
        CRect frame, list;
        ::GetWindowRect(::GetDlgItem(d, 1089), &frame);
        ::GetWindowRect(::GetDlgItem(d, 1087), &list);
        EXPECT_EQ(list.top, frame.top);
        char16_t caption[64] = {};
        ::GetDlgItemTextW(d, 1108, caption, 64);
        EXPECT_EQ(std::u16string(caption), u"Mask of the row");
        // The pick needs descriptions in the drawing.
        EXPECT_FALSE(enabled(d, 1009));
        const auto& texts = dialog.list().texts();
        ASSERT_EQ(texts.size(), 6u);
        EXPECT_EQ(std::u16string(texts[0].GetString()), u"(no text)");
        EXPECT_EQ(std::u16string(texts[1].GetString()), u"(no text)");  // &S without a design code
        const UINT markers[] = {0, 0, 145, 146, 147, 0};
        for (int i = 0; i < 6; ++i) EXPECT_EQ(dialog.list().markerOf(i), markers[i]) << i;
        EXPECT_EQ(::SendDlgItemMessageW(d, 1087, LB_GETCURSEL, 0, 0), 0);
        // The owner-drawn rows: the selected one in the highlight colours, each marker at the right edge.
        const auto ops = ui::paint(::GetDlgItem(d, 1087));
        RECT client{};
        ::GetClientRect(::GetDlgItem(d, 1087), &client);
        int blits = 0;
        for (const auto& op : ops)
            if (op.kind == ui::DrawOp::Blit) {
                ++blits;
                EXPECT_EQ(op.rect.right, client.right);
            }
        EXPECT_EQ(blits, 3);
        dialog.DestroyWindow();
    }
    SelDescMask options(u"", u"", 1, 1, 0, nullptr, 0);
    ASSERT_TRUE(options.Create(SelDescMask::IDD, nullptr));
    EXPECT_TRUE(visible(options.m_hWnd, 1032));
    EXPECT_FALSE(enabled(options.m_hWnd, 1047));
    EXPECT_EQ(::IsDlgButtonChecked(options.m_hWnd, 1046), BST_CHECKED);  // the choice set to 0
    options.DestroyWindow();
}

// The without-reference-line flag lists the first empty sample alone and locks the add button; switching
// it off lists every mask again with the first radio chosen.
TEST_F(DescMasks, WithoutReferenceLineListsOneEntry)
{
    barList("&N&P\n&S\n&B&P\n");
    SelDescMask dialog(u"&N&P", u"", 1, 1, 1, nullptr, 0);
    ASSERT_TRUE(dialog.Create(SelDescMask::IDD, nullptr));
    const HWND d = dialog.m_hWnd;
    EXPECT_EQ(dialog.list().texts().size(), 1u);
    EXPECT_FALSE(enabled(d, 1003));
    run(d, u"snapshot desc_mask_without_line; click 1032");
    EXPECT_EQ(dialog.list().texts().size(), 4u);
    EXPECT_TRUE(enabled(d, 1003));
    EXPECT_FALSE(enabled(d, 1047));
    int32_t circle = -1, noLine = -1;
    dialog.getOptions(&circle, &noLine);
    EXPECT_EQ(circle, 0);
    EXPECT_EQ(noLine, 0);
    dialog.DestroyWindow();
}

// Entry 0 stays; after a delete nothing is selected and OK gives entry 0.
TEST_F(DescMasks, DeleteKeepsTheEmptyEntry)
{
    barList("&N&P\n&B&P\n");
    script(u"select 1087 0; click 1002; select 1087 2; click 1002; ok");
    SelDescMask dialog(u"&N&P", u"", 0, 0, 0, nullptr, 0);
    EXPECT_EQ(dialog.DoModal(), IDOK);
    EXPECT_EQ(strings(dialog.masks()), (std::vector<std::u16string>{u"", u"&N&P"}));
    EXPECT_EQ(dialog.selectedIndex(), -1);
    EXPECT_EQ(std::u16string(dialog.selectedMask()), u"");
    EXPECT_EQ(readBytes(dir / "BARFORM_UB.DAT"), "\n&N&P\n");
}

// The editor from the add button starts on the selected mask and its mask is appended and selected, also
// when an equal one exists; mesh lists offer the mesh codes.
TEST_F(DescMasks, AddRunsTheEditorOnTheSelectedMask)
{
    barList("&N&P\\&L1\n");
    setText(13, 5343, u"Number of bars");
    setText(13, 5344, u"Distance [mm]");
    setText(13, 5354, u"Length [mm]");
    script(u"select 1087 1; click 1003; expect 129 { snapshot desc_mask_edit; ok }; ok");
    SelDescMask dialog(u"", u"", 0, 0, 0, nullptr, 0);
    EXPECT_EQ(dialog.DoModal(), IDOK);
    EXPECT_EQ(strings(dialog.masks()), (std::vector<std::u16string>{u"", u"&N&P\\&L1", u"&N&P\\&L1"}));
    EXPECT_EQ(dialog.selectedIndex(), 2);

    setText(13, 5440, u"Mesh name");
    script(u"click 1003; expect 129 { dblclick 1087 10 40; ok }; ok");
    SelDescMask mesh(u"", u"", 0, 0, 0, nullptr, 1);
    EXPECT_EQ(mesh.DoModal(), IDOK);
    EXPECT_EQ(std::u16string(mesh.selectedMask()), u"&M");
    // A cancelled editor adds nothing.
    script(u"click 1003; expect 129 { type 1013 \"&N\"; cancel }; ok");
    SelDescMask unchanged(u"", u"", 0, 0, 0, nullptr, 1);
    EXPECT_EQ(unchanged.DoModal(), IDOK);
    EXPECT_EQ(unchanged.masks().size(), 2u);
}

TEST_F(DescMasks, EditorSplitsAndComposes)
{
    struct Case {
        const char16_t* mask;
        const char16_t *upper, *lower, *composed;
    };
    for (const Case c : {Case{u"A\\B\\C", u"A", u"B\\C", u"A\\B\\C"}, Case{u"A\\", u"A", u"", u"A"},
                         Case{u"&N&P", u"&N&P", u"", u"&N&P"}, Case{u"\\B", u"", u"B", u"\\B"}}) {
        EditDescMask editor(c.mask, 0, nullptr);
        EXPECT_EQ(std::u16string(editor.upperText().GetString()), c.upper);
        EXPECT_EQ(std::u16string(editor.lowerText().GetString()), c.lower);
        editor.composeMask();
        EXPECT_EQ(std::u16string(editor.wholeMask().GetString()), c.composed);
    }
}

// A code goes to the field that had the focus last, even once the code list has it.
TEST_F(DescMasks, CodesGoToTheLastFocusedField)
{
    EditDescMask editor(u"&N", 0, nullptr);
    ASSERT_TRUE(editor.Create(EditDescMask::IDD, nullptr));
    const HWND d = editor.m_hWnd;
    // Row 1 is "&A1", row 15 "&B" (16-pixel rows).
    run(d, u"click 1014; dblclick 1087 10 24");
    EXPECT_EQ(editor.target(), 1);
    char16_t text[64] = {};
    ::GetDlgItemTextW(d, 1014, text, 64);
    EXPECT_EQ(std::u16string(text), u"&A1");
    run(d, u"click 1013; click 1087 10 24; dblclick 1087 10 8");
    ::GetDlgItemTextW(d, 1013, text, 64);
    EXPECT_EQ(std::u16string(text), u"&N&N");
    run(d, u"type 1014 \"\"");
    script(u"");
    editor.SendMessage(WM_COMMAND, IDOK, 0);
    EXPECT_EQ(std::u16string(editor.wholeMask().GetString()), u"&N&N");
    editor.DestroyWindow();
}

// ".des" through the file dialogs in TZRCUDAT: an export and the import of it give the same list; a header
// alone keeps the empty entry so that OK has its entry 0; a file of another kind changes nothing.
TEST_F(DescMasks, ExportAndImportThroughTheFileDialogs)
{
    barList("&N&P\n&B&P\n");
    const std::string file = (dir / "user" / "masks.des").string();
    script((u"file \"" + win::utf8ToUtf16(file) + u"\"; click 1114; cancel").c_str());
    SelDescMask exporter(u"", u"", 0, 0, 0, nullptr, 0);
    EXPECT_EQ(exporter.DoModal(), IDCANCEL);
    ASSERT_TRUE(fs::exists(file));
    EXPECT_EQ(ReadDesBytes(readBytes(file)), (std::vector<std::u16string>{u"", u"&N&P", u"&B&P"}));

    barList("&T\n");
    script((u"file \"" + win::utf8ToUtf16(file) + u"\"; click 1115; ok").c_str());
    SelDescMask importer(u"", u"", 0, 0, 0, nullptr, 0);
    EXPECT_EQ(importer.DoModal(), IDOK);
    EXPECT_EQ(strings(importer.masks()), (std::vector<std::u16string>{u"", u"&N&P", u"&B&P"}));

    const std::string headerOnly = (dir / "user" / "header.des").string();
    writeBytes(headerOnly, WriteDesBytes({}));
    importer.readDesFile(win::utf8ToUtf16(headerOnly));
    EXPECT_EQ(strings(importer.masks()), (std::vector<std::u16string>{u""}));
    EXPECT_EQ(std::u16string(importer.selectedMask()), u"");
    writeBytes(headerOnly, "not a mask file");
    importer.readDesFile(win::utf8ToUtf16(headerOnly));
    importer.readDesFile(win::utf8ToUtf16((dir / "missing.des").string()));
    EXPECT_EQ(importer.masks().size(), 1u);

    // An export that cannot be written (a full disk) says so and keeps the file that was there whole.
    const std::string before = readBytes(file);
    {
        WriteLimit full(16);
        EXPECT_FALSE(exporter.writeDesFile(win::utf8ToUtf16(file)));
    }
    EXPECT_EQ(readBytes(file), before);
}

// The pick hands the drawing to the frame window with the dialog hidden; a picked mask already listed is
// selected, another appended. Without a frame window the pick does nothing.
TEST_F(DescMasks, PickFromTheDrawing)
{
    barList("&N&P\n");
    const HWND frame = ::CreateWindowExW(0, u"Static", u"frame", WS_POPUP, 0, 0, 10, 10, nullptr, nullptr,
                                         nullptr, nullptr);
    ASSERT_NE(frame, nullptr);
    ::EnableWindow(frame, FALSE);
    SelDescMask dialog(u"", u"", 0, 0, 0, nullptr, 0);
    setDescriptions(true, 1, u"&N&P");
    ASSERT_TRUE(dialog.Create(SelDescMask::IDD, nullptr));
    const HWND d = dialog.m_hWnd;
    ::ShowWindow(d, SW_SHOW);
    EXPECT_TRUE(enabled(d, 1009));
    setDescriptions(true, 1, u"&N&P", d);

    run(d, u"click 1009");
    EXPECT_EQ(picks(), 0);  // no frame window
    EXPECT_TRUE(::IsWindowVisible(d));

    setFrame(frame);
    run(d, u"click 1009");
    EXPECT_EQ(picks(), 1);
    EXPECT_FALSE(GetProcAs<bool (*)()>(descriptionDouble(), "DescDouble_WatchedVisible")());
    EXPECT_EQ(GetProcAs<int32_t (*)()>(descriptionDouble(), "DescDouble_Limit")(), 255);
    EXPECT_TRUE(::IsWindowVisible(d));
    EXPECT_FALSE(::IsWindowEnabled(frame));
    EXPECT_EQ(dialog.masks().size(), 2u);
    EXPECT_EQ(std::u16string(dialog.selectedMask()), u"&N&P");

    setDescriptions(true, 1, u"&B&P", d);
    run(d, u"click 1009");
    EXPECT_EQ(strings(dialog.masks()), (std::vector<std::u16string>{u"", u"&N&P", u"&B&P"}));
    EXPECT_EQ(dialog.selectedIndex(), 2);
    // A cancelled pick keeps the selection.
    setDescriptions(true, 0, u"&T", d);
    run(d, u"click 1009");
    EXPECT_EQ(dialog.masks().size(), 3u);
    EXPECT_EQ(dialog.selectedIndex(), 2);
    dialog.DestroyWindow();
    ::DestroyWindow(frame);
    setFrame(nullptr);
}

TEST_F(DescMasks, HelpTopicsOfTheDialogs)
{
    HMODULE control = LoadLibraryW(u"hhctrl.ocx");
    ASSERT_NE(control, nullptr);
    win::setEnv(u"TZRCHLP", win::utf8ToUtf16(ORVA_BIN_DIR));
    auto last = [&] {
        const size_t count = GetProcAs<size_t (*)()>(control, "HtmlHelp_Count")();
        return count ? std::u16string(GetProcAs<const char16_t* (*)(size_t)>(control, "HtmlHelp_File")(count - 1))
                     : std::u16string();
    };
    struct Case {
        int32_t optionFlag;
        const char16_t* topic;
    };
    for (const Case c : {Case{0, u"::/settings/description_masks.htm"},
                         Case{1, u"::/settings/description_masks_options.htm"}}) {
        script(u"click 1001; cancel");
        SelDescMask dialog(u"", u"", c.optionFlag, 0, 0, nullptr, 0);
        dialog.DoModal();
        EXPECT_NE(last().find(c.topic), std::u16string::npos) << win::utf16ToUtf8(last());
    }
    script(u"click 1001; cancel");
    EditDescMask editor(u"", 0, nullptr);
    editor.DoModal();
    EXPECT_NE(last().find(u"::/settings/description_mask_editor.htm"), std::u16string::npos);
    win::setEnv(u"TZRCHLP", std::nullopt);
    FreeLibrary(control);
}

}  // namespace
