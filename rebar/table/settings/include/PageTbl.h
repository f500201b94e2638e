// The pages of the table settings window: the common base with the two record operations the window
// calls on every page, and the error page.
#pragma once

#include <cstdint>
#include <memory>
#include <string>

#include "ColorControls.h"
#include "ComboWithStore.h"
#include "DocumentationDlg.h"
#include "SettingButton.h"
#include "TZConcreteLayer.h"
#include "TblSetup.h"
#include "TableControls.h"
#include "TableData.h"
#include "UnitsAndInputs.h"
#include "ui/afx.h"
#include "ui/afxext.h"

// A page of the settings window. The window stores the page's own settings through OnApply and hands the
// table record to every page in tab order; a page that takes no part keeps the empty operations.
class PageTbl : public CPropertyPage {
public:
    explicit PageTbl(UINT templateId) : CPropertyPage(templateId) {}
    virtual void writeToTableData(TableData& record, InsertTable* table);
    virtual void readFromTableData(const TableData& record, InsertTable* table);

protected:
    // Messages run in the module state the page was made in (the library's, through its entry point), so
    // that what they open comes from its resources.
    LRESULT WindowProc(UINT message, WPARAM wParam, LPARAM lParam) override;

private:
    AFX_MODULE_STATE* m_moduleState = AfxGetModuleState();
};

// The first page: the columns of the table on a strip that only shows them, the setup dialog of the
// table kind, the layer of the table and its inscription. The setup object is made on demand (loading its
// settings) and goes after it has written to a record or run its dialog.
class PageTblShape : public PageTbl {
public:
    PageTblShape(InsertTable* table, int32_t tableKind, UINT templateId);
    ~PageTblShape() override;

    void writeToTableData(TableData& out, InsertTable* table) override;
    void readFromTableData(const TableData& data, InsertTable* table) override;
    BOOL OnApply() override;

    int32_t inscriptionFlag() const { return m_inscriptionFlag; }
    const std::u16string& inscriptionText() const { return m_inscription; }
    TblSetup* setup() const { return m_setup.get(); }
    // The documentation dialog, made on first use and kept with the page.
    DocumentationDlg& documentation();
    int32_t pendingCode() const { return m_pendingCode; }
    // The documentation dialog; a new text style asked for there is made by the plug-in's style command,
    // whose end reopens the dialog at its text settings (0x8002).
    void openDocumentation();
    static void styleChosenCallback(const char16_t* name);

    ComboWithStore m_inscriptionCombo;
    CComboBox m_layers;
    CScrollBar m_stripScroll;
    TZToolBar m_strip;

protected:
    void DoDataExchange(CDataExchange* dx) override;
    BOOL OnInitDialog() override;
    TblSetup& ensureSetup();
    void showStrip();
    void fillLayers();
    void onSetup();
    void onInscription();
    void onLayerChosen();
    void onLayerGroup();
    void onDocumentation() { openDocumentation(); }
    LRESULT OnStyleChosen(WPARAM, LPARAM);
    void OnShowWindow(BOOL show, UINT status);
    void OnHScroll(UINT code, UINT position, CScrollBar* bar);
    BOOL OnEraseBkgnd(CDC* dc);
    DECLARE_MESSAGE_MAP()

    int32_t m_inscriptionFlag = 1;
    std::u16string m_inscription;  // line feeds as backslash and n
    CColorCheck m_inscriptionCheck;
    InsertTable* m_table;
    UnitsAndInputs m_units;
    TZConcreteLayer m_layerServices;
    std::unique_ptr<TblSetup> m_setup;
    std::unique_ptr<DocumentationDlg> m_documentation;
    int32_t m_pendingCode = 0;
    int32_t m_tableKind;
};

// The shape page of column and row tables: with the sum row's text and precision (column tables only).
class PageTblShapeOther : public PageTblShape {
    DECLARE_DYNCREATE(PageTblShapeOther)
public:
    static constexpr UINT IDD = 129;
    explicit PageTblShapeOther(InsertTable* table = nullptr, int32_t tableKind = 1);

    void writeToTableData(TableData& out, InsertTable* table) override;
    void readFromTableData(const TableData& data, InsertTable* table) override;
    BOOL OnApply() override;

    const std::u16string& sumText() const { return m_sumText; }
    int32_t sumPrecision() const { return m_sumPrecision; }

    ComboWithStore m_sumCombo;

protected:
    void DoDataExchange(CDataExchange* dx) override;
    BOOL OnInitDialog() override;

private:
    std::u16string m_sumText;
    int32_t m_sumPrecision = 3;
    CColorBox m_frame;
    CColorStatic m_labels[2];
};

// The marks a free-length table can be made for, in increasing order; each entry carries its image (0 the
// mark is taken, 1 not) in its item data.
class MarkList : public CComboBox {
public:
    void setImages(CImageList* images) { m_images = images; }
    CImageList* images() const { return m_images; }
    int image(int entry) const { return static_cast<int>(GetItemData(entry)); }

private:
    CImageList* m_images = nullptr;
};

