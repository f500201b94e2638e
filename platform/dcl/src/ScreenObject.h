// The on-screen objects of a running dialog: the common base ScreenObject, one kind per control, and the
// process-wide control identifiers. A tile owns the one it holds; the dialog functions and the builder
// treat every kind through the base's operations.
#pragma once

#include <cstdint>
#include <string>

#include "Tilework.h"
#include "ui/afx.h"

class Dialog;
class ListOfAttributes;
class TileAttributes;
class TreeNode;

// The identity record every object embeds; nothing in the engine writes it.
class ControlID {
public:
    virtual ~ControlID() = default;
    int64_t m_word = 0;
    std::string m_text;
};

namespace dclctl {
// Control identifiers come from one counter for the whole process: 999 at first, raised before each use,
// back to 1000 after 0xfffe (a command's 16 bits). Labels beside lists, popups and edit boxes take LabelId.
int32_t NextControlId();
constexpr UINT LabelId = 0xffff;
// Layout codes of the attribute queries.
constexpr int32_t Horizontal = 5, Vertical = 6;
}  // namespace dclctl

class ScreenObject {
public:
    ScreenObject();
    // Slots in their order; 0, 1, 2 and 4 are never called by the engine.
    virtual int32_t Spare(int32_t, int32_t, int32_t, int32_t, std::string& text);
    virtual int32_t Reserved1();
    virtual int32_t Reserved2();
    virtual int32_t GetListItem(std::string& text, int32_t index);
    virtual int32_t ValueCopy(std::string& text, int32_t& length);
    virtual int32_t AddListItem(std::string& text);
    virtual int32_t ClientData(void* data);
    virtual int32_t Action(DclCallback callback);
    virtual ~ScreenObject();
    virtual int32_t Create(CWnd* parent) = 0;
    virtual int32_t SetValue(const std::string& key, const std::string& value);
    virtual int32_t GetAttribute(const std::string& name, std::string& text, int32_t length);
    virtual int32_t GetValue(std::string& text, int32_t length);
    virtual int32_t Mode(int32_t mode);
    virtual int32_t Dimensions(int32_t& width, int32_t& height);
    virtual CWnd* Window();
    virtual RECT PlacementRectangle();
    virtual int32_t Focus();

    int32_t SetTileRectangle(int32_t x, int32_t y, int32_t width, int32_t height);
    // The label, with '&' before the mnemonic's first occurrence when the tile is a tab stop.
    std::string LabelWithMnemonic() const;
    // A new packet: client data, a new tile handle, reason -1, no value, the placement rectangle's corner.
    DclCallbackPacket* MakeCallbackPacket();
    static void FreeCallbackPacket(DclCallbackPacket* packet);
    static std::string ValueText(const TileAttributes& record);
    static std::string ValueText(const ControlID& record) { return record.m_text; }

    // The tile's node and the dialog it belongs to (through the tree's root).
    TreeNode* node() const;
    Dialog* dialog() const;
    // Hands an event to the tile's callback, else the dialog's default one, while the dialog runs; the
    // packet and what it holds are freed after the call. A point replaces the packet's corner.
    void Raise(int32_t reason, const std::string& value, const POINT* point = nullptr);
    // Calls the callback with a packet of this tile (the edit box and the button build theirs so).
    void Deliver(DclCallback callback, int32_t reason, const std::string& value, const POINT* point);
    // A box of that size inside the tile rectangle, moved by the alignment and the position code.
    RECT Place(int32_t width, int32_t height) const;
    // The 8-point face the kinds show text in (string 61221, or 61222 for fixed-width lists).
    void MakeFont(bool fixedWidth = false);

    ListOfAttributes* m_attributes = nullptr;
    int32_t m_cancelMark = 0;
    std::string m_value;
    int32_t m_height = 0;
    ControlID m_identity;
    RECT m_rect{};
    void* m_clientData = nullptr;
    DclCallback m_action = nullptr;
    int32_t m_parentLayout = 0;
    int32_t m_inheritedAction = 0;
    HWND m_rememberedRadio = nullptr;
    int32_t m_checked = 0;
    int32_t m_firstRadio = 0;
    int32_t m_position = 0;
    CFont m_font;
    int32_t m_width = 0;
    int32_t m_listIndex = -1;
    int32_t m_listOperation = -1;
    int32_t m_listCounter = 0;
};

// ---------------------------------------------------------------- the dialog window and the edit box

