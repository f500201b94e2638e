// The host's translation calls as the editor's dialogs make them: captions and control texts from the
// template of the editor's resource library, edit boxes and untitled controls left alone.
#include "OrvaCommon.h"
#include "editor_fixture.h"
#include "resource.h"
#include "ui/user.h"

using namespace psetest;

namespace {

using EditorTranslation = EditorTest;
// Builds a small dialog with placeholder texts, has the host translate it from a template in the
// library this group names, and reads the window texts back. Controls are paired with the template
// by their ids, so the ids given at creation decide which text each one receives.
constexpr char16_t kGroup[] = u"ORVAPLOTSTYLEEDITORRES";

// Holds up to 255 characters and the closing zero; a longer text would be cut.
std::u16string textOf(HWND window) {
  char16_t buffer[256] = {};
  GetWindowTextW(window, buffer, 256);
  return buffer;
}

TEST_F(EditorTranslation, ADialogTakesTheTextsOfItsTemplateInTheLibrary) {
  HWND dialog = CreateWindowExW(0, u"#32770", u"untranslated", WS_POPUP, 0, 0, 200, 100, nullptr, nullptr, nullptr, nullptr);
  ASSERT_NE(dialog, nullptr);
  // For a child window the menu parameter carries the control id, widened first to the size of a
  // handle.
  auto child = [&](const char16_t* cls, int id, const char16_t* text) {
    return CreateWindowExW(0, cls, text, WS_CHILD, 0, 0, 50, 10, dialog, reinterpret_cast<HMENU>(static_cast<intptr_t>(id)),
                           nullptr, nullptr);
  };
  HWND name = child(u"Edit", IDC_NEW_NAME, u"Roof");
  HWND taken = child(u"Static", IDC_NAME_TAKEN, u"shown by the code");
  HWND hint = child(u"Static", IDC_NAME_HINT, u"x");
  HWND ok = child(u"Button", IDOK, u"y");
  EXPECT_TRUE(PvPrompts::setDialogAndControlText(dialog, IDD_NEW_STYLE, kGroup, true));
  EXPECT_EQ(textOf(dialog), u"Add Plot Style");
  EXPECT_EQ(textOf(hint), u"Type another name.");
  EXPECT_EQ(textOf(ok), u"OK");
  EXPECT_EQ(textOf(name), u"Roof") << "an edit box keeps what was typed";
  EXPECT_EQ(textOf(taken), u"shown by the code") << "the template gives it no text";
  // An unknown template number and an unknown group must each answer false.
  EXPECT_FALSE(PvPrompts::setDialogAndControlText(dialog, 999, kGroup, true));
  EXPECT_FALSE(PvPrompts::setDialogAndControlText(dialog, IDD_NEW_STYLE, u"NOSUCHGROUP", true));
  EXPECT_EQ(std::u16string(__ResourceString(IDS_NEW_STYLE, kGroup)), u"Style %d");
  // Destroying the dialog destroys its child controls as well.
  DestroyWindow(dialog);
}

}  // namespace
