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
// Default headers of columns 0 to 4; in the default order they read 6260 to 6264.
constexpr int32_t kHeaderTexts[TblSetupFree::kColumns] = {6260, 6261, 6263, 6264, 6262};
constexpr int32_t kSumLengthText = 6266, kSumMassText = 6267;
constexpr int32_t kFirstSegmentStyleText = 14, kSegmentStyles = 4;
constexpr int32_t kHelpTopic = 108;
constexpr int32_t kSumCaptionCode = 13;
constexpr int kHelp = 1000, kSegmentStyleBox = 1062;
constexpr int kHeaderEdits[TblSetupFree::kColumns] = {1099, 1100, 1102, 1103, 1019};
constexpr int kFixedBoxes[TblSetupFree::kColumns] = {1001, 1002, 1003, 1004, 1005};
constexpr int kWidthEdits[TblSetupFree::kColumns] = {1006, 1008, 1010, 1018, 1021};
constexpr int kUnitBoxes[TblSetupFree::kUnitSlots] = {1016, 1017, 1020, 1159, 1163};
// Precision boxes by precision index: total length, sum of masses, segments, bar length, sum of lengths.
constexpr int kPrecisionBoxes[TblSetupFree::kPrecisions] = {1063, 1162, 1064, 1065, 1158};
constexpr const char16_t* kPrecisionNames[TblSetupFree::kPrecisions] = {
    u"PREC_TOTALLEN", u"PREC_SUM_MASS", u"PREC_SEG", u"PREC_BARLEN", u"PREC_SUM_LEN"};
// The two sum rows: switch, caption, precision and unit box.
constexpr int kSumLengthControls[] = {1156, 1157, 1158, 1159};
constexpr int kSumMassControls[] = {1160, 1161, 1162, 1163};

}  // namespace

TblSetupFree::TblSetupFree(UnitsAndInputs* units, CWnd* parent) : TblSetup(IDD, parent), m_converter(units)
{
    loadSettings();
    // The width edits run from column 4 down to column 0.
    const int32_t mode = GetSizeTextScale() ? 0 : 1;
    for (int32_t i = 0; i < kColumns; ++i)
        m_widthEdits[static_cast<size_t>(i)].bind(units, &m_widths[static_cast<size_t>(kColumns - 1 - i)], mode, nullptr);
}

TblSetupFree::~TblSetupFree() = default;

void TblSetupFree::loadSettings()
{
    m_fixed.fill(0);
    m_widths.fill(0.021);
    m_order = {0, 1, 4, 2, 3};
    m_units.fill(0);
    m_segmentStyle = 1;
    for (int32_t i = 0; i < kColumns; ++i) EscapeLineFeeds(LoadDbText(kHeaderTexts[i]), m_headers[static_cast<size_t>(i)]);
    EscapeLineFeeds(LoadDbText(kSumLengthText), m_sumLengthCaption);
    EscapeLineFeeds(LoadDbText(kSumMassText), m_sumMassCaption);
    m_precisions.fill(3);
    m_sumLengthRow = 0;
    m_sumMassRow = 1;
    TzRegistry registry(0, kRegistryLibrary);
    const char16_t* standard = GetStandardKeyName();
    if (!registry.testTzKey(currentTableKey.c_str(), standard) || !registry.openTzKey(currentTableKey.c_str(), standard))
        return;
    // A missing value, or one of another size, keeps its default.
    ReadExactBin(registry, u"FIXEDWIDTH", m_fixed.data(), sizeof m_fixed);
    ReadExactBin(registry, u"WIDTHVALUE", m_widths.data(), sizeof m_widths);
    readStoredOrder(registry, kColumns, m_order);
    for (int32_t k = 0; k < kUnitSlots; ++k)
        ReadExactBin(registry, win::format(u"UNIT_%d", k).c_str(), &m_units[static_cast<size_t>(k)], 4);
    ReadExactBin(registry, u"SEGOFF", &m_segmentStyle, sizeof m_segmentStyle);
    for (int32_t i = 0; i < kColumns; ++i)
        ReadTableText(registry, win::format(u"TXT%d", i + 1).c_str(), m_headers[static_cast<size_t>(i)]);
    ReadTableText(registry, u"TXT_SUMLEN", m_sumLengthCaption);
    ReadTableText(registry, u"TXT_SUMMASS", m_sumMassCaption);
    for (int32_t i = 0; i < kPrecisions; ++i) {
        uint32_t value = 0;
        if (registry.GetTzDword && registry.GetTzDword(kPrecisionNames[i], &value))
            m_precisions[static_cast<size_t>(i)] = static_cast<int32_t>(value);
    }
    ReadExactBin(registry, u"CH_SUMLEN", &m_sumLengthRow, sizeof m_sumLengthRow);
    ReadExactBin(registry, u"CH_SUMMASS", &m_sumMassRow, sizeof m_sumMassRow);
    registry.CloseTzKey();
}

