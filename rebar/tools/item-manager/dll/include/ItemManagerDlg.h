// The item manager window library PvReoItemManager.dll: the binding of the plug-in PvReoItemManager.orx,
// the application object, the window CManagerDlg (modeless beside the drawing, or modal to pick a mark)
// and its controls.
#pragma once

#include <cstdint>
#include <map>
#include <memory>
#include <string>
#include <vector>

#include "CModule.h"
#include "EListNew.h"
#include "EditControls.h"
#include "HostApiLink.h"
#include "ItemManagerRecords.h"
#include "UiKit.h"
#include "ViewGL.h"
#include "ui/afx.h"
#include "ui/afxext.h"
#include "ui/hooks.h"
#include "ui/tooltips.h"

// The 27 functions of the plug-in, bound at load in this order; a missing one refuses the load.
class MItemManagerArx : public CModule {
public:
    MItemManagerArx();
    bool bindAll();

    void* EraseUninsertedItems = nullptr;
    void* FillScene = nullptr;
    void* GetBarData = nullptr;
    void* GetDwgData = nullptr;
    void* GetItemParameters = nullptr;
    void* GetFilterData = nullptr;
    void* GetBarSegment = nullptr;
    void* GetDwgName = nullptr;
    void* GetTreeItems = nullptr;
    void* JoinItemChains = nullptr;
    void* RenameItem = nullptr;
    void* RemoveBars = nullptr;
    void* SetVisibilityIM = nullptr;
    void* SelBar = nullptr;
    void* SelBars = nullptr;
    void* SetFirstItemNumber = nullptr;
    void* SetLastItemNumber = nullptr;
    void* SetShapeName = nullptr;
    void* ShowBarsByItem = nullptr;
    void* SetFilter = nullptr;
    void* UndoRecord = nullptr;
    void* ChangeProperties = nullptr;
    void* OverwriteState = nullptr;
    void* OverwritePossible = nullptr;
    void* GetOverwritesForItem = nullptr;
    void* SetOverwritesForItem = nullptr;
    void* SetOverwrite = nullptr;
};

namespace itemdlg {
// The plug-in's calling forms.
using DwgNameCallback = void (*)(const char16_t* name);
using TreeItemCallback = void (*)(const char16_t* text, bool notPlaced, bool subItem);
using BarDataCallback = void (*)(ItemRowData* row);
using SegmentCallback = int32_t (*)(const SegmentRowData* segment);  // the answer is not read
using GetDwgNameFn = bool (*)(DwgNameCallback);
using GetTreeItemsFn = bool (*)(TreeItemCallback, bool planarOnly, bool useFilter);
using GetBarDataFn = bool (*)(const void* drawing, BarDataCallback, bool useFilter);
using GetDwgDataFn = bool (*)(const void* drawing, int32_t* first, int32_t* last, int32_t* placed, int32_t* notPlaced);
using GetBarSegmentFn = bool (*)(int32_t mark, int32_t subItem, SegmentCallback);
using GetItemParametersFn = bool (*)(ItemRowData* row);
using RenameItemFn = bool (*)(int32_t oldMark, int32_t newMark);
using RemoveBarsFn = bool (*)(const int32_t* marks, uint32_t count);
using UndoRecordFn = bool (*)(bool* more);
using ChangePropertiesFn = int32_t (*)(void* owner, const int32_t* marks, int32_t count);
using SelBarFn = bool (*)(int32_t* mark);
using SelBarsFn = bool (*)(void (*)(int32_t mark));

constexpr int32_t kTextGroup = 13;
constexpr int32_t kDialogTextGroup = 21;
// The library's application name: the registry section of its keys.
inline constexpr char16_t kAppName[] = u"PvReoItemManager";

// Text `id` of group 13 (at most 99 characters; empty without the text database).
CString LoadItemText(int32_t id);
// The control texts of a template from group 21 of the text database.
void TranslateDialog(HWND window, int32_t dialogId);
// A mark typed by the user: its leading decimal digits. 0 when there are none or the number does not fit
// an Int32, which callers refuse like 0.
int32_t ParseTypedMark(const char16_t* text);
// Column widths of a list under the application's section: the stored 4-byte value of each column over
// its default; a key that cannot be opened keeps every default.
std::vector<int32_t> LoadColumnWidths(const char16_t* key, const char16_t* prefix, const std::vector<int32_t>& defaults);
void StoreColumnWidths(const char16_t* key, const char16_t* prefix, const std::vector<int32_t>& widths);
// Stored images: a column width is 4 bytes of 0 to kMaxColumnWidth pixels; the window's "RECT" 16 bytes
// of a rectangle with a size, within kMaxCoordinate of the desktop's origin. Anything else is absent.
constexpr int32_t kMaxColumnWidth = 4096;
constexpr int32_t kMaxCoordinate = 32767;
bool DecodeColumnWidth(const void* image, size_t size, int32_t& width);
bool DecodePlacement(const void* image, size_t size, RECT& rect);
// A stored threshold diameter of the filter: 8 bytes of a finite double within a million millimetres.
bool DecodeDiameter(const void* image, size_t size, double& value);
}  // namespace itemdlg

