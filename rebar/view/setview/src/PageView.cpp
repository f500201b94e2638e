/*
 * Runs the page inside the sheet, which either shows views and cut visibility or, in element mode,
 * a list and a table of elements. The mode field selects the tab, and the layout, the active
 * preview and the active list are all derived from it. Records live in the items list while the
 * list controls hold pointers to them, so edits stay in the records until the apply methods write
 * the changed ones back through the plug-in modules. Previews and the cut list report to the page
 * by window messages. The sheet can be run again after an element pick, and the page then reuses
 * its records and settings.
 */
#include "PageView.h"

#include <algorithm>
#include <cstdio>
#include <iterator>

#include "CallFunctions.h"
#include "CModule.h"
#include "GLScene.h"
#include "MFormworkArx.h"
#include "PageSettings.h"
#include "SetViewFactory.h"
#include "SetViewFrame.h"
#include "SheetView.h"
#include "ui/commctl.h"
#include "ui/controls.h"
#include "win/text.h"

namespace {
constexpr WPARAM kImageIcon = 1;

// Set by the constructor and cleared by the destructor, so it is null while no page exists.
CPageView* g_currentPage = nullptr;

constexpr int kViewList = 1023, kCutList = 1024, kElementTable = 1032, kFrame = 1022, kPickButton = 1041;
constexpr int kVisibleSwatch = 1025, kHiddenSwatch = 1026, kViewPreview = 1021, kCutPreview = 1036;
constexpr int kElementAnchor = 1039, kTableAnchor = 1042;
constexpr int32_t kUnreadElementsText = 6793;

// The controls that the element list tab shows and the element table tab hides. The second array
// is hidden on both element tabs.
constexpr int kViewTools[] = {1002, 1003, 1004, 1005, 1006, 1007, 1008, 1009, 1010, 1011, 1012, 1013, 1014,
                              1015, 1018, 1022, 1023, 1029, 1030, 1041, 1042, 1043, 1044, 1045, 1046, 1047};
constexpr int kElementHidden[] = {1031, 1035, 1037, 1038, 1039, 1040};

using GetCurrentCutNameFn = bool (*)(char16_t* buffer);
using SetVisibleCutFn = bool (*)(const char16_t* name, bool visible);
using GetElementParamFn = void (*)(int32_t, uint8_t*, uint8_t*, double*, const char16_t**);
using SetElementParamFn = void (*)(int32_t, const uint8_t*, const uint8_t*, const double*, const char16_t*,
                                   const char16_t*);
using GetElementRCFn = int32_t (*)(uint32_t* index);

// Returns an empty string when the bar module has no such function. The buffer starts zeroed and
// its last character is forced to zero, so the result is terminated whatever the call wrote.
std::u16string currentCutName(MBarArx& bar)
{
    char16_t buffer[100] = {};
    if (!bar.GetCurrentCutName) return u"";
    CModule::slotAs<GetCurrentCutNameFn>(bar.GetCurrentCutName)(buffer);
    buffer[99] = 0;
    return buffer;
}

// Accepts -1 from a failed row search and returns an empty string for it.
std::u16string textOf(const CListCtrl& list, int item)
{
    if (item < 0) return u"";
    return std::u16string(list.GetItemText(item, 0).GetString());
}

}  // namespace

// The enumeration callback receives nothing but a name, so the page it works for is passed through
// this pointer. It is set only while enumerateElements runs.
CPageView* CPageView::enumerating = nullptr;

CPageView* CurrentPageView() { return g_currentPage; }

BEGIN_MESSAGE_MAP(CPageView, CDialog)
    ON_WM_SHOWWINDOW()
    ON_WM_PAINT()
    ON_BN_CLICKED(1029, OnToolRadio)
    ON_BN_CLICKED(1030, OnToolRadio)
    ON_BN_CLICKED(1031, OnToolRadio)
    ON_BN_CLICKED(1037, OnFormworkRadio)
    ON_BN_CLICKED(1038, OnFormworkRadio)
    ON_BN_CLICKED(1018, OnZoomExtents)
    ON_BN_CLICKED(1041, OnPick)
    ON_CONTROL_RANGE(BN_CLICKED, 1002, 1011, OnViewPoint)
    ON_NOTIFY(LVN_ITEMCHANGED, 1023, OnViewListChanged)
    ON_NOTIFY(NM_DBLCLK, 1023, OnViewListDblClk)
END_MESSAGE_MAP()

CPageView::CPageView(bool element, int32_t startMode) : CDialog(IDD), mode(startMode), elementMode(element)
{
    rotate.firstPreview = &viewPreview;
    rotate.secondPreview = &cutPreview;
    // The rotate control works on one of the two previews, so this flag has to follow mode.
    // OnInitDialog and switchTab set it again.
    rotate.secondSelected = mode;
    cutPreview.setPage(this);
    viewPreview.setPage(this);
    g_currentPage = this;
    // Registers the page with the factory that newGLObj passes its objects to.
    SetViewFactory().page = this;
    if (!elementMode && viewImages.Create(14, 14, ILC_COLOR | ILC_MASK, 3, 3)) {
        CBitmap mask;
        mask.LoadBitmap(133);
        // The order fixes the image index: 0 is 132, 1 is 135 and 2 is 134. All three share one
        // mask.
        for (UINT id : {132u, 135u, 134u}) {
            CBitmap picture;
            picture.LoadBitmap(id);
            viewImages.Add(&picture, &mask);
        }
    }
}

