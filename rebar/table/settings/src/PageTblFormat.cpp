/*
 * Runs the page that sets a table's paper size, orientation, corner sign, borders and appearance.
 * The working values live in m_record and a few switches: they come from the registry section
 * currentTableKey or from a table, are edited through paired drawing and paper fields, and go back
 * to a table or, on apply, to the registry. m_record stays in the stored unit; host units appear
 * in the outgoing table data. The appearance dialog works on a copy of the record and may end by
 * asking the plug-in for a text style, whose answer returns through a static callback and a posted
 * message.
 */
#include <array>

#include "CallFunctions.h"
#include "DbTextFormat.h"
#include "PageTbl.h"
#include "ProcAddress.h"
#include "PvReoODBC.h"
#include "TableColumnSetting.h"
#include "TablesDLL.h"
#include "TzRegistry.h"
#include "win/module.h"

IMPLEMENT_DYNCREATE(PageTblFormat, PageTbl)

namespace {
// Posted by the style callback to the page waiting for a new text style.
constexpr UINT kStyleChosen = 0x8003;
// The page that asked the plug-in for a new text style: one request at a time.
PageTblFormat* g_waitingPage = nullptr;
}  // namespace

BEGIN_MESSAGE_MAP(PageTblFormat, PageTbl)
ON_BN_CLICKED(1023, onCorner)
ON_BN_CLICKED(1014, onFormat)
ON_BN_CLICKED(1015, onFormat)
ON_BN_CLICKED(1098, onAppearance)
ON_MESSAGE(kPictureZoneClicked, OnAppearanceMessage)
ON_MESSAGE(kPictureMissed, OnAppearanceMessage)
ON_MESSAGE(kStyleChosen, OnAppearanceMessage)
ON_WM_ERASEBKGND()
ON_WM_CTLCOLOR()
END_MESSAGE_MAP()

namespace {

constexpr const char16_t* kRegistryLibrary = u"PvReoReg.dll";
constexpr int kFormatCombo = 1016;
constexpr int32_t kFirstFormatText = 4;  // group 25, one text per standard format
constexpr int32_t kOrientationCode = 14;  // setData: the orientation mode of a free-length table

// The standard formats: page width, page height and the paper variant (0 keeps the record's).
struct Format {
    double width, height;
    uint8_t variant;
};
// The row is the index in the format combo and also the stored FORM2, so reordering rows would
// change the meaning of saved settings. Index 1, for example, is 0.297 wide and 0.21 high, A4 on
// its side in metres.
constexpr std::array<Format, PageTblFormat::kFormats> kStandardFormats{{
    {0.21, 0.297, 0}, {0.297, 0.21, 0}, {0.297, 0.42, 0}, {0.42, 0.297, 0},
    {0.21, 0.297, 2}, {0.21, 0.297, 1}, {0.297, 0.42, 2}, {0.297, 0.42, 1},
}};

// The page's text records by sub-section number n of "TextData" n, and its line records by that of
// "LineData" n; the records count in their order inside the table record, the numbers do not.
std::array<TextData*, 7> textsBySubsection(TableData& r)
{
    // Position gives the stored number: headText is 1 and schemeText2 is 7. Loading and saving
    // both count through this list, so a swapped pair would read each other's stored values.
    return {&r.headText, &r.inscrText, &r.columnText, &r.tableText, &r.schemeText1, &r.footText, &r.schemeText2};
}
std::array<LineData*, 7> linesBySubsection(TableData& r)
{
    return {&r.frameLine, &r.horzLine, &r.vertLine, &r.headLine, &r.sumRowLine, &r.schemeLine, &r.schemeAuxLine};
}

// The sizes converted between the stored unit and host units: the text heights, the heights of the
// first six lines (the seventh keeps its own), the page and the border.
template <class Convert>
void convertSizes(TableData& r, Convert convert)
{
    // Each member is converted on its own, so unlike the two lists above the order here carries no
    // meaning.
    for (TextData* text : {&r.inscrText, &r.headText, &r.columnText, &r.tableText, &r.schemeText1, &r.schemeText2,
                           &r.footText})
        convert(text->height);
    for (LineData* line : {&r.frameLine, &r.headLine, &r.horzLine, &r.vertLine, &r.sumRowLine, &r.schemeLine})
        convert(line->height);
}

}  // namespace

