// The numbering pages of the bar and mesh marks (templates 121 and 124) and their common base ComPage, a
// page with a units object that can ask the drawing for a length. A page works on copies of its record's
// values while the sheet is open and writes them into the record only in OnApply (the sheet's OK). A pick
// button keeps its caption as the prompt and closes the sheet with its code; the sheet's entry point hands
// the code back (onResultCode) after the sheet has closed, and the reopened page shows the picked value.
#pragma once

#include <cstdint>
#include <string>

#include "BarPreviews.h"
#include "EditAlongScale.h"
#include "EditDialogControls.h"
#include "TZEdit.h"
#include "UnitsAndInputs.h"
#include "ui/afx.h"

class TZDataIteming;
class TZDataItemingBar;
class TZDataItemingNet;

class ComPage : public CPropertyPage {
public:
    explicit ComPage(UINT templateId = 0);
    ~ComPage() override;

    UINT templateId() const { return m_templateId; }
    const std::u16string& prompt() const { return m_prompt; }
    // A pick code handed back by the sheet; a page acts on its own codes only.
    virtual void onResultCode(int32_t code);
    // Asks the drawing for a distance with the kept prompt, the stored size in drawing units as default;
    // a given distance becomes the stored size, anything else leaves it.
    void pickLength(double* stored);

protected:
    UnitsAndInputs m_units;  // without a record: the current drawing's settings
    std::u16string m_prompt;

private:
    UINT m_templateId;
};

// What the two numbering pages share: text styles, heights and width factors of the number and the
// description, the boundary marks, the reference line, the text direction and the edge distance.
class ItemingPage : public ComPage {
public:
    // The working lengths shared by both pages, each edited by a pair (paper, drawing).
    enum Length { kNumberHeight, kDescHeight, kMarkSize, kEdgeDistance, kLineLength, kLengths };
    // Room for the longest name the base plug-in's text style dialog writes (259 characters and the end).
    static constexpr int kStyleBuffer = 260;

    double workingLength(int i) const { return m_lengths[i]; }
    BoundarySign& mark(int i) { return m_marks[i]; }

protected:
    ItemingPage(UINT templateId, TZDataIteming& record, int32_t sizeMode, int32_t edgeDistance, int32_t lineCode,
                int32_t edgeCode);

    void DoDataExchange(CDataExchange* dx) override;
    BOOL OnInitDialog() override;
    BOOL OnApply() override;

    // The page's own enabling rules in its order, its preview, its multiplier edit and its own fields.
    virtual void runRules() = 0;
    virtual CWnd& preview() = 0;
    virtual HWND multiplierEdit() const = 0;
    virtual void takeMultiplier() = 0;
    virtual void applyOwn() = 0;

    // With size mode 1 the paper edit is typed into, otherwise the drawing edit; neither when `on` is false.
    void bySizeMode(EditAlongScale& paper, EditAlongScale& drawing, bool on = true);
    void enable(UINT id, bool on);
    void sizeModeRule();
    void referenceLineRule();
    void boundaryMarkRule();
    void closeForPick(UINT button, int32_t code);
    bool isTyped() const { return m_sizeMode == 1; }

    TZDataIteming& m_common;
    int32_t m_sizeMode, m_edgeDistance;
    double m_lengths[kLengths] = {};
    int m_attachLine = 0, m_attachLinePerp = 0, m_alongPos = 0, m_rotated = 0;
    EditAlongScale m_pairs[2 * kLengths];

private:
    void onReferenceLine();
    void onRepaint();
    void onBoundaryMarks();
    void onNumberStyle();
    void onDescStyle();
    void onPickLine();
    void onPickEdge();
    LRESULT onNotify(WPARAM, LPARAM control);
    void chooseStyle(bool number);
    void fillStyles(const std::u16string& number, const std::u16string& description);
    std::u16string selectedStyle(CComboBox& list, int index) const;

    int32_t m_lineCode, m_edgeCode;
    CString m_widthNumber, m_widthDesc;
    int m_numberStyle = -1, m_descStyle = -1;
    CComboBox m_numberStyles, m_descStyles;
    TZEdit m_widthNumberEdit, m_widthDescEdit;
    CButton m_perpendicular;
    BoundarySign m_marks[3];  // BoundMark, BoundMarkOnObject, BoundMarkFree

    DECLARE_MESSAGE_MAP()
};

class BarIteming : public ItemingPage {
public:
    static constexpr UINT IDD = 121;
    static constexpr int32_t kPickLine = 16, kPickEdge = 18, kPickCircle = 20;

    BarIteming(TZDataItemingBar* record, int32_t sizeMode, int32_t edgeDistance);
    void onResultCode(int32_t code) override;
    CircSlide& circle() { return m_circle; }
    double workingDiaCircle() const { return m_diaCircle; }
    double workingMultiplier() const { return m_multiplier; }

protected:
    void DoDataExchange(CDataExchange* dx) override;
    void runRules() override;
    CWnd& preview() override { return m_circle; }
    HWND multiplierEdit() const override { return m_multiplierEdit.GetSafeHwnd(); }
    void takeMultiplier() override;
    void applyOwn() override;

private:
    void circleRule();
    void onDiaType();
    void onPickCircle();

    TZDataItemingBar& m_record;
    double m_diaCircle, m_multiplier;
    int m_diaType;
    CString m_multiplierText;
    TZEdit m_multiplierEdit;
    EditAlongScale m_circlePair[2];
    CircSlide m_circle;

    DECLARE_MESSAGE_MAP()
};

class NetIteming : public ItemingPage {
public:
    static constexpr UINT IDD = 124;
    static constexpr int32_t kPickLine = 17, kPickEdge = 19, kPickWidth = 21, kPickHeight = 22;

    NetIteming(TZDataItemingNet* record, int32_t sizeMode, int32_t edgeDistance);
    void onResultCode(int32_t code) override;
    BoxSlide& box() { return m_box; }
    double workingBoxWidth() const { return m_boxWidth; }
    double workingBoxHeight() const { return m_boxHeight; }

protected:
    void DoDataExchange(CDataExchange* dx) override;
    void runRules() override;
    CWnd& preview() override { return m_box; }
    HWND multiplierEdit() const override { return m_multiplierEdit.GetSafeHwnd(); }
    void takeMultiplier() override;
    void applyOwn() override;

private:
    void widthRule();
    void heightRule();
    void onAlongText();
    void onMultHeight();
    void onPickWidth();
    void onPickHeight();

    TZDataItemingNet& m_record;
    double m_boxWidth, m_boxHeight, m_multiplier;
    int m_alongText, m_multHeight;
    CString m_multiplierText;
    TZEdit m_multiplierEdit;
    EditAlongScale m_widthPair[2], m_heightPair[2];
    BoxSlide m_box;

    DECLARE_MESSAGE_MAP()
};