CPageView::~CPageView()
{
    // Each pointer is cleared only if it still refers to this page, so a page built later keeps
    // its own registration.
    if (g_currentPage == this) g_currentPage = nullptr;
    if (SetViewFactory().page == this) SetViewFactory().page = nullptr;
    if (enumerating == this) enumerating = nullptr;
}

void CPageView::DoDataExchange(CDataExchange* dx)
{
    CDialog::DoDataExchange(dx);
    DDX_Control(dx, kElementTable, elementTable);
    DDX_Control(dx, kCutPreview, cutPreview);
    DDX_Control(dx, kViewPreview, viewPreview);
    DDX_Control(dx, 1012, rotate);
    DDX_Control(dx, 1035, cutKindPicture);
    DDX_Control(dx, 1013, toolPicture4);
    DDX_Control(dx, 1015, toolPicture6);
    DDX_Control(dx, 1014, toolPicture5);
    DDX_Control(dx, kVisibleSwatch, visibleSwatch);
    DDX_Control(dx, kHiddenSwatch, hiddenSwatch);
    DDX_Control(dx, 1005, legend0);
    DDX_Control(dx, 1007, legend2);
    DDX_Control(dx, 1006, legend1);
    DDX_Control(dx, kViewList, viewList);
    DDX_Control(dx, kCutList, cutList);
    // Buttons 1029 to 1031 map to toolChoice 0 to 2, and buttons 1037 and 1038 to formworkMode 0
    // and 1.
    DDX_Radio(dx, 1029, toolChoice);
    DDX_Radio(dx, 1037, formworkMode);
}

// Runs for every DoModal of the sheet, so also after an element pick. The base call comes first,
// because its data exchange attaches the control members used below.
BOOL CPageView::OnInitDialog()
{
    CDialog::OnInitDialog();
    PrepareSetViewDialog(*this, IDD, nullptr);
    const std::pair<int, UINT> icons[] = {{1008, 140}, {1010, 138}, {1009, 139}, {1011, 141}};
    for (auto [id, icon] : icons)
        if (CWnd* button = GetDlgItem(id))
            button->SendMessage(BM_SETIMAGE, kImageIcon,
                                reinterpret_cast<LPARAM>(LoadIconW(AfxGetResourceHandle(), MAKEINTRESOURCEW(icon))));
    auto rgb = [](int32_t index) { return static_cast<COLORREF>(CallGetRGBColor(index, 7)); };
    visibleSwatch.setColor(rgb(visibleColour));
    hiddenSwatch.setColor(rgb(hiddenColour));
    rotate.secondSelected = mode;
    cutList.setPage(this);
    elementTable.setPage(this);
    // Neither tab can work without OpenGL, so the sheet is closed with -1 after a message.
    if (!cutPreview.isGlReady() || !viewPreview.isGlReady()) {
        CallMsgBoxEx(m_hWnd, SetViewText(kNoGlText).c_str(), MB_ICONEXCLAMATION);
        sheet->EndDialog(-1);
        return TRUE;
    }
    // After a pick the page's own choices are newer than the stored ones and must not be
    // overwritten.
    if (!sheet->settingsRestored) loadSettings();
    layout();
    CRect client;
    // Measured after layout, so the single column fills the list at its final size.
    viewList.GetClientRect(&client);
    viewList.InsertColumn(0, u"", LVCFMT_LEFT, client.Width());
    if (!elementMode) viewList.SetImageList(&viewImages, LVSIL_SMALL);
    if (!elementMode) {
        viewPreview.setWheelZoom(true);
        cutPreview.setWheelZoom(true);
        applyToolChoice(toolChoice);
        CButtonGl& preview = mode == 0 ? viewPreview : cutPreview;
        const bool ok = mode == 0 ? viewPreview.loadViewCuts(sheet->viewVector)
                                  : cutPreview.loadCutVisibility(visibleColour, hiddenColour);
        // Without its cuts the sheet has nothing to offer and closes with -1. The formwork choice
        // and the camera are applied only after the load has succeeded.
        if (!ok) {
            sheet->EndDialog(-1);
            return TRUE;
        }
        preview.hideFormwork(formworkMode != 0);
        preview.restoreCamera();
    } else {
        viewPreview.setWheelZoom(true);
        SetDlgItemText(1028, SetViewText(5748).c_str());
        SetDlgItemText(1027, SetViewText(5749).c_str());
        if (mode == 0) {
            applyToolChoice(toolChoice);
            viewPreview.setTarget(kTargetElements);
        }
        // On a run after a pick the records are still here. Reading them again would lose unsaved
        // edits and add duplicates.
        if (items.getCount() == 0) enumerateElements();
    }
    // Puts the loaded choices, and a tool reset by layout, into the radio buttons.
    UpdateData(FALSE);
    return TRUE;
}