class CManagerDlg;

// Node records of the tree: the kind (0 drawing, 1 marks, 2 and 3 the further nodes, 4 mark, 5 sub-item).
struct TreeNode {
    int32_t kind = 0;
    HTREEITEM item = nullptr;
    int32_t mark = 0;  // kind 4: its number, the key of the tree's index
    int32_t image = 0;  // kind 4: its picture (placed or not), kept with the tree's counts
};

class CTreeWnd : public CTreeCtrl {
public:
    CTreeWnd() = default;
    // The pictures of the node kinds (icons 2013-2016, 2018, 2017) from the resource library.
    void SetUpImages();
    bool FillTree(bool planarOnly, bool filterActive);
    void SetDrawingName(const char16_t* text);
    void UpdateMark(const ItemRowData& row);
    void RemoveMark(int32_t mark);
    void RenameMark(int32_t mark, int32_t newMark);
    void SelectMark(int32_t mark);
    HTREEITEM FindMark(int32_t mark) const;
    HTREEITEM FindSubItem(HTREEITEM markItem, const char16_t* text) const;
    bool GetAllMarks(std::vector<int32_t>& marks) const;
    void CountMarks(int32_t& placed, int32_t& notPlaced) const;
    void GetMarkRange(int32_t& first, int32_t& last) const;
    bool GetSelectedMark(int32_t& mark, int32_t& subItem) const;
    // The mark a mark item stands for (its text's leading number).
    int32_t MarkOfItem(HTREEITEM item) const;
    bool GetDrawingName(CString& text) const;
    int32_t GetSelectedKind() const { return selectedKind; }
    bool IsMarksNodeExpanded() const { return marksExpanded; }
    bool HasUnplacedMarks() const;
    bool IsMarkPlaced(int32_t mark) const;
    void ListUnplacedMarks(std::u16string& text) const;
    HTREEITEM MarksNode() const;

    // Filling through the plug-in's callbacks.
    static void onDrawingName(const char16_t* name);
    static void onTreeItem(const char16_t* text, bool notPlaced, bool subItem);

    CManagerDlg* window = nullptr;

protected:
    HTREEITEM insertNode(const char16_t* text, int32_t kind, int image, HTREEITEM parent, HTREEITEM after = TVI_LAST);
    HTREEITEM insertMarkSorted(int32_t mark, int image);
    int imageOf(HTREEITEM item) const;
    // A mark item's picture joins (step 1) or leaves (step -1) the counts.
    void countMark(int image, int32_t step);
    BOOL PreTranslateMessage(MSG* msg) override;
    BOOL OnChildNotify(UINT message, WPARAM wParam, LPARAM lParam, LRESULT* result) override;

    CImageList images;
    int32_t selectedKind = 0;
    bool marksExpanded = false;
    HTREEITEM lastMark = nullptr;
    // The mark items by number, kept with the tree, so that an update does not search every mark.
    std::map<int32_t, HTREEITEM> markItems;
    // The mark items by picture, kept as items come, go and change, so that the drawing's summary after
    // each row of a command does not count every mark again.
    int32_t placedMarks = 0;
    int32_t notPlacedMarks = 0;
};

