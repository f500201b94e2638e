// The plug-in's message boxes: fixed texts for the reserved ids and for missing texts.
#include "PvReoBarMessages.h"
#include "definition_env.h"
#include "win/msgbox.h"

namespace {

TEST(BarMessages, ReservedIdsMissingTextsAndEmptyTexts) {
  // For the id form the flags reach the box unchanged, whatever text is chosen. An id with no
  // fixed text of its own, such as 99999, is printed inside the fallback sentence.
  struct Case {
    int32_t id;
    int32_t flags;
    const char16_t* shown;
  };
  const Case cases[] = {
      {-3, 16, u"KVRError: System failure, here's the time to pray"},
      {-2, 48, u"KVRError: System unstable, trying to quit"},
      {-1, 16, u"KVRError: Error in string loading mechanism"},
      {0, 48, u"KVRError: Control code zero"},
      {99999, 16, u"Error 99999. Another error in string table mechanism!"},
  };
  for (const Case& c : cases) {
    // The log is emptied before each call, so a size of 1 means that this call showed exactly one
    // box.
    win::msgBoxClear();
    ShowMessageById(c.id, c.flags, nullptr);
    const std::vector<win::MsgBoxRecord> log = win::msgBoxLog();
    ASSERT_EQ(log.size(), 1u) << c.id;
    EXPECT_EQ(log[0].text, c.shown);
    EXPECT_EQ(log[0].type, static_cast<UINT>(c.flags));
  }
  struct TextCase {
    const char16_t* text;
    int32_t flags;
    const char16_t* shown;
    UINT type;
  };
  // A null and an empty text are treated alike: both the wording and the type are replaced, so 16
  // goes in and 48 comes out. A real text keeps its flags.
  for (const TextCase& c : {TextCase{u"", 16, u"Unknown error", 48}, TextCase{nullptr, 16, u"Unknown error", 48},
                            TextCase{u"Bar too long", 16, u"Bar too long", 16}}) {
    win::msgBoxClear();
    ShowMessageText(c.text, c.flags);
    const std::vector<win::MsgBoxRecord> log = win::msgBoxLog();
    ASSERT_EQ(log.size(), 1u);
    EXPECT_EQ(log[0].text, c.shown);
    EXPECT_EQ(log[0].type, c.type);
  }
  // Leaves no box in the shared log for the tests that run afterwards.
  win::msgBoxClear();
}

}  // namespace
