/*
 * Drives the reference manager: a list and a tree view over one reference tree that the dialog
 * owns. refresh rebuilds and prunes that tree, then fills the list before the tree view, because
 * fillRow sets the status bits that choose the tree images. Rows, items and m_selection hold raw
 * node pointers, so no node pointer may be kept across a refresh. Selection changes go through
 * updateControls, which enables buttons, highlights placements and rebuilds m_selection. The
 * action handlers pass the selected names to XRefOperation and refresh afterwards; attaching and
 * path changes end the dialog with result codes of their own.
 */
#include "XRefManagerDialog.h"

#include <algorithm>
#include <cmath>
#include <ctime>
#include <unordered_map>
#include <unordered_set>

#include "CompareStringsNoCase.h"
#include "DbBlockReference.h"
#include "DbBlockTableRecord.h"
#include "DbDatabase.h"
#include "DbHostAppServices.h"
#include "DbResBuf.h"
#include "DbSymbolTable.h"
#include "OdError.h"
#include "OrvaCommon.h"
#include "OrvaInterfaces.h"
#include "OvDoc.h"
#include "OvEd.h"
#include "OvHostInterfaces.h"
#include "OvApp.h"
#include "OvLangResources.h"
#include "OvPlotTools.h"
#include "OvView.h"
#include "OvXRef.h"
#include "XRefAttachDialog.h"
#include "XRefDialogs.h"
#include "XRefFiles.h"
#include "XRefOperation.h"
#include "XRefTree.h"
#include "sds.h"
#include "ui/accel.h"
#include "ui/commdlg.h"
#include "ui/listsort.h"
#include "ui/lockupdate.h"
#include "ui/minmax.h"
#include "win/file.h"
#include "win/text.h"

// Styles the stand-in takes without a meaning of its own: the move of a control by the layout copies
// nothing of its old picture, and the view bar draws no divider line.
#ifndef SWP_NOCOPYBITS
#define SWP_NOCOPYBITS 0x0100u
#endif
#ifndef CCS_NODIVIDER
#define CCS_NODIVIDER 0x0040u
#endif

namespace {

const char16_t* const kGroup = u"TOLVANERES";

// Controls.
constexpr int kList = 10000;
constexpr int kAttach = 10002;
constexpr int kDetach = 10003;
constexpr int kReload = 10004;
constexpr int kUnload = 10005;
constexpr int kBind = 10006;
constexpr int kFoundAt = 10007;
constexpr int kFoundAtBrowse = 10008;
constexpr int kSearchPath = 10010;
constexpr int kSearchPathBrowse = 10011;
constexpr int kDetails = 10013;
constexpr int kFoundAtFrame = 10015;
constexpr int kSearchPathFrame = 10016;
constexpr int kTree = 10049;
constexpr int kBar = 10050;
constexpr int kOpen = 10062;
constexpr int kHelp = 9;
constexpr int kHidden = 12321;

// Status bits of a node.
constexpr int64_t kNotFound = 1;
// pruneReferenceTree sets this on the root's direct children; renaming and the detach and bind
// buttons depend on it.
constexpr int64_t kTopLevel = 2;
constexpr int64_t kUnloadedBit = 4;

// The buttons a selection enables, in the order the control update names them.
constexpr int kActionButtons[] = {kDetach, kReload, kBind, kOpen, kUnload, kFoundAtBrowse};

std::u16string u16(const OdString& s) { return std::u16string(s.c_str()); }
std::u16string lower(const std::u16string& s) { return win::toLower(s); }

std::u16string windowText(CWnd* window) {
  if (!window) return {};
  CString text;
  window->GetWindowText(text);
  return static_cast<const char16_t*>(text);
}

// A file's size and modification time, read from an open handle; false when it cannot be opened.
struct FileStatus {
  uint64_t size = 0;
  std::time_t modified = 0;
};
bool readFileStatus(const std::u16string& path, FileStatus& status) {
  if (path.empty()) return false;
  HANDLE file = CreateFileW(path.c_str(), GENERIC_READ, FILE_SHARE_READ | FILE_SHARE_WRITE, nullptr, OPEN_EXISTING,
                            FILE_ATTRIBUTE_NORMAL, nullptr);
  if (file == INVALID_HANDLE_VALUE) return false;
  LARGE_INTEGER size{};
  FILETIME written{};
  const bool ok = GetFileSizeEx(file, &size) && GetFileTime(file, nullptr, nullptr, &written);
  // The handle is closed before the result is tested, so a failed size or time query does not
  // leave it open.
  CloseHandle(file);
  if (!ok) return false;
  status.size = static_cast<uint64_t>(size.QuadPart);
  // 100-ns steps since 1601 to seconds since 1970.
  const uint64_t ticks = (uint64_t(written.dwHighDateTime) << 32) | written.dwLowDateTime;
  constexpr uint64_t kEpoch = 116444736000000000ull;
  // A tick count 10,000,000 above kEpoch gives 1, one second into 1970. Earlier times become 0
  // instead of wrapping round in the unsigned subtraction.
  status.modified = ticks > kEpoch ? std::time_t((ticks - kEpoch) / 10000000ull) : 0;
  return true;
}

std::u16string dateText(std::time_t when) {
  std::tm local{};
  localtime_r(&when, &local);
  return win::formatTime(u"%x", local);
}

// The block reference ids that are the record's own (not those of nested drawings).
bool hasOwnReference(const OdDbObjectId& block) {
  try {
    OdDbBlockTableRecordPtr record = block.safeOpenObject();
    if (!record->isFromExternalReference()) return true;
    OdDbObjectIdArray ids;
    record->getBlockReferenceIds(ids);
    return !ids.empty();
  } catch (const OdError&) {
    // An error answers true as well, so fillRow shows text 10052. Text 10087 is left for a
    // reference whose record could be read and has no reference ids.
    return true;
  }
}

OdDbDatabase* currentDocumentDatabase() {
  OvApDocument* document = curDoc();
  return document ? document->database() : nullptr;
}

// Calls `visit` with each block reference of the current document's model space; true when a visit
// answered true. Kit errors end the walk quietly.
template <typename Visit>
bool eachModelSpaceReference(Visit visit) {
  bool touched = false;
  try {
    OdDbDatabase* database = currentDocumentDatabase();
    if (!database) return false;
    OdDbBlockTableRecordPtr space = database->getModelSpaceId().safeOpenObject();
    for (OdDbObjectIteratorPtr it = space->newIterator(); !it->done(); it->step()) {
      OdDbBlockReferencePtr reference = OdDbBlockReference::cast(it->objectId().openObject());
      if (!reference.isNull() && visit(reference.get())) touched = true;
    }
  } catch (const OdError&) {
  }
  // Visits made before an error still count, so the caller redraws what was already changed.
  return touched;
}

// Removes from every sibling chain below `first` the later siblings named like an earlier one (ignoring
// case), with their subtrees; a removed top-level node leaves its top-level bit to the one kept.
void removeDuplicateSiblings(XRefTreeNode* first) {
  // Works through one sibling chain at a time from a stack. The map of kept names is new for each
  // chain, so the same name at another depth or under another parent stays. For siblings A, b, a
  // the last one goes and A stays.
  std::vector<XRefTreeNode*> chains;
  if (first) chains.push_back(first);
  while (!chains.empty()) {
    XRefTreeNode* node = chains.back();
    chains.pop_back();
    std::unordered_map<std::u16string, XRefTreeNode*> kept;
    XRefTreeNode* previous = nullptr;
    while (node) {
      XRefTreeNode* next = node->next;
      auto [at, added] = kept.emplace(lower(u16(node->name)), node);
      if (!added) {
        if (node->status & kTopLevel) at->second->status |= kTopLevel;
        // `previous` is set by now, because the first node of a chain is added to the empty map.
        // The node's own link is cut before it is freed, so the siblings that stay cannot be
        // reached through it.
        previous->next = next;
        node->next = nullptr;
        freeReferenceTree(node);
      } else {
        if (node->firstChild) chains.push_back(node->firstChild);
        previous = node;
      }
      node = next;
    }
  }
}

// Removes the overlays at every depth below `parent`, with their subtrees.
void removeNestedOverlays(XRefTreeNode* parent) {
  std::vector<XRefTreeNode*> parents{parent};
  while (!parents.empty()) {
    XRefTreeNode* p = parents.back();
    parents.pop_back();
    // `link` points at the pointer that leads to the current node, so the first child and later
    // siblings are removed in the same way. After a removal it stays put, since it already leads
    // to the next node.
    XRefTreeNode** link = &p->firstChild;
    while (*link) {
      XRefTreeNode* node = *link;
      if (node->flags & kXrNodeOverlay) {
        *link = node->next;
        node->next = nullptr;
        freeReferenceTree(node);
      } else {
        parents.push_back(node);
        link = &node->next;
      }
    }
  }
}

// Depth first: the node, its nested references, then its next sibling; a node that is no external
// reference is passed over with its subtree.
template <typename Visit>
void eachReference(XRefTreeNode* first, Visit visit) {
  std::vector<XRefTreeNode*> pending;
  if (first) pending.push_back(first);
  while (!pending.empty()) {
    XRefTreeNode* node = pending.back();
    pending.pop_back();
    // The sibling goes on the stack before the child, so the child comes off first and the walk is
    // depth first. It is pushed before the skip test too, so passing over a node does not lose the
    // siblings behind it.
    if (node->next) pending.push_back(node->next);
    if (!(node->flags & kXrNodeXref) || node->flags == kXrNodeRoot) continue;
    visit(node);
    if (node->firstChild) pending.push_back(node->firstChild);
  }
}

// The row texts the sort compares, by the row's node, for the length of one sort.
struct SortTexts {
  std::unordered_map<LPARAM, std::u16string> texts;
  bool ascending = true;
};
int compareRows(LPARAM first, LPARAM second, LPARAM parameter) {
  const auto* sort = reinterpret_cast<const SortTexts*>(parameter);
  // The values compared are the rows' item data, that is node pointers. A row without a recorded
  // text compares as empty, and the texts are compared code unit by code unit.
  const auto a = sort->texts.find(first), b = sort->texts.find(second);
  const std::u16string empty;
  const std::u16string& x = a == sort->texts.end() ? empty : a->second;
  const std::u16string& y = b == sort->texts.end() ? empty : b->second;
  return sort->ascending ? x.compare(y) : y.compare(x);
}

void setIntVar(IOrvaSysvarManager* sysvars, const char16_t* name, int32_t value) {
  if (!sysvars) return;
  sds_resbuf rb{};
  rb.restype = RTSHORT;
  // The variable is sent as a 16-bit integer, so callers have to stay within that range.
  rb.resval.rint = static_cast<int16_t>(value);
  sysvars->setVar(name, &rb);
}

int32_t setTextVar(IOrvaSysvarManager* sysvars, const char16_t* name, const std::u16string& value) {
  if (!sysvars) return kXrError;
  // The buffer needs a writable string, so it points into this local copy, which lives until
  // setVar has returned.
  std::u16string text = value;
  sds_resbuf rb{};
  rb.restype = RTSTR;
  rb.resval.rstring = text.data();
  return sysvars->setVar(name, &rb);
}

// Restores FILEDIA on every way out of the open loop.
class FiledialOff {
public:
  explicit FiledialOff(IOrvaSysvarManager* sysvars) : m_sysvars(sysvars) {
    // FILEDIA is turned off only if its old value could be read. m_read records that, so the
    // destructor does not write back a value that was never fetched.
    if (m_sysvars && m_sysvars->getInt(u"FILEDIA", m_value) == kXrNormal) {
      m_read = true;
      setIntVar(m_sysvars, u"FILEDIA", 0);
    }
  }
  ~FiledialOff() {
    if (m_read) setIntVar(m_sysvars, u"FILEDIA", m_value);
  }

private:
  IOrvaSysvarManager* m_sysvars;
  int32_t m_value = 0;
  bool m_read = false;
};

}  // namespace

