#include <cstdlib>
#include <cstring>

#include "CallFunctions.h"
#include "ContextHelp.h"
#include "DbTextFormat.h"
#include "TableData.h"
#include "TablesDLL.h"
#include "TblSetup.h"
#include "TzRegistry.h"
#include "UnitsAndInputs.h"
#include "win/module.h"
#include "win/text.h"

namespace {

constexpr const char16_t* kRegistryLibrary = u"PvReoReg.dll";
constexpr int32_t kFirstHeaderText = 5690;
// The default captions of "TXT6" to "TXT10": the table lists them as TXT6, TXT7, TXT9, TXT8, TXT10.
constexpr int32_t kCaptionTexts[TblSetupRow::kLines] = {5695, 5696, 5698, 5697, 5699};
// Caption indexes in the order the table shows them; index 3 ("TXT9") before the left-over's 2 ("TXT8").
constexpr size_t kLeftoverCaption = 2;
constexpr size_t kCaptionOrder[] = {0, 1, 3, 2, 4};
constexpr int32_t kHelpTopic = 104;
constexpr int kHelp = 1000, kMarkTypeRadio = 1164, kClassBox = 1039, kLeftoverBox = 1040, kLeftoverEdit = 1025;
// Dialog lines: header edit, fixed box and width edit; the column of each line (-1: the steel-mark column).
constexpr int kHeaderEdits[TblSetupRow::kLines] = {1099, 1100, 1101, 1102, 1103};
constexpr int kFixedBoxes[TblSetupRow::kLines] = {1001, 1002, 1003, 1004, 1005};
constexpr int kWidthEdits[TblSetupRow::kLines] = {1006, 1008, 1010, 1018, 1021};
constexpr int32_t kLineColumns[TblSetupRow::kLines] = {0, -1, 4, 1, 5};
// The header line of each column 0 to 5: column 1 is line 3, both steel-mark forms line 1, ...
constexpr size_t kColumnLines[TblSetupRow::kColumns] = {0, 3, 1, 1, 2, 4};
constexpr int kCaptionEdits[TblSetupRow::kLines] = {1026, 1027, 1029, 1028, 1030};
constexpr int kUnitBoxes[TblSetupRow::kUnitSlots] = {1016, 1017, 1020, 1159, 1024, 1031, 1032, 1163};
constexpr int kPrecisionBoxes[TblSetupRow::kColumns] = {1065, 1158, 1067, 1162, 1069, 1062};
constexpr const char16_t* kPrecisionNames[TblSetupRow::kColumns] = {u"PREC_LEN",       u"PREC_TOTALLEN", u"PREC_MASS",
                                                                     u"PREC_TOTALMASS", u"PREC_BARLEN",   u"PREC_RESTS"};

}  // namespace

TblSetupRow::TblSetupRow(UnitsAndInputs* units, CWnd* parent) : TblSetup(IDD, parent), m_converter(units)
{
    loadSettings();
    takeMarkColumn();
    const int32_t mode = GetSizeTextScale() ? 0 : 1;
    for (int32_t line = 0; line < kLines; ++line) {
        const int32_t column = kLineColumns[line];
        m_widthEdits[line].bind(units, column < 0 ? &m_markWidth : &m_widths[static_cast<size_t>(column)], mode, nullptr);
    }
}

TblSetupRow::~TblSetupRow() = default;