// Loads the stored settings, then ties each pair of edits to one size in the record. The edits get
// their windows later, in DoDataExchange.
PageTblFormat::PageTblFormat(InsertTable*, int32_t tableKind) : PageTbl(IDD), m_tableKind(tableKind)
{
    readSettings();
    // The edits are given addresses inside m_record, so the record has to be changed in place, as
    // assignFormat and plain assignment do. Each edit also knows its partner in the other scale;
    // the third argument is 1 for the drawing edit and 0 for the paper edit.
    m_widthDrawing.bind(&m_units, &m_record.pageWidth, 1, &m_widthPaper);
    m_widthPaper.bind(&m_units, &m_record.pageWidth, 0, &m_widthDrawing);
    m_heightDrawing.bind(&m_units, &m_record.pageHeight, 1, &m_heightPaper);
    m_heightPaper.bind(&m_units, &m_record.pageHeight, 0, &m_heightDrawing);
    m_cornerDrawing.bind(&m_units, &m_record.cornerSignSize, 1, &m_cornerPaper);
    m_cornerPaper.bind(&m_units, &m_record.cornerSignSize, 0, &m_cornerDrawing);
    // The edit numbers are not the numbers of the stored offsets: the m_off1 edits show
    // horzBorder1, which is stored as OFF3.
    m_off1Drawing.bind(&m_units, &m_record.horzBorder1, 1, &m_off1Paper);
    m_off1Paper.bind(&m_units, &m_record.horzBorder1, 0, &m_off1Drawing);
    m_off2Drawing.bind(&m_units, &m_record.horzBorder2, 1, &m_off2Paper);
    m_off2Paper.bind(&m_units, &m_record.horzBorder2, 0, &m_off2Drawing);
    m_off3Drawing.bind(&m_units, &m_record.vertBorder1, 1, &m_off3Paper);
    m_off3Paper.bind(&m_units, &m_record.vertBorder1, 0, &m_off3Drawing);
    m_off4Drawing.bind(&m_units, &m_record.vertBorder2, 1, &m_off4Paper);
    m_off4Paper.bind(&m_units, &m_record.vertBorder2, 0, &m_off4Drawing);
    // OnCtlColor hands out this brush's handle, so the brush has to live as long as the page.
    m_white.CreateSolidBrush(RGB(255, 255, 255));
}

// A page that goes while the plug-in's style command runs is no longer waited for.
PageTblFormat::~PageTblFormat()
{
    if (g_waitingPage == this) g_waitingPage = nullptr;
}

// Fills the switches and the record from the section currentTableKey. If the section is absent or
// cannot be opened, fixed defaults are set and the text and line records stay as they were built.
void PageTblFormat::readSettings()
{
    m_orientMode = 0;
    TzRegistry registry(0, kRegistryLibrary);
    if (!registry.testTzKey(currentTableKey.c_str(), nullptr) || !registry.openTzKey(currentTableKey.c_str(), nullptr)) {
        m_corner = 0;
        m_scheme = 0;
        m_alternate = 1;
        m_form1 = 0;
        m_form2 = 0;
        // The defaults are no borders, a corner sign of 0.005 and an upright page of 0.21 by
        // 0.297.
        m_record.horzBorder1 = m_record.horzBorder2 = m_record.vertBorder1 = m_record.vertBorder2 = 0;
        m_record.cornerSignSize = 0.005;
        m_record.pageHeight = 0.297;
        m_record.pageWidth = 0.21;
        return;
    }
    // Inside a stored section a value that is missing (or of another size) leaves the member as built:
    // 0 for the switches, the record's own value for the sizes.
    m_corner = m_scheme = m_alternate = m_form1 = m_form2 = 0;
    ReadExactBin(registry, u"CORNER", &m_corner, sizeof m_corner);
    ReadExactBin(registry, u"SCHEME", &m_scheme, sizeof m_scheme);
    ReadExactBin(registry, u"ALTERNATE", &m_alternate, sizeof m_alternate);
    ReadExactBin(registry, u"FORM1", &m_form1, sizeof m_form1);
    ReadExactBin(registry, u"FORM2", &m_form2, sizeof m_form2);
    // The stored offsets are numbered round the page, not in the order of the table's borders.
    ReadExactBin(registry, u"OFF3", &m_record.horzBorder1, sizeof(double));
    // OnApply writes with the same crossed names, so a change to one pairing has to be made in
    // both places or the borders change sides after a reload.
    ReadExactBin(registry, u"OFF2", &m_record.horzBorder2, sizeof(double));
    ReadExactBin(registry, u"OFF4", &m_record.vertBorder1, sizeof(double));
    ReadExactBin(registry, u"OFF1", &m_record.vertBorder2, sizeof(double));
    ReadExactBin(registry, u"SIGN", &m_record.cornerSignSize, sizeof(double));
    ReadExactBin(registry, u"HEI", &m_record.pageHeight, sizeof(double));
    ReadExactBin(registry, u"WID", &m_record.pageWidth, sizeof(double));
    ReadExactBin(registry, u"ORIENT_MODE", &m_orientMode, sizeof m_orientMode);
    registry.CloseTzKey();
    // The number passed to load starts again at 1 for each of the two groups and follows the order
    // of the helper lists.
    int32_t n = 1;
    for (TextData* text : textsBySubsection(m_record)) text->load(currentTableKey.c_str(), n++);
    n = 1;
    for (LineData* line : linesBySubsection(m_record)) line->load(currentTableKey.c_str(), n++);
}