CWnd* hostMainWindow() {
  HWND window = orvaApp() ? orvaApp()->mainWindow() : nullptr;
  return window && IsWindow(window) ? CWnd::FromHandle(window) : nullptr;
}

// ---------------------------------------------------------------- tool bar

bool CButtonsBar::create(CWnd* parent, UINT id) {
  const RECT first{50, 0, 64, 16};
  if (!Create(WS_CHILD | WS_VISIBLE | TBSTYLE_FLAT | TBSTYLE_TOOLTIPS | CCS_NODIVIDER | CCS_NOPARENTALIGN |
                  CCS_NORESIZE,
              first, parent, id))
    return false;
  // The toolbar has to know the size of TBBUTTON before buttons are added, so this message comes
  // ahead of AddButtons.
  SendMessage(TB_BUTTONSTRUCTSIZE, sizeof(TBBUTTON));
  if (m_images.Create(10017, 16, 0, RGB(255, 0, 255))) SetImageList(&m_images);
  TBBUTTON buttons[2]{};
  buttons[0].iBitmap = 0;
  buttons[0].idCommand = kListView;
  // The list button starts pressed because OnInitDialog hides the tree view; the check group
  // releases one button when the other is pressed.
  buttons[0].fsState = TBSTATE_ENABLED | TBSTATE_CHECKED;
  buttons[0].fsStyle = TBSTYLE_CHECKGROUP;
  buttons[1].iBitmap = 1;
  buttons[1].idCommand = kTreeView;
  buttons[1].fsState = TBSTATE_ENABLED;
  buttons[1].fsStyle = TBSTYLE_CHECKGROUP;
  return AddButtons(2, buttons) != FALSE;
}

void CButtonsBar::tipText(UINT command, NMTTDISPINFOW* info) {
  if (!info) return;
  const std::u16string text = u16(XRefOperation::moduleText(command));
  // szText holds 80 characters, so up to 79 are copied and the last place is left for the
  // terminator. The text is a local string, which is why lpszText has to point at the structure's
  // own buffer and not at it.
  constexpr size_t kRoom = sizeof info->szText / sizeof info->szText[0] - 1;
  const size_t n = std::min(text.size(), kRoom);
  std::copy_n(text.data(), n, info->szText);
  info->szText[n] = 0;
  info->lpszText = info->szText;
}

// ---------------------------------------------------------------- dialog

BEGIN_MESSAGE_MAP(CXRefDialog, CDialog)
  ON_BN_CLICKED(kAttach, OnAttach)
  ON_BN_CLICKED(kDetach, OnDetach)
  ON_BN_CLICKED(kReload, OnReload)
  ON_BN_CLICKED(kUnload, OnUnload)
  ON_BN_CLICKED(kBind, OnBind)
  ON_BN_CLICKED(kOpen, OnOpen)
  ON_BN_CLICKED(kFoundAtBrowse, OnFoundAtBrowse)
  ON_BN_CLICKED(kSearchPathBrowse, OnSearchPathBrowse)
  ON_BN_CLICKED(kHelp, OnHelp)
  ON_EN_SETFOCUS(kFoundAt, OnFoundAtFocus)
  ON_EN_KILLFOCUS(kFoundAt, OnFoundAtLeave)
  ON_EN_KILLFOCUS(kSearchPath, OnSearchPathLeave)
  ON_COMMAND(CButtonsBar::kListView, OnListView)
  ON_COMMAND(CButtonsBar::kTreeView, OnTreeView)
  ON_MESSAGE(WM_HELP, OnHelpRequest)
  ON_WM_SIZE()
  ON_MESSAGE(WM_GETMINMAXINFO, OnGetMinMaxInfo)
  ON_NOTIFY(LVN_ITEMCHANGED, kList, OnListChanged)
  ON_NOTIFY(TVN_SELCHANGEDW, kTree, OnTreeChanged)
  ON_NOTIFY(LVN_COLUMNCLICK, kList, OnColumnClick)
  ON_NOTIFY(LVN_BEGINLABELEDITW, kList, OnBeginLabelEdit)
  ON_NOTIFY(LVN_ENDLABELEDITW, kList, OnEndLabelEdit)
  ON_NOTIFY_RANGE(TTN_NEEDTEXTW, CButtonsBar::kListView, CButtonsBar::kTreeView, OnToolTipText)