class CBarsList : public CListCtrl {
public:
    static constexpr int kColumns = 8;
    void SetUpColumns();
    void StoreColumns();
    bool FillBars(bool filterActive);
    void UpdateBar(const ItemRowData& row);
    void RemoveBar(int32_t mark);
    void RenameBar(int32_t mark, int32_t newMark);
    int FindRow(int32_t mark) const;
    // The mark of a row (its first column read as a number).
    int32_t MarkOfRow(int row) const { return markOfRow(row); }
    // Ascending marks (the mark column's direction bit cleared).
    void SortByMark();
    // A header click: the column's direction bit turns over and the rows are sorted by the column.
    void OnHeaderClick(int column);
    // The order of two cells of a column under its direction bit: numbers (marks, diameters, lengths)
    // descend with the bit set, texts ascend with it; the overwrite column and beyond keep every pair equal.
    static int CompareCells(int column, const std::u16string& a, const std::u16string& b, bool bitSet);
    bool GetSelectedMarks(std::vector<int32_t>& marks) const;
    // The lowest and highest mark of the selected rows (of every row when none is selected); 100000000
    // and -1 when the list is empty.
    void GetSelectionRange(int32_t& first, int32_t& last) const;
    // The overwrite column of the mark's row.
    void SetOverwriteCell(int32_t mark, int32_t flag);
    void SelectAll();
    // The selected rows' marks kept and the rows unselected for a pick; put back when the pick is cancelled.
    void SaveSelection();
    void RestoreSelection();
    void SelectMarkRow(int32_t mark);
    // The first selected row gets the focus state.
    void FocusFirstSelected();

    static void onRow(ItemRowData* row);

    CManagerDlg* window = nullptr;

protected:
    void writeRow(int row, const ItemRowData& data);
    // The first row whose mark is not below the mark (rows stand in ascending mark order).
    int lowerRow(int32_t mark) const;
    int32_t markOfRow(int row) const;
    std::vector<int32_t> savedSelection;
    void SortByColumn(int column);
    // Owner-drawn rows: texts in columns 0-5, the switch pictures in columns 6 and 7.
    void DrawItem(LPDRAWITEMSTRUCT item) override;
    void drawSwitch(CDC& dc, int column, int left, int right, const CRect& row);
    // 2020-2023: the visibility mask and states 0, 1, 2; 2024-2027: the same of the overwrite column.
    CBitmap pictures[8];
    UINT drawnRow = 0;
    // The rows stand in ascending mark order (a mark is then found by halving).
    bool byMark = true;
    BOOL PreTranslateMessage(MSG* msg) override;
    BOOL OnChildNotify(UINT message, WPARAM wParam, LPARAM lParam, LRESULT* result) override;
    LRESULT WindowProc(UINT message, WPARAM wParam, LPARAM lParam) override;
    bool acceptRename(int row, const char16_t* text, bool byUser);
    // The column under a point of the list (kColumns past the last one).
    int columnAt(int x) const;
    LRESULT onLeftButton(WPARAM wParam, LPARAM lParam);
    LRESULT onRightButton(WPARAM wParam, LPARAM lParam);
    void switchVisibility(int row);
    void switchOverwrite(int row);
};

class CDwgList : public CListCtrl {
public:
    void SetUpColumns();
    void StoreColumns();
    bool FillDrawing();
    void SetMarkRange(int32_t first, int32_t last);
    void SetPlacedCounts(int32_t placed, int32_t notPlaced);

    CManagerDlg* window = nullptr;

protected:
    LRESULT WindowProc(UINT message, WPARAM wParam, LPARAM lParam) override;
};

class CSectionList : public CListCtrl {
public:
    void SetUpColumns();
    void StoreColumns();
    bool FillSegments(int32_t mark, int32_t subItem);
    static int32_t onSegment(const SegmentRowData* segment);
    static CString SegmentName(int32_t row);
};

