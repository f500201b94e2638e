// The host in a dialog test's process with the real base plug-in, and the current drawing's settings as
// the tests set them.
#pragma once

#include <gtest/gtest.h>

#include <string>
#include <vector>

#include "HostScript.h"
#include "OvHost.h"
#include "PvReoBaseExports.h"
#include "TZDataStore.h"
#include "win/text.h"

namespace editui {

class BaseHost : public ::testing::Environment {
public:
    void SetUp() override
    {
        ovhost::Options options;
        options.nologo = true;
        options.modules = {win::utf8ToUtf16(std::string(ORVA_BIN_DIR) + "/PvReoBase.orx")};
        ASSERT_TRUE(ovhost::start(options)) << win::utf16ToUtf8(ovhost::lastFailure());
    }
    void TearDown() override { ovhost::stop(); }
};

// The design code, SizeTextScale and the drawing units a metre, lengths with two decimals.
inline void setDrawing(int32_t standard, bool sizeTextScale = true, double unitsPerMetre = 1000.0)
{
    TZDataStore* settings = GetSettingPtr();
    ASSERT_NE(settings, nullptr);
    settings->common.Units = unitsPerMetre;
    settings->common.DrawPrecision = 2;
    settings->concrete.Standard = standard;
    settings->concrete.SizeTextScale = sizeTextScale;
}

// The distances the host's input answers, one a pick; a pick with none left is cancelled. The command
// line's output is emptied, to hold the prompts of the picks.
inline void setPicks(const std::vector<double>& values)
{
    ovhost::scriptClear();
    for (double value : values) ovhost::scriptAppend(win::format(u"%g\n", value));
    ovhost::scriptAppend(u"^C\n^C\n^C\n");
    ovhost::clearOutput();
}

// How often the part occurs in the text.
inline size_t occurrences(const std::u16string& text, const std::u16string& part)
{
    size_t n = 0;
    for (size_t at = text.find(part); at != std::u16string::npos; at = text.find(part, at + part.size())) ++n;
    return n;
}

}  // namespace editui
