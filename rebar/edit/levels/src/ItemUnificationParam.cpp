/*
 * Shows how two marks differ and lets the user pick one of them. OnInitDialog calls fill, which
 * sets up the lists, writes a summary line for each mark and then has the bar plug-in compare
 * them. The plug-in reports rows through two plain functions that carry no dialog pointer, so
 * g_filling routes them to the open dialog during that call. RunItemUnificationParam turns the
 * dialog's end code into the caller's result and sets the chosen mark only on OK.
 */
#include "ItemUnificationParam.h"

#include <algorithm>
#include <iterator>

#include "CModule.h"
#include "ContextHelp.h"
#include "EditDllApp.h"
#include "EditRegistry.h"
#include "TzRegistry.h"
#include "win/text.h"

namespace {
constexpr int kHelpTopic = 68;
// Control ids are consecutive: 1171 to 1174 are the end lists, 1175 and 1176 the segment lists.
// DoDataExchange counts up from these.
constexpr int kFirstEndList = 1171;
constexpr int kFirstSegmentList = 1175;
constexpr int kOtherButton = 1168;
constexpr int32_t kMarkCharacter = 198;

// 0 stands for no text: the first column holds only the row's image.
constexpr int32_t kEndHeaders[UnificationColumns::kCount] = {0, 6008, 5818, 6009, 6010, 6011};
constexpr int32_t kSegmentHeaders[UnificationColumns::kCount] = {0, 5814, 5811, 5815, 5818, 6012};
// Indexed by anchorChoice, so the order must follow its values 0 to 3.
constexpr int32_t kEndTypeTexts[4] = {6014, 6015, 6016, 6017};

using SummaryFn = bool (*)(const char16_t* mark, double* diameter, char16_t* steel, double* length);
using CompareFn = bool (*)(const char16_t* first, const char16_t* second, UnifyAnchorCallback anchors,
                           UnifySegmentCallback segments);

// The dialog the bar plug-in's reports go to: set only around the comparison call.
CItemUnificationParam* g_filling = nullptr;

// The conversion letter after '%' (flags, width and precision passed over); 0 for one that would read
// another argument or another width than the one given ('*', a length modifier).
char16_t conversionAt(const char16_t*& p)
{
    while (*p == u'-' || *p == u'+' || *p == u' ' || *p == u'#' || *p == u'0') ++p;
    while (*p >= u'0' && *p <= u'9') ++p;
    // For "%5.1f" the width 5 and then the precision .1 are skipped, and f is returned.
    if (*p == u'.') {
        ++p;
        while (*p >= u'0' && *p <= u'9') ++p;
    }
    if (*p == u'*' || *p == u'h' || *p == u'l' || *p == u'w' || *p == u'I' || *p == u'L') return 0;
    const char16_t c = *p;
    // At the end of the pattern p stays on the terminator, so the caller's loop stops there rather
    // than running past it.
    if (c) ++p;
    return c;
}

bool isFloating(char16_t c)
{
    return c == u'f' || c == u'F' || c == u'e' || c == u'E' || c == u'g' || c == u'G';
}

}  // namespace

std::u16string FormatUnificationSummary(const char16_t* pattern, const char16_t* mark, double diameterMm,
                                        const char16_t* steel, const char16_t* length)
{
    // The pattern is used for formatting only if its conversions match the four arguments exactly.
    // Otherwise it is returned unformatted, because a wrong letter would make the formatter read
    // an argument as another type.
    if (!pattern) return {};
    // The only order the caller passes: text, floating-point number, text, text.
    static const bool kFloatingAt[] = {false, true, false, false};
    size_t count = 0;
    for (const char16_t* p = pattern; *p;) {
        if (*p++ != u'%') continue;
        // "%%" prints a percent sign and takes no argument, so it is not counted.
        if (*p == u'%') {
            ++p;
            continue;
        }
        const char16_t c = conversionAt(p);
        // "%s %.0f %s %s" passes. In "%s %d %s %s" the second letter is d where a floating-point
        // one is due, so the pattern comes back as it is. A fifth conversion is refused before the
        // table is read past its end.
        if (count >= std::size(kFloatingAt) || !(kFloatingAt[count] ? isFloating(c) : c == u's')) return pattern;
        ++count;
    }
    // Too few conversions are refused as well, so a line never silently drops a value.
    if (count != std::size(kFloatingAt)) return pattern;
    return win::format(pattern, mark ? mark : u"", diameterMm, steel ? steel : u"", length ? length : u"");
}