// Attaches the controls and moves the switches. The sizes are not exchanged here: the bound edits
// show them through showValue, so UpdateData(FALSE) alone does not refresh them.
void PageTblFormat::DoDataExchange(CDataExchange* dx)
{
    PageTbl::DoDataExchange(dx);
    DDX_Control(dx, 1013, m_picture);
    DDX_Control(dx, 1018, m_widthDrawing);
    DDX_Control(dx, 1019, m_widthPaper);
    DDX_Control(dx, 1021, m_heightDrawing);
    DDX_Control(dx, 1022, m_heightPaper);
    DDX_Control(dx, 1025, m_cornerDrawing);
    DDX_Control(dx, 1026, m_cornerPaper);
    DDX_Control(dx, 1036, m_off1Drawing);
    DDX_Control(dx, 1037, m_off1Paper);
    DDX_Control(dx, 1034, m_off2Drawing);
    DDX_Control(dx, 1035, m_off2Paper);
    DDX_Control(dx, 1032, m_off3Drawing);
    DDX_Control(dx, 1033, m_off3Paper);
    DDX_Control(dx, 1030, m_off4Drawing);
    DDX_Control(dx, 1031, m_off4Paper);
    static constexpr int frames[] = {1170, 1169, 1171}, labels[] = {1172, 1173, 1174, 1175, 1176},
                         radios[] = {1014, 1015, 1168, 1167}, sizeLabels[] = {1106, 1107, 1105},
                         checks[] = {1023, 1039, 1040};
    for (int i = 0; i < 3; ++i) DDX_Control(dx, frames[i], m_frames[i]);
    for (int i = 0; i < 5; ++i) DDX_Control(dx, labels[i], m_labels[i]);
    for (int i = 0; i < 4; ++i) DDX_Control(dx, radios[i], m_radios[i]);
    for (int i = 0; i < 3; ++i) DDX_Control(dx, sizeLabels[i], m_sizeLabels[i]);
    for (int i = 0; i < 3; ++i) DDX_Control(dx, checks[i], m_checks[i]);
    // The group starting at 1014 gives 0 for a standard format and 1 for a free size.
    DDX_Radio(dx, 1014, m_form1);
    // With nothing selected the index is -1, which is why writeToTableData tests the lower bound
    // too.
    DDX_CBIndex(dx, kFormatCombo, m_form2);
    DDX_Check(dx, 1023, m_corner);
    DDX_Check(dx, 1039, m_alternate);
    DDX_Check(dx, 1040, m_scheme);
    // The group starts at 1168, although 1167 has the lower number; the first button stands for 0.
    DDX_Radio(dx, 1168, m_orientMode);
}

