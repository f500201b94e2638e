// The drawing windows and their collection.
#include "AutoWindows.h"

#include "AutoApp.h"
#include "OvApp.h"
#include "ui/user.h"

using namespace ORVA_AUTOMATION;

namespace {

// MDI messages of the frame's parent (the MDI client).
constexpr UINT kMdiDestroy = 0x0221, kMdiActivate = 0x0222, kMdiTile = 0x0226, kMdiCascade = 0x0227;
constexpr UINT kNewWindowCommand = 4009;

// CreateInstance hands back an object with no reference yet, so the QueryInterface at the end
// gives it its first one, and that one belongs to the caller. init runs before it, so the window
// is bound by the time anyone can call it. The document is passed as null here.
HRESULT newWindow(IOrvaWindows* owner, HWND frame, IOrvaWindow** pVal) {
  ATL::CComObject<CAutoWindow>* w = nullptr;
  if (FAILED(ATL::CComObject<CAutoWindow>::CreateInstance(&w))) return E_FAIL;
  w->init(owner, frame, nullptr);
  return w->QueryInterface(ORVA_UUIDOF(IOrvaWindow), reinterpret_cast<void**>(pVal));
}

}  // namespace

CAutoWindow::~CAutoWindow() { com::release(m_owner); }

// Runs inside CreateInstance, before init binds the window to an owner.
HRESULT CAutoWindow::FinalConstruct() {
  com::release(m_owner);
  return S_OK;
}

HRESULT CAutoWindow::init(IOrvaWindows* owner, HWND frame, void* document) {
  m_document = document;
  m_frame = frame;
  // The new owner is referenced before the old one is released, and the same owner passed twice
  // changes no count. The window keeps its collection alive until the destructor gives the
  // reference back.
  if (owner != m_owner) {
    if (owner) owner->AddRef();
    com::release(m_owner);
    m_owner = owner;
  }
  return S_OK;
}

// The user can close a drawing window while a client still holds its object, so the handle is
// tested at every call. Members that need the window turn the null into E_FAIL.
HWND CAutoWindow::frame() const { return m_frame && IsWindow(m_frame) ? m_frame : nullptr; }

HRESULT CAutoWindow::get_Application(IOrvaApplication** pVal) { return autoGetApplication(pVal); }

HRESULT CAutoWindow::get_Document(IOrvaDocument** pVal) {
  if (!pVal) return E_POINTER;
  *pVal = nullptr;
  return m_document ? E_NOTIMPL : S_OK;  // the document objects come with their own server part
}

HRESULT CAutoWindow::get_Parent(IOrvaWindows** pVal) {
  if (!pVal) return E_POINTER;
  *pVal = nullptr;
  // A window without an owner, as Item can make, answers S_OK with a null parent.
  if (!m_owner) return S_OK;
  return m_owner->QueryInterface(ORVA_UUIDOF(IOrvaWindows), reinterpret_cast<void**>(pVal));
}

HRESULT CAutoWindow::get_Caption(BSTR* pVal) {
  if (!pVal) return E_POINTER;
  HWND f = frame();
  if (!f) return E_FAIL;
  // The terminator takes one place, so a caption longer than 1023 characters is cut. An empty
  // title gives an empty string rather than a null one.
  char16_t text[1024] = {};
  const int n = GetWindowTextW(f, text, 1024);
  *pVal = SysAllocStringLen(text, UINT(n > 0 ? n : 0));
  return S_OK;
}

HRESULT CAutoWindow::get_Visible(VARIANT_BOOL* pVal) {
  if (!pVal) return E_POINTER;
  HWND f = frame();
  if (!f) return E_FAIL;
  *pVal = IsWindowVisible(f) ? VARIANT_TRUE : VARIANT_FALSE;
  return S_OK;
}

HRESULT CAutoWindow::put_Visible(VARIANT_BOOL v) {
  HWND f = frame();
  if (!f) return E_FAIL;
  // Only VARIANT_TRUE, which is -1, shows the window; a plain 1 hides it.
  ShowWindow(f, v == VARIANT_TRUE ? SW_SHOW : SW_HIDE);
  return S_OK;
}