END_MESSAGE_MAP()

CXRefDialog::CXRefDialog(OdEdCommandContext* context, XRefParameters& parameters, CWnd* parent)
    : CDialog(IDD, parent),
      m_context(context),
      m_io(getIOManagerInterface(context)),
      m_services(getServicesManagerInterface(context)),
      m_sysvars(getSysvarManagerInterface(context)),
      m_parameters(parameters) {
  // The low word is the average character width and the high word the height. The layout and the
  // minimum size are multiples of these two.
  const LONG units = GetDialogBaseUnits();
  m_baseX = LOWORD(units);
  m_baseY = HIWORD(units);
}

// The dialog owns the node tree and the accelerator table. The list rows, the tree items and
// m_selection only point at the nodes.
CXRefDialog::~CXRefDialog() {
  freeReferenceTree(m_tree);
  if (m_keys) DestroyAcceleratorTable(m_keys);
}

// 1536 bytes give "1.5 Kb" and 1572864 give "1.5 Mb". Exactly 1048576 bytes still count as the
// smaller unit and show as "1024.0 Kb".
std::u16string CXRefDialog::sizeText(uint64_t bytes) {
  constexpr double kMega = 1048576.0;
  if (double(bytes) <= kMega) return win::format(u"%3.1f %s", double(bytes) / 1024.0, u"Kb");
  return win::format(u"%3.1f %s", double(bytes) / kMega, u"Mb");
}

BOOL CXRefDialog::OnInitDialog() {
  CDialog::OnInitDialog();
  removeAllHighlights();
  PvPrompts::setDialogAndControlText(GetSafeHwnd(), IDD, kGroup, true);
  SetWindowText(XRefOperation::moduleText(10032).c_str());

  // Another module may point the dialog at another drawing's object.
  if (m_context) {
    const OdString keyName(u"XREFKEY");
    OdRxObjectPtr data = m_context->arbitraryData(keyName);
    if (!data.isNull()) {
      // The request is taken off the context before it is used, so it works once and the next
      // opening does not meet it again. `data` keeps the object alive in the meantime.
      m_context->setArbitraryData(keyName, nullptr);
      OdResBufPtr key = OdResBuf::cast(data);
      if (!key.isNull() && key->restype() == 5006) {
        const OdDbObjectId id = key->getObjectId();
        OdDbDatabase* database = id.isNull() ? nullptr : id.database();
        if (database && database != xrefDatabaseOf(m_context)) {
          // m_context is a plain pointer, so m_ownContext has to hold the new context for as long
          // as the dialog uses it. The three managers are fetched again, because those from the
          // constructor belong to the old context.
          m_ownContext = OrvaEdCommandContext::createObject(database, getOrvaInterfaces());
          m_context = m_ownContext.get();
          m_io = getIOManagerInterface(m_context);
          m_services = getServicesManagerInterface(m_context);
          m_sysvars = getSysvarManagerInterface(m_context);
        }
      }
    }
  }

  m_list.SubclassDlgItem(kList, this);
  m_treeView.SubclassDlgItem(kTree, this);
  m_list.SetExtendedStyle(m_list.GetExtendedStyle() | LVS_EX_FULLROWSELECT);
  m_treeView.ShowWindow(SW_HIDE);
  SetIcon(AppIdentity::getAppIcon(), TRUE);
  if (CWnd* hidden = GetDlgItem(kHidden)) hidden->ShowWindow(SW_HIDE);
  if (auto* help = static_cast<CButton*>(GetDlgItem(kHelp)))
    help->SetIcon(LoadIconW(AfxGetResourceHandle(), MAKEINTRESOURCEW(10080)));

  enableActions(false);

  CRect client;
  m_list.GetClientRect(&client);
  // fillRow relies on this column order: name, status, size, type, date and path. The captions
  // have consecutive ids, so column 0 takes 10055 and column 5 takes 10060. OnSize applies the
  // same proportions again when the dialog is resized.
  for (int column = 0; column < 6; ++column)
    m_list.InsertColumn(column, XRefOperation::moduleText(10055 + uint32_t(column)).c_str(), LVCFMT_LEFT,
                        int(float(client.Width()) * m_proportions[column]));
  if (m_treeImages.Create(10020, 16, 1, RGB(255, 0, 255))) m_treeView.SetImageList(&m_treeImages, TVSIL_NORMAL);

  refresh();
  // Set only after the first fill, so list notifications sent during it, and the control updates
  // at the end of refresh, are skipped while the dialog is still being set up.
  m_initialised = true;
  setupToolTips();

  if (m_bar.create(this, kBar)) {
    CRect rect;
    GetClientRect(&rect);
    // The layout is run by hand because the bar has just been created and has not been placed by a
    // size message yet.
    OnSize(0, rect.Width(), rect.Height());
  }
  if (!m_keys) m_keys = LoadAcceleratorsW(AfxGetResourceHandle(), MAKEINTRESOURCEW(10022));

  std::u16string searchPath;
  if (m_sysvars && m_sysvars->getString(u"XLOADPATH", searchPath) == kXrNormal && !searchPath.empty())
    SetDlgItemText(kSearchPath, searchPath.c_str());

  if (m_context) {
    const OdString modeName(u"ATTACHMODE");
    if (!m_context->arbitraryData(modeName).isNull()) {
      // With ATTACHMODE on the context the manager goes straight to the attach dialog and closes
      // after it, whatever the answer. The mark is cleared afterwards, so the next opening shows
      // the manager itself. IDOK from the attach dialog becomes kXrManagerAttach, and a cancel
      // ends with IDOK.
      CAttachDialog attach(m_context, m_tree, m_parameters, &m_selection,
                           hostMainWindow());
      const INT_PTR result = attach.DoModal();
      m_context->setArbitraryData(modeName, nullptr);
      EndDialog(result == IDOK ? kXrManagerAttach : IDOK);
      return TRUE;
    }
  }

  PvPrompts::updateDialogTitle(GetSafeHwnd());
  return TRUE;
}

void CXRefDialog::setupToolTips() {
  if (!m_tips.Create(this, TTS_ALWAYSTIP)) return;
  m_tips.Activate(TRUE);
  m_tips.SendMessage(TTM_SETMAXTIPWIDTH, 0, 300);
  m_tips.SendMessage(TTM_SETDELAYTIME, TTDT_AUTOMATIC, 1500);
  static const int kTipped[] = {kAttach, kFoundAt, kList, kDetach, kReload, kUnload,
                                kBind, kOpen, kFoundAtBrowse, kSearchPath, kSearchPathBrowse, kDetails};
  // Pointers to these strings are handed to the tooltip control. A growing vector would move its
  // strings, and short ones that keep their characters inside the object would change address;
  // reserving the full number up front rules that out.
  m_tipTexts.reserve(std::size(kTipped));
  for (int id : kTipped) {
    CWnd* control = GetDlgItem(id);
    if (!control) continue;
    m_tipTexts.push_back(u16(XRefOperation::moduleText(uint32_t(id))));
    TOOLINFOW tool{};
    tool.cbSize = sizeof tool;
    tool.uFlags = TTF_IDISHWND;
    tool.hwnd = m_hWnd;
    tool.uId = reinterpret_cast<UINT_PTR>(control->GetSafeHwnd());
    tool.lpszText = const_cast<LPWSTR>(m_tipTexts.back().c_str());
    m_tips.SendMessage(TTM_ADDTOOLW, 0, reinterpret_cast<LPARAM>(&tool));
  }
}

