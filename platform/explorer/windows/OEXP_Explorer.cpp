/*
 * Opens, fills, tracks and closes the explorer's frame window, of which g_frame keeps a single
 * instance. OpenExplorerWindow shows the open frame again or creates one, and OnCreateClient then
 * builds the model, the bars and the two panes in that order from the context handed through
 * Create. Size, move and show messages write the placement back to the system variables that the
 * next opening reads. Escape, wherever it is caught, becomes WM_CLOSE, and OnClose leaves the
 * model's reactors before the window is destroyed; the model itself lives until the destructor.
 */
#include "OEXP_Explorer.h"

#include <algorithm>
#include <vector>

#include "DbCommandContext.h"
#include "ExplorerCategoryTable.h"
#include "ExplorerCreateContext.h"
#include "OEXP_CDetailView.h"
#include "OEXP_CItemListView.h"
#include "OrvaCommon.h"
#include "OvHostInterfaces.h"
#include "OvLangResources.h"
#include "OvRegen.h"
#include "OvEd.h"
#include "sds.h"
#include "ui/tooltips.h"
#include "win/text.h"

namespace {

// Set by the constructor and cleared by the destructor, so it is already valid while the window is
// still being created.
OEXP_Explorer* g_frame = nullptr;
const char16_t* const kResourceGroup = u"ORVAEXPLORERRES";
const char16_t* const kMissingText = u"String $$$@@@ not in DB";
constexpr UINT kTreeWidth = 200;

// A text equal to the marker counts as missing just like an empty one, so callers never show the
// marker to the user.
bool isMissing(const OvString& text) { return text.isEmpty() || text == OvString(kMissingText); }

// A resource library made current for a while.
class ResourceScope {
public:
  // A null library leaves the current handle in place; the destructor then only sets the same
  // handle again.
  explicit ResourceScope(HINSTANCE resources) : m_previous(AfxGetResourceHandle()) {
    if (resources) AfxSetResourceHandle(resources);
  }
  ~ResourceScope() { AfxSetResourceHandle(m_previous); }
  // A copy would restore the handle a second time, possibly after another scope had changed it.
  ResourceScope(const ResourceScope&) = delete;
  ResourceScope& operator=(const ResourceScope&) = delete;

private:
  HINSTANCE m_previous;
};

// The arguments travel as pointers in an array, the first for %1 and the second for %2, so the
// strings must stay alive until the call returns.
OvString formatText(const OvString& pattern, std::initializer_list<const OdChar*> arguments) {
  std::vector<uintptr_t> args;
  for (const OdChar* a : arguments) args.push_back(reinterpret_cast<uintptr_t>(a));
  return OvString(std::u16string_view(win::formatMessage(pattern.c_str(), args.data(), args.size())));
}

}  // namespace

IMPLEMENT_DYNAMIC(OEXP_Explorer, CFrameWnd)

BEGIN_MESSAGE_MAP(OEXP_Explorer, CFrameWnd)
  ON_WM_CLOSE()
  ON_WM_CHAR()
  ON_WM_SIZE()
  ON_WM_SHOWWINDOW()
END_MESSAGE_MAP()

OEXP_Explorer::OEXP_Explorer(CWnd* hostMainWindow) : m_hostMainWindow(hostMainWindow) {
  // -1 stands for a menu position not known; categoryMenuPosition gives the same answer for a
  // category outside 0 to 9.
  m_menuPositions.fill(-1);
  m_firstMenuPositions.fill(-1);
  g_frame = this;
}

OEXP_Explorer::~OEXP_Explorer() {
  // The model keeps its display settings when it ends.
  delete std::exchange(m_model, nullptr);
  // The panes' OnDestroy still calls the model, so it is deleted here, after the windows, and not
  // in OnClose.
  if (g_frame == this) g_frame = nullptr;
}

OEXP_Explorer* OEXP_Explorer::instance() { return g_frame; }

HINSTANCE& OEXP_Explorer::currentResourceHandle() {
  static HINSTANCE handle = nullptr;
  // Returned by reference, so callers can set the handle as well as read it; it is null until
  // someone does.
  return handle;
}

COrvaToolBar& OEXP_Explorer::toolBar(ToolBar which) {
  switch (which) {
    case kMain: return m_bars[0];
    case kBlocks: return m_bars[1];
    case kReferences: return m_bars[2];
    // The coordinate system bar is a member of its own, so the indexes into m_bars do not follow
    // the enumeration one to one.
    case kUcs: return m_ucsBar;
    case kViews: return m_bars[3];
    default: return m_bars[4];
  }
}