class Dialog : public CDialog, public ScreenObject {
public:
    Dialog();
    ~Dialog() override;
    int32_t Create(CWnd* parent) override;
    int32_t SetValue(const std::string& key, const std::string& value) override;
    CWnd* Window() override { return this; }
    BOOL Create(UINT templateId, CWnd* parent = nullptr) override;
    void OnCancel() override;

    DclCallback m_defaultCallback = nullptr;
    std::string m_number;
    int32_t* m_cell = nullptr;
    int32_t m_running = 0;
    int32_t m_savedDefaultId = 0;
    int32_t m_done = 0;
    ScreenObject* m_cancelTile = nullptr;
};

class EditBox : public CEdit, public ScreenObject {
public:
    explicit EditBox(int32_t parentLayout) { m_parentLayout = parentLayout; }
    ~EditBox() override;
    int32_t Create(CWnd* parent) override;
    int32_t SetValue(const std::string& key, const std::string& value) override;
    int32_t GetValue(std::string& text, int32_t length) override;
    int32_t Mode(int32_t mode) override;
    int32_t Focus() override;
    CWnd* Window() override { return nullptr; }

    // The read-only procedure every edit box without a limit shares: typing, cutting and pasting are
    // swallowed, the rest goes to the procedure kept in the dialog state.
    static LRESULT ReadOnlyProcedure(HWND window, UINT message, WPARAM wParam, LPARAM lParam);

    CStatic m_label;

protected:
    void OnGainFocus();
    void OnLoseFocus();
    void OnChar(UINT character, UINT repeat, UINT flags);
    void RaiseCallback(int32_t reason);
    DECLARE_MESSAGE_MAP()
};

// ---------------------------------------------------------------- the tile controls

class Button : public CButton, public ScreenObject {
public:
    enum Kind : int32_t { Push = 0, Radio = 1, Toggle = 2 };
    Button(int32_t kind, int32_t parentLayout) : m_kind(kind) { m_parentLayout = parentLayout; }
    ~Button() override;
    int32_t Create(CWnd* parent) override;
    int32_t SetValue(const std::string& key, const std::string& value) override;
    int32_t GetValue(std::string& text, int32_t length) override;
    int32_t Mode(int32_t mode) override;
    int32_t Focus() override;
    CWnd* Window() override { return this; }

    int32_t m_kind;

protected:
    void OnClicked();
    UINT OnGetDlgCode();
    void OnKeyDown(UINT key, UINT repeat, UINT flags);
    DECLARE_MESSAGE_MAP()
};

class ImageButton : public CButton, public ScreenObject {
public:
    ImageButton(int32_t kind, int32_t parentLayout) : m_kind(kind) { m_parentLayout = parentLayout; }
    ~ImageButton() override;
    int32_t Create(CWnd* parent) override;
    int32_t Mode(int32_t mode) override;
    void DrawItem(LPDRAWITEMSTRUCT item) override;

    // The drawing of dlg_start_image ... dlg_end_image.
    int32_t StartDrawing();
    int32_t Fill(int32_t x, int32_t y, int32_t width, int32_t height, int32_t colour);
    int32_t Line(int32_t x1, int32_t y1, int32_t x2, int32_t y2, int32_t colour);
    int32_t Slide(int32_t x, int32_t y, int32_t width, int32_t height, const std::string& name);
    int32_t EndDrawing();

    int32_t m_kind;
    std::string m_colourName;
    COLORREF m_fill = 0;
    int32_t m_highlight = 0;
    HDC m_memory = nullptr;
    HBITMAP m_bitmap = nullptr;
    HGDIOBJ m_oldBitmap = nullptr;
    int32_t m_lastX = 0;
    int32_t m_lastY = 0;

protected:
    void PaintBackground(HDC dc, const RECT& area);
    void OnLButtonDown(UINT flags, CPoint point);
    void OnDoubleClicked();
    DECLARE_MESSAGE_MAP()
};

class InactiveCtrl : public CButton, public ScreenObject {
public:
    InactiveCtrl(int32_t horizontal, int32_t boxed, int32_t radio, int32_t concatenation, int32_t paragraph)
        : m_paragraph(paragraph), m_concatenation(concatenation), m_boxed(boxed), m_radio(radio), m_horizontal(horizontal)
    {
    }
    ~InactiveCtrl() override;
    int32_t Create(CWnd* parent) override;
    int32_t GetValue(std::string& text, int32_t length) override;
    int32_t Mode(int32_t) override { return 5100; }
    RECT PlacementRectangle() override { return m_rect; }

