// Help topic paths from the delivered help library, in the folder that TZRCHLP names.
#include <gtest/gtest.h>

#include <string>
#include <vector>

#include "ContextHelp.h"
#include "win/env.h"
#include "win/text.h"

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
        SetEnvironmentVariableW(u"TZRCHLP", c.folder.empty() ? nullptr : c.folder.c_str());
        char16_t buffer[260] = u"kept";
        EXPECT_EQ(GetHelpTopicPath(c.topic, buffer), c.found) << win::utf16ToUtf8(c.folder) << " " << c.topic;
        EXPECT_EQ(std::u16string(buffer), c.buffer) << win::utf16ToUtf8(c.folder) << " " << c.topic;
    }
    SetEnvironmentVariableW(u"TZRCHLP", nullptr);
}