int OEXP_Explorer::categoryMenuPosition(int category) const {
  return category >= 0 && category < 10 ? m_menuPositions[static_cast<size_t>(category)] : -1;
}

// The raw pointer carries no reference of its own: use it at once and do not store it. It is null
// before the model is made.
OdDbDatabase* OEXP_Explorer::database() const { return m_model ? m_model->getDatabase().get() : nullptr; }

int32_t OEXP_Explorer::readInt(const char16_t* name, int32_t fallback, bool* read) const {
  int32_t value = fallback;
  const bool ok = m_sysvars && m_sysvars->getInt(name, value, database()) == RTNORM;
  // The flag lets a caller tell a stored value that equals the fallback from a variable that could
  // not be read; createSplitter and OnClose depend on that.
  if (read) *read = ok;
  return ok ? value : fallback;
}

void OEXP_Explorer::writeInt(const char16_t* name, int32_t value) {
  if (!m_sysvars) return;
  sds_resbuf rb{};
  rb.restype = RTSHORT;
  // The value travels as a 16-bit integer, so it must lie between -32768 and 32767.
  rb.resval.rint = static_cast<int16_t>(value);
  m_sysvars->setVar(name, &rb);
}

OvString OEXP_Explorer::text(UINT id, const char16_t* fallback) const {
  OvString t = OvString::loadString(m_resources, id, fallback, kResourceGroup);
  return isMissing(t) ? OvString(fallback ? fallback : u"") : t;
}

// ---------------------------------------------------------------- opening

CRect InitialExplorerRect(IOrvaSysvarManager* sysvars, const OdDbDatabase* database, CWnd* hostMainWindow) {
  OdGePoint3d upperLeft, lowerRight;
  // A corner that truncates to 0,0 counts as never stored, and the rectangle is then derived from
  // the host's window. One non-zero coordinate is enough to use the stored corners.
  if (sysvars && sysvars->getPoint3d(u"WNDPTEXP", upperLeft, database) == RTNORM &&
      (static_cast<int>(upperLeft.x) != 0 || static_cast<int>(upperLeft.y) != 0)) {
    sysvars->getPoint3d(u"WNDSTEXP", lowerRight, database);
    CRect stored(static_cast<int>(upperLeft.x), static_cast<int>(upperLeft.y), static_cast<int>(lowerRight.x),
                 static_cast<int>(lowerRight.y));
    // Corners in the wrong order, such as left 500 and right 300, fall back to the default
    // placement, which leaves the choice to Windows.
    return stored.right >= stored.left && stored.bottom >= stored.top ? stored : CRect(CFrameWnd::rectDefault);
  }
  CRect main;
  if (hostMainWindow && hostMainWindow->GetSafeHwnd()) {
    hostMainWindow->GetWindowRect(&main);
    if (main.Width() > 0 && main.Height() > 0) {
      // An eighth is cut from each side: a host window from 0,0 to 1600,800 gives 200,100 to
      // 1400,700.
      const int dx = main.Width() / 8, dy = main.Height() / 8;
      return CRect(main.left + dx, main.top + dy, main.right - dx, main.bottom - dy);
    }
  }
  return CFrameWnd::rectDefault;
}