CItemUnificationParam::CItemUnificationParam(const char16_t* firstMark, const char16_t* secondMark, CWnd* parent)
    : CDialog(IDD, parent), firstMark(firstMark), secondMark(secondMark)
{
    // Image 1 marks a row that differs between the two marks.
    images.Create(16, 16, ILC_COLORDDB | ILC_MASK, 2, 3);
    // The order gives the image numbers: 153 is to be image 0 and 152 image 1, the one appendRow
    // uses.
    const HINSTANCE resources = AfxGetResourceHandle();
    for (int icon : {153, 152})
        if (HICON handle = LoadIconW(resources, MAKEINTRESOURCEW(icon))) images.Add(handle);
}

CItemUnificationParam::~CItemUnificationParam()
{
    // Keeps the plug-in callbacks from reaching a dialog that no longer exists.
    if (g_filling == this) g_filling = nullptr;
}

void CItemUnificationParam::DoDataExchange(CDataExchange* dx)
{
    for (int i = 0; i < 4; ++i) DDX_Control(dx, kFirstEndList + i, ends[i]);
    for (int i = 0; i < 2; ++i) DDX_Control(dx, kFirstSegmentList + i, segments[i]);
    DDX_Control(dx, 1169, summary[0]);
    DDX_Control(dx, 1170, summary[1]);
    DDX_Control(dx, 1177, markCombo);
    DDX_CBIndex(dx, 1177, chosen);
}

BEGIN_MESSAGE_MAP(CItemUnificationParam, CDialog)
    ON_BN_CLICKED(kOtherButton, onOther)
    ON_BN_CLICKED(1010, onHelp)
END_MESSAGE_MAP()

BOOL CItemUnificationParam::OnInitDialog()
{
    CDialog::OnInitDialog();
    PrepareEditDialog(*this, IDD);
    // A failed fill closes the dialog before it can be used; the caller gets -1.
    if (!fill()) {
        EndDialog(-1);
        return TRUE;
    }
    chosen = 0;
    // Has to follow fill, because index 0 can be selected only once the marks are in the combo
    // box.
    UpdateData(FALSE);
    return TRUE;
}