    int32_t m_paragraph, m_concatenation, m_boxed, m_radio, m_horizontal;

protected:
    UINT OnGetDlgCode() { return DLGC_STATIC; }
    DECLARE_MESSAGE_MAP()
};

class ListBox : public CListBox, public ScreenObject {
public:
    explicit ListBox(int32_t parentLayout) { m_parentLayout = parentLayout; }
    ~ListBox() override;
    int32_t Create(CWnd* parent) override;
    int32_t GetListItem(std::string& text, int32_t index) override;
    int32_t AddListItem(std::string& text) override;
    int32_t SetValue(const std::string& key, const std::string& value) override;
    int32_t GetValue(std::string& text, int32_t length) override;
    int32_t Mode(int32_t mode) override;
    int32_t Focus() override;

    CStatic m_label;

protected:
    bool multiple() const;
    void OnSelectionChange();
    void OnDoubleClick();
    void OnGainFocus();
    void OnLoseFocus();
    DECLARE_MESSAGE_MAP()
};

class PopUpList : public CComboBox, public ScreenObject {
public:
    explicit PopUpList(int32_t parentLayout) { m_parentLayout = parentLayout; }
    ~PopUpList() override;
    int32_t Create(CWnd* parent) override;
    int32_t GetListItem(std::string& text, int32_t index) override;
    int32_t AddListItem(std::string& text) override;
    int32_t SetValue(const std::string& key, const std::string& value) override;
    int32_t GetValue(std::string& text, int32_t length) override;
    int32_t Mode(int32_t mode) override;
    int32_t Focus() override;

    // An item's fields padded to the tile's tab columns (measured on the display).
    std::string AlignColumns(const std::string& item) const;

    DWORD m_style = 0;
    CWnd* m_parent = nullptr;
    RECT m_combo{};
    CStatic m_label;

protected:
    void OnSelectionChange();
    DECLARE_MESSAGE_MAP()
};

class Slider : public CScrollBar, public ScreenObject {
public:
    explicit Slider(int32_t parentLayout) { m_parentLayout = parentLayout; }
    ~Slider() override;
    int32_t Create(CWnd* parent) override;
    int32_t SetValue(const std::string& key, const std::string& value) override;
    int32_t GetValue(std::string& text, int32_t length) override;
    int32_t Mode(int32_t mode) override;
    int32_t Focus() override;
    RECT PlacementRectangle() override;

    bool vertical() const;
    // The value a scroll position stands for.
    int32_t ValueOf(int32_t position) const;

    int32_t m_big = 0, m_small = 0, m_low = 0, m_high = 0, m_last = 0;

    void HScroll(UINT code, UINT position) { Scroll(code, position); }
    void VScroll(UINT code, UINT position) { Scroll(code, position); }

protected:
    void Scroll(UINT code, UINT position);
    DECLARE_MESSAGE_MAP()
};

class Spacer : public CStatic, public ScreenObject {
public:
    Spacer(int32_t kind, int32_t parentLayout) : m_kind(kind) { m_parentLayout = parentLayout; }
    ~Spacer() override;
    int32_t Create(CWnd* parent) override;
    int32_t GetValue(std::string& text, int32_t length) override;

    int32_t m_kind;
};

class Text : public CStatic, public ScreenObject {
public:
    Text(int32_t kind, int32_t parentLayout) : m_kind(kind) { m_parentLayout = parentLayout; }
    ~Text() override;
    int32_t Create(CWnd* parent) override;
    int32_t SetValue(const std::string& key, const std::string& value) override;
    int32_t GetValue(std::string& text, int32_t length) override;
    int32_t Mode(int32_t mode) override;
    int32_t Focus() override;

    int32_t m_kind;
};

namespace dclctl {
// The text of a window in the ANSI code page (what a code page cannot hold becomes '?').
std::string windowText(HWND window);
void setWindowText(HWND window, const std::string& text);
// The colour of an image tile's colour text, as shown (normal) and highlighted; `dc` is the dialog's.
COLORREF normalColour(const std::string& colour, HDC dc);
COLORREF highlightedColour(const std::string& colour, HDC dc);
// Default button handling of edit and list boxes: one that does not allow accept takes the dialog's
// default button away while it has the focus; one that allows accept gives the saved one back.
void takeDefaultButton(ScreenObject& control);
void giveDefaultButton(ScreenObject& control);
}  // namespace dclctl