BOOL PageTblFormat::OnInitDialog()
{
    // The format list before the data exchange selects form2 in it.
    if (CWnd* combo = GetDlgItem(kFormatCombo))
        for (int32_t i = 0; i < kFormats; ++i)
            combo->SendMessage(CB_ADDSTRING, 0, reinterpret_cast<LPARAM>(TableDialogText(kFirstFormatText + i).c_str()));
    // The base call runs the first data exchange, which attaches the member controls. Code that
    // uses them has to come after it.
    PageTbl::OnInitDialog();
    TranslateTableDialog(m_hWnd, IDD);
    if (m_picture.m_hWnd) m_picture.m_toolTip.Create(&m_picture);
    for (tables::EditAlongScale* edit : {&m_widthDrawing, &m_widthPaper, &m_heightDrawing, &m_heightPaper,
                                         &m_cornerDrawing, &m_cornerPaper, &m_off1Drawing, &m_off1Paper,
                                         &m_off2Drawing, &m_off2Paper, &m_off3Drawing, &m_off3Paper,
                                         &m_off4Drawing, &m_off4Paper}) {
        edit->ShowWindow(SW_SHOW);
        edit->showValue();
    }
    // A border can be typed in one scale at a time: the paper edits when GetSizeTextScale() is
    // true, otherwise the drawing edits. The partner still shows the value.
    const bool paper = GetSizeTextScale();
    for (tables::EditAlongScale* edit : {&m_off1Drawing, &m_off2Drawing, &m_off3Drawing, &m_off4Drawing})
        edit->EnableWindow(!paper);
    for (tables::EditAlongScale* edit : {&m_off1Paper, &m_off2Paper, &m_off3Paper, &m_off4Paper})
        edit->EnableWindow(paper);
    cornerState();
    formatState();
    m_picture.setTableData(m_record);
    // Table kind 2 cannot change the scheme switch, and the orientation buttons work for kind 3
    // alone.
    if (m_tableKind == 2)
        if (CWnd* scheme = GetDlgItem(1040)) scheme->EnableWindow(FALSE);
    for (int id : {1168, 1167})
        if (CWnd* radio = GetDlgItem(id)) radio->EnableWindow(m_tableKind == 3);
    return TRUE;
}

// Enables the corner sign's label and edits to match its check box; it runs on a click and also
// after the page is filled.
void PageTblFormat::cornerState()
{
    if (!m_hWnd) return;
    // Brings the clicked state into m_corner before it is tested. It reads the other switches as
    // well, so values set in code have to be sent to the controls before this method is called.
    UpdateData(TRUE);
    if (CWnd* label = GetDlgItem(1105)) label->EnableWindow(m_corner != 0);
    // When the box is checked, one edit of the pair is open, chosen by the text scale; when it is
    // clear, both are closed.
    if (m_corner == 1) {
        const bool paper = GetSizeTextScale();
        m_cornerPaper.EnableWindow(paper);
        m_cornerDrawing.EnableWindow(!paper);
    } else {
        m_cornerPaper.EnableWindow(m_corner != 0);
        m_cornerDrawing.EnableWindow(m_corner != 0);
    }
}

// Lets the user either pick a standard format or type a size. With m_form1 at 1 the combo is
// closed and the height and width open in the scale in use; with 0 the combo is open and all four
// size edits are closed.
void PageTblFormat::formatState()
{
    if (!m_hWnd) return;
    UpdateData(TRUE);
    const bool free = m_form1 == 1;
    if (CWnd* combo = GetDlgItem(kFormatCombo)) combo->EnableWindow(!free);
    for (int id : {1106, 1107})
        if (CWnd* label = GetDlgItem(id)) label->EnableWindow(free);
    const bool paper = GetSizeTextScale();
    m_heightPaper.EnableWindow(free && paper);
    m_widthPaper.EnableWindow(free && paper);
    m_heightDrawing.EnableWindow(free && !paper);
    m_widthDrawing.EnableWindow(free && !paper);
}

void PageTblFormat::onCorner() { cornerState(); }
void PageTblFormat::onFormat() { formatState(); }