BOOL CXRefDialog::PreTranslateMessage(MSG* msg) {
  // The accelerators are translated for the bar's window and not the dialog's. A key used there
  // goes no further; the other messages are shown to the tooltips and then take the normal way.
  if (m_keys && m_bar.GetSafeHwnd() && TranslateAcceleratorW(m_bar.GetSafeHwnd(), m_keys, msg)) return TRUE;
  if (m_tips.GetSafeHwnd()) m_tips.RelayEvent(msg);
  return CDialog::PreTranslateMessage(msg);
}

// ---------------------------------------------------------------- refresh

void CXRefDialog::refresh() {
  {
    // Each row and item put in would otherwise update the controls (and walk the drawing) once.
    struct Refilling {
      bool& flag;
      explicit Refilling(bool& f) : flag(f) { flag = true; }
      ~Refilling() { flag = false; }
    } refilling(m_refreshing);
    // The rows and items go before the tree is freed, since their item data points at its nodes.
    // m_selection is cleared below for the same reason.
    m_list.DeleteAllItems();
    m_treeView.DeleteAllItems();
    enableFoundAt(false);

    freeReferenceTree(m_tree);
    m_tree = createReferenceTree(m_context);
    m_selection.clear();
    if (!m_tree) return;
    pruneReferenceTree(m_tree);
    fillList();
    fillTree();
    sortList();
  }
  // m_refreshing is down again here, and the selection is read anew from the refilled controls,
  // because the old node pointers are gone.
  rebuildSelection();
  if (m_initialised) {
    updateControls(Asker::Tree);
    updateControls(Asker::List);
  }
}

// The order matters. The top-level bits are set first, so that a removed duplicate can pass its
// bit on. Overlays are removed below the top-level nodes only: one attached directly to the
// drawing stays, while one reached through another reference goes with its subtree.
void pruneReferenceTree(XRefTreeNode* root) {
  if (!root) return;
  for (XRefTreeNode* node = root->firstChild; node; node = node->next) node->status |= kTopLevel;
  removeDuplicateSiblings(root->firstChild);
  for (XRefTreeNode* node = root->firstChild; node; node = node->next) removeNestedOverlays(node);
}

void CXRefDialog::fillList() {
  std::unordered_set<std::u16string> listed;
  eachReference(m_tree->firstChild, [&](XRefTreeNode* node) {
    // The node itself is changed, so the upper-case name is also what collectNames passes to the
    // operations and what the messages show.
    node->name = OdString(std::u16string_view(win::toUpper(u16(node->name))));
    // A name shown above already (one reference reached twice) gets no second row.
    if (!listed.insert(lower(u16(node->name))).second) return;
    const int row = m_list.InsertItem(m_list.GetItemCount(), node->name.c_str());
    if (row < 0) return;
    m_list.SetItemData(row, reinterpret_cast<DWORD_PTR>(node));
    fillRow(row, node);
  });
}

// Fills one row and settles the node's status. Type and path come first because they need no file.
// An unloaded reference stops there; otherwise the file is looked for at the saved path, then at
// the search result, then where the host services find it. Without a file the row is marked as not
// found, and with one it gets size, date and status.
void CXRefDialog::fillRow(int row, XRefTreeNode* node) {
  OdDbDatabase* database = xrefDatabaseOf(m_context);
  OvString shownPath = node->savedPath;
  if (shownPath.isEmpty()) {
    OvString byName;
    if (getSavedPathByName(database, node, byName)) shownPath = byName;
  }
  m_list.SetItemText(row, 3, XRefOperation::moduleText(node->flags & kXrNodeOverlay ? 10053 : 10054).c_str());
  m_list.SetItemText(row, 5, win::toUpper(u16(shownPath)).c_str());

  // An unloaded reference is not looked for on disk, so its size and date stay empty. The bit set
  // here later chooses the tree image and turns off the bind button.
  if (node->unloaded != 0) {
    m_list.SetItemText(row, 1, XRefOperation::moduleText(10061).c_str());
    node->status |= kUnloadedBit;
    return;
  }
  COrvaDoc* document = ovDocManagerPtr() ? CastToOrvaDoc(ovDocManagerPtr()->curDocument()) : nullptr;
  const std::u16string drawingFile = document ? document->GetPathName() : std::u16string();
  // A current drawing that has no file name leaves the status, size and date columns empty, and
  // neither status bit is set.
  if (drawingFile.empty()) return;

  const std::u16string saved = u16(node->savedPath);
  std::u16string candidate = GlobalSearch::FindFile(saved, 0);
  // A search that comes back with the current drawing itself is no answer for a reference, so that
  // candidate is dropped.
  if (!candidate.empty() && CompareStringsNoCase(OdString(std::u16string_view(candidate)),
                                                 OdString(std::u16string_view(drawingFile))) == 0)
    candidate.clear();
  FileStatus status;
  bool open = readFileStatus(saved, status);
  if (!open) {
    std::u16string answer;
    if (database && database->appServices()) {
      const OdString asked = saved.empty() ? OdString(shownPath) : OdString(std::u16string_view(win::toUpper(saved)));
      try {
        answer = u16(database->appServices()->findFile(asked, database, OdDbHostAppServices::kXRefDrawing));
      } catch (const OdError&) {
        answer.clear();
      }
    }
    // From here on the node carries the path the host services found, or an empty one. The
    // found-at box shows this path and OnOpen opens it; the path column was filled earlier and
    // keeps the saved one.
    node->savedPath = OdString(std::u16string_view(answer));
    open = readFileStatus(candidate, status) || readFileStatus(answer, status);
  }
  if (!open) {
    m_list.SetItemText(row, 1, XRefOperation::moduleText(10051).c_str());
    node->status |= kNotFound;
    return;
  }
  m_list.SetItemText(row, 2, sizeText(status.size).c_str());
  m_list.SetItemText(row, 4, dateText(status.modified).c_str());
  m_list.SetItemText(row, 1, XRefOperation::moduleText(hasOwnReference(node->blockId) ? 10052 : 10087).c_str());
}

void CXRefDialog::fillTree() {
  TVINSERTSTRUCTW insert{};
  auto add = [&](HTREEITEM parent, const char16_t* text, int image, XRefTreeNode* node) {
    insert.hParent = parent;
    insert.hInsertAfter = TVI_SORT;
    insert.item.mask = TVIF_TEXT | TVIF_IMAGE | TVIF_SELECTEDIMAGE | TVIF_PARAM;
    insert.item.pszText = const_cast<LPWSTR>(text);
    insert.item.iImage = image;
    insert.item.iSelectedImage = image;
    // The root item carries m_tree and the "none" item carries null. That is why code reading the
    // caret has to test for both before it treats the node as a reference.
    insert.item.lParam = reinterpret_cast<LPARAM>(node);
    return m_treeView.InsertItem(&insert);
  };
  const std::u16string rootText = u16(XRefOperation::moduleText(10049));
  HTREEITEM root = add(TVI_ROOT, rootText.c_str(), 0, m_tree);
  if (!m_tree->firstChild && !m_tree->next) {
    const std::u16string none = u16(XRefOperation::moduleText(10050));
    add(root, none.c_str(), 5, nullptr);
  }
  std::vector<HTREEITEM> expand{root};
  std::vector<std::pair<XRefTreeNode*, HTREEITEM>> pending;
  if (m_tree->firstChild) pending.emplace_back(m_tree->firstChild, root);
  while (!pending.empty()) {
    auto [node, parent] = pending.back();
    pending.pop_back();
    if (node->next) pending.emplace_back(node->next, parent);
    if (!(node->flags & kXrNodeXref)) continue;
    // The first match wins: a missing reference shows image 4 even if it has nested ones, and an
    // unloaded one shows 3. Image 1 is for a reference with others below it and 2 for one without.
    const int image = node->status & kNotFound      ? 4
                      : node->status & kUnloadedBit ? 3
                      : node->firstChild && node->firstChild->flags != 0 ? 1
                                                                         : 2;
    const std::u16string text = win::toUpper(u16(node->name));
    HTREEITEM item = add(parent, text.c_str(), image, node);
    if (!item) continue;
    expand.push_back(item);
    if (node->firstChild) pending.emplace_back(node->firstChild, item);
  }
  // Expanding waits until everything is inserted, since an item without children has nothing to
  // expand.
  for (HTREEITEM item : expand) m_treeView.Expand(item, TVE_EXPAND);
}