HRESULT CAutoWindow::get_WindowHandle32(int32_t* pVal) {
  if (!pVal) return E_POINTER;
  HWND f = frame();
  if (!f) return E_FAIL;
  *pVal = int32_t(uint32_t(reinterpret_cast<uintptr_t>(f)));
  return S_OK;
}

HRESULT CAutoWindow::get_WindowState(WindowState* pVal) {
  if (!pVal) return E_POINTER;
  HWND f = frame();
  if (!f) return E_FAIL;
  // The state is read from the style bits, with WS_MINIMIZE tested first, so it wins should both
  // bits be set.
  const uint32_t style = uint32_t(GetWindowLongW(f, GWL_STYLE));
  *pVal = (style & WS_MINIMIZE) ? vovWSMinimized : (style & WS_MAXIMIZE) ? vovWSMaximized : vovWSRestored;
  return S_OK;
}

HRESULT CAutoWindow::put_WindowState(WindowState v) {
  HWND f = frame();
  if (!f) return E_FAIL;
  // These ShowWindow commands also show a hidden frame. A value outside the three leaves the
  // window as it is.
  switch (v) {
    case vovWSRestored: ShowWindow(f, SW_SHOWNORMAL); return S_OK;
    case vovWSMinimized: ShowWindow(f, SW_SHOWMINIMIZED); return S_OK;
    case vovWSMaximized: ShowWindow(f, SW_SHOWMAXIMIZED); return S_OK;
    default: return E_FAIL;
  }
}

HRESULT CAutoWindow::Activate() {
  HWND f = frame();
  if (!f) return E_FAIL;
  // An MDI child is activated by asking its parent, the MDI client, with the child's handle in
  // wParam.
  SendMessageW(GetParent(f), kMdiActivate, reinterpret_cast<WPARAM>(f), 0);
  return S_OK;
}

HRESULT CAutoWindow::Close() {
  HWND f = frame();
  if (!f) return E_FAIL;
  // The MDI client must destroy the child itself to keep its own list of children right; the frame
  // is not destroyed directly. The collection's m_frames is not touched here.
  SendMessageW(GetParent(f), kMdiDestroy, reinterpret_cast<WPARAM>(f), 0);
  return S_OK;
}

HRESULT CAutoWindow::GetWindowRect(int32_t* left, int32_t* top, int32_t* width, int32_t* height) {
  HWND f = frame();
  if (!f) return E_FAIL;
  if (!left || !top || !width || !height) return E_POINTER;
  RECT r{};
  ::GetWindowRect(f, &r);
  *left = r.left, *top = r.top, *width = r.right - r.left, *height = r.bottom - r.top;
  return S_OK;
}

// Takes the screen coordinates that GetWindowRect reports. SetWindowPos wants a child's position
// relative to its parent's client area, so with that area starting at screen point 100,50, a left
// and top of 130,80 become 30,30. Width and height need no conversion.
HRESULT CAutoWindow::SetWindowRect(int32_t left, int32_t top, int32_t width, int32_t height) {
  HWND f = frame();
  if (!f) return E_FAIL;
  POINT p{left, top};
  if (HWND parent = GetParent(f)) ScreenToClient(parent, &p);
  SetWindowPos(f, nullptr, p.x, p.y, width, height, SWP_FRAMECHANGED);
  return S_OK;
}

HRESULT CAutoWindow::Scroll(ScrollFlagsX x, ScrollFlagsY y) {
  HWND f = frame();
  if (!f) return E_FAIL;
  // The scroll request goes in wParam. The listed values pass unchanged and all others become 0: 3
  // is sent as 3, 5 as 0. The two axes are independent, so one call can send both messages.
  auto request = [](int32_t v) { return (v == 1 || v == 2 || v == 3 || v == 6 || v == 7) ? v : 0; };
  if (x != vovScrollNoneX) SendMessageW(f, WM_HSCROLL, WPARAM(request(x)), 0);
  if (y != vovScrollNoneY) SendMessageW(f, WM_VSCROLL, WPARAM(request(y)), 0);
  return S_OK;
}

// ---------------------------------------------------------------------------------------------------

CAutoWindows::~CAutoWindows() = default;