// ---------------------------------------------------------------- layout

CRect CPageView::childRect(int id)
{
    // Gives the rectangle in the page's client coordinates, as moveChild expects it. A missing
    // control gives an empty rectangle.
    CRect r;
    if (CWnd* child = GetDlgItem(id)) {
        child->GetWindowRect(&r);
        ScreenToClient(&r);
    }
    return r;
}

void CPageView::moveChild(int id, const CRect& r)
{
    if (CWnd* child = GetDlgItem(id))
        child->SetWindowPos(nullptr, r.left, r.top, r.Width(), r.Height(), SWP_NOZORDER | SWP_NOACTIVATE);
}

void CPageView::showControls(const int* ids, size_t count, bool show)
{
    for (size_t i = 0; i < count; ++i)
        if (CWnd* child = GetDlgItem(ids[i])) child->ShowWindow(show ? SW_SHOW : SW_HIDE);
}

// Shows, hides and places the controls for the four combinations of elementMode and mode.
// Positions are computed from the controls' present rectangles, so the order of reads and moves
// matters: a control moved earlier is read at its new place.
void CPageView::layout()
{
    auto show = [this](std::initializer_list<int> ids, bool on) { showControls(ids.begin(), ids.size(), on); };
    if (!elementMode && mode == 0) {
        show({kViewPreview, kViewList}, true);
        show({kCutList, 1025, 1026, 1027, 1028, kElementTable, kCutPreview}, false);
        SetDlgItemText(kFrame, SetViewText(5715).c_str());
        CRect list = childRect(kViewList);
        // The swatches are hidden on this tab, so the list may use their space too.
        list.bottom = childRect(kVisibleSwatch).bottom;
        moveChild(kViewList, list);
    } else if (!elementMode) {
        show({kCutList, 1025, 1026, 1027, 1028, kCutPreview}, true);
        show({kViewPreview, kViewList, kElementTable}, false);
        SetDlgItemText(kFrame, SetViewText(5716).c_str());
        const CRect views = childRect(kViewList), cuts = childRect(kCutList);
        // Leaves 4 pixels above the swatches: with the views at top 20 and the swatch at top 200
        // the height is 176, and the list ends at 196.
        const int height = childRect(kVisibleSwatch).top - views.top - 4;
        moveChild(kCutList, CRect(views.left, views.top, views.left + cuts.Width(), views.top + height));
    } else if (mode == 0) {
        showControls(kViewTools, std::size(kViewTools), true);
        show({kViewPreview}, true);
        show({kCutList, 1025, 1026, 1027, 1028, kElementTable, kCutPreview}, false);
        showControls(kElementHidden, std::size(kElementHidden), false);
        SetDlgItemText(kFrame, SetViewText(5737).c_str());
        // The third tool button, 1031, has just been hidden, so a stored choice of 2 falls back to
        // the first tool.
        if (toolChoice == 2) {
            toolChoice = 0;
            applyToolChoice(toolChoice);
        }
        const CRect anchor = childRect(kElementAnchor), preview = childRect(kViewPreview);
        moveChild(kFrame, CRect(anchor.left, anchor.top, anchor.left + anchor.Width(), preview.bottom));
        CRect pick = childRect(kPickButton);
        const int pickHeight = pick.Height();
        // The button ends 3 pixels above the preview's bottom. With a bottom of 300 and a height
        // of 20 it spans 277 to 297, and the list above it ends at 274.
        pick.top = preview.bottom - pickHeight - 3;
        pick.bottom = pick.top + pickHeight;
        moveChild(kPickButton, pick);
        int fontHeight = 0;
        if (CWnd* frame = GetDlgItem(kFrame))
            if (CFont* font = frame->GetFont()) {
                LOGFONTW lf{};
                // lfHeight is negative when it gives the character height, hence the absolute
                // value. A height of -11 places the list 15 pixels below the frame's top, clear of
                // the frame's caption.
                if (font->GetLogFont(&lf)) fontHeight = std::abs(static_cast<int>(lf.lfHeight)) + 4;
            }
        if (fontHeight == 0) fontHeight = 3;
        CRect list = childRect(kViewList);
        list.top = anchor.top + fontHeight;
        list.bottom = pick.top - 3;
        moveChild(kViewList, list);
    } else {
        show({1025, 1026, 1027, 1028, kElementTable}, true);
        showControls(kViewTools, std::size(kViewTools), false);
        show({kViewPreview, kCutList, kCutPreview}, false);
        showControls(kElementHidden, std::size(kElementHidden), false);
        const CRect anchor = childRect(kTableAnchor), frame = childRect(kFrame), swatch = childRect(kVisibleSwatch);
        // Keeps room for the swatch row inside the frame. With a frame bottom of 300 and a swatch
        // height of 10 the table ends at 282 and the row is centred on 291.
        const CRect table(anchor.left, anchor.top, frame.right,
                          anchor.top + (frame.bottom - anchor.top) - swatch.Height() - 8);
        moveChild(kElementTable, table);
        const int line = table.bottom + 4 + swatch.Height() / 2;
        int x = table.left;
        // The order is that of the screen, left to right with gaps of 4 pixels. Each control is
        // centred on the line by its own height.
        for (int id : {1025, 1028, 1026, 1027}) {
            const CRect r = childRect(id);
            moveChild(id, CRect(x, line - r.Height() / 2, x + r.Width(), line - r.Height() / 2 + r.Height()));
            x += r.Width() + 4;
        }
    }
}