bool OpenExplorerWindow(OdEdCommandContext* context, CWnd* hostMainWindow, HINSTANCE resources, int category) {
  IOrvaSysvarManager* sysvars = getSysvarManagerInterface(context);
  IOrvaIOManager* io = getIOManagerInterface(context);
  OdDbDatabase* database = context ? OdDbDatabase::cast(context->baseDatabase()).get() : nullptr;
  const CRect rect = InitialExplorerRect(sysvars, database, hostMainWindow);
  DWORD style = WS_OVERLAPPED | WS_CAPTION | WS_SYSMENU | WS_THICKFRAME | WS_MINIMIZEBOX | WS_MAXIMIZEBOX | WS_VISIBLE |
                WS_CLIPCHILDREN | WS_CLIPSIBLINGS;
  int32_t state = 0;
  // 2 is the state saveWindowState writes for a maximised window; the other states open at the
  // rectangle as it is.
  if (sysvars && sysvars->getInt(u"WNDLTEXP", state, database) == RTNORM && state == 2) style |= WS_MAXIMIZE;

  // The frame already open is shown again and keeps its own category; the one passed in is used
  // only for a new frame.
  if (OEXP_Explorer* open = OEXP_Explorer::instance()) {
    open->ShowWindow(SW_SHOW);
    open->ShowWindow(SW_RESTORE);
    open->Invalidate();
    open->UpdateWindow();
    return true;
  }

  auto* frame = new OEXP_Explorer(hostMainWindow);
  // This may live on the stack because OnCreateClient runs inside Create and copies out the fields
  // it needs.
  OrvaExplorerFrameContext made;
  made.commandContext = context;
  made.hostMainWindow = hostMainWindow;
  made.resources = resources;
  made.category = category;
  BOOL created = FALSE;
  {
    // Create loads the menu by its number through the current resource handle, so the explorer's
    // library must be current during the call.
    ResourceScope scope(resources);
    const OvString caption = OvString::loadString(resources, 10025, u"Explorer", kResourceGroup);
    created = frame->Create(nullptr, caption.c_str(), style, rect, hostMainWindow, MAKEINTRESOURCEW(10048), 0, &made);
  }
  if (hostMainWindow) hostMainWindow->Invalidate();
  if (created) {
    frame->ShowWindow(SW_SHOW);
    frame->UpdateWindow();
  } else {
    // A window that got as far as being made went with its destruction; one that never did is ours.
    if (OEXP_Explorer::instance() == frame) delete frame;
    // Stores state 1, so a maximised state from an earlier run is not tried again at the next
    // opening.
    if (sysvars) {
      sds_resbuf rb{};
      rb.restype = RTSHORT;
      rb.resval.rint = 1;
      sysvars->setVar(u"WNDLTEXP", &rb);
    }
    // A frame that was never opened gets no OnClose, so the host's modal state is ended here
    // instead.
    if (hostMainWindow) hostMainWindow->EndModalState();
    if (io) {
      OvString message = OvString::loadString(resources, 10029, u"The explorer window could not be opened.", kResourceGroup);
      io->printMessage((std::u16string(message.c_str()) + u"\n").c_str());
    }
  }
  if (hostMainWindow) hostMainWindow->SetFocus();
  return created != FALSE;
}

BOOL OEXP_Explorer::OnCreateClient(LPCREATESTRUCT create, CCreateContext* context) {
  auto* made = static_cast<OrvaExplorerFrameContext*>(context);
  if (!made) return FALSE;
  // The base class is given no context, so it does not try to make a view of its own; the splitter
  // fills the client area later.
  if (!CFrameWnd::OnCreateClient(create, nullptr)) return FALSE;
  m_commandContext = made->commandContext;
  m_sysvars = getSysvarManagerInterface(m_commandContext);
  m_services = getServicesManagerInterface(m_commandContext);
  m_io = getIOManagerInterface(m_commandContext);
  m_resources = made->resources;
  if (HICON icon = AppIdentity::getAppIcon()) SetIcon(icon, TRUE);

  m_model = new COrvaExplorerModel(m_resources, m_sysvars, m_commandContext);
  OdDbDatabase* opened = m_commandContext ? OdDbDatabase::cast(m_commandContext->baseDatabase()).get() : nullptr;
  // Set before the panes exist, because the tree pane reads the category and drawing from the
  // model while it is being created.
  m_model->setCategoryAndDatabase(made->category, opened);
  updateCaption();

  if (!m_statusBar.CreateEx(this, 0, WS_CHILD | WS_VISIBLE | CBRS_BOTTOM, AFX_IDW_STATUS_BAR)) return FALSE;
  const UINT indicator = ID_SEPARATOR;
  if (!m_statusBar.SetIndicators(&indicator, 1)) return FALSE;
  // An unreadable variable gives 1, so the status bar is hidden only when 0 is really stored.
  if (readInt(u"WNDLSTAT", 1) == 0) m_statusBar.ShowWindow(SW_HIDE);

  if (!createToolBars()) return FALSE;
  initialDocking();

  // Paste waits for a cut or copy; its button follows the item.
  toolBar(kMain).GetToolBarCtrl().EnableButton(40087, FALSE);
  if (CMenu* first = firstMenu()) {
    first->EnableMenuItem(40087, MF_BYCOMMAND | MF_GRAYED);
    // The two texts are kept as they stand before setMenuText and applyCategoryItems run.
    CString deleteText, currentText;
    first->GetMenuString(9529, deleteText, MF_BYCOMMAND);
    first->GetMenuString(9527, currentText, MF_BYCOMMAND);
    m_initialDeleteText = OvString(deleteText.GetString());
    m_initialCurrentText = OvString(currentText.GetString());
  }
  if (CMenu* menu = GetMenu()) PvPrompts::setMenuText(menu->GetSafeHmenu(), 10048, kResourceGroup);
  if (CMenu* second = secondMenu()) {
    second->CheckMenuItem(9533, MF_BYCOMMAND | MF_CHECKED);
    second->CheckMenuItem(9534, MF_BYCOMMAND | MF_CHECKED);
  }
  DrawMenuBar();
  applyCategoryItems();

  if (!createSplitter(made)) return FALSE;
  {
    // The accelerator table is found through the current resource handle as well, so it needs the
    // same switch as the menu.
    ResourceScope scope(m_resources);
    LoadAccelTable(MAKEINTRESOURCEW(10108));
  }
  // The frame listens last, so no model notice reaches it before its bars and panes exist. Every
  // failure above returns before this, leaving nothing to remove.
  m_model->addReactor(this);
  return TRUE;
}

