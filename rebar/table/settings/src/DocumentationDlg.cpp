/*
 * Edits the logo and documentation block of a table: a logo drawing with its height, and rows that
 * each hold either a free text or a numbered parameter. The constructor gathers everything from
 * the registry and the plug-ins, OnInitDialog fills the lists and only then shows the values, and
 * OnOK stores settings, histories and parameter values. With the plug-in's table record the data
 * is exchanged by writeToTableData and readFromTableData, which also work without a window. In
 * each row the kind decides where its text comes from, which history it offers and whether it can
 * be edited.
 */
#include "DocumentationDlg.h"

#include "BaseExports.h"
#include "CallFunctions.h"
#include "ColumnTableSheet.h"
#include "ContextHelp.h"
#include "DbTextFormat.h"
#include "ProcAddress.h"
#include "TablesDLL.h"
#include "TextSettings.h"
#include "TzRegistry.h"
#include "ui/afxdlgs.h"
#include "win/module.h"
#include "win/text.h"

namespace {

constexpr const char16_t* kRegistryLibrary = u"PvReoReg.dll";
constexpr const char16_t* kSection = u"DOCUMENTATION";
constexpr const char16_t* kParameterHistory = u"DOC_COMBO_STORE";
// The ids of the rows are consecutive: row 2 uses 1132 for its kind and 1116 for its value.
constexpr int kFirstKindBox = 1130, kFirstValueBox = 1114;
constexpr int32_t kIcon = 135, kHelpTopic = 116, kTextTitle = 6250;
constexpr UINT kOpenTextStyle = 0x8001;
// The kinds: 0 a user text, 1 the worked-out elements, 19 their total; 14, 15 and 21 the base plug-in
// fills (scale, dimension units, drawing name) and cannot be edited.
constexpr int32_t kUserText = 0, kElements = 1, kTotal = 19;
bool readOnlyKind(int32_t kind) { return kind == kElements || kind == 14 || kind == 15 || kind == 21; }

// The worked-out elements the formwork plug-in hands out, one call at a time (its callback has no context).
std::u16string g_elements;
double g_total = 0;
// Called once for each element. After A with 2 and B with 3.5 the globals hold the text A;B and
// the total 5.5. They only grow, so they must be cleared before each collection.
void collectWorkedOutElement(const char16_t* name, double count)
{
    if (!g_elements.empty()) g_elements += u";";
    if (name) g_elements += name;
    g_total += count;
}

// User texts are kept for each table and row, so row 0 of a column table uses
// COLUMNTABLE\DOC_USER_TXT_1. Parameter histories are keyed by kind alone and shared by all
// tables.
std::u16string userTextKey(int32_t row) { return currentTableKey + win::format(u"\\DOC_USER_TXT_%d", row + 1); }
std::u16string parameterKey(int32_t kind) { return win::format(u"%d", kind); }

}  // namespace

BEGIN_MESSAGE_MAP(DocumentationDlg, CDialog)
ON_BN_CLICKED(1001, onLogo)
ON_BN_CLICKED(1005, onDocumentation)
ON_BN_CLICKED(1003, onBrowseLogo)
ON_BN_CLICKED(1007, onProjectParameters)
ON_BN_CLICKED(1008, onTextStyle)
ON_BN_CLICKED(1000, onHelp)
ON_MESSAGE(kTableNewSelection, OnKindSelected)
ON_MESSAGE(kOpenTextStyle, OnTextStyleMessage)
ON_WM_SHOWWINDOW()
END_MESSAGE_MAP()

std::u16string DocumentationDlg::FormatTotal(double total)
{
    // Six decimals are written and trailing zeros removed: 12.500000 becomes 12.5 and 12.000000
    // becomes 12. The test for the point protects the zeros of a whole number such as 100.
    std::u16string text = win::format(u"%f", total);
    if (text.find(u'.') != std::u16string::npos) {
        while (!text.empty() && text.back() == u'0') text.pop_back();
        if (!text.empty() && text.back() == u'.') text.pop_back();
    }
    return text;
}

