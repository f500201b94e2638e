/*
 * Runs the dialog that chooses a bar table's columns, with their order, headers, widths, units and
 * precisions. Arrays indexed by column number hold the state, and the registry, the dialog
 * controls, the table object and .ctbl files all read from and write to them. The constructor
 * fills them from the registry or from defaults, and OK stores them again. While the dialog is
 * open the strip of headers holds the current order, so it is asked before saving and refilled
 * after loading. The base class helpers near the top convert widths and column orders for the
 * table object.
 */
#include <cstring>
#include <fstream>
#include <iterator>

#include "CallFunctions.h"
#include "ContextHelp.h"
#include "DbTextFormat.h"
#include "TableData.h"
#include "TablesDLL.h"
#include "TblSetup.h"
#include "TzRegistry.h"
#include "UnitsAndInputs.h"
#include "ui/afxdlgs.h"
#include "win/env.h"
#include "win/module.h"
#include "win/text.h"

BEGIN_MESSAGE_MAP(TblSetupColumn, TblSetup)
ON_WM_HSCROLL()
ON_MESSAGE(kTableButtonStep, OnHeaderCommitted)
END_MESSAGE_MAP()

namespace {

constexpr const char16_t* kRegistryLibrary = u"PvReoReg.dll";
constexpr int32_t kFirstHeaderText = 5650;
constexpr int32_t kHelpTopic = 106;
constexpr int kHelp = 1000, kSave = 1024, kLoad = 1038, kStripScroll = 1050, kStrip = 1049;
constexpr int kSummaryRadio = 1041;
// The columns whose sums the summary choice names.
constexpr int32_t kSummaryColumns[] = {1, 8, 9};

// The controls of one column; `also` are switched with the insert box (0 ends the list).
struct ColumnControls {
    // The fixed box decides whether the width edit can be used.
    int insert, header, fixed, width;
    int also[3];
};
// The row number is the column number that the arrays, the registry and the setup files use, so
// rows must not change places. Column 8, for example, has insert box 1054 and header edit 1011 and
// switches 1042, 1067 and 1031 along with them.
constexpr ColumnControls kControls[TblSetupColumn::kColumns] = {
    {1001, 1093, 1061, 1092, {}},
    {1005, 1003, 1076, 1091, {1041}},
    {1023, 1004, 1077, 1020, {1062}},
    {1039, 1006, 1078, 1021, {1063}},
    {1040, 1007, 1079, 1022, {}},
    {1051, 1008, 1080, 1044, {1064}},
    {1052, 1009, 1081, 1045, {1065}},
    {1053, 1010, 1082, 1046, {1066}},
    {1054, 1011, 1083, 1047, {1042, 1067, 1031}},
    {1055, 1012, 1084, 1048, {1043, 1068, 1032}},
    {1056, 1013, 1085, 1072, {1069}},
    {1057, 1014, 1086, 1073, {}},
    {1058, 1015, 1087, 1074, {}},
    {1059, 1016, 1088, 1075, {1071}},
    {1060, 1017, 1089, 1090, {1096}},
};
// Column 5 keeps its fixed box, column 12 all of its controls.
constexpr int32_t kFixedColumn = 5, kUnswitchedColumn = 12;
// The position here is the unit slot, which is not a column number: slot 10 is box 1096, which
// belongs to column 14.
constexpr int kUnitBoxes[TblSetupColumn::kUnitSlots] = {1062, 1063, 1064, 1065, 1066, 1067, 1068, 1069, 1070, 1071, 1096};
constexpr int kPrecisionBoxes[] = {1031, 1032, 1033};

// The file reader over a byte range: every read is bounded, a short range fails.
class Reader {
public:
    Reader(const uint8_t* data, size_t size) : m_data(data), m_size(size) {}
    template <class T>
    bool take(T& value)
    {
        // Comparing with the bytes that remain cannot wrap around, because m_at never passes
        // m_size.
        if (m_size - m_at < sizeof(T)) return false;
        // Copied byte by byte because a value in the range need not be aligned for its type.
        std::memcpy(&value, m_data + m_at, sizeof(T));
        m_at += sizeof(T);
        return true;
    }
    // The pointer given out leads into the caller's data and is good only as long as that data
    // lives.
    bool bytes(size_t count, const uint8_t*& out)
    {
        if (m_size - m_at < count) return false;
        out = m_data + m_at;
        m_at += count;
        return true;
    }

private:
    const uint8_t* m_data;
    size_t m_size;
    size_t m_at = 0;
};

// Appends the value's bytes as they lie in memory, the form Reader::take() expects. It therefore
// suits plain numbers only, not types that hold pointers.
template <class T>
void put(std::vector<uint8_t>& out, const T& value)
{
    const auto* bytes = reinterpret_cast<const uint8_t*>(&value);
    out.insert(out.end(), bytes, bytes + sizeof(T));
}

// Empty when the variable is not set; the file dialogs are then given no start folder.
std::u16string initialFolder() { return win::getEnv(u"TZRCBIN").value_or(u""); }

}  // namespace

