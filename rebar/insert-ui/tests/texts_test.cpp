// The texts the placing dialogs take from the text database are in the database the build makes: the
// messages, prompts and captions of group 13 by id, and each template's texts of group 20. A missing one
// leaves a tab, a button or a prompt empty in the host.
#include <gtest/gtest.h>

#include <cstdint>
#include <string>
#include <utility>

#include "ProcAddress.h"
#include "win/module.h"
#include "win/text.h"

namespace {

using StringFn = int32_t (*)(int32_t, int32_t, char16_t*, int32_t, int32_t, HMODULE, int32_t);

class PlacingTexts : public ::testing::Test {
protected:
    static void SetUpTestSuite()
    {
        service = LoadLibraryW(win::utf8ToUtf16(std::string(ORVA_BIN_DIR) + "/PvReoODBC.dll").c_str());
        ASSERT_NE(service, nullptr) << win::moduleLoadError();
        auto init = GetProcAs<int32_t (*)(const char16_t*, uint8_t, int32_t, HWND, int32_t)>(service, "tzODBCInitW");
        ASSERT_NE(init, nullptr);
        const std::u16string folder = win::utf8ToUtf16(ORVA_BIN_DIR) + u"/";
        ASSERT_EQ(init(folder.c_str(), 1, 127, nullptr, -1), 1);
        text = GetProcAs<StringFn>(service, "tzODBCStringW");
    }
    static void TearDownTestSuite() { GetProcAs<void (*)()>(service, "tzODBCExit")(); }
    static std::u16string lookUp(int32_t group, int32_t id, int32_t dialog)
    {
        char16_t buffer[400] = {};
        return text(group, id, buffer, 400, dialog, nullptr, 0) > 0 ? std::u16string(buffer) : std::u16string();
    }
    static inline HMODULE service = nullptr;
    static inline StringFn text = nullptr;
};

TEST_F(PlacingTexts, MessagesPromptsAndCaptions)
{
    for (int32_t id : {5000, 5102, 5115, 5120, 5122, 5123, 5124, 5125, 5126, 5127, 5128, 5129, 5135, 5142, 5149,
                       5150, 5156, 5157, 5161, 5174, 5175, 5197, 5198, 5199, 5200, 5202, 5298, 5362, 5367, 5511,
                       5512, 5700, 5701, 5702, 5703, 5726, 5742, 5743, 5750, 5751, 5752, 5753, 5754, 5755, 5756,
                       5757, 5758, 5759, 5760, 5761, 5762, 5860, 5861, 5862, 6040, 6041, 6045, 6200, 6201, 6202,
                       6203})
        EXPECT_FALSE(lookUp(13, id, 0).empty()) << id;
}

// Each template's caption (a page's first labelled control) under its own id.
TEST_F(PlacingTexts, TemplatesOfTheDialogs)
{
    for (auto [dialog, control] : {std::pair{132, 132}, {133, 1018}, {134, 134}, {135, 1079}, {136, 1061},
                                   {137, 1079}, {138, 1138}, {143, 143}, {145, 145}, {148, 148}, {149, 149},
                                   {150, 150}, {152, 152}, {153, 153}, {154, 154}})
        EXPECT_FALSE(lookUp(20, control, dialog).empty()) << dialog;
}

}  // namespace