void TblSetupFree::saveToRegistry()
{
    if (m_hWnd) UpdateData(TRUE);
    TzRegistry registry(0, kRegistryLibrary);
    if (!registry.openTzKey(currentTableKey.c_str(), GetStandardKeyName())) return;
    registry.SetTzBin(u"FIXEDWIDTH", m_fixed.data(), sizeof m_fixed);
    registry.SetTzBin(u"WIDTHVALUE", m_widths.data(), sizeof m_widths);
    const int32_t count = static_cast<int32_t>(m_order.size());
    registry.SetTzBin(u"COUNTBTN", &count, sizeof count);
    registry.SetTzBin(u"POSBTN", m_order.data(), static_cast<uint32_t>(m_order.size() * 4));
    for (int32_t k = 0; k < kUnitSlots; ++k)
        registry.SetTzBin(win::format(u"UNIT_%d", k).c_str(), &m_units[static_cast<size_t>(k)], 4);
    registry.SetTzBin(u"SEGOFF", &m_segmentStyle, sizeof m_segmentStyle);
    for (int32_t i = 0; i < kColumns; ++i)
        registry.SetTzString(win::format(u"TXT%d", i + 1).c_str(), m_headers[static_cast<size_t>(i)].c_str());
    registry.SetTzString(u"TXT_SUMLEN", m_sumLengthCaption.c_str());
    registry.SetTzString(u"TXT_SUMMASS", m_sumMassCaption.c_str());
    for (int i : {0, 2, 3, 4, 1}) {
        const uint32_t dword = static_cast<uint32_t>(m_precisions[static_cast<size_t>(i)]);
        registry.SetTzDword(kPrecisionNames[i], &dword);
    }
    registry.SetTzBin(u"CH_SUMLEN", &m_sumLengthRow, sizeof m_sumLengthRow);
    registry.SetTzBin(u"CH_SUMMASS", &m_sumMassRow, sizeof m_sumMassRow);
    registry.CloseTzKey();
}

void TblSetupFree::writeToTableData(TableData& record, InsertTable* table)
{
    if (m_hWnd) UpdateData(TRUE);
    record.segStyle = m_segmentStyle;
    if (!table) return;
    std::u16string text;
    for (const std::u16string& header : m_headers) {
        UnescapeLineFeeds(header, text);
        table->setValue(0, 0, reinterpret_cast<intptr_t>(text.c_str()));
    }
    const struct {
        int32_t on;
        const std::u16string* caption;
    } sums[] = {{m_sumLengthRow, &m_sumLengthCaption}, {m_sumMassRow, &m_sumMassCaption}};
    for (int32_t row = 0; row < 2; ++row) {
        if (!sums[row].on) continue;
        UnescapeLineFeeds(*sums[row].caption, text);
        table->setValue(kSumCaptionCode, row, reinterpret_cast<intptr_t>(text.c_str()));
    }
    giveWidths(*table, m_converter, m_widths.data(), m_fixed.data(), kColumns);
    for (uint32_t& id : m_order) table->setValue(2, 0, reinterpret_cast<intptr_t>(&id));
    for (int32_t& choice : m_units) table->setValue(8, 0, reinterpret_cast<intptr_t>(&choice));
    for (int32_t i = 0; i < kPrecisions; ++i) {
        const std::array<int32_t, 2> pair{i, m_precisions[static_cast<size_t>(i)]};
        table->setValue(11, 0, reinterpret_cast<intptr_t>(pair.data()));
    }
}

void TblSetupFree::readFromTableData(const TableData& record, InsertTable* table)
{
    m_segmentStyle = record.segStyle;
    if (!table) return;
    for (int32_t i = 0; i < kColumns; ++i) {
        const char16_t* text = nullptr;
        table->getValue(0, i, &text);
        if (text) EscapeLineFeeds(text, m_headers[static_cast<size_t>(i)]);
    }
    // A sum row the table has no caption for is not drawn.
    const struct {
        int32_t* on;
        std::u16string* caption;
    } sums[] = {{&m_sumLengthRow, &m_sumLengthCaption}, {&m_sumMassRow, &m_sumMassCaption}};
    for (int32_t row = 0; row < 2; ++row) {
        const char16_t* text = nullptr;
        table->getValue(kSumCaptionCode, row, &text);
        *sums[row].on = text ? 1 : 0;
        if (text) EscapeLineFeeds(text, *sums[row].caption);
    }
    takeWidths(*table, m_converter, m_widths.data(), m_fixed.data(), kColumns);
    m_order = takeOrder(*table, kColumns);
    for (int32_t k = 0; k < kUnitSlots; ++k) table->getValue(8, k, &m_units[static_cast<size_t>(k)]);
    for (int32_t i = 0; i < kPrecisions; ++i) table->getValue(11, i, &m_precisions[static_cast<size_t>(i)]);
}