// Replaces the order only when the count and every id are in range. With 15 columns, a count of 16
// or a single id of 15 leaves the caller's order as it was.
void TblSetup::readStoredOrder(TzRegistry& registry, int32_t columns, std::vector<uint32_t>& order)
{
    int32_t count = 0;
    if (!ReadExactBin(registry, u"COUNTBTN", &count, sizeof count) || count <= 0 || count > columns) return;
    std::vector<uint32_t> stored(static_cast<size_t>(count));
    // The size is in bytes, four for each id.
    if (!ReadExactBin(registry, u"POSBTN", stored.data(), static_cast<uint32_t>(stored.size() * 4))) return;
    for (uint32_t id : stored)
        if (id >= static_cast<uint32_t>(columns)) return;
    order = stored;
}

void TblSetup::OnOK()
{
    // Saving reads the controls, so it comes before the base class ends the dialog.
    saveToRegistry();
    CDialog::OnOK();
}

void TblSetup::setSetupIcon()
{
    m_icon = LoadIconW(AfxGetResourceHandle(), MAKEINTRESOURCEW(135));
    if (!m_icon) return;
    SetIcon(m_icon, TRUE);
    SetIcon(m_icon, FALSE);
}

void TblSetup::giveWidths(InsertTable& table, UnitsAndInputs* units, const double* widths, const int32_t* fixed,
                          int32_t columns)
{
    for (int32_t i = 0; i < columns; ++i) {
        // Every column gets a call, in column order. One that is not fixed sends 0, which
        // takeWidths() reads as not fixed.
        double width = 0;
        if (fixed[i] == 1) {
            width = widths[i];
            // The conversion works on the local copy, so the stored width keeps its own unit.
            if (units) units->rozmerTextuProNacteniAcad(&width, nullptr);
        }
        table.setValue(1, 0, reinterpret_cast<intptr_t>(&width));
    }
}

void TblSetup::takeWidths(InsertTable& table, UnitsAndInputs* units, double* widths, int32_t* fixed, int32_t columns)
{
    for (int32_t i = 0; i < columns; ++i) {
        double width = 0;
        table.getValue(1, i, &width);
        fixed[i] = width != 0 ? 1 : 0;
        // The earlier width is kept for a column that is not fixed, so it is there again if the
        // fixed box is ticked later.
        if (width == 0) continue;
        if (units) units->rozmerTextuProUlozeniAcad(nullptr, &width);
        widths[i] = width;
    }
}

std::vector<uint32_t> TblSetup::takeOrder(InsertTable& table, int32_t columns)
{
    int32_t count = 0;
    // Index -1 asks for the number of entries instead of an entry.
    table.getValue(2, -1, &count);
    std::vector<uint32_t> order;
    std::vector<bool> taken(static_cast<size_t>(columns), false);
    // The limit of 1000 ends the loop soon even if the table reports an absurd count.
    for (int32_t i = 0; i < count && i < 1000; ++i) {
        // Starting from -1 in each round means that a call which writes nothing is skipped below.
        int32_t id = -1;
        table.getValue(2, i, &id);
        // Ids out of range and repeated ids are dropped. With 15 columns, the list 3, 3, 20, 1
        // becomes 3, 1.
        if (id < 0 || id >= columns || taken[static_cast<size_t>(id)]) continue;
        taken[static_cast<size_t>(id)] = true;
        order.push_back(static_cast<uint32_t>(id));
    }
    return order;
}