// Reads the controls first, and a failed read leaves the tab as it was. The mode must be stored
// before the remaining steps, since layout, applyToolChoice and fillFromRecords depend on it.
void CPageView::switchTab(int32_t newMode)
{
    if (!UpdateData(TRUE)) return;
    mode = newMode;
    rotate.secondSelected = mode;
    layout();
    if (!elementMode && mode == 0) {
        applyToolChoice(toolChoice);
        viewPreview.loadViewCuts(sheet->viewVector);
        // The camera is taken from the other tab's preview after loading, so the user keeps the
        // same view of the model.
        viewPreview.copyCamera(cutPreview);
        viewPreview.hideFormwork(formworkMode != 0);
        // This tab needs a chosen view for OK, while the visibility tab can be confirmed at any
        // time.
        enableOk(viewList.GetSelectedCount() > 0);
        viewList.SetFocus();
    } else if (!elementMode) {
        applyToolChoice(toolChoice);
        cutPreview.loadCutVisibility(visibleColour, hiddenColour);
        cutPreview.copyCamera(viewPreview);
        // Needs the cut rows and their drawn groups, so it follows the load.
        makeCurrentViewVisible();
        cutPreview.hideFormwork(formworkMode != 0);
        enableOk(true);
        cutList.SetFocus();
    } else if (mode == 0) {
        // Filled on the first visit only. Later visits keep the rows and the selection.
        if (viewList.GetItemCount() == 0) {
            applyToolChoice(toolChoice);
            viewPreview.setTarget(kTargetElements);
            fillFromRecords();
            // Selects the actual element by name, or the first row when there is no match. The
            // selection raises OnViewListChanged, which loads the element into the preview.
            const char16_t* actual = CallGetActualElementName();
            int item = -1;
            for (int i = 0; actual && i < viewList.GetItemCount(); ++i)
                if (textOf(viewList, i) == actual) {
                    item = i;
                    break;
                }
            if (item < 0 && viewList.GetItemCount() > 0) item = 0;
            if (item >= 0) selectItem(viewList, item);
        }
        viewList.SetFocus();
    } else {
        // Filled only while empty, so returning to the tab doesn't rebuild the rows.
        if (elementTable.GetItemCount() == 0) fillFromRecords();
        elementTable.SetFocus();
    }
    UpdateData(FALSE);
}

// Returns null on the element table tab, which has no preview, so callers must test the result.
CButtonGl* CPageView::currentPreview()
{
    if (mode == 0) return &viewPreview;
    return elementMode ? nullptr : &cutPreview;
}

CWnd* CPageView::currentList()
{
    if (mode == 0) return &viewList;
    return elementMode ? static_cast<CWnd*>(&elementTable) : &cutList;
}

void CPageView::applyToolChoice(int32_t tool)
{
    CButtonGl* preview = currentPreview();
    if (!preview) return;
    // Tool 0 becomes mouse mode 1 and tool 1 becomes mode 2. Any other value, including -1 for no
    // button, gives mode 0.
    preview->setMouseMode(tool == 0 ? 1 : tool == 1 ? 2 : 0);
}

void CPageView::enableOk(bool on)
{
    if (sheet && sheet->okButton.GetSafeHwnd()) sheet->okButton.EnableWindow(on);
}

// ---------------------------------------------------------------- view tools

void CPageView::OnToolRadio()
{
    if (!UpdateData(TRUE)) return;
    applyToolChoice(toolChoice);
    // The focus goes back to the list, so the arrow keys move through its rows again and not
    // through the radio buttons.
    if (CWnd* list = currentList()) list->SetFocus();
}

void CPageView::OnFormworkRadio()
{
    if (!UpdateData(TRUE)) return;
    if (CButtonGl* preview = currentPreview()) preview->hideFormwork(formworkMode != 0);
    if (CWnd* list = currentList()) list->SetFocus();
}

// Turns the active preview to the direction and then fits the model, because the extents on screen
// depend on the direction.
void CPageView::viewPoint(double x, double y, double z)
{
    CButtonGl* preview = currentPreview();
    if (!preview) return;
    preview->setViewDirection(GLVector(x, y, z), false);
    preview->zoomExtents(true);
    if (CWnd* list = currentList()) list->SetFocus();
}

