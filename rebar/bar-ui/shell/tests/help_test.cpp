// Help topic paths from the delivered help library, in the folder that TZRCHLP names.
#include <gtest/gtest.h>

#include <string>
#include <vector>

#include "ContextHelp.h"
#include "win/env.h"
#include "win/text.h"

// Each case sets TZRCHLP, then checks both the return value and the buffer, since failure has two
// forms: an unknown topic still leaves the library's path, while an unusable folder leaves the
// buffer untouched.
TEST(ContextHelp, TopicPaths)
{
    const std::u16string bin = win::utf8ToUtf16(ORVA_BIN_DIR);
    const std::u16string file = u"DOZIZUduziDI.rur";
    struct Case {
        std::u16string folder;  // empty: TZRCHLP unset
        int32_t topic;
        bool found;
        std::u16string buffer;
    };
    // A folder already ending in either slash gets no second separator. The 300-character folder
    // cannot fit the 260-character buffer.
    const std::vector<Case> cases = {
        {bin, 12, true, bin + u"\\" + file + u"::/bars/sheet_points.htm"},
        {bin + u"\\", 12, true, bin + u"\\" + file + u"::/bars/sheet_points.htm"},
        {bin + u"/", 31, true, bin + u"/" + file + u"::/bars/end_treatment.htm"},
        {bin, 16, false, bin + u"\\" + file},
        {u"", 12, false, u"kept"},
        {bin + u"/no-such-folder", 12, false, u"kept"},
        {std::u16string(300, u'x'), 12, false, u"kept"},
    };
    for (const Case& c : cases) {
        // A null value removes the variable, which differs from setting it to an empty string.
        SetEnvironmentVariableW(u"TZRCHLP", c.folder.empty() ? nullptr : c.folder.c_str());
        // The preset text shows whether a failed call wrote anything.
        char16_t buffer[260] = u"kept";
        EXPECT_EQ(GetHelpTopicPath(c.topic, buffer), c.found) << win::utf16ToUtf8(c.folder) << " " << c.topic;
        EXPECT_EQ(std::u16string(buffer), c.buffer) << win::utf16ToUtf8(c.folder) << " " << c.topic;
    }
    SetEnvironmentVariableW(u"TZRCHLP", nullptr);
}

#include "ProcAddress.h"
#include "win/module.h"

// The help button's path reaches the help control, asked to display the topic.
TEST(ContextHelp, ShowsTheTopicThroughTheHelpControl)
{
    // Loading the control first gives the test a handle for reading back the calls it recorded.
    HMODULE control = LoadLibraryW(u"hhctrl.ocx");
    ASSERT_NE(control, nullptr);
    // Drops calls recorded earlier, so the count of one below belongs to this ShowHelpTopic alone.
    GetProcAs<void (*)()>(control, "HtmlHelp_Clear")();
    const std::u16string bin = win::utf8ToUtf16(ORVA_BIN_DIR);
    SetEnvironmentVariableW(u"TZRCHLP", bin.c_str());
    ShowHelpTopic(nullptr, 31);
    SetEnvironmentVariableW(u"TZRCHLP", nullptr);
    // Must hold before entry 0 is read, hence an assertion that ends the test.
    ASSERT_EQ(GetProcAs<size_t (*)()>(control, "HtmlHelp_Count")(), 1u);
    EXPECT_EQ(std::u16string(GetProcAs<const char16_t* (*)(size_t)>(control, "HtmlHelp_File")(0)),
              bin + u"\\DOZIZUduziDI.rur::/bars/end_treatment.htm");
    EXPECT_EQ(GetProcAs<UINT (*)(size_t)>(control, "HtmlHelp_Command")(0), 0u);
}