TblSetupColumn::TblSetupColumn(UnitsAndInputs* units, CWnd* parent) : TblSetup(IDD, parent), m_converter(units)
{
    loadSettings();
    // Mode 1 makes the width edits use the Acad pair of conversion functions, mode 0 the other
    // pair.
    const int32_t mode = GetSizeTextScale() ? 0 : 1;
    for (int32_t i = 0; i < kColumns; ++i) {
        // Each edit keeps the address of its array element and writes there itself when it
        // commits. This is why DoDataExchange() attaches the width edits but does not exchange
        // their values.
        m_widthEdits[i].bind(units, &m_widths[i], mode, nullptr);
        // The code is the column number, which comes back in OnHeaderCommitted().
        m_headerEdits[i].setCode(i);
    }
    m_strip.setScrollBar(&m_stripScroll);
}

TblSetupColumn::~TblSetupColumn() = default;

void TblSetupColumn::defaults()
{
    // The dialog keeps a line break as backslash and n.
    for (int32_t i = 0; i < kColumns; ++i) EscapeLineFeeds(LoadDbText(kFirstHeaderText + i), m_headers[i]);
    m_fixed.fill(0);
    m_insert.fill(1);
    m_units.fill(0);
    // These slots start on the second entry of their lists. Slot 4 has a list of one entry, so 0
    // is the only index that fits it.
    for (int slot : {0, 1, 2, 8, 9, 10}) m_units[slot] = 1;
    m_fixed[kFixedColumn] = 1;
    // Columns from 10 on start outside the table; the standard then adds or removes single ones.
    for (int32_t i = 10; i < kColumns; ++i) m_insert[i] = 0;
    const int32_t standard = CallGetConcreteStandard();
    double width = 0.018;
    if (standard == 0) {
        width = 0.021;
        m_insert[2] = m_insert[4] = 0;
    } else if (standard == 2) {
        width = 0.016;
        m_insert[3] = 0;
        m_insert[11] = 1;
    } else {
        m_insert[4] = 0;
    }
    // The order follows from the insert flags, so it has to be built after the standard has
    // changed them. For standard 2 it is 0, 1, 2, 4, 5, 6, 7, 8, 9, 11.
    m_order.clear();
    for (int32_t i = 0; i < kColumns; ++i)
        if (m_insert[i]) m_order.push_back(static_cast<uint32_t>(i));
    m_widths.fill(width);
    // Set after the fill, which would otherwise overwrite this column's own width.
    m_widths[kFixedColumn] = 0.06;
    // Choice 2 stands for column 9, which is in the table under every standard above.
    m_summaryChoice = 2;
}

void TblSetupColumn::loadSettings()
{
    // Set before the registry is tried, because defaults() does not touch the precisions. Index 3
    // is the entry "0.000".
    m_precTotalLength = m_precTotalMass = m_precBarLength = 3;
    TzRegistry registry(0, kRegistryLibrary);
    const char16_t* standard = GetStandardKeyName();
    if (!registry.testTzKey(currentTableKey.c_str(), standard) || !registry.openTzKey(currentTableKey.c_str(), standard)) {
        defaults();
        return;
    }
    // The values as the dialog writes them, all together; a value of another size keeps the default.
    defaults();
    ReadExactBin(registry, u"COLUMNINSERT", m_insert.data(), sizeof m_insert);
    ReadExactBin(registry, u"FIXEDWIDTH", m_fixed.data(), sizeof m_fixed);
    ReadExactBin(registry, u"WIDTHVALUE", m_widths.data(), sizeof m_widths);
    ReadExactBin(registry, u"UNITS", m_units.data(), sizeof m_units);
    ReadExactBin(registry, u"SUMM", &m_summaryChoice, sizeof m_summaryChoice);
    // A stored order that is refused leaves the one defaults() has built.
    readStoredOrder(registry, kColumns, m_order);
    for (int32_t i = 0; i < kColumns; ++i) {
        // Room for 500 characters and the closing zero.
        char16_t text[501] = {};
        // The names count from 1, so column 0 is read from TXT1. A text that cannot be read leaves
        // the default header.
        if (registry.GetTzString && registry.GetTzString(win::format(u"TXT%d", i + 1).c_str(), text, 500))
            m_headers[i] = text;
    }
    uint32_t value = 0;
    if (registry.GetTzDword && registry.GetTzDword(u"PREC_TOTALLEN", &value)) m_precTotalLength = static_cast<int32_t>(value);
    if (registry.GetTzDword && registry.GetTzDword(u"PREC_TOTALMASS", &value)) m_precTotalMass = static_cast<int32_t>(value);
    if (registry.GetTzDword && registry.GetTzDword(u"PREC_BARLEN", &value)) m_precBarLength = static_cast<int32_t>(value);
    registry.CloseTzKey();
}