void CXRefDialog::sortList() {
  SortTexts sort;
  sort.ascending = m_sortAscending;
  // The texts are read before the sort starts, keyed by the same item data that compareRows is
  // given, so the comparison does not have to ask the control while its rows are moving.
  for (int row = 0; row < m_list.GetItemCount(); ++row)
    sort.texts.emplace(LPARAM(m_list.GetItemData(row)),
                       static_cast<const char16_t*>(m_list.GetItemText(row, m_sortColumn)));
  const bool locked = LockWindowUpdate(m_list.GetSafeHwnd());
  ui::sortListItems(m_list.GetSafeHwnd(), compareRows, reinterpret_cast<LPARAM>(&sort));
  // The lock is system-wide and held by one window at a time, so it is released only if it was
  // obtained here.
  if (locked) LockWindowUpdate(nullptr);
}

bool CXRefDialog::treeShown() const { return m_treeShown; }

void CXRefDialog::rebuildSelection() {
  m_selection.clear();
  if (treeShown()) {
    HTREEITEM caret = m_treeView.GetSelectedItem();
    auto* node = caret ? reinterpret_cast<XRefTreeNode*>(m_treeView.GetItemData(caret)) : nullptr;
    if (node && node != m_tree) m_selection.push_back(node);
    return;
  }
  // With rows 1, 2 and 3 selected the result is 1, 3, 2. The front is the part that matters:
  // renaming and browsing for a file both take the first element.
  POSITION position = m_list.GetFirstSelectedItemPosition();
  while (position) {
    auto* node = reinterpret_cast<XRefTreeNode*>(m_list.GetItemData(m_list.GetNextSelectedItem(position)));
    if (!node) break;
    // The first selected row first; each later one goes second.
    if (m_selection.empty()) m_selection.push_back(node);
    else m_selection.insert(m_selection.begin() + 1, node);
  }
}

// ---------------------------------------------------------------- controls

void CXRefDialog::enableButton(int id, bool enable) {
  CWnd* button = GetDlgItem(id);
  if (!button) return;
  button->EnableWindow(enable);
  button->UpdateWindow();
}

void CXRefDialog::enableFoundAt(bool enable) {
  auto* edit = static_cast<CEdit*>(GetDlgItem(kFoundAt));
  if (!edit) return;
  if (!enable) edit->SetWindowText(u"");
  edit->SetReadOnly(!enable);
  edit->EnableWindow(enable);
}

void CXRefDialog::enableActions(bool enable) {
  enableFoundAt(enable);
  for (int id : kActionButtons) enableButton(id, enable);
}

// Works by enabling everything for a selection and then taking away what the chosen nodes do not
// allow, so the restrictions have to follow enableActions. `chosen` is set for a tree item or for
// exactly one selected row; several rows leave it null and skip the part about a single reference.
// The selection is rebuilt last, whichever way was taken.
void CXRefDialog::updateControls(Asker asker) {
  XRefTreeNode* chosen = nullptr;
  if (asker == Asker::Tree) {
    HTREEITEM caret = m_treeView.GetSelectedItem();
    chosen = caret ? reinterpret_cast<XRefTreeNode*>(m_treeView.GetItemData(caret)) : nullptr;
    if (!chosen || chosen == m_tree) {
      enableActions(false);
    } else {
      enableActions(true);
      if (chosen->status & kUnloadedBit) enableButton(kBind, false);
    }
  } else {
    const UINT selected = m_list.GetSelectedCount();
    if (selected > 0) {
      enableActions(true);
      POSITION position = m_list.GetFirstSelectedItemPosition();
      if (selected == 1 && position)
        chosen = reinterpret_cast<XRefTreeNode*>(m_list.GetItemData(m_list.GetNextSelectedItem(position)));
      // A path belongs to one reference, so with several rows selected the found-at box and its
      // browse button are turned off again.
      if (selected > 1) {
        enableButton(kFoundAtBrowse, false);
        enableFoundAt(false);
      }
      // One unloaded reference among the selected rows is enough to rule out binding.
      for (POSITION p = m_list.GetFirstSelectedItemPosition(); p;) {
        auto* node = reinterpret_cast<XRefTreeNode*>(m_list.GetItemData(m_list.GetNextSelectedItem(p)));
        if (node && (node->status & kUnloadedBit)) {
          enableButton(kBind, false);
          break;
        }
      }
    } else {
      enableActions(false);
    }
  }
  SetDlgItemText(kDetails, u"");

  if (chosen && chosen != m_tree) {
    highlightSelection(asker);
    // A nested reference belongs to the drawing that holds it, so it can be neither detached nor
    // bound from here. It takes at least three tree items to have one: the root, the parent and
    // the nested reference itself.
    if (m_treeView.GetCount() > 2 && !(chosen->status & kTopLevel)) {
      enableButton(kDetach, false);
      enableButton(kBind, false);
      SetDlgItemText(kDetails, XRefOperation::moduleText(10066).c_str());
    }
    if (chosen->status & kNotFound) {
      SetDlgItemText(kFoundAt, u"");
      // Unload and the found-at browse button stay enabled, so a missing reference can still be
      // given a new path. This message replaces the one about nested references when both apply.
      for (int id : {kDetach, kReload, kBind, kOpen}) enableButton(id, false);
      SetDlgItemText(kDetails, XRefOperation::moduleText(10067).c_str());
    } else {
      SetDlgItemText(kFoundAt, chosen->savedPath.c_str());
      // The text was put in by the program, so the modified flag is cleared; otherwise
      // OnFoundAtLeave and changePath would take it for an edit by the user.
      if (auto* edit = static_cast<CEdit*>(GetDlgItem(kFoundAt))) edit->SetModify(FALSE);
    }
  } else {
    if (chosen == m_tree && chosen && m_treeView.GetCount() > 2)
      SetDlgItemText(kDetails, XRefOperation::moduleText(10066).c_str());
    if (asker == Asker::List && m_list.GetSelectedCount() > 0) highlightSelection(asker);
    else if (!m_treeView.GetSelectedItem() || asker == Asker::List) removeAllHighlights();
    else if (chosen == m_tree) removeAllHighlights();
    else highlightSelection(Asker::Tree);
  }
  rebuildSelection();
}

// Matches by block name in lower case, because the controls show names in upper case. References
// to external drawings that are not selected lose their highlight in the same pass, so no clearing
// is needed beforehand. Ordinary blocks are not touched, and the screen is redrawn only if an
// external reference was met.
void CXRefDialog::highlightSelection(Asker asker) {
  std::unordered_set<std::u16string> names;
  if (asker == Asker::List) {
    for (POSITION p = m_list.GetFirstSelectedItemPosition(); p;)
      names.insert(lower(static_cast<const char16_t*>(m_list.GetItemText(m_list.GetNextSelectedItem(p), 0))));
  } else if (HTREEITEM caret = m_treeView.GetSelectedItem()) {
    names.insert(lower(static_cast<const char16_t*>(m_treeView.GetItemText(caret))));
  }
  const bool touched = eachModelSpaceReference([&](OdDbBlockReference* reference) {
    OdDbBlockTableRecordPtr block = OdDbBlockTableRecord::cast(reference->blockTableRecord().openObject());
    if (block.isNull() || !block->isFromExternalReference()) return false;
    if (names.count(lower(u16(block->getName())))) reference->highlight();
    else reference->unhighlight();
    return true;
  });
  if (touched) ovRedrawAll();
}