bool CItemUnificationParam::fill()
{
    // Without the key the lists get no columns at all.
    UnificationColumns columns;
    if (ReadUnificationColumns(columns)) {
        // A stored width of no column (0 or less) or wider than the list gives the default.
        const UnificationColumns defaults;
        auto insertColumns = [&](CListCtrl& list, const int32_t (&headers)[UnificationColumns::kCount],
                                 const int32_t (&widths)[UnificationColumns::kCount],
                                 const int32_t (&fallback)[UnificationColumns::kCount]) {
            CRect client;
            list.GetClientRect(&client);
            for (int i = 0; i < UnificationColumns::kCount; ++i) {
                const CString header = headers[i] ? EditDbString(headers[i], 100) : CString();
                // In a list 400 wide a stored width of 900 or 0 gives the default, while 120 is
                // kept.
                const int32_t width = widths[i] > 0 && widths[i] <= client.Width() ? widths[i] : fallback[i];
                list.InsertColumn(i, header.GetString(), LVCFMT_CENTER, width, i);
            }
        };
        for (CListCtrl& list : ends) insertColumns(list, kEndHeaders, columns.end, defaults.end);
        for (CListCtrl& list : segments) insertColumns(list, kSegmentHeaders, columns.segment, defaults.segment);
    }
    for (CListCtrl& list : ends) list.SetImageList(&images, LVSIL_SMALL);
    for (CListCtrl& list : segments) list.SetImageList(&images, LVSIL_SMALL);
    for (CStaticNew& line : summary) line.setParams(&kMarkCharacter, 1);

    CModule bar(u"PvReoBar.orx", false);
    void* slot = nullptr;
    // Checked before any text is changed; summarize resolves the function again for its own call.
    if (!bar.resolve(slot, "GetUnifiBarData")) return false;
    if (!summarize(0, firstMark) || !summarize(1, secondMark)) return false;
    if (!bar.resolve(slot, "GetUnifiData")) return false;
    // Rows arrive while the comparison call runs, so the pointer must be set before it and the
    // columns must already exist.
    g_filling = this;
    bool compared = false;
    try {
        compared = CModule::slotAs<CompareFn>(slot)(firstMark, secondMark, AddUnifiEndRows, AddUnifiSegmentRow);
    } catch (...) {
        // An exception counts as a failed comparison. Catching it here also ensures that g_filling
        // is cleared below.
        compared = false;
    }
    g_filling = nullptr;
    if (!compared) return false;
    // The order of the two strings gives chosen its meaning: 0 is the first mark, 1 the second.
    markCombo.AddString(firstMark ? firstMark : u"");
    markCombo.AddString(secondMark ? secondMark : u"");
    return true;
}

bool CItemUnificationParam::summarize(int which, const char16_t* mark)
{
    CModule bar(u"PvReoBar.orx", false);
    void* slot = nullptr;
    if (!bar.resolve(slot, "GetUnifiBarData")) return false;
    double diameter = 0, length = 0;
    char16_t steel[50] = {};
    if (!CModule::slotAs<SummaryFn>(slot)(mark, &diameter, steel, &length)) return false;
    steel[49] = 0;
    CString pattern;
    // The control's own text is the pattern. It is overwritten below, so this works once for each
    // created window.
    summary[which].GetWindowText(pattern);
    // The diameter stays a number for the pattern's floating-point conversion, whereas the length
    // is turned into text.
    units.rozmerProNacteni(&diameter, nullptr, -1, 3);
    char16_t lengthText[400] = {};
    units.rozmerProNacteni(&length, lengthText, -1, 0);
    // Limits the length to 100 characters in the line.
    lengthText[100] = 0;
    const std::u16string line = FormatUnificationSummary(pattern.GetString(), mark, diameter, steel, lengthText);
    summary[which].setText(line.c_str());
    summary[which].SetWindowText(line.c_str());
    return true;
}

int CItemUnificationParam::appendRow(CListCtrl& list, bool differs)
{
    // Rows go at the end, in the order the plug-in reports them. A negative result means that the
    // row was not inserted, and callers then skip its cells.
    const int at = list.GetItemCount();
    return differs ? list.InsertItem(at, u"", 1) : list.InsertItem(at, u"");
}

void CItemUnificationParam::setLength(CListCtrl& list, int row, int column, double storage)
{
    char16_t text[400] = {};
    // storage is a copy, so converting it in place leaves the plug-in's data alone.
    units.rozmerProNacteni(&storage, text, -1, 0);
    text[399] = 0;
    list.SetItemText(row, column, text);
}

void CItemUnificationParam::setAngle(CListCtrl& list, int row, int column, double degrees)
{
    char16_t text[400] = {};
    // Angles are formatted as given, without the unit conversion that lengths need.
    units.formatujDouble(text, degrees, 3);
    text[399] = 0;
    list.SetItemText(row, column, text);
}