void TblSetupColumn::saveToRegistry()
{
    if (m_hWnd) {
        UpdateData(TRUE);
        // The strip holds the order the user sees; m_order is brought up to date only here and in
        // saveSetupFile().
        m_strip.getOrder(m_order);
    }
    TzRegistry registry(0, kRegistryLibrary);
    if (!registry.openTzKey(currentTableKey.c_str(), GetStandardKeyName())) return;
    registry.SetTzBin(u"COLUMNINSERT", m_insert.data(), sizeof m_insert);
    registry.SetTzBin(u"FIXEDWIDTH", m_fixed.data(), sizeof m_fixed);
    registry.SetTzBin(u"WIDTHVALUE", m_widths.data(), sizeof m_widths);
    registry.SetTzBin(u"UNITS", m_units.data(), sizeof m_units);
    registry.SetTzBin(u"SUMM", &m_summaryChoice, sizeof m_summaryChoice);
    // The count is stored beside the ids because readStoredOrder() needs it to know how many to
    // read.
    const int32_t count = static_cast<int32_t>(m_order.size());
    registry.SetTzBin(u"COUNTBTN", &count, sizeof count);
    registry.SetTzBin(u"POSBTN", m_order.data(), static_cast<uint32_t>(m_order.size() * 4));
    for (int32_t i = 0; i < kColumns; ++i) registry.SetTzString(win::format(u"TXT%d", i + 1).c_str(), m_headers[i].c_str());
    for (auto [name, value] : {std::pair{u"PREC_TOTALLEN", m_precTotalLength}, std::pair{u"PREC_TOTALMASS", m_precTotalMass},
                               std::pair{u"PREC_BARLEN", m_precBarLength}}) {
        const uint32_t dword = static_cast<uint32_t>(value);
        registry.SetTzDword(name, &dword);
    }
    registry.CloseTzKey();
}

void TblSetupColumn::writeToTableData(TableData&, InsertTable* table)
{
    if (m_hWnd) UpdateData(TRUE);
    if (!table) return;
    // The first argument of setValue() selects the kind of data: 0 headers, 1 widths, 2 order, 8
    // units, 11 precisions. readFromTableData() asks with the same numbers, so both must change
    // together.
    for (int32_t i = 0; i < kColumns; ++i) {
        std::u16string text;
        UnescapeLineFeeds(m_headers[i], text);
        table->setValue(0, 0, reinterpret_cast<intptr_t>(text.c_str()));
    }
    giveWidths(*table, m_converter, m_widths.data(), m_fixed.data(), kColumns);
    // The order sent is m_order as it stands; the strip is not asked here.
    for (uint32_t& id : m_order) table->setValue(2, 0, reinterpret_cast<intptr_t>(&id));
    for (int32_t& choice : m_units) table->setValue(8, 0, reinterpret_cast<intptr_t>(&choice));
    // Each pair is an index and its value. The indexes are 0, 1 and 3, the same ones that are read
    // back.
    for (const auto& pair : {std::array<int32_t, 2>{0, m_precTotalLength}, std::array<int32_t, 2>{1, m_precTotalMass},
                             std::array<int32_t, 2>{3, m_precBarLength}})
        table->setValue(11, 0, reinterpret_cast<intptr_t>(pair.data()));
}