bool OEXP_Explorer::createSplitter(CCreateContext*) {
  bool read = false;
  int32_t width = readInt(u"WNDBTEXP", 0, &read);
  // A width of 0 counts as unset; the default replaces it and is written back, so the next opening
  // reads 200.
  if (!read || width == 0) {
    width = kTreeWidth;
    writeInt(u"WNDBTEXP", width);
  }
  // The context is a member because the panes receive its address; it must be filled completely
  // before CreateView, since the tree pane copies it in OnCreate.
  m_paneContext.model = m_model;
  m_paneContext.statusBar = &m_statusBar;
  m_paneContext.resources = m_resources;
  m_paneContext.globalCharHandler = static_cast<IOrvaExplorerCharHandler*>(this);
  m_paneContext.frame = this;
  m_paneContext.commandContext = m_commandContext;
  m_paneContext.servicesManager = m_services;
  m_paneContext.ioManager = m_io;
  m_paneContext.sysvarManager = m_sysvars;
  m_paneContext.guiManager = getGUIManagerInterface(m_commandContext);
  m_paneContext.supportInternal = getOrvaDrxSupportInternalInterface(m_commandContext);
  m_paneContext.entityManager = getEntityManagerInterface(m_commandContext);
  m_paneContext.fontManager = getOrvaFontManagerInterface(m_commandContext);
  OrvaExplorerCreateContext panes;
  panes.commandContext = m_commandContext;
  panes.explorerContext = &m_paneContext;
  // The first pane's identifier makes the frame's layout give the splitter the space the bars
  // leave over.
  if (!m_splitter.CreateStatic(this, 1, 2, WS_CHILD | WS_VISIBLE, AFX_IDW_PANE_FIRST)) return false;
  CRect client;
  GetClientRect(&client);
  if (!m_splitter.CreateView(0, 0, RUNTIME_CLASS(OEXP_CItemListView), CSize(width, client.Height()), &panes)) return false;
  // A client area narrower than the tree, say 150 against 200, would give a negative width; it is
  // held at 0.
  if (!m_splitter.CreateView(0, 1, RUNTIME_CLASS(OEXP_CDetailView),
                             CSize(std::max<int>(0, client.Width() - width), client.Height()), &panes))
    return false;
  // The casts rest on the two classes named in CreateView above; changing a class or column there
  // means changing them here.
  m_treePane = static_cast<OEXP_CItemListView*>(m_splitter.GetPane(0, 0));
  m_detailPane = static_cast<OEXP_CDetailView*>(m_splitter.GetPane(0, 1));
  // The width is only noted here and takes effect with the layout that follows.
  m_splitter.SetColumnInfo(0, width, 0);
  RecalcLayout();
  return m_treePane && m_detailPane;
}

void OEXP_Explorer::updateCaption() {
  if (!m_model) return;
  const OvString app = AppIdentity::getAppName();
  const int category = m_model->getCategory();
  OvString caption;
  // Without a category only the application's name is filled in; with one, its name follows after
  // the dash. The texts after the numbers are fallbacks for a missing string.
  if (category == -1) caption = formatText(text(10108, u"%1 Explorer"), {app.c_str()});
  else {
    const OvString name = m_model->getCategoryName(category);
    caption = formatText(text(10107, u"%1 Explorer - %2"), {app.c_str(), name.c_str()});
  }
  SetWindowText(caption.c_str());
}

// ---------------------------------------------------------------- closing, keys, state