DocumentationDlg::DocumentationDlg(CWnd* parent) : CDialog(IDD, parent)
{
    // Comes first, because parameterValue reads the row texts from these parameters further down.
    CallGetDocumentationSettings(m_parameters);
    const std::u16string section = currentTableKey + u"\\" + kSection;
    TzRegistry registry(0, kRegistryLibrary);
    if (registry.testTzKey(currentTableKey.c_str(), kSection) && registry.openTzKey(currentTableKey.c_str(), kSection)) {
        ReadExactBin(registry, u"DRAWLOGO", &m_logo, sizeof m_logo);
        ReadExactBin(registry, u"LOGOHEIGHT", &m_logoHeight, sizeof m_logoHeight);
        ReadExactBin(registry, u"DOC", &m_doc, sizeof m_doc);
        ReadExactBin(registry, u"DOCONALLPG", &m_allPages, sizeof m_allPages);
        ReadExactBin(registry, u"PGCOUNT", &m_pageCount, sizeof m_pageCount);
        // Read into a temporary array, so a missing value or one of another size leaves m_kinds as
        // it was.
        std::array<int32_t, kRows> kinds{};
        // Kinds the boxes do not list are user rows.
        if (ReadExactBin(registry, u"COMBNAMEOFF", kinds.data(), sizeof kinds))
            for (size_t i = 0; i < kinds.size(); ++i)
                m_kinds[i] = kinds[i] >= 0 && kinds[i] <= TZDataDocumentation::kEntries ? kinds[i] : kUserText;
        m_text.load(currentTableKey.c_str(), 0, &registry);
        registry.CloseTzKey();
    }
    for (int32_t i = 0; i < kRows; ++i)
        if (m_kinds[i] >= 1) m_texts[i] = parameterValue(m_kinds[i]);
    if (const TZDataConcrete* concrete = CallGetDataConcrete()) m_sizeTextScale = concrete->SizeTextScale;
    char16_t logo[kLogoCapacity] = {};
    CallGetLogoDWGName(logo, static_cast<int32_t>(kLogoCapacity));
    logo[kLogoCapacity - 1] = 0;
    m_logoPath = logo;
    // Both boxes work on the same m_logoHeight and each is given the other as its partner, so the
    // height exists only once.
    m_heightDrawing.bind(&m_units, &m_logoHeight, 1, &m_heightPaper);
    m_heightPaper.bind(&m_units, &m_logoHeight, 0, &m_heightDrawing);
    g_elements.clear();
    g_total = 0;
    CallGetWorkoutElementStr(collectWorkedOutElement);
    m_totalText = FormatTotal(g_total);
    m_elements = g_elements;
    m_icon = LoadIconW(AfxGetResourceHandle(), MAKEINTRESOURCEW(kIcon));
}

std::u16string DocumentationDlg::parameterValue(int32_t kind) const
{
    // Kind 0 is the user text, so kind 1 is entry 0 of the parameters. A null value becomes an
    // empty text.
    const char16_t* value = m_parameters.getUserValue(kind - 1);
    return value ? value : u"";
}

// A path needs room for its terminator, so one as long as the capacity is refused and the old path
// stays.
bool DocumentationDlg::setLogoPath(const std::u16string& path)
{
    // Never cut a path: the table could not find a shortened one.
    if (path.size() >= kLogoCapacity) return false;
    m_logoPath = path;
    if (m_hWnd) SetDlgItemText(1113, m_logoPath.c_str());
    return true;
}

void DocumentationDlg::DoDataExchange(CDataExchange* dx)
{
    CDialog::DoDataExchange(dx);
    DDX_Control(dx, 1100, m_heightPaper);
    DDX_Control(dx, 1099, m_heightDrawing);
    DDX_Check(dx, 1001, m_logo);
    DDX_Check(dx, 1005, m_doc);
    DDX_Check(dx, 1023, m_allPages);
    DDX_Check(dx, 1039, m_pageCount);
    for (int32_t i = 0; i < kRows; ++i) {
        DDX_Control(dx, kFirstKindBox + i, m_kindBoxes[i]);
        DDX_Control(dx, kFirstValueBox + i, m_valueBoxes[i]);
        DDX_CBIndex(dx, kFirstKindBox + i, m_kinds[i]);
        // DDX_Text works on a CString, so the text takes a detour through one; copying it back
        // makes the same code serve both directions.
        CString text(m_texts[i].c_str());
        DDX_Text(dx, kFirstValueBox + i, text);
        m_texts[i] = text.GetString();
    }
}

