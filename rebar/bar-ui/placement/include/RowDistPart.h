// The distribution of a row of bars in parts: a start offset, parts of equal spaces, an end offset. A
// plug-in's command opens the modeless dialog through the export with its record, refreshes it after it
// changed the data and closes it; the dialog edits the caller's arrays in place and answers the command
// line with a typed keyword after writing its result code.
#pragma once

#include <cstddef>
#include <cstdint>

#include "OdArray.h"
#include "UnitsAndInputs.h"
#include "ui/afx.h"

class RowDistPartDlg;

// Two distributions; `distribution` says which one is shown and edited.
struct RowDistPartState {
    uint32_t distribution = 0;
    double start1 = 0, start0 = 0;
    double end1 = 0, end0 = 0;
    OdArray<double> spacings1, spacings0;
    OdArray<int32_t> counts1, counts0;
};
static_assert(sizeof(RowDistPartState) == 72);

// The caller's record; it may go on with fields of the caller's own.
struct RowDistPartParams {
    int32_t resultCode = 0;  // 5 OK, 6 command 1318, 7 Cancel
    int32_t keepMode = 0;    // read once, as the dialog object is made
    RowDistPartDlg* dialog = nullptr;
    HWND dialogWindow = nullptr;
    HWND parentWindow = nullptr;
    HWND commandWindow = nullptr;
    uint8_t reserved[8] = {};
    // The number of parts changes only through these, so the arrays stay under the caller's management.
    void (*appendSpacing)(OdArray<double>* spacings, double value) = nullptr;
    void (*removeLastSpacing)(OdArray<double>* spacings) = nullptr;
    void (*appendCount)(OdArray<int32_t>* counts, int32_t value) = nullptr;
    void (*removeLastCount)(OdArray<int32_t>* counts) = nullptr;
    double minOffset = 0;
    double minSpacing = 0;
    OdArray<RowDistPartState*> states;  // the last one is the current state
};
static_assert(sizeof(RowDistPartParams) == 104);
static_assert(offsetof(RowDistPartParams, appendSpacing) == 48 && offsetof(RowDistPartParams, states) == 96);

// The number of parts; Enter applies it.
class RowPartNumEd : public CEdit {
public:
    COLORREF greyText = 0, normalText = 0;

protected:
    UINT OnGetDlgCode();
    void OnKeyDown(UINT key, UINT repeat, UINT flags);
    void OnChar(UINT ch, UINT repeat, UINT flags);
    DECLARE_MESSAGE_MAP()
};

class RowDistPartLst : public CListCtrl {
protected:
    BOOL OnCommand(WPARAM wParam, LPARAM lParam) override;
};

// The window procedure put on the list's label editor while a cell is edited.
LRESULT RowDistPartEditProc(HWND window, UINT message, WPARAM wParam, LPARAM lParam);

class RowDistPartDlg : public CDialog {
public:
    static constexpr UINT IDD = 187;
    static constexpr UINT kMsgRefill = 0x8001, kMsgPartCount = 0x8002;

    RowDistPartDlg(RowDistPartParams* record, CWnd* parent);

    void fillList();
    bool isCellEditable(int row, int column) const;

    CString offsetSuffix;
    RowDistPartParams* record;
    UnitsAndInputs units;
    RowDistPartLst list;
    RowPartNumEd partCountEdit;
    int editRow = -1, editColumn = -1;
    int swallowTexts = 0;
    int suppressMoves = 0;
    int distributionRadio = 0;
    int keepModeRadio = 0;

protected:
    void DoDataExchange(CDataExchange* dx) override;
    BOOL OnInitDialog() override;
    void OnOK() override;
    void OnCancel() override;
    BOOL OnCommand(WPARAM wParam, LPARAM lParam) override;

    void onBeginLabelEdit(NMHDR* header, LRESULT* result);
    void onEndLabelEdit(NMHDR* header, LRESULT* result);
    void onCustomDraw(NMHDR* header, LRESULT* result);
    LRESULT onRefill(WPARAM, LPARAM);
    LRESULT onPartCount(WPARAM, LPARAM);
    LRESULT onQuery(WPARAM, LPARAM) { return 1; }
    DECLARE_MESSAGE_MAP()

private:
    void insertColumns();
    void centreOffsets();
    void onDistributionChanged();
    void onKeepModeChanged();
    void applyPartCount();
    void applyCellEdit(int row, int column, const std::u16string& text);
    void reportToCaller(int32_t code);
    void clearEdit();
    CString number(double value);
};

// 1 open, 2 close, 5 and 6 refresh; 1, or 3 when the dialog cannot be shown.
int32_t RunRowDistPartDlg(int32_t command, RowDistPartParams* record);