void TblSetupRow::loadSettings()
{
    m_fixed.fill(0);
    m_widths.fill(0.021);
    m_order = {0, 3, 4, 1, 5};
    m_steelMarkType = 1;
    m_drawClassSteel = 1;
    m_drawLeftover = 0;
    m_units.fill(0);
    m_units[0] = 1;
    m_leftoverText = u"5.0";
    for (int32_t i = 0; i < kLines; ++i) {
        EscapeLineFeeds(LoadDbText(kFirstHeaderText + i), m_headers[i]);
        EscapeLineFeeds(LoadDbText(kCaptionTexts[i]), m_captions[i]);
    }
    m_precisions.fill(3);
    TzRegistry registry(0, kRegistryLibrary);
    const char16_t* standard = GetStandardKeyName();
    if (!registry.testTzKey(currentTableKey.c_str(), standard) || !registry.openTzKey(currentTableKey.c_str(), standard))
        return;
    // The dialog writes every value together; a missing value or one of another size keeps its default.
    ReadExactBin(registry, u"FIXEDWIDTH", m_fixed.data(), sizeof m_fixed);
    ReadExactBin(registry, u"WIDTHVALUE", m_widths.data(), sizeof m_widths);
    readStoredOrder(registry, kColumns, m_order);
    ReadExactBin(registry, u"SMARK_TYPE", &m_steelMarkType, sizeof m_steelMarkType);
    ReadExactBin(registry, u"DRWCLASSST", &m_drawClassSteel, sizeof m_drawClassSteel);
    ReadExactBin(registry, u"DRWLEFTOVER", &m_drawLeftover, sizeof m_drawLeftover);
    ReadExactBin(registry, u"UNITS", m_units.data(), sizeof m_units);
    ReadTableText(registry, u"LEFTOVERSTR", m_leftoverText);
    for (int32_t i = 0; i < kLines; ++i) {
        ReadTableText(registry, win::format(u"TXT%d", i + 1).c_str(), m_headers[i]);
        ReadTableText(registry, win::format(u"TXT%d", i + 6).c_str(), m_captions[i]);
    }
    for (int32_t i = 0; i < kColumns; ++i) {
        uint32_t value = 0;
        if (registry.GetTzDword && registry.GetTzDword(kPrecisionNames[i], &value)) m_precisions[i] = static_cast<int32_t>(value);
    }
    registry.CloseTzKey();
}

void TblSetupRow::takeMarkColumn()
{
    m_markFixed = m_fixed[markColumn()];
    m_markWidth = m_widths[markColumn()];
}

void TblSetupRow::giveMarkColumn()
{
    m_fixed[markColumn()] = m_markFixed;
    m_widths[markColumn()] = m_markWidth;
}

std::array<const std::u16string*, TblSetupRow::kColumns> TblSetupRow::columnHeaders() const
{
    std::array<const std::u16string*, kColumns> out{};
    for (size_t c = 0; c < kColumns; ++c) out[c] = &m_headers[kColumnLines[c]];
    return out;
}

void TblSetupRow::saveToRegistry()
{
    if (m_hWnd) UpdateData(TRUE);
    giveMarkColumn();
    TzRegistry registry(0, kRegistryLibrary);
    if (!registry.openTzKey(currentTableKey.c_str(), GetStandardKeyName())) return;
    registry.SetTzBin(u"FIXEDWIDTH", m_fixed.data(), sizeof m_fixed);
    registry.SetTzBin(u"WIDTHVALUE", m_widths.data(), sizeof m_widths);
    const int32_t count = static_cast<int32_t>(m_order.size());
    registry.SetTzBin(u"COUNTBTN", &count, sizeof count);
    registry.SetTzBin(u"POSBTN", m_order.data(), static_cast<uint32_t>(m_order.size() * 4));
    registry.SetTzBin(u"SMARK_TYPE", &m_steelMarkType, sizeof m_steelMarkType);
    registry.SetTzBin(u"DRWCLASSST", &m_drawClassSteel, sizeof m_drawClassSteel);
    registry.SetTzBin(u"DRWLEFTOVER", &m_drawLeftover, sizeof m_drawLeftover);
    registry.SetTzBin(u"UNITS", m_units.data(), sizeof m_units);
    registry.SetTzString(u"LEFTOVERSTR", m_leftoverText.c_str());
    for (int32_t i = 0; i < kLines; ++i) registry.SetTzString(win::format(u"TXT%d", i + 1).c_str(), m_headers[i].c_str());
    for (int32_t i = 0; i < kLines; ++i) registry.SetTzString(win::format(u"TXT%d", i + 6).c_str(), m_captions[i].c_str());
    for (int32_t i = 0; i < kColumns; ++i) {
        const uint32_t dword = static_cast<uint32_t>(m_precisions[i]);
        registry.SetTzDword(kPrecisionNames[i], &dword);
    }
    registry.CloseTzKey();
}

