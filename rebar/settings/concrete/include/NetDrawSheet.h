// The mesh drawing sheet (template 133): how meshes (page 132) and binder meshes (page 134) are drawn in
// plan, in view, in rows and in cuts, with the line type and the description mask of a mesh in a cut. The
// pages keep working copies and write the record only when the sheet ends with OK.
#pragma once

#include <cstdint>

#include "BarDrawSheet.h"
#include "NetPreviews.h"

class TZDataNetDraw;

// What the two pages share; they differ in their control ids and the record's fields.
class NetDrawPage : public WhiteConcretePage {
public:
    // Room for the longest name the base plug-in's line type dialog writes (259 characters and the end).
    static constexpr int kLineTypeBuffer = 260;

    struct Layout;
    int32_t outline() const { return m_values[0]; }
    int32_t value(int i) const { return m_values[i]; }
    int lineTypeIndex() const { return m_lineTypeIndex; }
    NetDrawSld& outlinePreview() { return m_outline; }
    MaskSlide& mask() { return m_mask; }
    SldPosition& markSample() { return m_markSample; }

protected:
    NetDrawPage(const Layout& layout, TZDataNetDraw* record);

    void DoDataExchange(CDataExchange* dx) override;
    BOOL OnInitDialog() override;
    BOOL OnApply() override;
    void OnShowWindow(BOOL show, UINT status);

private:
    void onOutline();
    void onLineType();
    void onMask();
    // The drawing's line types into the list; the index of the name, 0 when it is not there.
    void refillLineTypes(const CString& name);

    const Layout& m_layout;
    TZDataNetDraw* m_record;
    int m_values[4];
    int m_lineTypeIndex = -1;
    int32_t m_square = 1;
    SldPosition m_markSample;
    MaskSlide m_mask;
    CComboBox m_lineTypes;
    NetDrawSld m_outline;
    NetInCutSld m_inCutThin, m_inCutThick;
    NetRowInViewSld m_rowAsOne, m_rowOfMeshes;
    NetInViewSld m_viewDiagonal, m_viewCircle;
    CColorRadio m_radios[10];
    CColorBox m_boxes[4];
    CColorStatic m_labels[2];

    DECLARE_MESSAGE_MAP()
};

class NetDraw : public NetDrawPage {
public:
    static constexpr UINT IDD = 132;
    explicit NetDraw(TZDataNetDraw* record);
};

class NetDrawBinder : public NetDrawPage {
public:
    static constexpr UINT IDD = 134;
    explicit NetDrawBinder(TZDataNetDraw* record);
};

class SheetNetDraw : public ConcreteTabSheet {
public:
    static constexpr UINT IDD = 133;
    SheetNetDraw(TZDataNetDraw* record, CWnd* parent);

private:
    void onNothing() {}
    DECLARE_MESSAGE_MAP()
};
