// The controls of the table settings library: number edits, the in-place cell edit, the notifying combo
// box, the size edit along the scale, the notifying edit, the column strip and its buttons, and the text
// functions of column captions. The library's TZEdit and EditAlongScale are its own (namespace tables),
// not those of the settings dialogs.
#pragma once

#include <cstdint>
#include <string>
#include <vector>

#include "ui/afx.h"

class UnitsAndInputs;

// Messages to the parent, posted.
inline constexpr UINT kTableEnter = 0x803C, kTableEscape = 0x803D, kTableFocusLost = 0x803E;
inline constexpr UINT kTableNewSelection = 0x8000;  // WM_APP
inline constexpr UINT kTableButtonStep = 0x8001;    // WM_APP + 1: drag steps of a TableButton, EditBox codes

// Backslash followed by n becomes a line feed; any other backslash stays.
void UnescapeLineFeeds(const std::u16string& source, std::u16string& destination);
void EscapeLineFeeds(const std::u16string& source, std::u16string& destination);
// Entry 0, then the first entry equal to the text (case counts); an empty box ends with no selection.
void SelectComboText(CComboBox& combo, const char16_t* text);
// The four precisions "0" to "0.000" into a list whose index is the number of decimals.
void AddPrecisionEntries(CWnd* list);
// Fills a page's client area white, the look of the settings window's pages.
void FillWhite(CWnd& window, CDC* dc);

namespace tables {

// A number edit: mode -1 a length in drawing units through the base plug-in, 0 a real number with a
// fixed count of decimals, 1 an integer. Only digits, the point and backspace can be typed.
class TZEdit : public CEdit {
public:
    TZEdit(int32_t mode, int32_t decimals);
    void setFormat(uint32_t decimals, UnitsAndInputs* units);
    void setNotify(bool on) { m_notify = on; }
    void reformat();
    BOOL PreTranslateMessage(MSG* msg) override;

protected:
    BOOL onKillFocus();
    DECLARE_MESSAGE_MAP()

private:
    void notify(UINT message);

    int32_t m_mode;
    uint8_t m_notify = 0;
    UnitsAndInputs* m_units = nullptr;
    std::u16string m_format;
};

// One text size shown on paper (mode 0) or in the drawing (mode 1); a commit stores it and the partner
// shows it at once.
class EditAlongScale : public CEdit {
public:
    void bind(UnitsAndInputs* units, double* value, int32_t mode, EditAlongScale* partner);
    void setNotify(bool on) { m_notify = on; }
    void showValue();
    void commit();
    BOOL PreTranslateMessage(MSG* msg) override;

protected:
    BOOL onKillFocus();
    DECLARE_MESSAGE_MAP()

private:
    int32_t m_mode = 0;
    uint8_t m_notify = 0;
    double* m_value = nullptr;
    UnitsAndInputs* m_units = nullptr;
    EditAlongScale* m_partner = nullptr;
};

}  // namespace tables

// The edit over a list cell: Enter, Escape and the loss of focus go to the list's parent.
class TZEditEnter : public CEdit {
public:
    BOOL PreTranslateMessage(MSG* msg) override;

protected:
    void OnKillFocus(CWnd* next);
    DECLARE_MESSAGE_MAP()
};

// A combo box that tells its parent of a new selection with WM_APP (its id).
class TZComboNotify : public CComboBox {
protected:
    void onSelChange();
    DECLARE_MESSAGE_MAP()
};

// An edit that reports Enter and the loss of focus with its code (WM_APP + 1, lParam the box).
class EditBox : public CEdit {
public:
    void setCode(int32_t code) { m_code = code; }
    int32_t getCode() const { return m_code; }
    BOOL PreTranslateMessage(MSG* msg) override;

protected:
    void OnKillFocus(CWnd* next);
    DECLARE_MESSAGE_MAP()

private:
    int32_t m_code = 0;  // a box nobody gave a code reports 0
};

// A column button the user drags sideways: 1 pressed, 0 moved, 2 released, 3 cancelled (put back).
class TableButton : public CButton {
public:
    explicit TableButton(int32_t column) : m_column(column) {}
    int32_t getColumn() const { return m_column; }
    void setColumn(int32_t column) { m_column = column; }
    BOOL PreTranslateMessage(MSG* msg) override;

protected:
    void OnLButtonDown(UINT flags, CPoint point);
    void OnMouseMove(UINT flags, CPoint point);
    void OnLButtonUp(UINT flags, CPoint point);
    void OnRButtonDown(UINT flags, CPoint point);
    DECLARE_MESSAGE_MAP()

private:
    bool pushed() const;
    void putBack();
    void post(WPARAM step);

    WINDOWPLACEMENT m_saved{};
    int32_t m_column;
};

// The column strip: one TableButton per visible column, reordered by dragging, scrolled by an attached
// scroll bar. Captions are kept with real line feeds.
class TZToolBar : public CStatic {
public:
    ~TZToolBar() override;
    void clear();
    void addColumn(const char16_t* caption, bool visible);
    void setColumnText(uint32_t column, const char16_t* caption, bool visible);
    void showColumn(uint32_t column, bool visible, bool relayout);
    void setOrder(const std::vector<uint32_t>& order);
    void getOrder(std::vector<uint32_t>& order) const;
    void layout(CFont* font, bool rebuild);
    void setScrollBar(CWnd* bar) { m_scrollBar = bar; }
    void onHScroll(UINT code, UINT position, CScrollBar* bar);

    const std::vector<TableButton*>& buttons() const { return m_buttons; }
    int32_t scrollOffset() const { return m_scrollOffset; }
    bool visible(uint32_t column) const { return column < m_visible.size() && m_visible[column] != 0; }

protected:
    LRESULT OnButtonStep(WPARAM step, LPARAM button);
    void OnHScroll(UINT code, UINT position, CScrollBar* bar) { onHScroll(code, position, bar); }
    BOOL OnEraseBkgnd(CDC* dc);
    void OnPaint();
    void OnDestroy();
    DECLARE_MESSAGE_MAP()

private:
    CRect slot(size_t index) const;
    void relayout();
    void destroyButtons();
    TableButton* makeButton(uint32_t column, UINT id, const CRect& where);

    std::vector<std::u16string> m_texts;
    std::vector<uint32_t> m_visible;
    std::vector<uint32_t> m_order;
    std::vector<TableButton*> m_buttons;
    std::vector<TableButton*> m_saved;
    int32_t m_pitch = 0;
    int32_t m_scrollOffset = 0;
    CWnd* m_scrollBar = nullptr;
    CFont* m_font = nullptr;
};
