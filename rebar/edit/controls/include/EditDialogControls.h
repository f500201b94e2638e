// The edit dialogs' own controls: the boundary mark button, the bitmap button, the paired text-size edit,
// the drawing properties of the edited objects and the combo fill callback. Static, compiled into each
// dialog library that shows them, so every module keeps its own fill target.
#pragma once

#include <cstdint>

#include "EditControls.h"
#include "ui/afx.h"

// One of seven end symbols of a line, stepped by left clicks (6 wraps to 0); it sends no BN_CLICKED, its
// owner reads the state. A state outside 0 to 6 (several marks differ) paints the face alone.
class BoundarySign : public CButton {
public:
    int32_t getState() const { return state; }
    // Without repainting.
    void setState(int32_t value) { state = value; }

    // The symbol of a state drawn into a client rectangle of w x h (the base line with the default pen).
    static void drawSymbol(CDC& dc, int32_t state, int w, int h);

    int32_t state = 0;

protected:
    void OnPaint();
    BOOL OnEraseBkgnd(CDC* dc);
    void OnLButtonDown(UINT flags, CPoint point);
    void OnLButtonDblClk(UINT flags, CPoint point);
    void OnLButtonUp(UINT, CPoint) {}
    void OnMButtonDown(UINT, CPoint) {}
    void OnMButtonUp(UINT, CPoint) {}
    void OnMButtonDblClk(UINT, CPoint) {}
    void OnRButtonDown(UINT, CPoint) {}
    void OnRButtonUp(UINT, CPoint) {}
    void OnRButtonDblClk(UINT, CPoint) {}

private:
    void step();
    DECLARE_MESSAGE_MAP()
};

// An owner-drawn push button showing one bitmap, made at run time.
class CButtonNew : public CButton {
public:
    CButtonNew() = default;
    ~CButtonNew() override;

    // The bitmap from the system's own (null instance) or else from the current resource library; false,
    // and no window, when neither has it or the window cannot be made.
    bool createWithBitmap(CWnd* parent, UINT bitmapId, const RECT& rect, UINT controlId);

    void DrawItem(LPDRAWITEMSTRUCT item) override;

    int32_t bitmapWidth = 0;
    int32_t bitmapHeight = 0;
    HBITMAP bitmap = nullptr;

protected:
    void onClicked();
    DECLARE_MESSAGE_MAP()
};

// One edit of a pair for a text size: the size in the drawing or on paper. Both edits share the dialog's
// two text variables; leaving either (or Enter) rewrites both in their own formats. The edit of the kind
// that the drawing's SizeTextScale setting fixes stays disabled.
class CEditAcadUnit : public CEditNew {
public:
    CEditAcadUnit(bool drawingSize, int32_t inputKind = 2) : CEditNew(inputKind), drawingSize(drawingSize) {}

    void attach(CEditAcadUnit* partner, CString* drawingText, CString* paperText);
    // The number in its own text variable; 0 when none is attached.
    double value() const;
    // Drawing-size edits with both texts attached: both texts from a drawing size.
    void setDrawingValue(double size);
    // Both texts from this edit's window text, then shown in both edits; an empty text empties both.
    void synchronise();

    BOOL PreTranslateMessage(MSG* msg) override;
    void PreSubclassWindow() override;

    bool drawingSize;
    CEditAcadUnit* partner = nullptr;
    CString* drawingText = nullptr;
    CString* paperText = nullptr;

protected:
    void OnKillFocus(CWnd* next);
    void OnEnable(BOOL enable);

private:
    void keepFixedDisabled();
    void showTexts();
    DECLARE_MESSAGE_MAP()
};

// The drawing properties of the edited objects.
class CDrawData {
public:
    CDrawData() = default;
    CDrawData(const CDrawData&) = delete;
    CDrawData& operator=(const CDrawData&) = delete;
    virtual ~CDrawData();

    // Text 6013 of group 13 (empty without the text database).
    bool loadDefaultLayerText();
    // A copy of the text (an empty one for null).
    bool setLayer(const char16_t* text);
    bool setLinetype(const char16_t* text);
    bool setDefaultLayerText(const char16_t* text);
    // The layer when set and not empty, else the default layer text.
    const char16_t* layerOrDefault() const;
    const char16_t* linetype() const { return linetypeText; }

    int32_t color = -1;
    double linetypeScale = 0.0;
    char16_t* layer = nullptr;
    char16_t* linetypeText = nullptr;
    char16_t* defaultLayerText = nullptr;
};

// The combo box that AddToFillCombo fills; set by a dialog around one enumerating call only.
extern CComboBox* fillComboTarget;
// Adds the text to fillComboTarget's list (nothing while no target is set or for a null text).
void AddToFillCombo(const char16_t* text);