// The message map sends the whole range 1002 to 1011 here. Numbers 1005 to 1007 belong to the
// legend controls and end in the default case. The corner buttons 1008 to 1011 differ in the signs
// of x and y and share z = 1.
void CPageView::OnViewPoint(UINT id)
{
    switch (id) {
    case 1002: viewPoint(0, 0, 1); break;
    case 1004: viewPoint(1, 0, 0); break;
    case 1003: viewPoint(0, -1, 0); break;
    case 1011: viewPoint(1, -1, 1); break;
    case 1009: viewPoint(-1, -1, 1); break;
    case 1010: viewPoint(1, 1, 1); break;
    case 1008: viewPoint(-1, 1, 1); break;
    default: break;
    }
}

void CPageView::OnZoomExtents()
{
    if (CButtonGl* preview = currentPreview()) preview->zoomExtents(true);
    if (CWnd* list = currentList()) list->SetFocus();
}

void CPageView::OnPaint()
{
    if (CWnd* list = currentList()) {
        list->ShowWindow(SW_HIDE);
        list->ShowWindow(SW_SHOW);
        list->SetFocus();
    }
    // The default handling validates the update region. Without it Windows would go on sending
    // WM_PAINT.
    Default();
}

// ---------------------------------------------------------------- settings

void CPageView::loadSettings()
{
    const std::optional<PageSettings> settings = LoadPageSettings();
    if (!settings) return;
    // Any stored value other than 1 means 0. A type above 2 has no radio button and is ignored, so
    // a stored 7 leaves toolChoice as it is.
    if (settings->formwork) formworkMode = *settings->formwork == 1 ? 1 : 0;
    if (settings->type) toolChoice = *settings->type <= 2 ? static_cast<int>(*settings->type) : toolChoice;
}

void CPageView::saveSettings()
{
    std::optional<PreviewCamera> camera;
    // On the element table tab there is no preview, so no camera is passed and the stored one
    // remains.
    if (CButtonGl* preview = currentPreview()) {
        PreviewCamera read;
        if (preview->readCamera(read)) camera = read;
    }
    SavePageSettings(static_cast<uint32_t>(formworkMode), static_cast<uint32_t>(toolChoice), camera);
}

// ---------------------------------------------------------------- lists

void CPageView::addViewItem(const char16_t* name, int32_t group, int32_t image)
{
    if (!viewList.GetSafeHwnd()) return;
    const int item = viewList.InsertItem(0, name ? name : u"", image);
    // Outside element mode a row of this list carries the group number itself. In element mode it
    // carries a CElementData pointer, so the item data must be read according to elementMode.
    if (item >= 0) viewList.SetItemData(item, static_cast<DWORD_PTR>(group));
}

// The record goes into items, and the row only points to it. If the allocation fails the row is
// still added with a null pointer, which is why users of dataOf test for null.
void CPageView::addCutItem(const char16_t* name, int32_t group, int32_t image, int32_t colour)
{
    auto* record = new (std::nothrow) CCutData;
    if (record) {
        record->sceneName = group;
        record->visible = colour == visibleColour ? 1 : 0;
        record->setName(name ? name : u"");
        items.addTail(record);
    }
    if (!cutList.GetSafeHwnd()) return;
    const int item = cutList.InsertItem(0, name ? name : u"", image);
    if (item >= 0) cutList.SetItemData(item, reinterpret_cast<DWORD_PTR>(record));
}

const char16_t* CPageView::cutName(int row) const
{
    const CCutData* record = row >= 0 ? cutList.dataOf(row) : nullptr;
    return record ? record->getName() : nullptr;
}

// Decides whether a cut may be hidden. The focused row of the view list counts as current, since
// it is the view being chosen. Without such a row the bar module is asked.
bool CPageView::isCurrentCut(const char16_t* name)
{
    if (!name) return false;
    std::u16string current;
    const int focused = viewList.GetSafeHwnd() ? viewList.GetNextItem(-1, LVNI_FOCUSED) : -1;
    if (viewList.GetSafeHwnd() && viewList.GetItemCount() > 0 && focused >= 0)
        current = textOf(viewList, focused);
    else if (sheet)
        current = currentCutName(sheet->barModule);
    return current == name;
}

void CPageView::renameRow(int32_t row, const char16_t* name)
{
    if (!viewList.GetSafeHwnd() || viewList.GetItemCount() == 0 || row < 0 || row >= viewList.GetItemCount())
        return;
    viewList.SetItemText(row, 0, name ? name : u"");
    // The item data is read as a CElementData pointer, so this may be called only in element mode.
    if (auto* record = reinterpret_cast<CElementData*>(viewList.GetItemData(row))) record->setName(name);
}

int32_t CPageView::recordCount() const { return items.getCount(); }

