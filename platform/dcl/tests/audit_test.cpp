// The semantic audit at level 2: which findings each tile gives, the word lists, the settling of the
// level, and the engine's exception texts and message boxes.
#include <gtest/gtest.h>

#include "AuditLevelProcessor.h"
#include "dcl_fixture.h"

namespace {

using dcltest::DclTest;

// The first three fields fill the message prefix and the last is the id of the text after it. A
// tile without a key has an empty key here, and the word is the one tileWord gives, so a row
// appears as "cluster".
struct Finding {
    std::string definition, word, key;
    uint32_t text;
};

struct AuditCase {
    const char* what;
    std::string body;                // definitions after a dcl_settings of level 2
    std::vector<Finding> findings;   // in their order; none: the file loads
};

// Text 30 is the prefix naming definition, tile and key; the finding's own text follows with
// nothing between them.
std::string findingText(const Finding& f)
{
    return dcl::formatString(30, {f.definition, f.word, f.key}) + dcl::loadString(f.text);
}

// DclTest supplies the parser, the files and the log, and the second base gives the test body its
// table row through GetParam.
class AuditFindings : public DclTest, public ::testing::WithParamInterface<AuditCase> {};

TEST_P(AuditFindings, AtLevelTwo)
{
    const AuditCase& c = GetParam();
    // Has to come before the load, since the settings line in front of each body uses
    // default_dcl_settings as its prototype.
    builtIns();
    const int32_t r = load("audit.dcl", "dcl_settings : default_dcl_settings { audit_level = 2; }\n" + c.body);
    // The heading is expected even when there are no findings, so a file that loads still leaves
    // this line in the log.
    std::string expected = "*** DCL semantic audit of " + (m_dir / "audit.dcl").string() + "***\n\n";
    for (const Finding& f : c.findings) expected += findingText(f);
    // The whole log is compared, so an extra finding, a missing one or a changed order fails the
    // row.
    EXPECT_EQ(logText(), expected) << c.what;
    EXPECT_EQ(r, c.findings.empty() ? DCL_OK : DCL_ERROR) << c.what;
}

// Several rows rely on ok_cancel bringing one default and one cancel button of its own: a single
// extra button with is_default = true already makes two and gives text 35. The same pair in a
// prototype gives nothing, because that count applies to dialogs. For images any two of width,
// height and aspect_ratio are enough, so width = 4 with aspect_ratio = 1 passes while height = 2
// alone gives 61218.
const AuditCase kAuditCases[] = {
    {"active tiles need keys; a text does not",
     "d : dialog { : radio_column { key = \"r\"; : radio_button { label = \"a\"; } } : button { label = \"b\"; } "
     ": toggle { label = \"t\"; } : text { label = \"x\"; } ok_cancel; }",
     {{"d", "radio_button", "", 33}, {"d", "button", "", 33}, {"d", "toggle", "", 33}}},
    {"a button with a width needs no label", "d : dialog { : button { key = \"b\"; width = 8; } : button { key = \"c\"; } ok_cancel; }",
     {{"d", "button", "c", 32}}},
    {"two default buttons in a dialog: one finding",
     "d : dialog { : button { key = \"a\"; label = \"A\"; is_default = true; } ok_cancel; }",
     {{"d", "dialog", "", 35}}},
    {"two default buttons in a prototype: none",
     "p : column { : button { key = \"a\"; label = \"A\"; is_default = true; } ok_cancel; }", {}},
    {"two cancel buttons", "d : dialog { : button { key = \"a\"; label = \"A\"; is_cancel = true; } ok_cancel; }",
     {{"d", "dialog", "", 36}}},
    {"an image needs two sizes; width and ratio pass",
     "d : dialog { : image { key = \"i\"; width = 4; aspect_ratio = 1; } : image { key = \"j\"; height = 2; } ok_cancel; }",
     {{"d", "image", "j", 61218}}},
    {"an image button needs two sizes outside a dialog too", "p : column { : image_button { key = \"i\"; } }",
     {{"p", "image_button", "i", 61218}}},
    {"a row may not have a label, a boxed row may",
     "d : dialog { : row { label = \"r\"; } : boxed_row { label = \"b\"; } ok_cancel; }",
     {{"d", "cluster", "", 34}}},
    {"a radio column holds radio buttons and spacers",
     "d : dialog { : radio_column { key = \"r\"; : spacer { } : toggle { key = \"t\"; label = \"t\"; } } ok_cancel; }",
     {{"d", "toggle", "t", 61219}}},
    {"a radio button outside a radio cluster", "d : dialog { : column { : radio_button { key = \"r\"; label = \"r\"; } } ok_cancel; }",
     {{"d", "radio_button", "r", 41}}},
    {"allow_accept on the dialog, either word", "d : dialog { allow_accept = false; ok_cancel; }", {{"d", "dialog", "", 31}}},
    {"allow_accept true on an image", "d : dialog { : image { key = \"i\"; width = 2; height = 2; allow_accept = true; } ok_cancel; }",
     {{"d", "image", "i", 31}}},
    {"a text needs a label or a width", "d : dialog { : text { key = \"t\"; } ok_cancel; }", {{"d", "text", "t", 61220}}},
};
// Every row runs as a test of its own, so one failing row does not keep the others from running.
INSTANTIATE_TEST_SUITE_P(Table, AuditFindings, ::testing::ValuesIn(kAuditCases), dcltest::CaseName());

// The expected message is the prefix from definition, word and key, then text 28 filled with the
// attribute, then the tail, which says what the value should have been.
struct KindErrorCase {
    const char* what;
    std::string body;
    std::string definition, word, key, attribute;
    std::string tail;  // what follows text 28
};

TEST_F(DclTest, AuditKindErrorsAndWordLists)
{
    builtIns();
    // The allowed alignment words depend on direction: a tile inside a row kind, or
    // children_alignment on a row itself, takes top, centered or bottom, and a tile inside a
    // column takes left, centered or right. The catalogue alone would let all of them pass. The
    // layout row fails on the word list instead, and the remaining rows fail on the kind of the
    // value. The spaces around the words, two before "or", are part of the expected text.
    const KindErrorCase cases[] = {
        {"left under a row", "d : dialog { : radio_row { key = \"r\"; : radio_button { key = \"b\"; label = \"b\"; alignment = left; } } ok_cancel; }",
         "d", "radio_button", "b", "alignment", dcl::loadString(29) + " top , centered  or bottom .\n\n"},
        {"top under a column", "d : dialog { : column { : text { key = \"t\"; label = \"t\"; alignment = top; } } ok_cancel; }",
         "d", "text", "t", "alignment", dcl::loadString(29) + " left , centered  or right .\n\n"},
        {"children alignment of a row", "p : row { children_alignment = left; }", "p", "cluster", "", "children_alignment",
         dcl::loadString(29) + " top , centered  or bottom .\n\n"},
        {"a layout word it does not know", "p : row { layout = diagonal; }", "p", "cluster", "", "layout",
         dcl::loadString(29) + " vertical  or horizontal .\n\n"},
        {"a colour as a string", "p : image { key = \"i\"; width = 1; height = 1; color = \"red\"; }", "p", "image", "i", "color",
         dcl::loadString(61217)},
        {"a real for an integer", "p : slider { key = \"s\"; max_value = 1.5; }", "p", "slider", "s", "max_value",
         dcl::loadString(25)},
        {"a string for a real", "p : column { width = \"wide\"; }", "p", "cluster", "", "width", dcl::loadString(24)},
        {"an integer for a string", "p : edit_box { key = \"e\"; value = 5; }", "p", "edit_box", "e", "value", dcl::loadString(23)},
    };
    for (const KindErrorCase& c : cases) {
        EXPECT_EQ(load("kind.dcl", "dcl_settings : default_dcl_settings { audit_level = 2; }\n" + c.body), DCL_ERROR) << c.what;
        const std::string expected = dcl::formatString(30, {c.definition, c.word, c.key}) +
                                     dcl::formatString(28, {c.attribute}) + c.tail;
        // Looks for the message anywhere in the log, so other findings from the same body do not
        // fail the case.
        EXPECT_NE(logText().find(expected), std::string::npos) << c.what << "\n" << logText();
    }
    // What passes: a colour number, an integer width, a name the catalogue does not hold.
    EXPECT_EQ(load("pass.dcl", "dcl_settings : default_dcl_settings { audit_level = 2; }\n"
                               "p : image { key = \"i\"; width = 2; height = 1; color = 3; tabs = 5; my_own = x; }\n"),
              DCL_OK)
        << logText();
}

// The level is the one expected after the text has been loaded, whatever the load itself returns.
struct LevelCase {
    const char* what;
    std::string text;
    int32_t level;
};

TEST_F(DclTest, AuditLevelIsSettledFromTheSettingsDefinitions)
{
    // Without the built-ins, so that the file defines default_dcl_settings itself.
    const LevelCase cases[] = {
        {"dcl_settings wins", "dcl_settings : tile { audit_level = 2; }\ndefault_dcl_settings : tile { audit_level = 0; }", 2},
        {"5 on dcl_settings falls through", "dcl_settings : tile { audit_level = 5; }\ndefault_dcl_settings : tile { audit_level = 0; }", 0},
        {"-1 on dcl_settings falls through", "dcl_settings : tile { audit_level = -1; }\ndefault_dcl_settings : tile { audit_level = 3; }", 3},
        {"missing on dcl_settings falls through", "dcl_settings : tile { }\ndefault_dcl_settings : tile { audit_level = 2; }", 2},
        {"5 on default_dcl_settings gives 1", "default_dcl_settings : tile { audit_level = 5; }", 1},
        {"neither gives 1", "other : tile { }", 1},
    };
    for (const LevelCase& c : cases) {
        // A new parser for each case keeps definitions and the settled level of one case out of
        // the next.
        Parser parser;
        parser.setReadWait(false);
        // The file has to define tile itself, because the settings definitions use it as their
        // prototype and no built-ins are loaded here.
        parser.Load(write("level.dcl", "tile { }\n" + c.text), nullptr);
        EXPECT_EQ(parser.auditLevel(), c.level) << c.what;
    }
}

TEST_F(DclTest, AuditLeavesFilesWithoutSettingsAtLevelOne)
{
    builtIns();
    // A button without a key is a finding at level 2, yet the file loads because it names no
    // level.
    EXPECT_EQ(load("plain.dcl", "d : dialog { : button { label = \"no key\"; } ok_cancel; }"), DCL_OK);
    // Checked before the second load, whose own dcl_settings asks for level 2 and turns the same
    // dialog into an error.
    EXPECT_EQ(m_parser->auditLevel(), 1);
    EXPECT_EQ(load("audited.dcl", "dcl_settings : default_dcl_settings { audit_level = 2; }\n"
                                  "d : dialog { : button { label = \"no key\"; } ok_cancel; }"),
              DCL_ERROR);
}

// Each redundant setting written in the file carries its own hint; a copy inherited from a prototype
// carries none, so the hint logged for a tile is the one of its own setting.
TEST_F(DclTest, AuditLogsEachSettingsOwnHint)
{
    builtIns();
    // Three settings repeat their catalogue default: is_enabled on quiet, is_tab_stop on the row
    // and is_enabled on the inner button. The tile made from quiet gets is_enabled = true by
    // inheritance and writes only its key. Level 3 is needed for the hints, and the load is
    // expected to end in DCL_ERROR.
    EXPECT_EQ(load("hints.dcl",
                   "dcl_settings : default_dcl_settings { audit_level = 3; }\n"
                   "quiet : button { is_enabled = true; key = \"q\"; label = \"q\"; }\n"
                   "d : dialog { label = \"D\";\n"
                   "  : row { is_tab_stop = true; : button { key = \"inner\"; label = \"i\"; is_enabled = true; } }\n"
                   "  : quiet { key = \"copy\"; }\n"
                   "  ok_cancel; }\n"),
              DCL_ERROR);
    // Text 37 places the hint by definition, tile word and key, and text 38 names the attribute
    // with its value. The tile standing directly as the definition is reported under the
    // definition's name, here quiet.
    const std::string own = dcl::formatString(37, {"quiet", "button", "q"}) + dcl::formatString(38, {"is_enabled", "true"});
    // The row has no key, so the third argument is empty, and its word is "cluster".
    const std::string row = dcl::formatString(37, {"d", "cluster", ""}) + dcl::formatString(38, {"is_tab_stop", "true"});
    const std::string inner = dcl::formatString(37, {"d", "button", "inner"}) + dcl::formatString(38, {"is_enabled", "true"});
    const std::string log = logText();
    EXPECT_NE(log.find(own), std::string::npos) << log;
    EXPECT_NE(log.find(row), std::string::npos) << log;
    EXPECT_NE(log.find(inner), std::string::npos) << log;
    // The row's hint before the inner button's: the tree's order, though the button closed first.
    EXPECT_LT(log.find(row), log.find(inner));
    // This tile inherits the redundant setting without writing it, so its key must not turn up in
    // the log.
    EXPECT_EQ(log.find("\"copy\""), std::string::npos) << log;
    size_t hints = 0;
    // Stepping one character past each match lets the search go on to the next. The count catches
    // a repeated hint, which the searches above would not notice.
    for (size_t at = 0; (at = log.find("Hint in", at)) != std::string::npos; ++at) ++hints;
    EXPECT_EQ(hints, 3u);
}

// ---------------------------------------------------------------- errors

TEST(DclErrors, ExceptionTexts)
{
    // Code 0 is raised when the catalogue cannot be allocated, 1 when a child or a queued
    // prototype name cannot be added, and 2 when a deep copy fails. Codes 10 and 13 share one
    // text. 16 and -1 lie outside the known codes and fall back to the text of code 2. The texts
    // are compared character for character, spacing and spelling included.
    const std::pair<int32_t, const char*> cases[] = {
        {0, "Exception : Memory allocation failed"},
        {1, "Exception : List Insertion failed"},
        {2, "Unknown Exception"},
        {3, "Exception : DCL File not found"},
        {4, "Exception : Error in DCL File"},
        {5, "There was an EXCEPTION  during initialization of parser class"},
        {6, "There was an EXCEPTION during initialization of primitves/base tiles"},
        {7, "There was an EXCEPTION during loading of DCL file"},
        {8, "There was an EXCEPTION during reinitialization of nondefined nodes"},
        {9, "There was an EXCEPTION during unloading of DCL file"},
        {10, "There was an EXCEPTION during semantic audits of DCL file"},
        {11, "There was an EXCEPTION during error logging for  errors in DCL file"},
        {12, "There was an EXCEPTION during tracing circular reference in DCL file"},
        {13, "There was an EXCEPTION during semantic audits of DCL file"},
        {14, "There was an EXCEPTION during validation of atributes in DCL file"},
        {15, "There was an EXCEPTION during error string generation of DCL file"},
        {16, "Unknown Exception"},
        {-1, "Unknown Exception"},
    };
    for (const auto& [code, text] : cases) {
        try {
            CExceptionManager::Raise(code);
            // Reached only if Raise returns; without this line a Raise that does not throw would
            // pass unnoticed.
            ADD_FAILURE() << code;
        } catch (const CExceptionManager& e) {
            // The code is kept as given even where the text falls back, so -1 comes back as -1
            // with "Unknown Exception".
            EXPECT_EQ(e.code(), code);
            EXPECT_EQ(e.message(), text) << code;
        }
    }
}

// Four boxes are shown in turn: a string by id, a plain text, a syntax message and a string that
// cannot be loaded. The log is then checked by position, so the order of these calls matters.
TEST_F(DclTest, ErrorBoxes)
{
    ErrorMessage box;
    EXPECT_EQ(box.ShowString(12), 1);
    EXPECT_EQ(box.ShowText("plain"), 1);
    EXPECT_EQ(box.m_message, CString(u"plain"));
    EXPECT_EQ(box.ShowSyntaxMessage("syntax"), DCL_OK);
    // With no resources set, the string cannot be loaded; a box must still appear, with a fixed
    // text and an empty caption.
    dcl::setResources(nullptr);
    box.ShowString(12);
    // Put back before the checks, because the expected text of the first box is itself loaded from
    // the resources.
    dcl::setResources(dcltest::resources());
    // Stops the test here on a wrong count, since the lines below index up to the fourth box.
    ASSERT_EQ(boxes().size(), 4u);
    EXPECT_EQ(boxes()[0], dcl::loadString(12));
    EXPECT_EQ(boxes()[3], "Load string failed");
    EXPECT_EQ(captions(), (std::vector<std::string>{"DCL Dialog", "DCL Dialog", "DCL Syntax Error", ""}));
    // The failure box has to carry the same flags and the same null owner as the ordinary ones.
    for (const auto& r : win::msgBoxLog()) {
        EXPECT_EQ(r.owner, nullptr);
        EXPECT_EQ(r.type, MB_TOPMOST | MB_SETFOREGROUND | MB_ICONERROR);
    }
}

}  // namespace