// The window. Controls of template 2000.
class CManagerDlg : public CDialog {
public:
    enum {
        IDD = 2000,
        kTree = 2101, kUndo = 2102, kRemove = 2103, kProperties = 2104, kFilterSheet = 2107, kFourViews = 2108,
        kInfo = 2110, kSelect = 2111, kBars = 2112, kSections = 2113, kLargeView = 2114, kPrevious = 2119,
        kNext = 2120, kDrawing = 2122, kHelp = 2132, kFilter = 2169, kQuadFirst = 2115
    };

    // A modeless window (no buffer) creates its dialog window at once; a modal one waits for DoModal.
    CManagerDlg(bool modal, char16_t* buffer, int32_t length, CWnd* owner);

    bool modal;
    bool setUp = true;
    bool busy = false;
    uint8_t planarOnly = 0;
    int filterSwitch = 0;
    int fourViews = 0;
    std::u16string initialMark;
    char16_t* resultBuffer = nullptr;
    int32_t resultLength = 0;

    CTreeWnd tree;
    CBarsList bars;
    CDwgList drawing;
    CSectionList sections;
    // The large view beside the segments (2114); its properties are off in the modal window.
    CViewGL largeView{false, true};
    // The four small views (2115-2118, framed), paging through the bar list's rows or the tree's marks.
    CViewGL quadViews[4]{{true, true}, {true, true}, {true, true}, {true, true}};
    // The browsing ranges: rows of the bar list (-1 none) or tree items (null none) in the four views.
    int32_t firstRow = -1, lastRow = -1;
    HTREEITEM firstItem = nullptr, lastItem = nullptr;

    void ShowLayout(int mode);
    void OnSelectTreeItem(const TreeNode& node);
    void ShowMarkInfo(int32_t mark);
    // The four views over the bar list from a row, over the tree's marks from an item, again from the first
    // item; all four emptied.
    void ShowListQuad(int32_t first);
    void ShowTreeQuad(HTREEITEM item);
    void ReloadTreeQuad();
    void ClearQuad();
    bool IsFilterOn();
    void EnableOkButton(bool on);
    void SavePlacement();
    void RestorePlacement();
    void readStoredFilter();
    void Reload();

    void OnUpdateMark(const ItemRowData& row);
    void OnRemoveMark(int32_t mark);
    void OnRenameMark(int32_t oldMark, int32_t newMark);
    void OnChangeDwg(bool reload);
    void OnChangeDwgName(const char16_t* name);
    // The property sheet of the edit plug-in over the marks of a request code: -1 the tree's mark, -2 all
    // marks of the tree, -3 the bar list's selected rows, any other value that mark.
    void EditProperties(int32_t code);

    // The property request a caller posts to the window; its lParam is the code.
    static constexpr UINT kPropertyRequest = 0x8064;
    // A private message the window answers with 1.
    static constexpr UINT kPresenceQuery = 0x7101;

protected:
    BOOL OnInitDialog() override;
    BOOL PreTranslateMessage(MSG* msg) override;
    BOOL OnNotify(WPARAM wParam, LPARAM lParam, LRESULT* result) override;
    void DoDataExchange(CDataExchange* dx) override;
    void OnOK() override;
    void OnCancel() override;
    void PostNcDestroy() override;
    void OnDestroy();
    void OnSize(UINT type, int width, int height);
    void OnLButtonDown(UINT flags, CPoint point);
    void OnMouseMove(UINT flags, CPoint point);
    void OnLButtonUp(UINT flags, CPoint point);
    // The controls placed over the window once, before the stored placement is applied.
    void ArrangeControls();
    // The tree's right edge follows the splitter to x; the right side takes the rest.
    void DragSplitter(int x);
    RECT controlRect(int id) const;
    void place(int id, int x, int y, int width, int height);
    void placeViews(int x, int y, int width, int height, int buttonsTop, int buttonHeight);
    void onFilterSwitch();
    void onUndo();
    void onFilterSheet();
    void onHelp();
    void onRemove();
    void onProperties();
    LRESULT onPresenceQuery(WPARAM, LPARAM);
    void onSelect();
    void onFourViews();
    void onPrevious();
    void onNext();
    void onQuadView(UINT id);
    void enableControl(int id, bool on);
    void resetRanges();
    // The updates of the plug-in with the four-view switch on.
    void onUpdateQuad(const ItemRowData& row);
    void onRemoveQuad(int32_t mark);
    // One set of marks to the plug-in, the properties button off meanwhile.
    void changeProperties(const std::vector<int32_t>& marks);
    static void onPickedMark(int32_t mark);
    void showInfo(const CString& prefix, const CString& name);
    DECLARE_MESSAGE_MAP()