// Called back once for each element name, in the plug-in's order. The counter is the zero-based
// index for GetElementParam, while the list of unread elements is one-based: for the names A,
// null, C the records get 0 and 2, and the message names 2.
void CPageView::addElementRecord(const char16_t* name)
{
    CPageView* page = enumerating;
    if (!page) return;
    // An element without a record keeps its place: the later ones keep their own index in the plug-in's list.
    auto* record = name ? new (std::nothrow) CElementData : nullptr;
    if (!record) {
        ++page->enumerationCounter;
        if (!page->unreadElements.empty()) page->unreadElements += u", ";
        page->unreadElements += win::format(u"%d", page->enumerationCounter);
        return;
    }
    page->items.addTail(record);
    // These values stay in force when the module offers no GetElementParam: not visible, no
    // work-out, count 0 and no class.
    uint8_t visible = 0, workOut = 0;
    double count = 0;
    const char16_t* concreteClass = nullptr;
    if (page->sheet && page->sheet->formworkModule.GetElementParam)
        CModule::slotAs<GetElementParamFn>(page->sheet->formworkModule.GetElementParam)(
            page->enumerationCounter, &visible, &workOut, &count, &concreteClass);
    record->visible = visible == 1;
    record->workOut = workOut == 1;
    record->count = count;
    record->index = page->enumerationCounter;
    record->setName(name ? name : u"");
    record->setConcreteClass(concreteClass);
    ++page->enumerationCounter;
}

// The page pointer is set around the call and cleared even when the call throws. Records added
// before an exception are kept. Elements without a record are reported once at the end, not one
// message for each.
void CPageView::enumerateElements()
{
    enumerationCounter = 0;
    unreadElements.clear();
    enumerating = this;
    try {
        CallGetElementNames(&CPageView::addElementRecord);
    } catch (...) {
    }
    enumerating = nullptr;
    enumerationCounter = 0;
    if (unreadElements.empty()) return;
    std::u16string text = SetViewText(kUnreadElementsText, 200);
    // The text is not used as a format string: the first %s is replaced by hand, and a text
    // without one is shown unchanged.
    if (const size_t at = text.find(u"%s"); at != std::u16string::npos) text.replace(at, 2, unreadElements);
    CallMsgBoxEx(GetSafeHwnd(), text.c_str(), MB_ICONEXCLAMATION);
}

// Rebuilds the list of the current tab from the records. It may run only in element mode, because
// items holds CCutData records otherwise and the cast below would be wrong. Deleting the rows
// leaves the records alone.
void CPageView::fillFromRecords()
{
    CListCtrl& list = mode == 0 ? viewList : static_cast<CListCtrl&>(elementTable);
    if (!list.GetSafeHwnd()) return;
    list.DeleteAllItems();
    for (CSeznam* node = items.getHead(); node; node = CSeznam::getNext(node)) {
        auto* record = static_cast<CElementData*>(node);
        const int item = list.InsertItem(0, record->getName() ? record->getName() : u"");
        if (item < 0) continue;
        list.SetItemData(item, reinterpret_cast<DWORD_PTR>(record));
        if (mode != 1) continue;
        char16_t text[64];
        auto put = [&](int column, const std::u16string& value) { list.SetItemText(item, column, value.c_str()); };
        put(1, record->visible ? u"1" : u"0");
        put(2, record->workOut ? u"1" : u"0");
        put(3, record->getConcreteClass() ? record->getConcreteClass() : u"");
        char narrow[64];
        // Three decimals are written, so 2.5 shows as 2.500. The digits are plain ASCII, so
        // widening them one by one is enough, and both buffers hold 63 characters and a
        // terminator.
        std::snprintf(narrow, sizeof narrow, "%.3f", record->count);
        int i = 0;
        for (; narrow[i] && i < 63; ++i) text[i] = static_cast<char16_t>(narrow[i]);
        text[i] = 0;
        put(4, text);
    }
}

// Setting the state raises LVN_ITEMCHANGED, so in the view list this also updates the preview
// through OnViewListChanged.
void CPageView::selectItem(CListCtrl& list, int item)
{
    list.SetItemState(item, LVIS_SELECTED | LVIS_FOCUSED, LVIS_SELECTED | LVIS_FOCUSED);
    list.EnsureVisible(item, FALSE);
}