BOOL DocumentationDlg::OnInitDialog()
{
    CDialog::OnInitDialog();
    TranslateTableDialog(m_hWnd, IDD);
    if (m_icon) {
        SetIcon(m_icon, TRUE);
        SetIcon(m_icon, FALSE);
    }
    SetDlgItemText(1113, m_logoPath.c_str());
    m_heightPaper.showValue();
    m_heightDrawing.showValue();
    // The lists must be filled before the final UpdateData: an index cannot be selected in an
    // empty list, and loading the histories resets the value boxes, whose texts then have to be
    // set again.
    fillKindLists();
    loadRowHistories();
    updateLogoStates();
    updateRowStates();
    UpdateData(FALSE);
    return TRUE;
}

void DocumentationDlg::fillKindLists()
{
    for (TZComboNotify& box : m_kindBoxes) {
        if (!box.m_hWnd) continue;
        box.ResetContent();
        // The blank entry takes index 0, the user text. Parameter n thereby lands at index n + 1,
        // its kind, provided that no name before it was empty.
        box.AddString(u"");
        for (int32_t n = 0; n < TZDataDocumentation::kEntries; ++n)
            if (const char16_t* name = m_parameters.getUserText(n); name && *name) box.AddString(name);
    }
}

void DocumentationDlg::loadRowHistory(int32_t row, int32_t kind)
{
    ComboWithStore& box = m_valueBoxes[static_cast<size_t>(row)];
    if (!box.m_hWnd) return;
    // Emptied first, since loadHistory appends. A kind that cannot be edited keeps an empty list.
    box.ResetContent();
    if (kind == kUserText) box.loadHistory(userTextKey(row).c_str(), nullptr);
    else if (!readOnlyKind(kind)) box.loadHistory(kParameterHistory, parameterKey(kind).c_str());
}

void DocumentationDlg::loadRowHistories()
{
    for (int32_t i = 0; i < kRows; ++i) loadRowHistory(i, m_kinds[i]);
}

void DocumentationDlg::updateLogoStates()
{
    const auto enable = [this](int id, bool on) {
        if (CWnd* control = GetDlgItem(id)) control->EnableWindow(on);
    };
    for (int id : {1003, 1112, 1113}) enable(id, m_logo != 0);
    // Only one of the two height boxes is open at a time, chosen by the text scale setting of the
    // base plug-in.
    enable(1100, m_logo != 0 && m_sizeTextScale);
    enable(1099, m_logo != 0 && !m_sizeTextScale);
}

void DocumentationDlg::updateRowStates()
{
    const auto enable = [this](int id, bool on) {
        if (CWnd* control = GetDlgItem(id)) control->EnableWindow(on);
    };
    for (int id : {1111, 1007, 1008, 1023, 1039}) enable(id, m_doc != 0);
    for (int32_t i = 0; i < kRows; ++i) {
        enable(kFirstKindBox + i, m_doc != 0);
        // A value box needs both: the documentation switched on and a kind that can be edited.
        enable(kFirstValueBox + i, m_doc != 0 && !readOnlyKind(m_kinds[i]));
    }
}

void DocumentationDlg::onLogo()
{
    // The check box has to reach its member first, as the control states are derived from that.
    UpdateData(TRUE);
    updateLogoStates();
}

void DocumentationDlg::onDocumentation()
{
    UpdateData(TRUE);
    updateRowStates();
}

// The control id gives the row: 1132 is row 2. The first exchange rescues what was typed in the
// other rows, and the second shows the text chosen for the new kind.
LRESULT DocumentationDlg::OnKindSelected(WPARAM control, LPARAM)
{
    const int row = static_cast<int>(control) - kFirstKindBox;
    if (row < 0 || row >= kRows) return 0;
    UpdateData(TRUE);
    onKindChanged(row);
    UpdateData(FALSE);
    return 0;
}

