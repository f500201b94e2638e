// The colour dialog on a caller's template with a hook, driven by the scripted user through its controls.
#include <gtest/gtest.h>

#include <unistd.h>

#include <cstdio>
#include <cstring>
#include <string>
#include <vector>

#include "ui/commdlg.h"
#include "ui/script.h"
#include "ui/user.h"
#include "win/msgbox.h"
#include "win/resource.h"

namespace {

// A template in memory: the red, green and blue edits, OK, Cancel and the add-to-custom-colours button.
std::vector<uint32_t> colorTemplate() {
  // An 18-byte dialog header is followed by three zero words, meaning no menu, the default window
  // class and an empty title, hence 24 bytes.
  std::vector<uint8_t> bytes(24, 0);
  const DLGTEMPLATE head{WS_POPUP | WS_CAPTION, 0, 6, 0, 0, 200, 100};
  std::memcpy(bytes.data(), &head, sizeof head);
  const struct {
    uint16_t id;
    uint16_t atom;  // 0x80 button, 0x81 edit
  } controls[] = {{706, 0x81}, {707, 0x81}, {708, 0x81}, {IDOK, 0x80}, {IDCANCEL, 0x80}, {712, 0x80}};
  int y = 5;
  for (const auto& c : controls) {
    while (bytes.size() % 4) bytes.push_back(0);
    // An item: style, extended style, x, y, cx, cy and the id, 18 bytes.
    const uint32_t styles[2] = {WS_CHILD | WS_VISIBLE | WS_TABSTOP, 0};
    const uint16_t place[5] = {5, static_cast<uint16_t>(y), 40, 12, c.id};
    y += 14;
    // The padding above has put this offset on a 4-byte boundary, which each dialog item needs. An
    // item takes 18 + 8 = 26 bytes, so the first ends at 50 and the second starts at 52.
    const size_t at = bytes.size();
    bytes.resize(at + 18);
    std::memcpy(bytes.data() + at, styles, 8);
    std::memcpy(bytes.data() + at + 8, place, 10);
    // 0xFFFF announces a class atom instead of a class name; the two zero words are an empty title
    // and no creation data. Each word is stored low byte first.
    for (uint16_t w : {uint16_t(0xFFFF), c.atom, uint16_t(0), uint16_t(0)}) {
      bytes.push_back(static_cast<uint8_t>(w & 0xFF));
      bytes.push_back(static_cast<uint8_t>(w >> 8));
    }
  }
  // Words rather than bytes keep the template aligned in memory. The size rounds up: six items end
  // at byte 190, giving 48 words with the last two bytes zero.
  std::vector<uint32_t> words((bytes.size() + 3) / 4);
  std::memcpy(words.data(), bytes.data(), bytes.size());
  return words;
}

// What the hook saw and how many OKs it may still swallow. It is global because the hook receives
// no pointer to a test's locals, and it is reset for each case.
struct HookLog {
  LPARAM initParam = 0;
  int okSwallowed = 0;
  int swallowOk = 0;
  bool destroyed = false;
};
HookLog g_hook;

// Returning 1 marks the message as handled, so the dialog does not act on it; 0 lets it through.
// With swallowOk at 1, the first OK is stopped and a second would pass.
UINT_PTR hook(HWND, UINT message, WPARAM wp, LPARAM lp) {
  if (message == WM_INITDIALOG) g_hook.initParam = lp;
  if (message == WM_DESTROY) g_hook.destroyed = true;
  if (message == WM_COMMAND && LOWORD(wp) == IDOK && g_hook.swallowOk > 0) {
    --g_hook.swallowOk;
    ++g_hook.okSwallowed;
    return 1;
  }
  return 0;
}

TEST(ColorTemplate, TheEditsGiveTheResultAndTheHookSeesEveryMessageFirst) {
  const std::vector<uint32_t> words = colorTemplate();
  // Colours are 0x00BBGGRR, so the starting 0x302010 is red 16, green 32, blue 48. Typing 10, 20
  // and 300 gives 0x0A, 0x14 and a blue held at 255: 0xFF140A.
  struct Case {
    const char* what;
    const char16_t* script;
    int swallowOk;
    BOOL result;
    COLORREF rgb;
    COLORREF firstCustom;
  } cases[] = {
      {"started colour taken", u"ok\n", 0, TRUE, 0x302010, 0xFFFFFF},
      {"typed, out of range clamped", u"type 706 \"10\"\ntype 707 \"20\"\ntype 708 \"300\"\nok\n", 0, TRUE, 0xFF140A,
       0xFFFFFF},
      {"added to the custom colours", u"type 706 \"1\"\nclick 712\nok\n", 0, TRUE, 0x302001, 0x302001},
      {"OK swallowed by the hook, then cancelled", u"ok\ncancel\n", 1, FALSE, 0x302010, 0xFFFFFF},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.what);
    ui::script::clear();  // errors an earlier test's script left are not this dialog's
    g_hook = HookLog{};
    g_hook.swallowOk = c.swallowOk;
    COLORREF custom[16];
    for (COLORREF& v : custom) v = 0xFFFFFF;
    CHOOSECOLORW cc{};
    cc.lStructSize = sizeof cc;
    // With CC_ENABLETEMPLATEHANDLE this field carries the template's memory, not a module, so the
    // words must outlive the call.
    cc.hInstance = reinterpret_cast<HWND>(const_cast<uint32_t*>(words.data()));
    cc.rgbResult = 0x302010;
    cc.lpCustColors = custom;
    cc.Flags = CC_RGBINIT | CC_FULLOPEN | CC_ENABLEHOOK | CC_ENABLETEMPLATEHANDLE;
    cc.lpfnHook = hook;
    ASSERT_TRUE(ui::script::load(c.script));
    EXPECT_EQ(ChooseColorW(&cc), c.result);
    // A cancelled dialog's colour is not compared, so the rgb in that row goes unused.
    if (c.result) {
      EXPECT_EQ(cc.rgbResult, c.rgb);
    }
    EXPECT_EQ(custom[0], c.firstCustom);
    EXPECT_EQ(g_hook.initParam, reinterpret_cast<LPARAM>(&cc));
    EXPECT_EQ(g_hook.okSwallowed, c.swallowOk);
    EXPECT_TRUE(g_hook.destroyed);
    EXPECT_EQ(ui::script::errorCount(), 0u);
    ui::script::clear();
  }
}

