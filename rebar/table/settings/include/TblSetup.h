// The column setup of a table kind: which columns the table has, in which order and width, with which
// headers, units and precisions, and which column carries the sums. A setup object carries these settings
// between the registry, the table and the plug-in; its dialog exists only while the user has it open.
#pragma once

#include <array>
#include <cstdint>
#include <string>
#include <vector>

#include "TableControls.h"
#include "ui/afx.h"

class InsertTable;
class TableData;
class TzRegistry;
class UnitsAndInputs;

class TblSetup : public CDialog {
public:
    TblSetup(UINT templateId, CWnd* parent) : CDialog(templateId, parent) {}

    // Hands the settings to the plug-in.
    virtual void writeToTableData(TableData& record, InsertTable* table) = 0;
    // Takes the settings of an existing table.
    virtual void readFromTableData(const TableData& record, InsertTable* table) = 0;
    // The code the shape page keeps in the record's sum-column field, and its inverse.
    virtual int32_t summaryCode() = 0;
    virtual void setSummaryCode(int32_t code) = 0;
    virtual void saveToRegistry() = 0;
    // The columns onto a strip; laid out again only with `relayout` 1.
    virtual void fillColumnStrip(TZToolBar& strip, int32_t relayout) = 0;
    // A column setup file into the dialog: the file dialog's result (1 loaded, 2 not).
    virtual int32_t loadSetupFile() = 0;

protected:
    // OK stores the settings; Cancel does not.
    void OnOK() override;
    // Icon 135 of the resources as the dialog's big and small icon.
    void setSetupIcon();

    // "COUNTBTN" and "POSBTN" of the open key into `order`; an order of more columns than there are, or
    // naming one that is not, is not this table's and leaves `order` as it was.
    static void readStoredOrder(TzRegistry& registry, int32_t columns, std::vector<uint32_t>& order);
    // The widths to the plug-in (code 1): a fixed column's in drawing units, 0 for the others.
    static void giveWidths(InsertTable& table, UnitsAndInputs* units, const double* widths, const int32_t* fixed,
                           int32_t columns);
    // The widths of a stored table: a non-zero one is taken and marks its column fixed, 0 marks it not
    // fixed and keeps the width.
    static void takeWidths(InsertTable& table, UnitsAndInputs* units, double* widths, int32_t* fixed, int32_t columns);
    // The order of a stored table (code 2); ids outside the columns, or named twice, are dropped.
    static std::vector<uint32_t> takeOrder(InsertTable& table, int32_t columns);

private:
    HICON m_icon = nullptr;
};

// The fifteen columns of a column table; the sums run in column 1 (pieces), 8 (total lengths) or 9
// (total masses). Settings per concrete standard under the current table section.
class TblSetupColumn : public TblSetup {
public:
    static constexpr UINT IDD = 134;
    static constexpr int32_t kColumns = 15;
    static constexpr int32_t kUnitSlots = 11;

    TblSetupColumn(UnitsAndInputs* units, CWnd* parent);
    ~TblSetupColumn() override;

    void writeToTableData(TableData& record, InsertTable* table) override;
    void readFromTableData(const TableData& record, InsertTable* table) override;
    int32_t summaryCode() override;
    void setSummaryCode(int32_t code) override;
    void saveToRegistry() override;
    void fillColumnStrip(TZToolBar& strip, int32_t relayout) override;
    int32_t loadSetupFile() override;

    // The settings as a column setup file holds them, and back; a file that is short, that names more
    // than fifteen columns or an id outside 0-14, or whose text runs past its end is refused (false) and
    // changes nothing.
    std::vector<uint8_t> setupFileImage();
    bool takeSetupFileImage(const uint8_t* data, size_t size);

    const std::vector<uint32_t>& order() const { return m_order; }
    const std::array<int32_t, kColumns>& insertFlags() const { return m_insert; }
    const std::array<int32_t, kColumns>& fixedFlags() const { return m_fixed; }
    const std::array<double, kColumns>& widths() const { return m_widths; }
    const std::array<int32_t, kUnitSlots>& unitChoices() const { return m_units; }
    const std::u16string& headerText(int32_t column) const { return m_headers[static_cast<size_t>(column)]; }
    int32_t precision(int32_t which) const { return which == 0 ? m_precTotalLength : which == 1 ? m_precTotalMass : m_precBarLength; }

protected:
    void DoDataExchange(CDataExchange* dx) override;
    BOOL OnInitDialog() override;
    BOOL OnCommand(WPARAM wParam, LPARAM lParam) override;
    void OnHScroll(UINT code, UINT position, CScrollBar* bar);
    LRESULT OnHeaderCommitted(WPARAM column, LPARAM);
    DECLARE_MESSAGE_MAP()

private:
    void loadSettings();
    void defaults();
    void insertChanged(int32_t column);
    void fixedChanged(int32_t column);
    void refreshStrip();
    void saveSetupFile();

    std::array<EditBox, kColumns> m_headerEdits;
    CScrollBar m_stripScroll;
    std::array<tables::EditAlongScale, kColumns> m_widthEdits;
    TZToolBar m_strip;
    std::array<std::u16string, kColumns> m_headers;
    int32_t m_summaryChoice = 2;
    UnitsAndInputs* m_converter;
    std::vector<uint32_t> m_order;
    std::array<double, kColumns> m_widths{};
    std::array<int32_t, kColumns> m_insert{};
    std::array<int32_t, kColumns> m_fixed{};
    std::array<int32_t, kUnitSlots> m_units{};
    int32_t m_precTotalLength = 3, m_precTotalMass = 3, m_precBarLength = 3;
    int32_t m_ready = 0;
};