void TblSetupRow::writeToTableData(TableData&, InsertTable* table)
{
    if (m_hWnd) UpdateData(TRUE);
    giveMarkColumn();
    if (!table) return;
    for (const std::u16string* header : columnHeaders()) {
        std::u16string text;
        UnescapeLineFeeds(*header, text);
        table->setValue(0, 0, reinterpret_cast<intptr_t>(text.c_str()));
    }
    for (size_t caption : kCaptionOrder)
        if (caption != kLeftoverCaption || m_drawLeftover == 1)
            table->setValue(5, 0, reinterpret_cast<intptr_t>(m_captions[caption].c_str()));
    giveWidths(*table, m_converter, m_widths.data(), m_fixed.data(), kColumns);
    // The second entry is the steel-mark column, in the form chosen.
    if (m_order.size() > 1) m_order[1] = m_steelMarkType == 1 ? 3 : 2;
    for (uint32_t& id : m_order) table->setValue(2, 0, reinterpret_cast<intptr_t>(&id));
    for (int32_t& choice : m_units) table->setValue(8, 0, reinterpret_cast<intptr_t>(&choice));
    RowTableData row;
    row.drawClassSteel = m_drawClassSteel != 0 ? 1 : 0;
    row.steelMark = m_steelMarkType;
    // A left-over that is not a number goes over as 0.
    const std::string leftover = win::wideToNarrow(m_leftoverText);
    char* end = nullptr;
    row.leftOver = std::strtod(leftover.c_str(), &end);
    if (end == leftover.c_str()) row.leftOver = 0;
    table->setValue(7, 0, reinterpret_cast<intptr_t>(&row));
    for (int32_t i = 0; i < kColumns; ++i) {
        const std::array<int32_t, 2> pair{i, m_precisions[static_cast<size_t>(i)]};
        table->setValue(11, 0, reinterpret_cast<intptr_t>(pair.data()));
    }
}

void TblSetupRow::readFromTableData(const TableData&, InsertTable* table)
{
    if (!table) return;
    // Both steel-mark forms share line 1: the later column's header wins.
    for (int32_t i = 0; i < kColumns; ++i) {
        const char16_t* text = nullptr;
        table->getValue(0, i, &text);
        if (text) EscapeLineFeeds(text, m_headers[kColumnLines[i]]);
    }
    // The plug-in answers the count in a pointer-wide slot.
    intptr_t slot = 0;
    table->getValue(5, -1, &slot);
    int32_t count = 0;
    std::memcpy(&count, &slot, sizeof count);
    m_drawLeftover = count >= 5 ? 1 : 0;
    int32_t index = 0;
    for (size_t caption : kCaptionOrder) {
        if (caption == kLeftoverCaption && m_drawLeftover != 1) continue;
        const char16_t* text = nullptr;
        table->getValue(5, index++, &text);
        if (text) m_captions[caption] = text;
    }
    takeWidths(*table, m_converter, m_widths.data(), m_fixed.data(), kColumns);
    m_order = takeOrder(*table, kColumns);
    for (int32_t k = 0; k < kUnitSlots; ++k) table->getValue(8, k, &m_units[static_cast<size_t>(k)]);
    RowTableData row;
    table->getValue(7, 0, &row);
    m_drawClassSteel = row.drawClassSteel ? 1 : 0;
    m_leftoverText = win::format(u"%f", row.leftOver);
    m_steelMarkType = row.steelMark;
    for (int32_t i = 0; i < kColumns; ++i) table->getValue(11, i, &m_precisions[static_cast<size_t>(i)]);
    takeMarkColumn();
    if (m_hWnd) {
        UpdateData(FALSE);
        m_leftoverEdit.reformat();
        for (tables::EditAlongScale& edit : m_widthEdits) edit.showValue();
    }
}

void TblSetupRow::fillColumnStrip(TZToolBar& strip, int32_t relayout)
{
    if (m_hWnd) UpdateData(TRUE);
    for (const std::u16string* header : columnHeaders()) strip.addColumn(header->c_str(), false);
    strip.setOrder(m_order);
    for (uint32_t c : {0u, 1u, 4u, 5u}) strip.showColumn(c, true, false);
    strip.showColumn(3, m_steelMarkType == 1, false);
    strip.showColumn(2, m_steelMarkType != 1, false);
    if (relayout == 1) strip.layout(nullptr, true);
}

// ---------------------------------------------------------------- the dialog

