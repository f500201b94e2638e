// The bar drawing sheet (template 135): how bars are drawn and seen in cuts (page 127), the description
// masks and numbering switches of single bars (page 136) and of bar rows with the row style, boundary marks
// and row dimensioning (page 137). The pages keep working copies and write the record only when the sheet
// ends with OK; the row dimension settings opened from the row page are stored by their own dialog.
#pragma once

#include <cstdint>

#include "BarPreviews.h"
#include "ColorControls.h"
#include "ConcreteSheet.h"
#include "EditDialogControls.h"
#include "GreekChar.h"
#include "MaskSlide.h"
#include "NumberingPages.h"
#include "RowStyleSlide.h"
#include "SldPosition.h"

class TZDataBarDraw;
class TZDataConcrete;

// A page of the drawing sheets: a white background under its self-drawn controls.
class WhiteConcretePage : public ComPage {
public:
    explicit WhiteConcretePage(UINT templateId) : ComPage(templateId) {}

protected:
    BOOL OnEraseBkgnd(CDC* dc);
    DECLARE_MESSAGE_MAP()
};

class BarDrawCommon : public WhiteConcretePage {
public:
    static constexpr UINT IDD = 127;
    explicit BarDrawCommon(TZDataBarDraw* record);

    BarInCutSld& preview(UINT id);
    int32_t typeProjection() const { return m_typeProjection; }

protected:
    void DoDataExchange(CDataExchange* dx) override;
    BOOL OnInitDialog() override;
    BOOL OnApply() override;

private:
    void onProjection();
    void showProjection();
    LRESULT onSymbolChosen(WPARAM, LPARAM);

    TZDataBarDraw* m_record;
    int m_barDraw, m_barDrawInView, m_typeProjection;
    CColorRadio m_drawRadios[2], m_viewRadios[2], m_projectionRadios[3];
    BarInCutSld m_symbol, m_projection0, m_inCutView, m_inScheme;
    BarThick m_thin, m_thick;
    GreekChar m_diameter;
    CColorBox m_boxes[5];
    CColorStatic m_labels[2];

    DECLARE_MESSAGE_MAP()
};

// What the single-bar and row pages share: a mask chosen for a preview through the mask selection.
class MaskPage : public WhiteConcretePage {
protected:
    using WhiteConcretePage::WhiteConcretePage;
    // The mask selection over the bar masks, titled by the button's text; with options it edits the two
    // numbering values too. The chosen mask goes into the preview on OK; true then.
    bool chooseMask(UINT button, MaskSlide& preview, bool withOptions, int32_t* markInCircle,
                    int32_t* withoutRefLine);
};

class BarDrawSingle : public MaskPage {
public:
    static constexpr UINT IDD = 136;
    explicit BarDrawSingle(TZDataBarDraw* record);

    MaskSlide& mask(int i) { return m_masks[i]; }
    SldPosition& markSample(int i) { return m_marks[i]; }
    int32_t markInCircle() const { return m_markInCircle; }

protected:
    void DoDataExchange(CDataExchange* dx) override;
    BOOL OnInitDialog() override;
    BOOL OnApply() override;

private:
    void onItemingSwitch();
    void enableMaskButtons();
    void onPerpenMask();
    void onParallelMask();
    void onInSpaceMask();

    TZDataBarDraw* m_record;
    int m_itemPerpen, m_itemParallel, m_itemInSpace;
    int32_t m_markInCircle, m_withoutRefLine;
    MaskSlide m_masks[3];
    SldPosition m_marks[3];

    DECLARE_MESSAGE_MAP()
};

class BarDrawRow : public MaskPage {
public:
    static constexpr UINT IDD = 137;
    explicit BarDrawRow(TZDataConcrete* record);

    MaskSlide& mask(int i) { return m_masks[i]; }
    RowStyleSlide& rowStyleSlide() { return m_rowStyle; }
    BoundarySign& boundary(int i) { return m_boundaries[i]; }
    int32_t barRowStyle() const { return m_barRowStyle; }
    int32_t rowDimStyle() const { return m_rowDimStyle; }

protected:
    void DoDataExchange(CDataExchange* dx) override;
    BOOL OnInitDialog() override;
    BOOL OnApply() override;

private:
    void enableRowDimension();
    void enableMaskButtons();
    void onItemingSwitch();
    void onRowDimNone();
    void onRowDimDrawn();
    void onParallel();
    void onRowStyleButton();
    LRESULT onRowStylePicture(WPARAM, LPARAM picture);
    void chooseRowStyle();
    void onPerpenMask();
    void onParallelMask();
    void onDimensionSettings();

    TZDataConcrete* m_record;
    TZDataBarDraw& m_draw;
    int m_itemPerp, m_itemParallel;
    int m_barRowDim, m_descParallel;
    int32_t m_markInCircle, m_withoutRefLine;
    int32_t m_rowDimStyle, m_barRowStyle;
    uint8_t m_firstAndLast, m_firstAndLastDist;
    MaskSlide m_masks[2];
    CColorRadio m_dimRadios[2], m_parallelRadios[2];
    RowStyleSlide m_rowStyle;
    BoundarySign m_boundaries[2];
    SldPosition m_marks[2];
    CColorBox m_boxes[3];
    CColorStatic m_labels[2];

    DECLARE_MESSAGE_MAP()
};

class BarDrawSheet : public ConcreteTabSheet {
public:
    static constexpr UINT IDD = 135;
    static constexpr int kHelpTopic = 97;
    // Bits of the flags: leave out the common page, the single-bar page, the row page.
    static constexpr int32_t kNoCommonPage = 1, kNoSinglePage = 2, kNoRowPage = 4;

    BarDrawSheet(TZDataConcrete* record, int32_t flags, CWnd* parent);
};