void CXRefDialog::removeAllHighlights() {
  const bool any = eachModelSpaceReference([](OdDbBlockReference* reference) {
    reference->unhighlight();
    return true;
  });
  if (any) ovRedrawAll();
}

// ---------------------------------------------------------------- notifications

void CXRefDialog::OnListChanged(NMHDR*, LRESULT* result) {
  *result = 0;
  // Three cases are passed over: changes before the dialog is set up, changes caused by refilling,
  // and changes in the list while the tree view is the one shown.
  if (m_initialised && !m_refreshing && !treeShown()) updateControls(Asker::List);
}

void CXRefDialog::OnTreeChanged(NMHDR*, LRESULT* result) {
  *result = 0;
  if (!m_refreshing) updateControls(Asker::Tree);
}

void CXRefDialog::OnColumnClick(NMHDR* header, LRESULT* result) {
  *result = 0;
  const int column = reinterpret_cast<NMLISTVIEW*>(header)->iSubItem;
  if (column == m_sortColumn) {
    m_sortAscending = !m_sortAscending;
  } else {
    m_sortColumn = column;
    m_sortAscending = true;
  }
  sortList();
}

// TRUE stops the label edit before it starts. The selection is rebuilt first so that the test
// looks at the row being edited.
void CXRefDialog::OnBeginLabelEdit(NMHDR*, LRESULT* result) {
  rebuildSelection();
  // Only a top-level reference may be renamed.
  *result = m_selection.empty() || !(m_selection.front()->status & kTopLevel) ? TRUE : FALSE;
}

void CXRefDialog::OnEndLabelEdit(NMHDR* header, LRESULT* result) {
  *result = FALSE;
  // An edit that was cancelled arrives with a null text. The result is FALSE in any case, so the
  // control does not take the typed text itself; the new name appears because refresh reads the
  // blocks again. `node` is no longer valid after that call.
  const auto* info = reinterpret_cast<NMLVDISPINFOW*>(header);
  auto* node = reinterpret_cast<XRefTreeNode*>(info->item.lParam);
  if (!info->item.pszText || !*info->item.pszText || !node) return;
  // A name the drawing refuses (taken, or no block name) leaves the old one; the list shows it again.
  const OvString name{std::u16string_view(info->item.pszText)};
  if (isValidBlockName(name)) {
    try {
      OdDbBlockTableRecordPtr record = node->blockId.safeOpenObject(OdDb::kForWrite);
      record->setName(name);
    } catch (const OdError&) {
    }
  }
  refresh();
  rebuildSelection();
}

void CXRefDialog::OnToolTipText(UINT id, NMHDR* header, LRESULT* result) {
  *result = 0;
  CButtonsBar::tipText(id, reinterpret_cast<NMTTDISPINFOW*>(header));
}

void CXRefDialog::OnListView() {
  m_bar.CheckButton(CButtonsBar::kListView, TRUE);
  // The flag has to change before updateControls, since rebuildSelection uses it to decide which
  // control the selection is read from.
  m_treeShown = false;
  m_treeView.ShowWindow(SW_HIDE);
  m_list.ShowWindow(SW_SHOW);
  updateControls(Asker::List);
}

void CXRefDialog::OnTreeView() {
  m_bar.CheckButton(CButtonsBar::kTreeView, TRUE);
  m_treeShown = true;
  m_list.ShowWindow(SW_HIDE);
  m_treeView.ShowWindow(SW_SHOW);
  m_treeView.SetFocus();
  updateControls(Asker::Tree);
}

// ---------------------------------------------------------------- layout

std::vector<CXRefDialog::Placed> CXRefDialog::layoutFor(int w, int h) const {
  // Works out the rectangles for a client area of w by h without moving anything; OnSize applies
  // them. A control that does not exist counts as zero wide. With a character height of 16 a row
  // is 24 pixels high.
  const int bx = m_baseX, by = m_baseY;
  auto width = [this](int id) {
    CWnd* control = GetDlgItem(id);
    if (!control) return 0;
    CRect rect;
    control->GetWindowRect(&rect);
    return rect.Width();
  };
  const int bw = width(kAttach), cw = width(IDCANCEL);
  const int row = by * 15 / 10;
  auto at = [](int id, int x, int y, int cx, int cy) { return Placed{id, RECT{x, y, x + cx, y + cy}}; };
  std::vector<Placed> placed;
  placed.push_back(at(kBar, 2 * bx, 10, w - 16 * bx, 26));
  const int buttons[] = {kAttach, kDetach, kReload, kUnload, kBind, kOpen};
  // The multiplication comes before the division to keep the fraction in whole numbers. With a
  // height of 16 the buttons start at 40, 72, 104 and so on, 32 pixels apart.
  for (int i = 0; i < 6; ++i) placed.push_back(at(buttons[i], w - 2 * bx - bw, by * (25 + 20 * i) / 10, bw, row));
  // At h = 500 and a character height of 16 the height is 290, so the list runs from 40 to 330 and
  // ends just above the found-at frame at 340.
  const int listHeight = int(double(h) - double(by) * 13.1);
  placed.push_back(at(kList, 2 * bx, by * 25 / 10, w - 6 * bx - bw, listHeight));
  placed.push_back(at(kTree, 2 * bx, by * 25 / 10, w - 6 * bx - bw, listHeight));
  placed.push_back(at(kFoundAtFrame, 2 * bx, h - by * 100 / 10, w - 4 * bx, 3 * by));
  placed.push_back(at(kFoundAtBrowse, w - 3 * bx - bw, h - by * 90 / 10, bw, row));
  placed.push_back(at(kFoundAt, 3 * bx, h - by * 90 / 10, w - 7 * bx - bw, row));
  placed.push_back(at(kSearchPathFrame, 2 * bx, h - by * 65 / 10, w - 4 * bx, 3 * by));
  placed.push_back(at(kSearchPathBrowse, w - 3 * bx - bw, h - by * 55 / 10, bw, row));
  placed.push_back(at(kSearchPath, 3 * bx, h - by * 55 / 10, w - 7 * bx - bw, row));
  placed.push_back(at(IDCANCEL, w - 2 * bx - cw, h - by * 25 / 10, cw, row));
  placed.push_back(at(IDOK, w - 4 * bx - 2 * cw, h - by * 25 / 10, cw, row));
  placed.push_back(at(kHidden, w - 6 * bx - 3 * cw, h - by * 25 / 10, cw, row));
  placed.push_back(at(kHelp, 2 * bx, h - by * 25 / 10, width(kHelp), row));
  return placed;
}

void CXRefDialog::OnSize(UINT, int cx, int cy) {
  // Size messages can arrive before OnInitDialog has attached the list, and there is nothing to
  // lay out then.
  if (!m_list.GetSafeHwnd()) return;
  for (const Placed& p : layoutFor(cx, cy)) {
    CWnd* control = GetDlgItem(p.id);
    if (!control) continue;
    // The controls are moved without redrawing, and the Invalidate at the end repaints the dialog
    // once instead of once per control.
    control->SetWindowPos(nullptr, p.rect.left, p.rect.top, p.rect.right - p.rect.left, p.rect.bottom - p.rect.top,
                          SWP_NOZORDER | SWP_NOCOPYBITS | SWP_NOREDRAW);
  }
  for (int column = 0; column < 6; ++column)
    m_list.SetColumnWidth(column, int(float(cx - 16 * m_baseX) * m_proportions[column]));
  UpdateWindow();
  Invalidate(TRUE);
}

