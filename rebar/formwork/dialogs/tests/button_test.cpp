// The picture button of the generator dialogs: its picture over its mask, centred less the borders, as
// recorded drawing calls; a press posts its type to the parent only while it is active, and never leaves
// the button pressed.
#include <gtest/gtest.h>

#include <filesystem>
#include <string>
#include <vector>

#include "CButtonBmp.h"
#include "png_reader.h"
#include "ui/gdi.h"
#include "ui/raster.h"
#include "win/module.h"
#include "win/text.h"

using namespace FormworkDialogs;

namespace {

// Gives each test a hidden parent window and the resource library the buttons take their pictures
// from. The library is loaded once for the suite, while the parent and the resource handle are set
// up anew for every test.
class PictureButton : public ::testing::Test {
protected:
  static void SetUpTestSuite() {
    resources = LoadLibraryW(win::utf8ToUtf16(std::string(ORVA_BIN_DIR) + "/PvReoFormwork.tzr").c_str());
    ASSERT_NE(resources, nullptr);
  }
  void SetUp() override {
    previous = AfxGetResourceHandle();
    AfxSetResourceHandle(static_cast<HINSTANCE>(resources));
    parent = CreateWindowExW(0, u"STATIC", u"Host", WS_POPUP, 0, 0, 400, 300, nullptr, nullptr, nullptr, nullptr);
  }
  void TearDown() override {
    DestroyWindow(parent);
    // Also undoes the switch to another library that a test makes in its own body.
    AfxSetResourceHandle(previous);
  }
  // The button of the type in a control of that size (a border when asked), 1001 in the parent.
  void make(CButtonBmp& button, int width, int height, bool border) {
    ASSERT_TRUE(button.Create(u"", WS_CHILD | WS_VISIBLE | BS_PUSHBUTTON | (border ? WS_BORDER : 0),
                              CRect(10, 10, 10 + width, 10 + height), CWnd::FromHandle(parent), 1001));
  }
  // The types posted to the parent since the last call.
  std::vector<LPARAM> posted() {
    std::vector<LPARAM> types;
    MSG msg;
    // The equal bounds take only kPictureChosen and leave other messages queued. PM_REMOVE empties
    // the queue of them, so each call reports just the presses since the one before.
    while (PeekMessageW(&msg, parent, kPictureChosen, kPictureChosen, PM_REMOVE)) {
      EXPECT_EQ(msg.wParam, 0u);
      types.push_back(msg.lParam);
    }
    return types;
  }
  // Sends the messages in the order Windows does for a double click: down, up, double click, up.
  // SendMessage returns only after the button has handled each one, so posted() can be read
  // straight afterwards.
  void press(CButtonBmp& button, bool twice) {
    button.SendMessage(WM_LBUTTONDOWN, MK_LBUTTON, MAKELPARAM(5, 5));
    button.SendMessage(WM_LBUTTONUP, 0, MAKELPARAM(5, 5));
    if (!twice) return;
    button.SendMessage(WM_LBUTTONDBLCLK, MK_LBUTTON, MAKELPARAM(5, 5));
    button.SendMessage(WM_LBUTTONUP, 0, MAKELPARAM(5, 5));
  }

  static HMODULE resources;
  HINSTANCE previous = nullptr;
  HWND parent = nullptr;
};

HMODULE PictureButton::resources = nullptr;

}  // namespace

TEST_F(PictureButton, ThePictureOverItsMaskCentredLessTheBorders) {
  const struct {
    int32_t type;
    int width, height;  // of the pictures
  } cases[] = {{0, 48, 32}, {1, 48, 32}, {2, 48, 32}, {3, 48, 32}, {4, 32, 32}};
  for (const auto& c : cases) {
    for (bool border : {false, true}) {
      CButtonBmp button(c.type);
      make(button, 101, 60, border);
      // Holds pointers into ops, which must therefore stay alive and unchanged while blits is in
      // use.
      std::vector<const ui::DrawOp*> blits;
      const std::vector<ui::DrawOp> ops = ui::paint(button.m_hWnd);
      for (const ui::DrawOp& op : ops)
        if (op.kind == ui::DrawOp::Blit) blits.push_back(&op);
      // An ASSERT, because the next lines index both entries.
      ASSERT_EQ(blits.size(), 2u) << c.type;
      // The order matters. MERGEPAINT ors the inverted mask into the background, turning the
      // mask's black area white; SRCAND then lets the picture's colours through there. The other
      // way round, the white would cover the picture.
      EXPECT_EQ(blits[0]->rop, MERGEPAINT);
      EXPECT_EQ(blits[1]->rop, SRCAND);
      // The control's own borders (a push button has an edge; WS_BORDER adds one).
      CRect inner, outer;
      button.GetClientRect(&inner);
      button.GetWindowRect(&outer);
      // The drawing position is relative to the client area, so the border is taken off it. If the
      // client is 97 wide, edge is 2 and a 48 wide picture starts at -2 + 24 = 22. The odd width
      // of 101 also brings in the rounding down.
      const int edge = (outer.Width() - inner.Width()) / 2, client = inner.Width(), clientHeight = inner.Height();
      EXPECT_EQ(outer.Width(), 101);
      for (const ui::DrawOp* b : blits) {
        EXPECT_EQ(b->rect.left, -edge + (client - c.width) / 2) << c.type << " " << border;
        EXPECT_EQ(b->rect.top, -edge + (clientHeight - c.height) / 2) << c.type;
        // Both copies take the mask's size.
        EXPECT_EQ(b->rect.right - b->rect.left, c.width);
        EXPECT_EQ(b->rect.bottom - b->rect.top, c.height);
        ASSERT_TRUE(b->image) << "the bitmaps have pixels";
      }
      // No frame, focus or text of a push button.
      for (const ui::DrawOp& op : ops)
        EXPECT_TRUE(op.kind == ui::DrawOp::Blit || op.kind == ui::DrawOp::Fill) << int(op.kind);
      button.DestroyWindow();
    }
  }
}