    // Tools 10000-10005 over the icon buttons, their texts asked for as the mouse comes.
    void addTips();
    // The host's message filter (modeless window) and the thread's message hook (both windows): the keys
    // reach the library's windows before the host handles them.
    void hookMessages();
    void unhookMessages();
    static int32_t FilterMessage(void* message);
    static LRESULT HookMessage(int code, WPARAM wParam, LPARAM lParam);
    std::unique_ptr<HostApiLink> host;
    bool filterRegistered = false;
    bool hooked = false;
    CToolTipCtrl tips;
    CString drawingPrefix, marksPrefix, markFormat, baseMarkFormat;
    bool splitting = false;
    HWND previousCapture = nullptr;
    HCURSOR arrowCursor = nullptr, splitterCursor = nullptr;
};

// The small dialog a right click in the lists opens at the mouse, in place of a context menu: kind 0 over
// the drawing's range, 1 over one mark, 2 over several marks. Its fields act as the user leaves them or
// presses Enter; it has no OK button. Controls of template 2001.
class CMenuDlg : public CDialog {
public:
    enum {
        IDD = 2001,
        kRange = 2121, kFromFirst = 2123, kToLast = 2124, kFirst = 2125, kLast = 2126, kNameLabel = 2127,
        kName = 2128, kMarkLabel = 2129, kMark = 2130, kJoin = 2131, kShowBars = 2109, kProperties = 2104,
        kOverwrite = 2170, kOverwriteDialog = 2110
    };
    // Options: bit 0 the mark has placed bars, bit 1 the overwrite controls are offered.
    static constexpr int32_t kPlaced = 1, kOverwriteOffered = 2;

    // Kind 0: the clicked row of the drawing summary, its range and whether renumbering is allowed.
    static CMenuDlg* ForRange(int32_t row, int32_t first, int32_t last, bool renumbering, int32_t options, CManagerDlg* owner);
    // Kind 1: one mark with its shape name; busy disables the properties.
    static CMenuDlg* ForMark(int32_t mark, bool busy, int32_t options, const char16_t* name, CManagerDlg* owner);
    // Kind 2: the range of several marks and their common shape name (null when they differ).
    static CMenuDlg* ForMarks(int32_t first, int32_t last, bool busy, int32_t options, const char16_t* name, CManagerDlg* owner);

    void SetListWnd(CBarsList* bars) { list = bars; }

    int32_t kind = 0;
    int32_t row = 0;
    int32_t options = 0;
    bool setUp = true;
    CString first, last, mark, name;
    int32_t radio = 0;
    int32_t overwrite = 0;
    bool checking = false;
    CBarsList* list = nullptr;

protected:
    CMenuDlg(int32_t kind, CManagerDlg* owner);
    // Creates the window and disables what the kind does not allow.
    void create(bool renumbering, bool busy, bool hasName);
    BOOL OnInitDialog() override;
    void DoDataExchange(CDataExchange* dx) override;
    BOOL PreTranslateMessage(MSG* msg) override;
    void PostNcDestroy() override;
    void OnOK() override {}
    void OnCancel() override;
    void ArrangeControls();
    void enableNumberFields();
    void onRadio();
    void checkFirst();
    void checkLast();
    void checkMark();
    void checkName();
    void onJoin();
    void onShowBars();
    void onProperties();
    void onOverwrite();
    void onOverwriteDialog();
    // A refused entry: the message with the checking flag set, the old text back, the focus back.
    void refuse(int id, CString& field, const CString& old, const std::u16string& text, int flags);
    // After a renumbering: the host's window and then this dialog get the focus, both fields the range.
    void showRange(bool fromTree);
    void focusBack();
    void enableUndo();
    RECT controlRect(int id) const;
    DECLARE_MESSAGE_MAP()