LRESULT CXRefDialog::OnGetMinMaxInfo(WPARAM, LPARAM lParam) {
  if (auto* info = reinterpret_cast<MINMAXINFO*>(lParam)) {
    // With a character cell of 8 by 16 the dialog cannot be made smaller than 480 by 432 pixels.
    info->ptMinTrackSize.x = 60 * m_baseX;
    info->ptMinTrackSize.y = 27 * m_baseY;
  }
  return 0;
}

// ---------------------------------------------------------------- actions

void CXRefDialog::runAttachDialog() {
  CAttachDialog attach(m_context, m_tree, m_parameters, &m_selection,
                       hostMainWindow());
  // An accepted attach dialog closes the manager too, and kXrManagerAttach tells the caller why it
  // closed. Otherwise the manager is shown again and stays open.
  if (attach.DoModal() == IDOK) {
    EndDialog(kXrManagerAttach);
    return;
  }
  ShowWindow(SW_SHOW);
}

void CXRefDialog::OnAttach() {
  rebuildSelection();
  runAttachDialog();
}

void CXRefDialog::collectNames(OdArray<OdString>& names) const {
  for (const XRefTreeNode* node : m_selection) names.append(node->name);
}

// `kind` is the id of the pressed button; anything but detach and reload runs unload. The names
// are copied out before the operation, and refresh then replaces the nodes they came from. The
// result is kXrNone when nothing was selected. A detach does without the regeneration that reload
// and unload get.
int32_t CXRefDialog::runOperation(int kind) {
  rebuildSelection();
  int32_t result = kXrNone;
  if (!m_selection.empty()) {
    OdArray<OdString> names;
    collectNames(names);
    XRefOperation operation;
    result = kind == kDetach ? operation.detach(m_context, &names)
             : kind == kReload ? operation.reload(m_context, &names)
                               : operation.unload(m_context, &names);
  }
  refresh();
  if (kind != kDetach) ovRegenAll();
  return result;
}

void CXRefDialog::OnDetach() { runOperation(kDetach); }
void CXRefDialog::OnReload() { runOperation(kReload); }
void CXRefDialog::OnUnload() { runOperation(kUnload); }

void CXRefDialog::OnBind() {
  CBindDlg kind(nullptr);
  if (kind.DoModal() != IDOK) return;

  XRefTreeNode* chosen = nullptr;
  if (treeShown()) {
    if (HTREEITEM caret = m_treeView.GetSelectedItem())
      chosen = reinterpret_cast<XRefTreeNode*>(m_treeView.GetItemData(caret));
  } else if (m_list.GetSelectedCount() == 1) {
    POSITION position = m_list.GetFirstSelectedItemPosition();
    if (position) chosen = reinterpret_cast<XRefTreeNode*>(m_list.GetItemData(m_list.GetNextSelectedItem(position)));
  }
  // The root item stands for the drawing itself and is no reference to check.
  if (chosen == m_tree) chosen = nullptr;
  if (chosen) {
    // The chosen one, the references after it among its siblings, and everything below them: a missing
    // or unloaded one among them stops the bind.
    bool printed = false;
    std::vector<XRefTreeNode*> pending{chosen};
    while (!pending.empty()) {
      XRefTreeNode* node = pending.back();
      pending.pop_back();
      if (node->next) pending.push_back(node->next);
      if (!(node->flags & kXrNodeXref)) continue;
      uint32_t text = 0;
      // Missing is tested before unloaded, so a reference that is both gets one message, the one
      // for the missing file. The loop runs on after a hit, and so lists the others that stand in
      // the way as well.
      if (node->status & kNotFound) text = 10089;
      else if (node->status & kUnloadedBit) text = 10090;
      if (text && m_io) {
        m_io->printMessage(win::format(XRefOperation::moduleText(text).c_str(), node->name.c_str()).c_str());
        printed = true;
      }
      if (node->firstChild) pending.push_back(node->firstChild);
    }
    if (printed) return;
  }

  rebuildSelection();
  if (!m_selection.empty()) {
    OdArray<OdString> names;
    collectNames(names);
    XRefOperation operation;
    operation.bind(m_context, kind.m_bind ? 66 : 2, &names);
  }
  refresh();
}

void CXRefDialog::OnOpen() {
  removeAllHighlights();
  rebuildSelection();
  if (!m_selection.empty()) {
    // The paths are copied out first, so the loop below works on its own strings and not on the
    // nodes. References without a path are left out.
    std::vector<std::u16string> files;
    for (const XRefTreeNode* node : m_selection)
      if (!node->savedPath.isEmpty()) files.push_back(u16(node->savedPath));
    FiledialOff filedia(m_sysvars);
    for (const std::u16string& file : files) {
      // The path is handed to the command through a shared global, so it is set just before the
      // command and cleared straight after. An exception clears it too before it travels on;
      // otherwise a later open could pick it up.
      OrvaSharedGlobals::SetFilePathForOpen(file);
      try {
        if (m_io) m_io->executeHostCommand(4136, 0);
      } catch (...) {
        OrvaSharedGlobals::ClearFilePathForOpen();
        throw;
      }
      OrvaSharedGlobals::ClearFilePathForOpen();
    }
  }
  refresh();
}

void CXRefDialog::OnFoundAtBrowse() {
  rebuildSelection();
  if (m_selection.empty() || !m_io) return;
  const std::u16string title =
      win::format(XRefOperation::moduleText(10065).c_str(), m_selection.front()->name.c_str());
  std::u16string folder;
  if (m_sysvars) m_sysvars->getString(u"XREFSAVEPATH", folder);
  const OvString filter = XRefOperation::hostText(34531);
  sds_resbuf answer{};
  const int32_t rc =
      m_io->fileDialog(title.c_str(), folder.c_str(), filter.c_str(), 1024, &answer, 1645, nullptr, 1);
  if (rc == kXrNormal && answer.restype == RTSTR && answer.resval.rstring) {
    const std::u16string file = answer.resval.rstring;
    auto* edit = static_cast<CEdit*>(GetDlgItem(kFoundAt));
    if (edit && file != windowText(edit)) {
      edit->SetWindowText(file.c_str());
      // Text set by the program does not count as an edit, so the flag is raised by hand;
      // changePath does nothing while it is down.
      edit->SetModify(TRUE);
    }
  }
  if (m_services) m_services->releaseResult(&answer);
}

void CXRefDialog::OnFoundAtFocus() {
  rebuildSelection();
  // Remembers what the box held before editing, so OnFoundAtLeave can put it back if the typed
  // path does not exist.
  if (m_selection.size() == 1) m_lastFoundAt = windowText(GetDlgItem(kFoundAt));
}

void CXRefDialog::OnFoundAtLeave() {
  auto* edit = static_cast<CEdit*>(GetDlgItem(kFoundAt));
  if (!edit || !edit->GetModify()) return;
  const std::u16string text = windowText(edit);
  if (text.empty()) return;
  if (!GlobalSearch::PathAccess().exists(text.c_str())) {
    MessageBox(XRefOperation::moduleText(10068).c_str(), XRefOperation::moduleText(10032).c_str(),
               MB_OK | MB_ICONWARNING);
    // The old text comes back and the flag goes down, so a later changePath, for instance from
    // OnOK, does not act on the refused path.
    edit->SetWindowText(m_lastFoundAt.c_str());
    edit->SetModify(FALSE);
    return;
  }
  changePath();
}