void TblSetupColumn::readFromTableData(const TableData&, InsertTable* table)
{
    if (!table) return;
    for (int32_t i = 0; i < kColumns; ++i) {
        const char16_t* text = nullptr;
        table->getValue(0, i, &text);
        // A null text leaves the header as it was.
        if (text) EscapeLineFeeds(text, m_headers[i]);
    }
    takeWidths(*table, m_converter, m_widths.data(), m_fixed.data(), kColumns);
    // Exactly the listed columns are in the table.
    m_order = takeOrder(*table, kColumns);
    // The flags are rebuilt from the order, so the two agree: an order of 3, 1 leaves only columns
    // 1 and 3 inserted.
    m_insert.fill(0);
    for (uint32_t id : m_order) m_insert[id] = 1;
    for (int32_t k = 0; k < kUnitSlots; ++k) table->getValue(8, k, &m_units[k]);
    table->getValue(11, 0, &m_precTotalLength);
    table->getValue(11, 1, &m_precTotalMass);
    table->getValue(11, 3, &m_precBarLength);
    if (m_hWnd) {
        UpdateData(FALSE);
        refreshStrip();
    }
}

int32_t TblSetupColumn::summaryCode()
{
    if (m_hWnd) UpdateData(TRUE);
    // Choices 0, 1 and 2 give columns 1, 8 and 9; with no valid choice the result is -1.
    return m_summaryChoice >= 0 && m_summaryChoice <= 2 ? kSummaryColumns[m_summaryChoice] : -1;
}

void TblSetupColumn::setSummaryCode(int32_t code)
{
    // A code that is none of the three columns leaves the present choice.
    for (int32_t choice = 0; choice < 3; ++choice)
        if (kSummaryColumns[choice] == code) m_summaryChoice = choice;
    if (m_hWnd) UpdateData(FALSE);
}

void TblSetupColumn::fillColumnStrip(TZToolBar& strip, int32_t relayout)
{
    // All columns are added in number order, including those not inserted, so that the ids in
    // m_order and in the loop below mean the same columns.
    for (const std::u16string& header : m_headers) strip.addColumn(header.c_str(), false);
    strip.setOrder(m_order);
    for (int32_t i = 0; i < kColumns; ++i) strip.showColumn(static_cast<uint32_t>(i), m_insert[i] != 0, false);
    // Only relayout 1 lays the strip out here; with any other value that is left to the caller.
    if (relayout == 1) strip.layout(nullptr, true);
}

// ---------------------------------------------------------------- the dialog

void TblSetupColumn::DoDataExchange(CDataExchange* dx)
{
    TblSetup::DoDataExchange(dx);
    DDX_Control(dx, kStripScroll, m_stripScroll);
    DDX_Control(dx, kStrip, m_strip);
    for (int32_t i = 0; i < kColumns; ++i) {
        DDX_Control(dx, kControls[i].header, m_headerEdits[i]);
        DDX_Control(dx, kControls[i].width, m_widthEdits[i]);
        // The exchange runs in both directions through this copy. When the controls are being
        // filled, the assignment after it merely puts the same text back.
        CString text(m_headers[i].c_str());
        DDX_Text(dx, kControls[i].header, text);
        m_headers[i] = text.GetString();
        DDX_Check(dx, kControls[i].insert, m_insert[i]);
        DDX_Check(dx, kControls[i].fixed, m_fixed[i]);
    }
    DDX_Radio(dx, kSummaryRadio, m_summaryChoice);
    // What is stored is the index in the list, so the order of the entries added in OnInitDialog()
    // gives the saved numbers their meaning.
    for (int32_t k = 0; k < kUnitSlots; ++k) DDX_CBIndex(dx, kUnitBoxes[k], m_units[k]);
    DDX_CBIndex(dx, kPrecisionBoxes[0], m_precTotalLength);
    DDX_CBIndex(dx, kPrecisionBoxes[1], m_precTotalMass);
    DDX_CBIndex(dx, kPrecisionBoxes[2], m_precBarLength);
}