HRESULT CAutoWindows::get_Application(IOrvaApplication** pVal) { return autoGetApplication(pVal); }
HRESULT CAutoWindows::get_Parent(IOrvaApplication** pVal) { return autoGetApplication(pVal); }

HRESULT CAutoWindows::get_Count(int32_t* pVal) {
  if (!pVal) return E_POINTER;
  *pVal = int32_t(m_frames.size());
  return S_OK;
}

HRESULT CAutoWindows::get__NewEnum(IUnknown** pVal) {
  if (!pVal) return E_POINTER;
  *pVal = nullptr;
  ATL::CComObject<CAutoEnumWindows>* e = nullptr;
  if (FAILED(ATL::CComObject<CAutoEnumWindows>::CreateInstance(&e))) return E_FAIL;
  e->Init(static_cast<IOrvaWindows*>(this), 0);
  return e->QueryInterface(IID_IUnknown, reinterpret_cast<void**>(pVal));
}

// The new-window command goes through SendMessageW, so it has been handled by the time the child
// frames are listed. The first frame of that list is taken as the new window and joins m_frames,
// which Item and get_Count work from.
HRESULT CAutoWindows::Add(IOrvaWindow** pVal) {
  if (!pVal) return E_POINTER;
  *pVal = nullptr;
  COrvaApp* app = orvaApp();
  HWND frame = app ? app->mainFrame() : nullptr;
  if (frame) SendMessageW(frame, WM_COMMAND, kNewWindowCommand, 0);
  const std::vector<HWND> frames = app ? app->drawingFrames() : std::vector<HWND>();
  if (frames.empty()) return E_FAIL;  // no active child frame afterwards
  m_frames.push_back(frames.front());
  return newWindow(this, frames.front(), pVal);
}

HRESULT CAutoWindows::Arrange(ArrangeStyle style) {
  COrvaApp* app = orvaApp();
  HWND client = app ? app->mdiClient() : nullptr;
  // Without an MDI client there is nothing to arrange, and the call still succeeds, as it does for
  // a style it does not know.
  if (!client) return S_OK;
  if (style == vovArrangeTileVertical) SendMessageW(client, kMdiTile, 0, 0);
  else if (style == vovArrangeTileHorizontal) SendMessageW(client, kMdiTile, 1, 0);
  else if (style == vovArrangeCascade) SendMessageW(client, kMdiCascade, 0, 0);
  return S_OK;
}

HRESULT CAutoWindows::CloseAll() {
  // The list is emptied and its storage freed before the application closes the windows, so the
  // count is zero even when closing fails.
  std::vector<HWND>().swap(m_frames);
  COrvaApp* app = orvaApp();
  return app ? app->closeAll() : E_FAIL;
}

HRESULT CAutoWindows::Item(VARIANT index, IOrvaWindow** pVal) {
  if (!pVal) return E_POINTER;
  *pVal = nullptr;
  VARIANT v;
  VariantInit(&v);
  // Follows an index passed by reference to its value, and the copy must then be cleared on each
  // path out.
  HRESULT hr = VariantCopyInd(&v, &index);
  if (FAILED(hr)) return hr;
  if (v.vt == VT_BSTR) {
    VariantClear(&v);
    return E_FAIL;  // windows have no names to look up
  }
  VARIANT n;
  VariantInit(&n);
  hr = VariantChangeType(&n, &v, 0, VT_I4);
  if (SUCCEEDED(hr)) {
    VariantClear(&v);
    // Positions count from zero: with two frames, 0 and 1 are valid and 2 gives E_INVALIDARG.
    if (n.lVal < 0 || n.lVal >= int32_t(m_frames.size())) return E_INVALIDARG;
    return newWindow(this, m_frames[size_t(n.lVal)], pVal);
  }
  VARIANT s;
  VariantInit(&s);
  // Reached when the index is no 32-bit integer. One that still converts to text, such as the
  // double 1e10, fails.
  const bool text = SUCCEEDED(VariantChangeType(&s, &v, 0, VT_BSTR));
  VariantClear(&s);
  VariantClear(&v);
  if (text) return E_FAIL;
  return newWindow(nullptr, nullptr, pVal);  // an unbound window: its frame members answer E_FAIL
}