void CItemUnificationParam::addSegmentRow(uint64_t mark, const UnifySegmentData* segment)
{
    if (!segment) return;
    // Only the low byte of mark counts: 0x100 still means the first mark, 0x101 the second.
    CListCtrl& list = segments[(mark & 0xFF) == 0 ? 0 : 1];
    const int row = appendRow(list, segment->differs);
    if (row < 0) return;
    list.SetItemText(row, 1, win::format(u"%d", segment->number).c_str());
    setLength(list, row, 2, segment->length);
    setAngle(list, row, 3, segment->angle);
    setLength(list, row, 4, segment->length2);
    setLength(list, row, 5, segment->extra2);
}

void CItemUnificationParam::addEndRows(uint64_t mark, const BarAnchorParams* first, const BarAnchorParams* second)
{
    // Each mark has two neighbouring lists, one for each end. The second end of the second mark
    // goes to ends[2 + 1].
    const int base = (mark & 0xFF) == 0 ? 0 : 2;
    const BarAnchorParams* both[2] = {first, second};
    for (int end = 0; end < 2; ++end) {
        const BarAnchorParams* e = both[end];
        // A missing end or choice 4 gives no row at all.
        if (!e || e->anchorChoice == 4) continue;
        CListCtrl& list = ends[base + end];
        const int row = appendRow(list, e->anchorFlagC);
        if (row < 0) continue;
        // The check guards the text table; another choice leaves the type cell empty but still
        // shows the values.
        if (e->anchorChoice >= 0 && e->anchorChoice <= 3)
            list.SetItemText(row, 1, EditDbString(kEndTypeTexts[e->anchorChoice], 100).GetString());
        setLength(list, row, 2, e->anchorBendValue);
        setAngle(list, row, 3, e->anchorAngle);
        setLength(list, row, 4, e->anchorLength);
        setLength(list, row, 5, e->anchorValueD);
    }
}

void CItemUnificationParam::saveColumns()
{
    UnificationColumns columns;
    for (int i = 0; i < UnificationColumns::kCount; ++i) {
        // The first list of each kind stands for its siblings, as fill gives them all the same
        // stored widths.
        columns.segment[i] = segments[0].GetColumnWidth(i);
        columns.end[i] = ends[0].GetColumnWidth(i);
    }
    WriteUnificationColumns(columns);
}

void CItemUnificationParam::OnOK()
{
    if (!UpdateData(TRUE)) return;
    saveColumns();
    CDialog::OnOK();
}

void CItemUnificationParam::onOther()
{
    if (!UpdateData(TRUE)) return;
    // Column widths are kept on this way out too, but not on Cancel.
    saveColumns();
    EndDialog(35);
}

void CItemUnificationParam::onHelp() { ShowHelpTopic(m_hWnd, kHelpTopic); }

void AddUnifiEndRows(uint64_t mark, BarAnchorParams* first, BarAnchorParams* second)
{
    if (g_filling) g_filling->addEndRows(mark, first, second);
}

void AddUnifiSegmentRow(uint64_t mark, UnifySegmentData* segment)
{
    // A report outside the comparison call is dropped.
    if (g_filling) g_filling->addSegmentRow(mark, segment);
}

int32_t RunItemUnificationParam(CItemUnificationParam& dialog, uint8_t* result)
{
    const int32_t code = static_cast<int32_t>(dialog.DoModal());
    if (code == 1) {
        // Having nothing selected also counts as the first mark.
        if (result) *result = dialog.chosen == 1 ? 1 : 0;
        return 1;
    }
    // Cancel (2) and the other button (35) pass through; a failed fill or any other code becomes
    // -1.
    return code == 2 || code == 35 ? code : -1;
}

int32_t RunItemUnificationParam(HWND parent, const char16_t* firstMark, const char16_t* secondMark, uint8_t* result)
{
    CItemUnificationParam dialog(firstMark, secondMark, CWnd::FromHandle(parent));
    return RunItemUnificationParam(dialog, result);
}