BOOL TblSetupColumn::OnInitDialog()
{
    m_ready = 0;
    // The lists before the first exchange selects the stored indexes in them.
    const bool texts = GetModuleHandleW(u"PvReoODBC.dll") != nullptr;
    // Without the text library loaded the entries are added empty, so the lists still have their
    // length and a stored index can still be selected.
    const auto text = [texts](int32_t id) { return texts ? LoadDbText(id) : std::u16string(); };
    for (int32_t k = 0; k < kUnitSlots; ++k) {
        CWnd* box = GetDlgItem(kUnitBoxes[k]);
        if (!box) continue;
        std::vector<int32_t> ids{6736, 6737};
        // Slot 4 offers a single unit, slots 6 and 7 a pair of their own, and the other slots the
        // common pair.
        if (k == 4) ids = {6738};
        if (k == 6 || k == 7) ids = {6739, 6740};
        for (int32_t id : ids) box->SendMessage(CB_ADDSTRING, 0, reinterpret_cast<LPARAM>(text(id).c_str()));
    }
    for (int box : kPrecisionBoxes) AddPrecisionEntries(GetDlgItem(box));
    TblSetup::OnInitDialog();
    TranslateTableDialog(m_hWnd, IDD);
    CString caption;
    GetWindowText(caption);
    char16_t standard[51] = {};
    CallGetConcStandard(standard, 50);
    SetWindowText((std::u16string(caption.GetString()) + u" - " + standard).c_str());
    setSetupIcon();
    // The data exchange leaves the width values out, so each edit shows its own. It has its window
    // only after the base call above.
    for (tables::EditAlongScale& edit : m_widthEdits) edit.showValue();
    refreshStrip();
    return TRUE;
}

void TblSetupColumn::refreshStrip()
{
    m_strip.clear();
    for (const std::u16string& header : m_headers) m_strip.addColumn(header.c_str(), false);
    m_strip.setOrder(m_order);
    // While this is 0, insertChanged() does not read the controls, whose older contents would
    // overwrite members that have just been loaded. It also passes false to showColumn(), and the
    // strip is laid out once at the end.
    m_ready = 0;
    for (int32_t i = 0; i < kColumns; ++i) insertChanged(i);
    m_strip.layout(m_widthEdits[0].GetFont(), true);
    m_ready = 1;
}

void TblSetupColumn::insertChanged(int32_t column)
{
    // After a click the new state is only in the control and has to be fetched before the flag is
    // tested.
    if (m_hWnd && m_ready == 1) UpdateData(TRUE);
    const size_t c = static_cast<size_t>(column);
    // The column that carries the sums stays in the table.
    if (m_summaryChoice >= 0 && m_summaryChoice <= 2 && kSummaryColumns[m_summaryChoice] == column && !m_insert[c]) {
        // The tick is put back. With summary choice 1, clearing the insert box of column 8 sets it
        // again at once, and the column's other controls stay as they are.
        m_insert[c] = 1;
        if (m_hWnd) UpdateData(FALSE);
        return;
    }
    const bool in = m_insert[c] != 0;
    const auto enable = [this](int id, bool on) {
        if (CWnd* control = GetDlgItem(id)) control->EnableWindow(on);
    };
    if (column != kUnswitchedColumn) {
        enable(kControls[c].header, in);
        if (column != kFixedColumn) enable(kControls[c].fixed, in);
        for (int id : kControls[c].also)
            if (id) enable(id, in);
        // The width can be edited only when the column is inserted and also fixed.
        enable(kControls[c].width, in && m_fixed[c] == 1);
    }
    m_strip.showColumn(static_cast<uint32_t>(column), in, m_ready == 1);
}

void TblSetupColumn::fixedChanged(int32_t column)
{
    // Fetches the new tick first, because the width edit is switched by the member and not by the
    // control.
    UpdateData(TRUE);
    if (CWnd* width = GetDlgItem(kControls[column].width)) width->EnableWindow(m_fixed[static_cast<size_t>(column)] == 1);
}