// Applies an edited path to the one selected reference. If the new file has the same title as the
// block, the path is changed in place and the reference reloaded. Otherwise the new file is
// attached at each placement of the old block, and the old reference is detached once that has
// succeeded. It ends the dialog with kXrManagerPathChanged. An unmodified box or a selection of
// several references makes it return without doing anything.
void CXRefDialog::changePath() {
  auto* edit = static_cast<CEdit*>(GetDlgItem(kFoundAt));
  rebuildSelection();
  if (!edit || !edit->GetModify() || m_selection.size() != 1) return;
  XRefTreeNode* reference = m_selection.front();
  OdDbDatabase* database = xrefDatabaseOf(m_context);
  if (!database) return;

  const std::u16string newPath = windowText(edit);
  // Lowered before the work starts, so a second call, such as the one from OnOK, finds nothing
  // left to apply.
  edit->SetModify(FALSE);
  OvString oldPath = reference->savedPath;
  if (oldPath.isEmpty()) getSavedPathByName(database, reference, oldPath);
  const std::u16string old = u16(oldPath);
  const size_t oldCut = old.find_last_of(u"\\/");
  std::u16string oldTitle = oldCut == std::u16string::npos ? old : old.substr(oldCut + 1);
  // Cuts at the last dot, so `site.v2.dwg` gives `site.v2` and not `site`.
  if (const size_t dot = oldTitle.rfind(u'.'); dot != std::u16string::npos) oldTitle.resize(dot);
  const size_t newCut = newPath.find_last_of(u"\\/");
  const std::u16string newFile = newCut == std::u16string::npos ? newPath : newPath.substr(newCut + 1);
  std::u16string newBlock = newFile;
  if (const size_t dot = newBlock.rfind(u'.'); dot != std::u16string::npos) newBlock.resize(dot);

  OdDbObjectId block;
  try {
    OdDbBlockTablePtr table = database->getBlockTableId().safeOpenObject();
    // The block is looked up by the title of the old file first and by the reference's own name
    // after that, since the two differ once a reference has been renamed.
    block = table->getAt(OdString(std::u16string_view(oldTitle)));
    if (block.isNull()) block = table->getAt(reference->name);
  } catch (const OdError&) {
    block = OdDbObjectId();
  }

  bool sameBlock = false;
  if (!block.isNull()) {
    try {
      OdDbBlockTableRecordPtr record = block.safeOpenObject();
      // Changing `C:\a\plan.dwg` to `D:\b\PLAN.dwg` counts as the same block, because case is
      // ignored and the folder plays no part.
      sameBlock = CompareStringsNoCase(record->getName(), OdString(std::u16string_view(newBlock))) == 0;
    } catch (const OdError&) {
    }
  }
  if (sameBlock) {
    // The same drawing somewhere else: attaching it again would reuse this very block, which the
    // detach would then erase with every placement. Its path changes and it is reloaded instead.
    XRefOperation operation;
    OdResBufPtr answer = OdResBuf::newRb(OdResBufType::kRtString, OdString(std::u16string_view(newPath)));
    // The new path has to be queued before changePath is called, since it is not among that call's
    // arguments.
    operation.setPending(answer);
    operation.changePath(m_io, block);
  } else {
    OdDbObjectIdArray placements;
    if (!block.isNull()) {
      try {
        OdDbBlockTableRecordPtr record = block.safeOpenObject();
        record->getBlockReferenceIds(placements);
      } catch (const OdError&) {
        placements.clear();
      }
    }
    // The new file goes in with its folder: XREFSAVEPATH names the new folder only afterwards. A
    // placement the new file could not be attached at keeps the old reference.
    bool attachedAll = true;
    for (const OdDbObjectId& id : placements) {
      try {
        OdDbBlockReferencePtr placement = id.safeOpenObject();
        if (placement->blockTableRecord() != block) continue;
        // The old placement's rotation, position, scale and owning space are carried over, and the
        // on-screen settings are turned off, so the new reference lands where the old one was.
        // m_parameters is the caller's object and keeps the values of the last placement
        // afterwards.
        m_parameters.setRotation(placement->rotation());
        m_parameters.SetFileName(OvString(std::u16string_view(newPath)));
        m_parameters.setInsertionPoint(placement->position());
        m_parameters.SetScale(placement->scaleFactors());
        m_parameters.setInsertionPointOnScreen(0);
        m_parameters.setScaleOnScreen(0);
        m_parameters.setRotationOnScreen(0);
        m_parameters.SetSpaceBlockTableRecordId(placement->ownerId());
      } catch (const OdError&) {
        continue;
      }
      XRefOperation operation;
      operation.m_overlay = m_parameters.isOverlay();
      if (operation.attach(m_context, m_parameters.isOverlay() ? 1 : 0, &m_parameters) != kXrNormal)
        attachedAll = false;
    }
    rebuildSelection();
    if (attachedAll && !m_selection.empty()) {
      OdArray<OdString> names;
      collectNames(names);
      XRefOperation operation;
      operation.detach(m_context, &names);
    }
  }

  m_lastFoundAt = newPath;
  if (newCut != std::u16string::npos) setTextVar(m_sysvars, u"XREFSAVEPATH", newPath.substr(0, newCut + 1));
  // `reference` points into the old tree and must not be used after this call.
  refresh();
  EndDialog(kXrManagerPathChanged);
}

void CXRefDialog::OnSearchPathBrowse() {
  BROWSEINFOW browse{};
  browse.hwndOwner = m_hWnd;
  browse.lpszTitle = u"";
  PIDLIST_ABSOLUTE chosen = SHBrowseForFolderW(&browse);
  if (!chosen) return;
  // 260 is MAX_PATH, the room SHGetPathFromIDListW expects. The id list belongs to the caller and
  // is freed as soon as the path has been read, before the result is tested.
  char16_t folder[260] = {};
  const BOOL read = SHGetPathFromIDListW(chosen, folder);
  CoTaskMemFree(chosen);
  if (!read) return;
  const std::u16string current = windowText(GetDlgItem(kSearchPath));
  // The new folder is added at the end: `C:\refs` and `D:\lib` give `C:\refs;D:\lib`. An empty box
  // takes the folder alone, which avoids a leading semicolon.
  const std::u16string searchPath = current.empty() ? std::u16string(folder) : win::format(u"%s;%s", current.c_str(), folder);
  if (setTextVar(m_sysvars, u"XLOADPATH", searchPath) == kXrNormal) {
    SetDlgItemText(kSearchPath, searchPath.c_str());
    if (auto* edit = static_cast<CEdit*>(GetDlgItem(kSearchPath))) edit->SetModify(TRUE);
  }
  rebuildSelection();
  // The references are looked up again, because a new search folder can change which files are
  // found.
  refresh();
}

void CXRefDialog::OnSearchPathLeave() {
  auto* edit = static_cast<CEdit*>(GetDlgItem(kSearchPath));
  if (!edit || !edit->GetModify()) return;
  const std::u16string text = windowText(edit);
  if (setTextVar(m_sysvars, u"XLOADPATH", text) != kXrNormal && m_io)
    m_io->printMessage(XRefOperation::hostText(10069).c_str());
  // Cleared whether or not the variable took the text, so one edit is written, and a failure
  // reported, once.
  edit->SetModify(FALSE);
  if (text.empty()) {
    rebuildSelection();
    refresh();
  }
}

// The dialog is ended with IDOK first. If the found-at box still holds an edit, changePath applies
// it and ends the dialog a second time, with kXrManagerPathChanged, so its call has to come last.
void CXRefDialog::OnOK() {
  EndDialog(IDOK);
  removeAllHighlights();
  changePath();
}

void CXRefDialog::OnCancel() {
  // The tree view lets go of the image list before it is deleted, so the control is not left with
  // a dead handle. changePath is not called here, so an edit still pending in the found-at box is
  // dropped.
  m_treeView.SetImageList(nullptr, TVSIL_NORMAL);
  m_treeImages.DeleteImageList();
  removeAllHighlights();
  EndDialog(IDCANCEL);
}

void CXRefDialog::OnHelp() { LocalSearch::CommandRefHelp(m_hWnd, 170); }

LRESULT CXRefDialog::OnHelpRequest(WPARAM, LPARAM) {
  OnHelp();
  // TRUE reports the help request as handled.
  return TRUE;
}
