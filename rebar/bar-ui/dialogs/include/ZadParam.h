// The parameters dialog: the dimensioning variants of one shape type as a grid built at run time, a radio
// per variant and a cell per parameter column, greyed where the variant hides the parameter; the variants
// come in two groups, one shown at a time.
#pragma once

#include <cstdint>
#include <memory>
#include <vector>

#include "TtBObr.h"
#include "TtObr.h"
#include "ui/afx.h"

class CTtData;

class CZadParam : public CDialog {
public:
    enum { IDD = 138 };
    static constexpr int kFirstRadioId = 5000;

    explicit CZadParam(CWnd* parent);
    ~CZadParam() override;

    void setInput(int32_t group, int32_t shapeType, int32_t row);
    int32_t getShapeType() const { return m_shapeType; }
    // The chosen row as an index into the whole variant list.
    int32_t getVariant() const;

    BOOL PreTranslateMessage(MSG* msg) override;

    void buildControls(int32_t shapeType);
    void layoutGrid();
    void labelGrid();
    void labelGridSpecial();
    void selectVariant(int32_t row);
    void onToggleGroup();

    int32_t rows() const { return m_rows; }
    int32_t columns() const { return m_columns; }
    int32_t currentRow() const { return m_row; }
    bool secondGroupShown() const { return m_secondGroupShown; }
    bool groupToggled() const { return m_groupToggled; }
    // Null where the control was not made.
    CTtRadio* radio(int row) const;
    CButton* cell(int row, int column) const;
    CStatic* heading(int column) const;  // columns 1 onward

    CTtBObr picture{1};

protected:
    void DoDataExchange(CDataExchange* dx) override;
    BOOL OnInitDialog() override;
    void OnOK() override;
    void onHelp();
    DECLARE_MESSAGE_MAP()

private:
    void destroyControls();
    void label();
    int32_t absoluteIndex(int32_t row) const;

    int32_t m_group = 0;
    int32_t m_shapeType = 0;
    int32_t m_row = 0;
    bool m_secondGroupShown = false;
    bool m_groupToggled = false;
    CTtData* m_record = nullptr;
    int32_t m_firstGroupSize = 0;
    int32_t m_rows = 0, m_columns = 0, m_pointCount = 0, m_coverCount = 0, m_dimensionCount = 0;
    std::vector<std::unique_ptr<CTtRadio>> m_radios;
    std::vector<std::unique_ptr<CButton>> m_cells;
    std::vector<std::unique_ptr<CStatic>> m_headings;
    // The grid's geometry in the dialog's client coordinates.
    int m_left = 0, m_top = 0, m_headingTop = 0, m_cellSize = 0;
    CRect m_headingRect;
};

// Button 1042 of the shape type page: true after OK with the chosen variant (absolute index) in variant,
// which is left as it was after Cancel. The catalogue entry keeps the variant last chosen either way.
bool ChooseShapeVariant(CWnd* page, int32_t group, int32_t shapeType, int32_t row, int32_t& variant);