void DocumentationDlg::onKindChanged(int32_t row)
{
    const size_t r = static_cast<size_t>(row);
    const int32_t kind = m_kindBoxes[r].GetCurSel();
    // No selection gives -1 and counts as a user text.
    m_kinds[r] = kind < 0 ? kUserText : kind;
    loadRowHistory(row, m_kinds[r]);
    // Set directly for this one box, since updateRowStates is not run after a change of kind.
    m_valueBoxes[r].EnableWindow(m_doc != 0 && !readOnlyKind(m_kinds[r]));
    if (m_kinds[r] == kUserText) m_texts[r].clear();
    else if (m_kinds[r] == kElements) m_texts[r] = m_elements;
    else if (m_kinds[r] == kTotal) m_texts[r] = m_totalText;
    else m_texts[r] = parameterValue(m_kinds[r]);
}

void DocumentationDlg::onBrowseLogo()
{
    CFileDialog dialog(TRUE, u".DWG", m_logoPath.c_str(), OFN_HIDEREADONLY | OFN_PATHMUSTEXIST | OFN_FILEMUSTEXIST,
                       u"*.Dwg|*.Dwg||", this);
    if (dialog.DoModal() == IDOK) setLogoPath(dialog.GetPathName().GetString());
}

void DocumentationDlg::onProjectParameters()
{
    // Loaded only for the duration of this dialog; the function pointer is not used after
    // FreeLibrary.
    HMODULE library = LoadLibraryW(u"PvReoBase.dll");
    if (!library) return;
    int32_t result = 0;
    if (auto names = GetProcAs<BaseExport::NameParemetersDlgEx>(library, "NameParemetersDlgEx")) result = names(m_hWnd);
    FreeLibrary(library);
    // Any result but 1 leaves the parameters and lists unchanged.
    if (result != 1) return;
    CallGetDocumentationSettings(m_parameters);
    // Saves the choices before the lists are reset, which loses them; the UpdateData after the
    // filling selects them again by index.
    UpdateData(TRUE);
    fillKindLists();
    UpdateData(FALSE);
}

void DocumentationDlg::onTextStyle()
{
    ColumnTableSheet* sheet = OwningTableSheet(m_hWnd);
    // The text dialog needs the table held by the sheet, so it does not open for a dialog outside
    // the sheet.
    if (!sheet) return;
    TextSettings1 dialog(&m_units, &m_text, sheet->table(), this);
    const std::u16string title = LoadDbText(kTextTitle);
    dialog.setTitle(title.c_str());
    // Code 100 is passed on by closing this dialog with it as well. The chosen style is left in
    // m_pendingStyle. This way out does not go through OnOK, so nothing is stored here.
    if (dialog.DoModal() == 100) {
        m_pendingStyle = m_text.getStyle() ? m_text.getStyle() : u"";
        EndDialog(100);
    }
}

void DocumentationDlg::onHelp() { ShowHelpTopic(m_hWnd, kHelpTopic); }

void DocumentationDlg::OnShowWindow(BOOL show, UINT status)
{
    CDialog::OnShowWindow(show, status);
    if (show && m_pendingCode != 0) {
        // Posted, so that the text style dialog opens only after this window has finished showing.
        // Clearing the code makes it happen once.
        PostMessage(kOpenTextStyle, 0, 0);
        m_pendingCode = 0;
    }
}

void DocumentationDlg::OnOK()
{
    // Comes first because it also fetches the controls into the members; the loop below relies on
    // current texts.
    saveSettings();
    for (int32_t i = 0; i < kRows; ++i) {
        ComboWithStore& box = m_valueBoxes[static_cast<size_t>(i)];
        const int32_t kind = m_kindBoxes[static_cast<size_t>(i)].GetCurSel();
        // A parameter row stores its history under its kind and its text as the parameter's value.
        // A user row, also one without a selection, stores only a history of its own.
        if (kind > 0) {
            box.saveHistory(kParameterHistory, parameterKey(kind).c_str());
            m_parameters.setUserValue(kind - 1, m_texts[static_cast<size_t>(i)].c_str());
        } else {
            box.saveHistory(userTextKey(i).c_str(), nullptr);
        }
    }
    // The values were changed only in the local copy; this hands them all over at once.
    CallSetDocumentationSettings(m_parameters);
    // Lets writeToTableData pass the logo path on. Before a confirmation the record keeps the path
    // it has.
    m_confirmed = true;
    CDialog::OnOK();
}