void TblSetupRow::DoDataExchange(CDataExchange* dx)
{
    TblSetup::DoDataExchange(dx);
    DDX_Control(dx, kLeftoverEdit, m_leftoverEdit);
    for (int32_t line = 0; line < kLines; ++line) {
        DDX_Control(dx, kWidthEdits[line], m_widthEdits[line]);
        CString header(m_headers[line].c_str()), caption(m_captions[line].c_str());
        DDX_Text(dx, kHeaderEdits[line], header);
        DDX_Text(dx, kCaptionEdits[line], caption);
        m_headers[line] = header.GetString();
        m_captions[line] = caption.GetString();
        const int32_t column = kLineColumns[line];
        DDX_Check(dx, kFixedBoxes[line], column < 0 ? m_markFixed : m_fixed[static_cast<size_t>(column)]);
    }
    // The steel-mark form's first button is type 0.
    int32_t markChoice = m_steelMarkType == 1 ? 1 : 0;
    DDX_Radio(dx, kMarkTypeRadio, markChoice);
    if (dx->m_bSaveAndValidate && markChoice >= 0) m_steelMarkType = markChoice;
    DDX_Check(dx, kClassBox, m_drawClassSteel);
    DDX_Check(dx, kLeftoverBox, m_drawLeftover);
    CString leftover(m_leftoverText.c_str());
    DDX_Text(dx, kLeftoverEdit, leftover);
    m_leftoverText = leftover.GetString();
    for (int32_t k = 0; k < kUnitSlots; ++k) DDX_CBIndex(dx, kUnitBoxes[k], m_units[static_cast<size_t>(k)]);
    for (int32_t i = 0; i < kColumns; ++i) DDX_CBIndex(dx, kPrecisionBoxes[i], m_precisions[static_cast<size_t>(i)]);
}

BOOL TblSetupRow::OnInitDialog()
{
    // The lists before the first exchange selects the stored indexes in them.
    const bool texts = GetModuleHandleW(u"PvReoODBC.dll") != nullptr;
    const auto text = [texts](int32_t id) { return texts ? LoadDbText(id) : std::u16string(); };
    for (int32_t k = 0; k < kUnitSlots; ++k) {
        CWnd* box = GetDlgItem(kUnitBoxes[k]);
        if (!box) continue;
        std::vector<int32_t> ids{6736, 6737};
        if (k == 4) ids = {6738};
        if (k > 4) ids = {6739};
        for (int32_t id : ids) box->SendMessage(CB_ADDSTRING, 0, reinterpret_cast<LPARAM>(text(id).c_str()));
    }
    for (int box : kPrecisionBoxes) AddPrecisionEntries(GetDlgItem(box));
    TblSetup::OnInitDialog();
    TranslateTableDialog(m_hWnd, IDD);
    setSetupIcon();
    // A left-over read back from a table arrives with six decimals.
    m_leftoverEdit.setFormat(1, nullptr);
    m_leftoverEdit.reformat();
    for (int32_t line = 0; line < kLines; ++line) {
        const int32_t column = kLineColumns[line];
        const int32_t fixed = column < 0 ? m_markFixed : m_fixed[static_cast<size_t>(column)];
        if (CWnd* width = GetDlgItem(kWidthEdits[line])) width->EnableWindow(fixed == 1);
        m_widthEdits[line].showValue();
    }
    return TRUE;
}

BOOL TblSetupRow::OnCommand(WPARAM wParam, LPARAM lParam)
{
    const int id = LOWORD(wParam);
    if (HIWORD(wParam) == BN_CLICKED) {
        for (int32_t line = 0; line < kLines; ++line) {
            if (kFixedBoxes[line] != id) continue;
            UpdateData(TRUE);
            const int32_t column = kLineColumns[line];
            const int32_t fixed = column < 0 ? m_markFixed : m_fixed[static_cast<size_t>(column)];
            if (CWnd* width = GetDlgItem(kWidthEdits[line])) width->EnableWindow(fixed == 1);
            return TRUE;
        }
        if (id == kHelp) {
            ShowHelpTopic(m_hWnd, kHelpTopic);
            return TRUE;
        }
    }
    return TblSetup::OnCommand(wParam, lParam);
}
