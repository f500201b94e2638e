#include "CButtonBmp.h"

#include "ui/bitmap.h"

namespace FormworkDialogs {

namespace {

struct Pictures {
  UINT mask, image;
};
// By type; the dialogs use no other.
constexpr Pictures kPictures[] = {{139, 140}, {139, 138}, {139, 141}, {143, 142}, {179, 178}};

}  // namespace

BEGIN_MESSAGE_MAP(CButtonBmp, CButton)
  ON_WM_PAINT()
  ON_WM_LBUTTONDOWN()
  ON_WM_LBUTTONUP()
  ON_WM_LBUTTONDBLCLK()
END_MESSAGE_MAP()

CButtonBmp::CButtonBmp(int32_t type) : m_type(type) {
  if (type < 0 || type >= static_cast<int32_t>(sizeof kPictures / sizeof kPictures[0])) return;
  m_mask.LoadBitmap(kPictures[type].mask);
  m_image.LoadBitmap(kPictures[type].image);
}

CButtonBmp::~CButtonBmp() {
  m_mask.DeleteObject();
  m_image.DeleteObject();
}

void CButtonBmp::OnPaint() {
  CPaintDC dc(this);
  CDC memory;
  if (!memory.CreateCompatibleDC(&dc)) return;
  BITMAP size{};
  if (!m_mask.GetSafeHandle() || !m_mask.GetObject(sizeof size, &size)) return;
  const int w = size.bmWidth, h = size.bmHeight;
  CRect client, window;
  GetClientRect(&client);
  GetWindowRect(&window);
  ScreenToClient(&window);
  // Centred in the client area, less the borders.
  const int x = window.left + (client.right - w) / 2, y = window.top + (client.bottom - h) / 2;
  CBitmap* old = memory.SelectObject(&m_mask);
  dc.BitBlt(x, y, w, h, &memory, 0, 0, MERGEPAINT);
  memory.SelectObject(old);
  old = memory.SelectObject(&m_image);
  dc.BitBlt(x, y, w, h, &memory, 0, 0, SRCAND);
  memory.SelectObject(old);
}

void CButtonBmp::OnLButtonDown(UINT, CPoint) {
  // The default processing is left out: the button never looks pressed nor sends BN_CLICKED.
  if (!m_active) return;
  if (CWnd* parent = GetParent()) parent->PostMessage(kPictureChosen, 0, m_type);
}

void CButtonBmp::OnLButtonUp(UINT, CPoint) {}

void CButtonBmp::OnLButtonDblClk(UINT, CPoint) {}

}  // namespace FormworkDialogs