BOOL TblSetupColumn::OnCommand(WPARAM wParam, LPARAM lParam)
{
    const int id = LOWORD(wParam);
    // Notifications other than clicks, such as a changed edit or list, go straight to the base
    // class.
    if (HIWORD(wParam) == BN_CLICKED) {
        for (int32_t i = 0; i < kColumns; ++i) {
            if (kControls[i].insert == id) {
                insertChanged(i);
                return TRUE;
            }
            if (kControls[i].fixed == id) {
                fixedChanged(i);
                return TRUE;
            }
        }
        if (id == kHelp) {
            ShowHelpTopic(m_hWnd, kHelpTopic);
            return TRUE;
        }
        if (id == kSave) {
            saveSetupFile();
            return TRUE;
        }
        if (id == kLoad) {
            loadSetupFile();
            return TRUE;
        }
    }
    return TblSetup::OnCommand(wParam, lParam);
}

void TblSetupColumn::OnHScroll(UINT code, UINT position, CScrollBar* bar) { m_strip.onHScroll(code, position, bar); }

LRESULT TblSetupColumn::OnHeaderCommitted(WPARAM column, LPARAM)
{
    // WPARAM is unsigned, so this one comparison also refuses a negative code, which would arrive
    // as a huge number.
    if (column >= static_cast<WPARAM>(kColumns)) return 0;
    CString text;
    // The text is read from the edit itself because m_headers follows only at the next data
    // exchange.
    m_headerEdits[column].GetWindowText(text);
    m_strip.setColumnText(static_cast<uint32_t>(column), text.GetString(), m_insert[column] != 0);
    return 0;
}

// ---------------------------------------------------------------- column setup files

std::vector<uint8_t> TblSetupColumn::setupFileImage()
{
    // The order of the parts is the file format, and takeSetupFileImage() must read them in the
    // same order. With 15 columns and 11 unit slots, 60 + 60 + 120 + 44 + 4 + 4 = 292 bytes come
    // before the ids of the order and the headers.
    std::vector<uint8_t> out;
    for (int32_t flag : m_insert) put(out, flag);
    for (int32_t flag : m_fixed) put(out, flag);
    for (double width : m_widths) put(out, width);
    for (int32_t choice : m_units) put(out, choice);
    put(out, m_summaryChoice);
    put(out, static_cast<int32_t>(m_order.size()));
    for (uint32_t id : m_order) put(out, id);
    for (const std::u16string& header : m_headers) {
        const std::string ansi = win::wideToNarrow(header);
        // The length includes the closing zero: a header of four bytes is stored as 5, the four
        // bytes and a zero.
        put(out, static_cast<int32_t>(ansi.size() + 1));
        out.insert(out.end(), ansi.begin(), ansi.end());
        out.push_back(0);
    }
    return out;
}

bool TblSetupColumn::takeSetupFileImage(const uint8_t* data, size_t size)
{
    // Read whole into a copy; only a file that reads completely is taken.
    std::array<int32_t, kColumns> insert{}, fixed{};
    std::array<double, kColumns> widths{};
    std::array<int32_t, kUnitSlots> units{};
    // Starts from the present headers, so that a header without text in the file keeps what it
    // has.
    std::array<std::u16string, kColumns> headers = m_headers;
    int32_t summary = 0, count = 0;
    Reader in(data, size);
    for (int32_t& flag : insert)
        if (!in.take(flag)) return false;
    for (int32_t& flag : fixed)
        if (!in.take(flag)) return false;
    for (double& width : widths)
        if (!in.take(width)) return false;
    for (int32_t& choice : units)
        if (!in.take(choice)) return false;
    // The count is checked before it sizes the vector, so a negative or huge number from the file
    // cannot ask for that much memory.
    if (!in.take(summary) || !in.take(count) || count < 0 || count > kColumns) return false;
    std::vector<uint32_t> order(static_cast<size_t>(count));
    for (uint32_t& id : order)
        if (!in.take(id) || id >= static_cast<uint32_t>(kColumns)) return false;
    for (std::u16string& header : headers) {
        int32_t length = 0;
        if (!in.take(length)) return false;
        if (length < 1) continue;  // an absent text leaves the header
        const uint8_t* bytes = nullptr;
        if (!in.bytes(static_cast<size_t>(length), bytes)) return false;
        // The text ends at the first zero within its length, and a block without a zero is
        // refused. With length 8 and a zero at position 4, four bytes are taken and reading goes
        // on after all eight.
        const void* end = std::memchr(bytes, 0, static_cast<size_t>(length));
        if (!end) return false;
        header = win::narrowToWide(std::string_view(reinterpret_cast<const char*>(bytes),
                                                    static_cast<const uint8_t*>(end) - bytes));
    }
    // From here on nothing can be refused, so the members change together or, after any failure
    // above, not at all.
    m_insert = insert;
    m_fixed = fixed;
    m_widths = widths;
    m_units = units;
    m_summaryChoice = summary;
    m_order = order;
    m_headers = headers;
    return true;
}