TEST_F(PictureButton, AnImageLargerThanItsMaskIsCutToTheMask) {
  HMODULE oversized = LoadLibraryW(win::utf8ToUtf16(std::string(ORVA_TEST_DIR) + "/FormworkOversized.tzr").c_str());
  ASSERT_NE(oversized, nullptr);
  // The switch comes before the button is built, so that its bitmaps come from the oversized
  // library.
  AfxSetResourceHandle(static_cast<HINSTANCE>(oversized));
  {
    CButtonBmp button(0);
    make(button, 101, 60, false);
    std::vector<SIZE> sizes;
    for (const ui::DrawOp& op : ui::paint(button.m_hWnd))
      if (op.kind == ui::DrawOp::Blit) sizes.push_back({op.rect.right - op.rect.left, op.rect.bottom - op.rect.top});
    // Two copies as usual, both in the 48 by 32 of the mask for type 0.
    ASSERT_EQ(sizes.size(), 2u);
    for (const SIZE& s : sizes) EXPECT_TRUE(s.cx == 48 && s.cy == 32) << s.cx << "x" << s.cy;
    button.DestroyWindow();
  }
  // The button is destroyed in the inner block first, so no window uses the library any more when
  // it is freed.
  FreeLibrary(oversized);
}

TEST_F(PictureButton, APressPostsTheTypeOnlyWhileActive) {
  // setActive is not called here: a new button is expected to start inactive.
  CButtonBmp wall(4);
  make(wall, 60, 60, false);
  press(wall, true);
  EXPECT_TRUE(posted().empty()) << "an inactive button posts nothing";
  EXPECT_EQ(wall.GetState() & BST_PUSHED, 0u);
  wall.DestroyWindow();

  CButtonBmp slab(2);
  make(slab, 60, 60, false);
  slab.setActive(1);
  press(slab, false);
  EXPECT_EQ(posted(), std::vector<LPARAM>{2});
  // The posted() above has already taken the first press, so the single 2 expected next comes from
  // this double click alone.
  press(slab, true);
  EXPECT_EQ(posted(), std::vector<LPARAM>{2}) << "a double click posts once, for its first press";
  EXPECT_EQ(slab.GetState() & BST_PUSHED, 0u) << "never pressed";
  slab.setActive(0);
  press(slab, false);
  EXPECT_TRUE(posted().empty());
  slab.DestroyWindow();
}

TEST_F(PictureButton, TheBackgroundShowsAroundThePicture) {
  // Painted: the background stays outside the mask, the image's colours inside it.
  CButtonBmp column(1);
  make(column, 48, 32, false);
  const std::string path = std::string(ORVA_TEST_DIR) + "/formwork_dialogs/button.png";
  std::filesystem::create_directories(std::filesystem::path(path).parent_path());
  ASSERT_TRUE(ui::renderWindowPng(column.m_hWnd, path));
  const Picture picture = readPng(path);
  ASSERT_EQ(picture.width, 48);
  const COLORREF face = GetSysColor(COLOR_BTNFACE);
  // GetSysColor returns blue in the high byte while the picture's pixels have red there, so the
  // outer bytes change places: 0x112233 becomes 0x332211.
  const uint32_t faceRgb = ((face & 0xFFu) << 16) | (face & 0xFF00u) | ((face >> 16) & 0xFFu);
  // The four points cover the cases of the masked drawing: background outside the mask, then grey,
  // black and white inside it. White inside shows that the mask, not the colour, decides what is
  // see-through.
  EXPECT_EQ(picture.at(1, 1), faceRgb) << std::hex << picture.at(1, 1) << " outside the mask";
  EXPECT_EQ(picture.at(20, 16), 0xA0A0A0u) << std::hex << picture.at(20, 16) << " the column's grey";
  EXPECT_EQ(picture.at(4, 4), 0u) << "the outline";
  EXPECT_EQ(picture.at(10, 10), 0xFFFFFFu) << "white inside the picture";
  column.DestroyWindow();
}