void CPageView::OnShowWindow(BOOL show, UINT status)
{
    CDialog::OnShowWindow(show, status);
    if (!show) return;
    if (mode == 0 && elementMode) {
        fillFromRecords();
        const char16_t* actual = CallGetActualElementName();
        const int count = viewList.GetItemCount();
        int item = -1;
        // With no pick made, the actual element is looked up by name. After a pick the record
        // index decides, since it doesn't depend on names. Both searches fall back to the first
        // row, as does a missing actual name.
        if (actual && pickedElement == -1) {
            for (int i = 0; i < count && item < 0; ++i)
                if (textOf(viewList, i) == actual) item = i;
            if (item < 0 && count > 0) item = 0;
        } else if (count > 0) {
            for (int i = 0; i < count && item < 0; ++i) {
                auto* record = reinterpret_cast<CElementData*>(viewList.GetItemData(i));
                if (record && record->index == pickedElement) item = i;
            }
            if (item < 0) item = 0;
        }
        if (item >= 0) selectItem(viewList, item);
    } else if (mode == 0) {
        // Starts on the view that is current in the bar module, or on the first row if that name
        // isn't listed, and marks its group in the preview.
        const std::u16string current = sheet ? currentCutName(sheet->barModule) : u"";
        const int count = viewList.GetItemCount();
        int item = -1;
        for (int i = 0; i < count && item < 0; ++i)
            if (textOf(viewList, i) == current) item = i;
        if (item < 0 && count > 0) item = 0;
        if (item >= 0) {
            selectItem(viewList, item);
            viewPreview.markGroup(static_cast<int32_t>(viewList.GetItemData(item)), 0);
        }
    }
    if (mode == 0) viewList.SetFocus();
    if (mode == 1 && elementMode) fillFromRecords();
    UpdateData(FALSE);
}

void CPageView::OnViewListChanged(NMHDR* header, LRESULT* result)
{
    *result = 0;
    auto* change = reinterpret_cast<NMLISTVIEW*>(header);
    // A change of selection sends one notification for the row left and another for the row
    // entered, so OK is set from the current count and not from this one change.
    enableOk(viewList.GetSelectedCount() == 1);
    // Notifications for a row losing its state stop here, otherwise the element just left would be
    // loaded again.
    if (!(change->uNewState & (LVIS_SELECTED | LVIS_FOCUSED)) || change->iItem < 0) return;
    if (!elementMode) {
        viewPreview.markGroup(static_cast<int32_t>(viewList.GetItemData(change->iItem)), 0);
        return;
    }
    if (auto* record = reinterpret_cast<CElementData*>(viewList.GetItemData(change->iItem))) {
        const HCURSOR previous = ::SetCursor(::LoadCursorW(nullptr, IDC_WAIT));
        viewPreview.setLoaded(false);
        const bool loadedElement = viewPreview.loadElement(record->index);
        ::SetCursor(previous);
        // After a failed load the camera is left alone and settingsRestored stays unset, so the
        // stored camera waits for the next element that loads.
        if (!loadedElement) return;
    }
    viewPreview.setKeepView(true);
    // The stored camera is applied once, when there is something loaded to look at. Later
    // selections keep the user's own view. OnPick sets the same flag, so a run after a pick skips
    // this too.
    if (sheet && !sheet->settingsRestored) {
        viewPreview.restoreCamera();
        sheet->settingsRestored = true;
    }
}

void CPageView::OnViewListDblClk(NMHDR*, LRESULT* result)
{
    *result = 0;
    // Acts as OK, but only with exactly one row selected, the same condition that
    // OnViewListChanged uses for the button.
    if (viewList.GetSelectedCount() == 1 && sheet) sheet->OnOK();
}

BOOL CPageView::PreTranslateMessage(MSG* msg) { return CDialog::PreTranslateMessage(msg); }

LRESULT CPageView::WindowProc(UINT message, WPARAM wParam, LPARAM lParam)
{
    // The group number comes in lParam and the kind of click in wParam. A double click selects the
    // view before confirming, so OK takes the view under the mouse.
    if (message == WM_SETVIEW_PREVIEW) {
        const auto group = static_cast<int32_t>(lParam);
        if (wParam == kGroupClicked) {
            selectViewByGroup(group);
        } else if (wParam == kGroupDoubleClicked) {
            selectViewByGroup(group);
            if (sheet) sheet->OnOK();
        } else if (wParam == kCutToggled) {
            toggleCutByGroup(group);
        }
        return 0;
    }
    if (message == ListCtrlVisibility::kChangedMessage) {
        POSITION at = cutList.GetFirstSelectedItemPosition();
        while (at) {
            const int row = cutList.GetNextSelectedItem(at);
            const CCutData* record = cutList.dataOf(row);
            if (!record) continue;
            // The colour comes from the record and not from the message. A selected cut whose
            // hiding was refused is therefore marked again in the visible colour.
            cutPreview.markGroup(record->sceneName, record->visible == 1 ? visibleColour : hiddenColour);
        }
        return 0;
    }
    return CDialog::WindowProc(message, wParam, lParam);
}

void CPageView::selectViewByGroup(int32_t group)
{
    viewList.SetFocus();
    for (int i = 0; i < viewList.GetItemCount(); ++i)
        if (static_cast<int32_t>(viewList.GetItemData(i)) == group) {
            selectItem(viewList, i);
            enableOk(true);
            return;
        }
    enableOk(false);
}

// Brings the record and its row in line with a cut toggled in the preview. A group without a row
// or record is ignored.
void CPageView::toggleCutByGroup(int32_t group)
{
    const int row = cutList.findBySceneName(group);
    CCutData* record = row >= 0 ? cutList.dataOf(row) : nullptr;
    if (!record) return;
    record->setVisible(record->visible == 1 ? 0 : 1);
    cutList.RedrawItems(row, row);
    cutList.EnsureVisible(row, FALSE);
}