// Builds the outgoing data from the page: copies the record, converts it to host units, puts in
// the standard format if one is chosen and sets the switches. The page's own record is not
// converted, so the method can run repeatedly.
void PageTblFormat::writeToTableData(TableData& out, InsertTable* table)
{
    if (m_hWnd) UpdateData(TRUE);
    out.assignFormat(m_record);
    // Without the base plug-in's conversion the values pass as they are.
    const auto toHost = [this](double& value) { m_units.rozmerTextuProNacteniAcad(&value, nullptr); };
    convertSizes(out, toHost);
    // This has to come before the page sizes are converted, because the standard sizes are in the
    // stored unit like the record's. With m_form1 0 and m_form2 4 the page becomes 0.21 by 0.297
    // and pageFitMode 2; with m_form2 0 the size is the same but pageFitMode stays the record's.
    if (m_form1 == 0 && m_form2 >= 0 && m_form2 < kFormats) {
        const Format& format = kStandardFormats[static_cast<size_t>(m_form2)];
        out.pageWidth = format.width;
        out.pageHeight = format.height;
        if (format.variant) out.pageFitMode = format.variant;
    }
    for (double* size : {&out.pageHeight, &out.pageWidth, &out.cornerSignSize, &out.vertBorder1, &out.horzBorder2,
                         &out.vertBorder2, &out.horzBorder1})
        toHost(*size);
    out.drawBorderSign = m_corner != 0;
    out.zigZagFrame = m_alternate != 0;
    out.schemeRotate = m_scheme != 0;
    // The value is passed as the address of m_orientMode, not as the number itself.
    if (table) table->setValue(kOrientationCode, 0, reinterpret_cast<intptr_t>(&m_orientMode));
}

// The reverse of writeToTableData: copies the table's format, converts it to the stored unit and
// refreshes the page if it has a window. Without a window the members wait for OnInitDialog to
// show them.
void PageTblFormat::readFromTableData(const TableData& data, InsertTable*)
{
    m_record.assignFormat(data);
    const auto toStored = [this](double& value) { m_units.rozmerTextuProUlozeniAcad(nullptr, &value); };
    convertSizes(m_record, toStored);
    for (double* size : {&m_record.pageHeight, &m_record.pageWidth, &m_record.cornerSignSize, &m_record.horzBorder1,
                         &m_record.horzBorder2, &m_record.vertBorder1, &m_record.vertBorder2})
        toStored(*size);
    // The table's size stays as a free size.
    m_form1 = 1;
    // The table's flags are reduced to 0 or 1, the values the check boxes exchange.
    m_corner = data.drawBorderSign != 0;
    m_alternate = data.zigZagFrame != 0;
    m_scheme = data.schemeRotate != 0;
    if (!m_hWnd) return;
    // The controls have to take the new values first: cornerState and formatState begin by reading
    // the controls and would otherwise put the old switches back.
    UpdateData(FALSE);
    showSizes();
    cornerState();
    formatState();
    m_picture.setTableData(m_record);
}

void PageTblFormat::showSizes()
{
    for (tables::EditAlongScale* edit : {&m_widthDrawing, &m_widthPaper, &m_heightDrawing, &m_heightPaper,
                                         &m_cornerDrawing, &m_cornerPaper, &m_off1Drawing, &m_off1Paper,
                                         &m_off2Drawing, &m_off2Paper, &m_off3Drawing, &m_off3Paper,
                                         &m_off4Drawing, &m_off4Paper})
        edit->showValue();
}