    CManagerDlg* window = nullptr;
    CEditNew firstEdit{0}, lastEdit{0}, markEdit{0}, nameEdit{0};
};

// The overwrite values of one mark, the second column edited in place. Template 2024.
class COverDlg : public CDialog {
public:
    enum { IDD = 2024, kList = 2171 };
    COverDlg(int32_t mark, CWnd* parent);

    int32_t mark;
    int32_t rows = 0;
    CEListNew list;

    static void onValue(const char16_t* name, double value);

protected:
    BOOL OnInitDialog() override;
    void DoDataExchange(CDataExchange* dx) override;
    BOOL PreTranslateMessage(MSG* msg) override;
    void OnOK() override;
};

// The marks without placed bars and their removal, with (OK) or without (button 3) closing the gaps of the
// numbering. Template 2023.
class CRemoveDlg : public CDialog {
public:
    enum { IDD = 2023, kText = 2166, kRemoveOnly = 3 };
    static constexpr int kRemovedOnly = 30;
    CRemoveDlg(CTreeWnd* tree, CWnd* parent) : CDialog(IDD, parent), tree(tree) {}

protected:
    BOOL OnInitDialog() override;
    void OnOK() override;
    void onRemoveOnly();
    DECLARE_MESSAGE_MAP()

    CTreeWnd* tree;
};

// The resource library, loaded at the first opening and kept as the module's resource source; a load
// that failed (reported by the loader) is not kept, so that the next opening tries again.
class ItemResources {
public:
    explicit ItemResources(const char16_t* fileName) : name(fileName) {}
    bool load();
    void release() { loader.reset(); }

private:
    std::u16string name;
    std::unique_ptr<CResourceTzr> loader;
};

class CItemManagerDllApp : public CWinApp {
public:
    CItemManagerDllApp();
    BOOL InitInstance() override;
    int ExitInstance() override;
    bool LoadResources() { return resources.load(); }
    // The one open menu dialog: a new one closes the earlier one.
    void SetMenuDialog(CMenuDlg* dialog);
    void CloseMenuDialog();

    MItemManagerArx plugin;
    CMenuDlg* menuDialog = nullptr;
    ItemResources resources{u"PvReoItemManager.tzr"};
};

CItemManagerDllApp& ItemApp();
CManagerDlg*& ModelessWindow();
CManagerDlg*& ModalWindow();
// "YlRcShutdownManager" and the like to the host's command line: escapes become "^C" and a line feed,
// a trailing line feed is cut, the others become blanks.
std::u16string HostCommandText(const char16_t* text);
void SendHostCommand(const char16_t* text);
// One argument of a text database format: an integer (%d, %i), a decimal (%f, %g, %e with their flags,
// width and precision) or a text (%s).
struct FormatArgument {
    char kind = 's';  // 'd', 'f' or 's'
    int64_t number = 0;
    double value = 0;
    std::u16string words;
    static FormatArgument integer(int64_t v)
    {
        FormatArgument a;
        a.kind = 'd';
        a.number = v;
        return a;
    }
    static FormatArgument decimal(double v)
    {
        FormatArgument a;
        a.kind = 'f';
        a.value = v;
        return a;
    }
    static FormatArgument text(const char16_t* v)
    {
        FormatArgument a;
        a.words = v ? v : u"";
        return a;
    }
};
// The database's format is a wording: its conversions take the arguments in order while their kinds
// agree; "%%" is a percent sign; a conversion past the arguments or of another kind is shown as it
// stands, so that a translation cannot read arguments that were never passed.
std::u16string FillFormat(const char16_t* format, const std::vector<FormatArgument>& arguments);
// A format of the text database that takes one integer: filled when its conversions are exactly one
// integer conversion, otherwise the text as it stands.
std::u16string FillOneInteger(const char16_t* format, int64_t value);
// A length in display units through the base plug-in's formatting, precision 0 (empty without it).
void FormatLength(double value, char16_t* buffer, int capacity);