// The view chosen on the first tab must not be hidden on the second. The focused row number is
// used for both lists, so they have to hold the cuts in the same order.
void CPageView::makeCurrentViewVisible()
{
    const int focused = viewList.GetNextItem(-1, LVNI_FOCUSED);
    if (focused < 0 || textOf(viewList, focused).empty()) return;
    CCutData* record = focused < cutList.GetItemCount() ? cutList.dataOf(focused) : nullptr;
    if (!record || record->visible == 1) return;
    record->visible = 1;
    cutPreview.markGroup(record->sceneName, visibleColour);
    // Clearing the flag keeps applyCutVisibility from writing this automatic change to the
    // plug-in.
    record->changed = false;
    cutList.RedrawItems(focused, focused);
}

// ---------------------------------------------------------------- write-back

void CPageView::applyCutVisibility()
{
    if (!sheet || !sheet->barModule.SetVisibleCut) return;
    const auto setVisible = CModule::slotAs<SetVisibleCutFn>(sheet->barModule.SetVisibleCut);
    for (CSeznam* node = items.getHead(); node; node = CSeznam::getNext(node)) {
        auto* cut = static_cast<CCutData*>(node);
        // Untouched cuts are not written, so their state in the bar module stays as it is.
        if (cut->changed) setVisible(cut->getName() ? cut->getName() : u"", cut->visible == 1);
    }
}

void CPageView::applyElementChanges()
{
    if (!sheet || !sheet->formworkModule.SetElementParam) return;
    const auto setParam = CModule::slotAs<SetElementParamFn>(sheet->formworkModule.SetElementParam);
    for (CSeznam* node = items.getHead(); node; node = CSeznam::getNext(node)) {
        auto* element = static_cast<CElementData*>(node);
        if (!element->changed) continue;
        const uint8_t visible = element->visible ? 1 : 0, workOut = element->workOut ? 1 : 0;
        const double count = element->count;
        // The index is the element's place in the plug-in's list, kept from the enumeration. The
        // name is passed only after a rename, and null otherwise.
        setParam(element->index, &visible, &workOut, &count, element->getConcreteClass(),
                 element->nameChanged ? element->getName() : nullptr);
    }
}

int CPageView::focusedSelectedItem() const
{
    if (!viewList.GetSafeHwnd()) return -1;
    const int focused = viewList.GetNextItem(-1, LVNI_FOCUSED);
    // The focus can rest on a row that Ctrl+click has deselected, so the focused row counts only
    // if it is selected too.
    if (focused < 0 || !(viewList.GetItemState(focused, LVIS_SELECTED) & LVIS_SELECTED)) return -1;
    return focused;
}

// An empty list returns true, since there is nothing to activate. False means that rows exist but
// none with a name is chosen.
bool CPageView::activateSelectedElement()
{
    if (!viewList.GetSafeHwnd() || viewList.GetItemCount() == 0) return true;
    const std::u16string name = textOf(viewList, focusedSelectedItem());
    if (name.empty()) return false;
    CallSetActualElementByName(name.c_str());
    return true;
}

bool CPageView::getSelectedViewName(char16_t* buffer, int32_t size)
{
    // The name is cut to leave room for its terminator.
    if (!buffer || size <= 0) return false;
    const int item = focusedSelectedItem();
    if (item < 0) return false;
    const std::u16string name = textOf(viewList, item);
    // With size 5 the name Section becomes Sect and a terminator. With size 1 only the terminator
    // is written and the result is false.
    const size_t length = std::min(name.size(), static_cast<size_t>(size) - 1);
    name.copy(buffer, length);
    buffer[length] = 0;
    return length > 0;
}

// Stores the index of the selected element, or -1, and closes the sheet so that its caller can run
// the pick. The flag set below makes the next run keep the present choices and camera.
void CPageView::OnPick()
{
    if (!UpdateData(TRUE)) return;
    pickedElement = -1;
    const int selected = viewList.GetNextItem(-1, LVNI_SELECTED);
    if (selected >= 0)
        if (auto* record = reinterpret_cast<CElementData*>(viewList.GetItemData(selected)))
            pickedElement = record->index;
    if (!sheet) return;
    sheet->settingsRestored = true;
    sheet->EndDialog(100);
}

void CPageView::requestElementPick()
{
    if (!sheet || !sheet->formworkModule.GetElementRC) return;
    // The present index goes in and the picked one comes out through the same variable, so a call
    // that writes nothing keeps the old selection. A value of -1 survives the conversion to
    // unsigned and back.
    uint32_t index = static_cast<uint32_t>(pickedElement);
    CModule::slotAs<GetElementRCFn>(sheet->formworkModule.GetElementRC)(&index);
    pickedElement = static_cast<int32_t>(index);
}