// Stores the page under currentTableKey, with the names and sizes that readSettings expects.
BOOL PageTblFormat::OnApply()
{
    if (m_hWnd) UpdateData(TRUE);
    {
        TzRegistry registry(0, kRegistryLibrary);
        // If the section cannot be opened nothing is stored, the text and line records included,
        // and the sheet still gets TRUE.
        if (!registry.openTzKey(currentTableKey.c_str(), nullptr)) return TRUE;
        registry.SetTzBin(u"CORNER", &m_corner, sizeof m_corner);
        registry.SetTzBin(u"SCHEME", &m_scheme, sizeof m_scheme);
        registry.SetTzBin(u"ALTERNATE", &m_alternate, sizeof m_alternate);
        registry.SetTzBin(u"FORM1", &m_form1, sizeof m_form1);
        registry.SetTzBin(u"FORM2", &m_form2, sizeof m_form2);
        registry.SetTzBin(u"OFF3", &m_record.horzBorder1, sizeof(double));
        registry.SetTzBin(u"OFF2", &m_record.horzBorder2, sizeof(double));
        registry.SetTzBin(u"OFF4", &m_record.vertBorder1, sizeof(double));
        registry.SetTzBin(u"OFF1", &m_record.vertBorder2, sizeof(double));
        registry.SetTzBin(u"SIGN", &m_record.cornerSignSize, sizeof(double));
        registry.SetTzBin(u"HEI", &m_record.pageHeight, sizeof(double));
        registry.SetTzBin(u"WID", &m_record.pageWidth, sizeof(double));
        registry.SetTzBin(u"ORIENT_MODE", &m_orientMode, sizeof m_orientMode);
        registry.CloseTzKey();
    }
    int32_t n = 1;
    // The numbers have to match those used in readSettings, hence the shared helper lists.
    for (TextData* text : textsBySubsection(m_record)) text->save(currentTableKey.c_str(), n++);
    n = 1;
    for (LineData* line : linesBySubsection(m_record)) line->save(currentTableKey.c_str(), n++);
    return TRUE;
}

BOOL PageTblFormat::OnEraseBkgnd(CDC* dc)
{
    FillWhite(*this, dc);
    return TRUE;
}

HBRUSH PageTblFormat::OnCtlColor(CDC* dc, CWnd* window, UINT kind)
{
    if (kind == CTLCOLOR_DLG || kind == CTLCOLOR_STATIC) {
        // The text background has to match the brush, or labels would stand in boxes of another
        // colour on the white page.
        dc->SetBkColor(RGB(255, 255, 255));
        return static_cast<HBRUSH>(m_white.GetSafeHandle());
    }
    return PageTbl::OnCtlColor(dc, window, kind);
}

// Runs the appearance dialog and handles its three kinds of result: OK takes over the edited copy,
// other codes below 100 leave the record alone, and codes from 100 up ask for a new text style.
void PageTblFormat::openAppearance()
{
    TableData copy(m_record);
    TableColumnSetting dialog(&m_units, m_pendingCode, m_pendingStyle.c_str(), &copy, this);
    const INT_PTR result = dialog.DoModal();
    if (result == IDOK) {
        // Assigning into m_record keeps the addresses bound to the edits valid.
        m_record = copy;
        m_picture.setTableData(m_record);
        if (m_picture.m_hWnd) m_picture.Invalidate();
    }
    if (result < 100) {
        // An ordinary end of the dialog settles a request that was still pending.
        m_pendingCode = 0;
        return;
    }
    // Without the plug-in or its export the request stays pending for the next opening.
    HMODULE plugin = GetModuleHandleW(u"PvReoBarTable.orx");
    using StartStyle = intptr_t (*)(void (*)(const char16_t*), const char16_t*);
    if (auto start = plugin ? GetProcAs<StartStyle>(plugin, "StartStyleDlg") : nullptr) {
        // The page is noted before the call, so a callback made while start is running already
        // finds it.
        g_waitingPage = this;
        // The name is kept in a member because the dialog is local and is gone when this method
        // returns, while the style request may still be running.
        m_pendingStyle = dialog.pendingStyleName();
        start(&PageTblFormat::styleChosenCallback, m_pendingStyle.c_str());
    }
    // The next TableColumnSetting is built with this code and m_pendingStyle. A result of 101, for
    // example, is handed back to it as 101.
    m_pendingCode = static_cast<int32_t>(result);
}

// A plain function pointer carries no object, so the page is found through g_waitingPage. Clearing
// that first makes a second callback for the same request do nothing.
void PageTblFormat::styleChosenCallback(const char16_t* name)
{
    PageTblFormat* page = g_waitingPage;
    g_waitingPage = nullptr;
    if (!page) return;
    page->m_pendingStyle = name ? name : u"";
    // Posting lets the callback return to the plug-in before the page acts on the chosen style.
    if (page->m_hWnd) page->PostMessage(kStyleChosen, 0, 0);
}