// The six columns of a row table; columns 2 and 3 are two forms of the steel-mark column, of which the
// table shows one. Below its body the table adds captioned rows, the left-over row only when asked.
class TblSetupRow : public TblSetup {
public:
    static constexpr UINT IDD = 159;
    static constexpr int32_t kColumns = 6;
    static constexpr int32_t kLines = 5;
    static constexpr int32_t kUnitSlots = 8;

    TblSetupRow(UnitsAndInputs* units, CWnd* parent);
    ~TblSetupRow() override;

    void writeToTableData(TableData& record, InsertTable* table) override;
    void readFromTableData(const TableData& record, InsertTable* table) override;
    int32_t summaryCode() override { return 5; }
    void setSummaryCode(int32_t) override {}
    void saveToRegistry() override;
    void fillColumnStrip(TZToolBar& strip, int32_t relayout) override;
    int32_t loadSetupFile() override { return 0; }

    const std::vector<uint32_t>& order() const { return m_order; }
    const std::array<int32_t, kColumns>& fixedFlags() const { return m_fixed; }
    const std::array<double, kColumns>& widths() const { return m_widths; }
    // "TXT1" to "TXT5", then the row captions "TXT6" to "TXT10".
    const std::u16string& text(int32_t which) const { return which < kLines ? m_headers[which] : m_captions[which - kLines]; }
    int32_t steelMarkType() const { return m_steelMarkType; }
    int32_t drawLeftover() const { return m_drawLeftover; }
    const std::u16string& leftoverText() const { return m_leftoverText; }

protected:
    void DoDataExchange(CDataExchange* dx) override;
    BOOL OnInitDialog() override;
    BOOL OnCommand(WPARAM wParam, LPARAM lParam) override;

private:
    void loadSettings();
    void takeMarkColumn();
    void giveMarkColumn();
    size_t markColumn() const { return m_steelMarkType == 1 ? 3 : 2; }
    std::array<const std::u16string*, kColumns> columnHeaders() const;

    tables::TZEdit m_leftoverEdit{0, 1};
    std::array<tables::EditAlongScale, kLines> m_widthEdits;
    std::array<std::u16string, kLines> m_headers;
    int32_t m_drawClassSteel = 1;
    int32_t m_steelMarkType = 1;
    std::array<std::u16string, kLines> m_captions;
    int32_t m_drawLeftover = 0;
    std::u16string m_leftoverText;
    std::array<int32_t, kColumns> m_fixed{};
    std::array<double, kColumns> m_widths{};
    int32_t m_markFixed = 0;
    double m_markWidth = 0;
    std::vector<uint32_t> m_order;
    std::array<int32_t, kUnitSlots> m_units{};
    std::array<int32_t, kColumns> m_precisions{};
    UnitsAndInputs* m_converter;
};

// The five columns of a free-length table, which lists the segments of the bars of one mark, with its two
// optional sum rows (of the lengths and of the masses) and the style that names the segments.
class TblSetupFree : public TblSetup {
public:
    static constexpr UINT IDD = 162;
    static constexpr int32_t kColumns = 5;
    static constexpr int32_t kUnitSlots = 5;
    static constexpr int32_t kPrecisions = 5;

    TblSetupFree(UnitsAndInputs* units, CWnd* parent);
    ~TblSetupFree() override;

    void writeToTableData(TableData& record, InsertTable* table) override;
    void readFromTableData(const TableData& record, InsertTable* table) override;
    int32_t summaryCode() override { return 3; }
    void setSummaryCode(int32_t) override {}
    void saveToRegistry() override;
    void fillColumnStrip(TZToolBar& strip, int32_t relayout) override;
    int32_t loadSetupFile() override { return 0; }

    const std::vector<uint32_t>& order() const { return m_order; }
    const std::array<int32_t, kColumns>& fixedFlags() const { return m_fixed; }
    const std::array<double, kColumns>& widths() const { return m_widths; }
    const std::u16string& headerText(int32_t column) const { return m_headers[static_cast<size_t>(column)]; }
    const std::u16string& sumLengthCaption() const { return m_sumLengthCaption; }
    const std::u16string& sumMassCaption() const { return m_sumMassCaption; }
    int32_t segmentStyle() const { return m_segmentStyle; }
    int32_t sumLengthRow() const { return m_sumLengthRow; }
    int32_t sumMassRow() const { return m_sumMassRow; }

protected:
    void DoDataExchange(CDataExchange* dx) override;
    BOOL OnInitDialog() override;
    BOOL OnCommand(WPARAM wParam, LPARAM lParam) override;

private:
    void loadSettings();
    void enableWidths();
    void enableSumRows();

    CComboBox m_segmentStyleBox;
    std::array<tables::EditAlongScale, kColumns> m_widthEdits;  // of columns 4, 3, 2, 1, 0
    std::array<std::u16string, kColumns> m_headers;
    std::u16string m_sumLengthCaption, m_sumMassCaption;
    int32_t m_segmentStyle = 1;
    int32_t m_sumLengthRow = 0;
    int32_t m_sumMassRow = 1;
    std::array<int32_t, kColumns> m_fixed{};
    std::array<double, kColumns> m_widths{};
    std::vector<uint32_t> m_order;
    std::array<int32_t, kUnitSlots> m_units{};
    // Decimals of the total length, the sum of masses, the segments, the bar length, the sum of lengths.
    std::array<int32_t, kPrecisions> m_precisions{};
    UnitsAndInputs* m_converter;
};