void OEXP_Explorer::OnClose() {
  // A close can arrive twice, for instance from Escape and from the tree pane once its last
  // drawing is gone; the second must not run the steps below again.
  if (m_closing) return;
  m_closing = true;
  OrvaSharedGlobals::SetExplorerWindowIsOpen(false);
  bool read = false;
  // The drawing is regenerated only if REGENMODE was really read as 0; a failed read does nothing.
  if (readInt(u"REGENMODE", 1, &read) == 0 && read) ovRegen(nullptr);
  if (m_model) m_model->removeReactor(this);
  // The host's window is released before this one is destroyed, so that it can take the activation
  // when the explorer goes.
  if (m_hostMainWindow) m_hostMainWindow->EndModalState();
  // A frame window deletes itself once destroyed, so no member may be used after this call.
  DestroyWindow();
}

bool OEXP_Explorer::handleGlobalChar(UINT character) {
  if (character != 27) return false;
  // The message is sent, so OnChar and then OnClose finish before it returns, and this frame may
  // already be gone. The return below therefore uses no member.
  SendMessage(WM_CHAR, 27, 0);
  return true;
}

int OEXP_Explorer::onChar(UINT character, UINT, UINT) { return handleGlobalChar(character) ? 1 : 0; }

void OEXP_Explorer::OnChar(UINT character, UINT repeat, UINT flags) {
  if (character == 27) {
    SendMessage(WM_CLOSE);
    return;
  }
  CFrameWnd::OnChar(character, repeat, flags);
}

void OEXP_Explorer::saveWindowState(bool shown) {
  WINDOWPLACEMENT placement{};
  placement.length = sizeof placement;
  // State 1 stands for hidden or minimised and stays when the placement cannot be read; 0 is a
  // normal window and 2 a maximised one.
  int32_t state = 1;
  // A placement tells the state a hidden window would show in, not that it is hidden.
  if (shown && GetWindowPlacement(&placement)) {
    if (placement.showCmd == SW_SHOWMAXIMIZED) state = 2;
    else if (placement.showCmd == SW_SHOWNORMAL || placement.showCmd == SW_RESTORE || placement.showCmd == SW_SHOW) state = 0;
  }
  writeInt(u"WNDLTEXP", state);
}

void OEXP_Explorer::savePosition() {
  // Only a visible window in its normal state is recorded. While it is maximised or minimised, the
  // last normal corners remain stored for the next opening.
  if (!m_sysvars || !IsWindowVisible()) return;
  WINDOWPLACEMENT placement{};
  placement.length = sizeof placement;
  if (!GetWindowPlacement(&placement) || placement.showCmd != SW_SHOWNORMAL) return;
  const RECT& r = placement.rcNormalPosition;
  m_sysvars->setPoint3d(u"WNDPTEXP", OdGePoint3d(r.left, r.top, 0));
  m_sysvars->setPoint3d(u"WNDSTEXP", OdGePoint3d(r.right, r.bottom, 0));
}

void OEXP_Explorer::OnSize(UINT type, int cx, int cy) {
  CFrameWnd::OnSize(type, cx, cy);
  // Sizes also arrive before OnCreateClient has made the model; saving those would overwrite the
  // stored placement with that of a half-made window.
  if (!m_model) return;  // still being made
  saveWindowState(IsWindowVisible() != FALSE);
  savePosition();
}

void OEXP_Explorer::OnShowWindow(BOOL show, UINT status) {
  // Stays set until the WM_WINDOWPOSCHANGED handler in WindowProc clears it.
  OrvaSharedGlobals::setNonModalDialogOpening(true);
  CFrameWnd::OnShowWindow(show, status);
  // The message comes before the visibility changes, so the flag it carries is used and not
  // IsWindowVisible, which would still tell the old state.
  saveWindowState(show != FALSE);
  if (show && !m_shownOnce) {
    m_shownOnce = true;
    if (m_model && m_model->getCategory() == 6) {
      // The block list draws its thumbnails once the window shows.
      m_model->notifyCurrentChanged(true);
    }
  }
}