// The shape page of free-length tables: the mark the table is made for, the caption of the mark and the
// style of the diameter. The table never has an inscription of its own.
class PageTblShapeFree : public PageTblShape {
    DECLARE_DYNCREATE(PageTblShapeFree)
public:
    static constexpr UINT IDD = 163;
    explicit PageTblShapeFree(InsertTable* table = nullptr, int32_t tableKind = 3);

    void writeToTableData(TableData& out, InsertTable* table) override;
    void readFromTableData(const TableData& data, InsertTable* table) override;
    BOOL OnApply() override;
    // One entry of the mark list, before the first greater mark; a negative mark is the entry that picks
    // the mark in the drawing.
    virtual void addMark(int32_t mark, int32_t flag);

    const std::u16string& itemCaption() const { return m_itemCaption; }
    int32_t diameterStyle() const { return m_diameterStyle; }
    // The mark of the selected entry, 0 for none or the picking entry.
    int32_t selectedMark() const;

    MarkList m_marks;

protected:
    void DoDataExchange(CDataExchange* dx) override;
    BOOL OnInitDialog() override;

private:
    std::u16string m_itemCaption;  // line feeds as backslash and n
    int32_t m_diameterStyle = 1;
    CColorStatic m_labels[3];
    CColorBox m_frame;
    CImageList m_images;
};

// The page, the frame and the look of the table: a standard format or a free size, the four borders, the
// corner sign, the zig-zag frame, the rotated schemes, the orientation of a free-length table, and the
// text and line records of the table's appearance. Sizes are kept in the base plug-in's stored unit and
// handed to the plug-in in drawing units.
class PageTblFormat : public PageTbl {
    DECLARE_DYNCREATE(PageTblFormat)
public:
    static constexpr UINT IDD = 153;
    // The eight standard formats of combo 1016.
    static constexpr int32_t kFormats = 8;

    explicit PageTblFormat(InsertTable* table = nullptr, int32_t tableKind = 1);
    ~PageTblFormat() override;

    void writeToTableData(TableData& out, InsertTable* table) override;
    void readFromTableData(const TableData& data, InsertTable* table) override;
    BOOL OnApply() override;

    const TableData& record() const { return m_record; }
    int32_t corner() const { return m_corner; }
    int32_t scheme() const { return m_scheme; }
    int32_t alternate() const { return m_alternate; }
    int32_t form1() const { return m_form1; }
    int32_t form2() const { return m_form2; }
    int32_t orientationMode() const { return m_orientMode; }
    int32_t pendingCode() const { return m_pendingCode; }
    const std::u16string& pendingStyleName() const { return m_pendingStyle; }

    // The appearance dialog on a copy of the page's record; OK takes the copy. A new text style asked for
    // is made by the plug-in's style command, whose end reopens the dialog (0x8003).
    void openAppearance();
    // Called once by the plug-in when its style command ends, with the style then current.
    static void styleChosenCallback(const char16_t* name);

protected:
    void DoDataExchange(CDataExchange* dx) override;
    BOOL OnInitDialog() override;
    void onCorner();
    void onFormat();
    void onAppearance() { openAppearance(); }
    LRESULT OnAppearanceMessage(WPARAM, LPARAM)
    {
        openAppearance();
        return 0;
    }
    BOOL OnEraseBkgnd(CDC* dc);
    HBRUSH OnCtlColor(CDC* dc, CWnd* window, UINT kind);
    DECLARE_MESSAGE_MAP()

private:
    void readSettings();
    void cornerState();
    void formatState();
    void showSizes();

    SettingButton m_picture;
    tables::EditAlongScale m_widthDrawing, m_widthPaper, m_heightDrawing, m_heightPaper, m_cornerDrawing,
        m_cornerPaper, m_off1Drawing, m_off1Paper, m_off2Drawing, m_off2Paper, m_off3Drawing, m_off3Paper,
        m_off4Drawing, m_off4Paper;
    CColorBox m_frames[3];
    CColorStatic m_labels[5];
    CColorRadio m_radios[4];
    CColorStatic m_sizeLabels[3];
    CColorCheck m_checks[3];
    std::u16string m_pendingStyle;
    UnitsAndInputs m_units;
    TableData m_record;
    int32_t m_tableKind;
    int32_t m_pendingCode = 0;
    int32_t m_corner = 0, m_scheme = 0, m_alternate = 1, m_form1 = 0, m_form2 = 0, m_orientMode = 0;
    CBrush m_white;
};

// The messages about the table: each row the message (with the icon of its kind), two details and the
// kind's name.
class PageTblError : public PageTbl {
public:
    static constexpr UINT IDD = 154;
    explicit PageTblError(InsertTable* table);

    // Appends a row; a null message shows the default message, line feeds show as blanks.
    void addEntry(const char16_t* message, const char16_t* firstDetail, const char16_t* secondDetail,
                  uint8_t information);

    CListCtrl m_list;

protected:
    void DoDataExchange(CDataExchange* dx) override;
    BOOL OnInitDialog() override;

private:
    InsertTable* m_table;
    std::u16string m_informationKind, m_errorKind, m_defaultMessage;
    CImageList m_images;
};