// Uses the same value names and sizes as the constructor. ReadExactBin accepts only the exact
// size, so changing the type of a field makes older stored values be ignored.
void DocumentationDlg::saveSettings()
{
    if (m_hWnd) UpdateData(TRUE);
    TzRegistry registry(0, kRegistryLibrary);
    if (!registry.openTzKey(currentTableKey.c_str(), kSection)) return;
    registry.SetTzBin(u"DRAWLOGO", &m_logo, sizeof m_logo);
    registry.SetTzBin(u"LOGOHEIGHT", &m_logoHeight, sizeof m_logoHeight);
    registry.SetTzBin(u"DOC", &m_doc, sizeof m_doc);
    registry.SetTzBin(u"DOCONALLPG", &m_allPages, sizeof m_allPages);
    registry.SetTzBin(u"PGCOUNT", &m_pageCount, sizeof m_pageCount);
    registry.SetTzBin(u"COMBNAMEOFF", m_kinds.data(), sizeof m_kinds);
    m_text.save(currentTableKey.c_str(), 0, &registry);
    registry.CloseTzKey();
}

void DocumentationDlg::writeToTableData(TableData& record, InsertTable* table)
{
    if (m_hWnd) UpdateData(TRUE);
    if (m_confirmed) record.setLogoDwgName(m_logoPath.c_str());
    record.drawLogo = m_logo != 0;
    record.drawDocumentation = m_doc != 0;
    record.documentationOnAllPages = m_allPages != 0;
    record.drawPageCount = m_pageCount != 0;
    record.logoHeight = m_logoHeight;
    // The conversion is applied to the copy in the record. The member stays in the dialog's units,
    // so writing several times does not convert twice.
    m_units.rozmerTextuProNacteniAcad(&record.logoHeight, nullptr);
    record.docText = m_text;
    m_units.rozmerTextuProNacteniAcad(&record.docText.height, nullptr);
    if (!table) return;
    for (int32_t i = 0; i < kRows; ++i) {
        const size_t r = static_cast<size_t>(i);
        // One number carries either a code or an address: kind 14 is sent as 14, a user text as
        // the address of its characters, an empty one as 0. The address holds only while m_texts
        // stays unchanged.
        intptr_t value = 0;
        if (m_kinds[r] != kUserText) value = m_kinds[r];
        else if (!m_texts[r].empty()) value = reinterpret_cast<intptr_t>(m_texts[r].c_str());
        table->setValue(9, 0, value);
    }
}

// The counterpart of writeToTableData: here the members receive the converted heights, because the
// record is constant.
void DocumentationDlg::readFromTableData(const TableData& record, InsertTable* table)
{
    m_logo = record.drawLogo != 0;
    m_doc = record.drawDocumentation != 0;
    m_allPages = record.documentationOnAllPages != 0;
    m_pageCount = record.drawPageCount != 0;
    m_logoHeight = record.logoHeight;
    m_units.rozmerTextuProUlozeniAcad(nullptr, &m_logoHeight);
    m_text = record.docText;
    m_units.rozmerTextuProUlozeniAcad(nullptr, &m_text.height);
    for (int32_t i = 0; i < kRows; ++i) {
        const size_t r = static_cast<size_t>(i);
        // Without a table it stays 0, which leaves an empty user row.
        intptr_t value = 0;
        if (table) table->getValue(9, i, &value);
        // Each row is reset first, so nothing of the previous table shows through if the value
        // fits neither case.
        m_kinds[r] = kUserText;
        m_texts[r].clear();
        // Up to 50 the plug-in keeps a code, above it a text; a code the kind boxes do not list is a user
        // row without text.
        if (value > kLargestCode) {
            m_texts[r] = reinterpret_cast<const char16_t*>(value);
        } else if (value >= 1 && value <= TZDataDocumentation::kEntries) {
            m_kinds[r] = static_cast<int32_t>(value);
            // The record holds only the code of a parameter row; its text is looked up in the
            // current parameters.
            m_texts[r] = parameterValue(m_kinds[r]);
        }
    }
    if (m_hWnd) {
        UpdateData(FALSE);
        loadRowHistories();
        updateLogoStates();
        updateRowStates();
    }
}