TEST(ColorTemplate, AMissingTemplateFailsAndThePlainDialogStaysScripted) {
  CHOOSECOLORW cc{};
  cc.lStructSize = sizeof cc;
  cc.Flags = CC_ENABLETEMPLATEHANDLE;
  EXPECT_FALSE(ChooseColorW(&cc));
  EXPECT_EQ(CommDlgExtendedError(), static_cast<DWORD>(CDERR_NOTEMPLATE));
  cc.Flags = CC_ENABLETEMPLATE;
  cc.lpTemplateName = MAKEINTRESOURCEW(4242);
  EXPECT_FALSE(ChooseColorW(&cc));
  EXPECT_EQ(CommDlgExtendedError(), static_cast<DWORD>(CDERR_NOTEMPLATE));

  ASSERT_TRUE(ui::script::load(u"color 1 2 3\n"));
  // Assigning the flags afresh drops the template request, so the name left in the structure no
  // longer matters.
  cc.Flags = CC_RGBINIT;
  EXPECT_TRUE(ChooseColorW(&cc));
  EXPECT_EQ(cc.rgbResult, 0x030201u);
  ui::script::clear();
}

}  // namespace

namespace {
// The save dialog under OFN_FILEMUSTEXIST refuses a new name too, as the system's does; the next answer
// is taken.
TEST(FileDialogs, MustExistHoldsForSavingAsWellAsOpening) {
  // The process id keeps test runs going on at the same time from sharing a file.
  const std::string existing = "/tmp/ui_must_exist_" + std::to_string(::getpid()) + ".acb";
  std::fclose(std::fopen(existing.c_str(), "w"));
  const std::u16string there(existing.begin(), existing.end());
  for (bool save : {false, true}) {
    SCOPED_TRACE(save ? "save" : "open");
    ui::commonDialogClear();
    // The missing path is queued first: were it accepted, the buffer would hold it instead of the
    // existing file.
    for (const std::u16string& path : {std::u16string(u"/no/such/folder/new.acb"), there}) {
      ui::CommonAnswer a;
      a.text = path;
      ui::pushCommonAnswer(a);
    }
    char16_t buffer[260] = {};
    OPENFILENAMEW ofn{};
    ofn.lStructSize = sizeof ofn;
    ofn.lpstrFile = buffer;
    ofn.nMaxFile = 260;
    ofn.Flags = OFN_FILEMUSTEXIST;
    EXPECT_TRUE(save ? GetSaveFileNameW(&ofn) : GetOpenFileNameW(&ofn));
    EXPECT_EQ(std::u16string(buffer), there);
    ui::commonDialogClear();
  }
  std::remove(existing.c_str());
}
}  // namespace