void TblSetupColumn::saveSetupFile()
{
    UpdateData(TRUE);
    CFileDialog dialog(FALSE, u"ctbl", nullptr, OFN_HIDEREADONLY | OFN_OVERWRITEPROMPT, u"(*.ctbl)|*.ctbl||", this);
    const std::u16string folder = initialFolder();
    // The dialog keeps only the pointer, so the folder string must outlive DoModal().
    if (!folder.empty()) dialog.m_ofn.lpstrInitialDir = folder.c_str();
    if (dialog.DoModal() != IDOK) return;
    // The order comes from the strip, since the exchange at the top does not include it.
    m_strip.getOrder(m_order);
    const std::vector<uint8_t> image = setupFileImage();
    std::ofstream file(win::utf16ToUtf8(dialog.GetPathName().GetString()), std::ios::binary | std::ios::trunc);
    if (file) file.write(reinterpret_cast<const char*>(image.data()), static_cast<std::streamsize>(image.size()));
}

// Returns IDOK only when a file has been taken into the members. A closed dialog returns its own
// answer, and a file that cannot be opened or is refused gives IDCANCEL. It also works without a
// window; the controls are then left out.
int32_t TblSetupColumn::loadSetupFile()
{
    if (m_hWnd) UpdateData(TRUE);
    CFileDialog dialog(TRUE, u"ctbl", nullptr, OFN_FILEMUSTEXIST, u"(*.ctbl)|*.ctbl||", m_hWnd ? this : nullptr);
    const std::u16string folder = initialFolder();
    if (!folder.empty()) dialog.m_ofn.lpstrInitialDir = folder.c_str();
    const INT_PTR answer = dialog.DoModal();
    if (answer != IDOK) return static_cast<int32_t>(answer);
    std::ifstream file(win::utf16ToUtf8(dialog.GetPathName().GetString()), std::ios::binary);
    if (!file) return IDCANCEL;
    // A column setup is a few hundred bytes; anything far beyond is not one.
    constexpr size_t kLargest = 64 * 1024;
    std::vector<uint8_t> bytes;
    bytes.reserve(1024);
    char chunk[4096];
    // Reading stops once the limit is passed, so at most one chunk more than the limit is held in
    // memory however large the file is.
    while (file && bytes.size() <= kLargest) {
        file.read(chunk, sizeof chunk);
        // The last read is usually short, so only the bytes it really delivered are appended.
        bytes.insert(bytes.end(), chunk, chunk + file.gcount());
    }
    if (bytes.size() > kLargest || !takeSetupFileImage(bytes.data(), bytes.size())) return IDCANCEL;
    if (m_hWnd) {
        // refreshStrip() takes the loaded members without reading the controls. The exchange then
        // writes them to the controls, and the widths, which it leaves out, are shown one by one.
        refreshStrip();
        UpdateData(FALSE);
        for (tables::EditAlongScale& edit : m_widthEdits) edit.showValue();
    }
    return IDOK;
}