LRESULT OEXP_Explorer::WindowProc(UINT message, WPARAM wParam, LPARAM lParam) {
  if (message == WM_BLOCKSELCHANGE || message == WM_XREFSELCHANGE || message == WM_LAYOUTSELCHANGE)
    return onSelectionMessage(message, wParam, lParam);
  switch (message) {
    case WM_MENUSELECT: {
      const UINT id = LOWORD(wParam);
      // An identifier of 0 names no command and goes on to the base class, leaving the status text
      // alone.
      if (id != 0) {
        onMenuSelect(id, HIWORD(wParam));
        return 0;
      }
      break;
    }
    case WM_NOTIFY:
      // When onToolTip declines, the request falls through to the base class.
      if (lParam && reinterpret_cast<NMHDR*>(lParam)->code == TTN_NEEDTEXTW && onToolTip(reinterpret_cast<NMHDR*>(lParam)))
        return TRUE;
      break;
    case WM_WINDOWPOSCHANGED: {
      // A move without a change of size does not reach OnSize, so the position is saved here too,
      // after the base class has dealt with the message.
      const LRESULT r = CFrameWnd::WindowProc(message, wParam, lParam);
      savePosition();
      OrvaSharedGlobals::setNonModalDialogOpening(false);
      return r;
    }
    default: break;
  }
  return CFrameWnd::WindowProc(message, wParam, lParam);
}

namespace {
// A help text up to its first line break (what follows is a tool tip's); empty when missing.
std::u16string statusLine(const OvString& text) {
  if (isMissing(text)) return std::u16string();
  std::u16string line = text.c_str();
  // "Cuts the selection\nCut" gives "Cuts the selection"; a text without a break is kept whole.
  const size_t lineBreak = line.find(u'\n');
  if (lineBreak != std::u16string::npos) line.resize(lineBreak);
  return line;
}
}  // namespace

void OEXP_Explorer::onMenuSelect(UINT id, UINT) {
  // An identifier without a text yields an empty line, which clears what the previous item left in
  // the status bar.
  const std::u16string shown = statusLine(OvString::loadString(m_resources, id, nullptr, kResourceGroup));
  if (m_statusBar.GetSafeHwnd()) m_statusBar.SetPaneText(0, shown.c_str());
}

bool OEXP_Explorer::onToolTip(NMHDR* header) {
  auto* info = reinterpret_cast<NMTTDISPINFOW*>(header);
  UINT id = static_cast<UINT>(header->idFrom);
  if (id == 0) return false;
  OvString status = OvString::loadString(m_resources, id, nullptr, kResourceGroup);
  // Each command has a pair of strings: its own number holds the status text and the next number
  // the tip, so 41004 takes its tip from 41005.
  OvString tip = OvString::loadString(m_resources, id + 1, nullptr, kResourceGroup);
  if (isMissing(status)) {
    // The texts of the control the request names.
    const UINT control = header->hwndFrom ? static_cast<UINT>(::GetDlgCtrlID(header->hwndFrom)) : 0;
    status = OvString::loadString(m_resources, control, nullptr, kResourceGroup);
    tip = OvString::loadString(m_resources, control + 1, nullptr, kResourceGroup);
  }
  const std::u16string tipText = isMissing(tip) ? std::u16string() : std::u16string(tip.c_str());
  // The buffer in the structure holds 80 characters, so a longer tip is cut to 79 to leave room
  // for the terminating zero.
  const size_t n = std::min<size_t>(tipText.size(), 79);
  std::copy_n(tipText.begin(), n, info->szText);
  info->szText[n] = 0;
  // Pointing at the structure's own buffer keeps the text valid after the local strings are gone.
  info->lpszText = info->szText;
  if (m_statusBar.GetSafeHwnd()) m_statusBar.SetPaneText(0, statusLine(status).c_str());
  return true;
}

LRESULT OEXP_Explorer::onSelectionMessage(UINT message, WPARAM, LPARAM lParam) {
  if (!m_model) return 1;
  // The sender puts a non-zero value here when the list has a selection.
  const bool selected = lParam != 0;
  // The category is checked as well, so a message about a list that is no longer the current one
  // does not change the buttons.
  if (message == WM_BLOCKSELCHANGE && m_model->getCategory() == 6) {
    OvApDocument* active = curDoc();
    // 41004 needs the explorer's drawing to be the one active in the host as well as a selection;
    // 41006 needs only the selection.
    const bool activeDrawing = active && database() && active->database() == database();
    CToolBarCtrl& bar = toolBar(kBlocks).GetToolBarCtrl();
    bar.EnableButton(41004, activeDrawing && selected);
    bar.EnableButton(41006, selected);
  } else if (message == WM_XREFSELCHANGE && m_model->getCategory() == 8) {
    toolBar(kReferences).GetToolBarCtrl().EnableButton(43004, selected);
  }
  return 1;
}