void TblSetupFree::fillColumnStrip(TZToolBar& strip, int32_t relayout)
{
    if (m_hWnd) UpdateData(TRUE);
    for (const std::u16string& header : m_headers) strip.addColumn(header.c_str(), false);
    strip.setOrder(m_order);
    for (uint32_t c = 0; c < kColumns; ++c) strip.showColumn(c, true, false);
    if (relayout == 1) strip.layout(nullptr, true);
}

// ---------------------------------------------------------------- the dialog

void TblSetupFree::DoDataExchange(CDataExchange* dx)
{
    TblSetup::DoDataExchange(dx);
    DDX_Control(dx, kSegmentStyleBox, m_segmentStyleBox);
    for (int32_t i = 0; i < kColumns; ++i) {
        const size_t c = static_cast<size_t>(i);
        DDX_Control(dx, kWidthEdits[kColumns - 1 - i], m_widthEdits[c]);
        CString header(m_headers[c].c_str());
        DDX_Text(dx, kHeaderEdits[i], header);
        m_headers[c] = header.GetString();
        DDX_Check(dx, kFixedBoxes[i], m_fixed[c]);
    }
    CString sumLength(m_sumLengthCaption.c_str()), sumMass(m_sumMassCaption.c_str());
    DDX_Text(dx, kSumLengthControls[1], sumLength);
    DDX_Text(dx, kSumMassControls[1], sumMass);
    m_sumLengthCaption = sumLength.GetString();
    m_sumMassCaption = sumMass.GetString();
    DDX_Check(dx, kSumLengthControls[0], m_sumLengthRow);
    DDX_Check(dx, kSumMassControls[0], m_sumMassRow);
    DDX_CBIndex(dx, kSegmentStyleBox, m_segmentStyle);
    for (int32_t k = 0; k < kUnitSlots; ++k) DDX_CBIndex(dx, kUnitBoxes[k], m_units[static_cast<size_t>(k)]);
    for (int32_t i = 0; i < kPrecisions; ++i) DDX_CBIndex(dx, kPrecisionBoxes[i], m_precisions[static_cast<size_t>(i)]);
}

BOOL TblSetupFree::OnInitDialog()
{
    // The lists before the first exchange selects the stored indexes in them.
    if (CWnd* box = GetDlgItem(kSegmentStyleBox))
        for (int32_t i = 0; i < kSegmentStyles; ++i)
            box->SendMessage(CB_ADDSTRING, 0, reinterpret_cast<LPARAM>(TableDialogText(kFirstSegmentStyleText + i).c_str()));
    const bool texts = GetModuleHandleW(u"PvReoODBC.dll") != nullptr;
    const auto text = [texts](int32_t id) { return texts ? LoadDbText(id) : std::u16string(); };
    for (int32_t k = 0; k < kUnitSlots; ++k) {
        CWnd* box = GetDlgItem(kUnitBoxes[k]);
        if (!box) continue;
        const std::vector<int32_t> ids = k == 4 ? std::vector<int32_t>{6739} : std::vector<int32_t>{6736, 6737};
        for (int32_t id : ids) box->SendMessage(CB_ADDSTRING, 0, reinterpret_cast<LPARAM>(text(id).c_str()));
    }
    for (int box : kPrecisionBoxes) AddPrecisionEntries(GetDlgItem(box));
    TblSetup::OnInitDialog();
    TranslateTableDialog(m_hWnd, IDD);
    enableWidths();
    setSetupIcon();
    for (tables::EditAlongScale& edit : m_widthEdits) edit.showValue();
    enableSumRows();
    return TRUE;
}

void TblSetupFree::enableWidths()
{
    for (int32_t i = 0; i < kColumns; ++i)
        if (CWnd* width = GetDlgItem(kWidthEdits[i])) width->EnableWindow(m_fixed[static_cast<size_t>(i)] == 1);
}

void TblSetupFree::enableSumRows()
{
    for (const auto& [controls, on] : {std::pair{kSumLengthControls, m_sumLengthRow}, std::pair{kSumMassControls, m_sumMassRow}})
        for (int k = 1; k < 4; ++k)
            if (CWnd* control = GetDlgItem(controls[k])) control->EnableWindow(on == 1);
}

BOOL TblSetupFree::OnCommand(WPARAM wParam, LPARAM lParam)
{
    const int id = LOWORD(wParam);
    if (HIWORD(wParam) == BN_CLICKED) {
        for (int box : kFixedBoxes)
            if (box == id) {
                UpdateData(TRUE);
                enableWidths();
                return TRUE;
            }
        if (id == kSumLengthControls[0] || id == kSumMassControls[0]) {
            UpdateData(TRUE);
            enableSumRows();
            return TRUE;
        }
        if (id == kHelp) {
            ShowHelpTopic(m_hWnd, kHelpTopic);
            return TRUE;
        }
    }
    return TblSetup::OnCommand(wParam, lParam);
}
