// The modeless row description dialog beside the row description command: which end bars are described,
// the rated distance, the layout picture, the row style, droop schemes and the layers. Every change goes at
// once into the command's record, whose refresh callback gives the preview's two lines. Its last settings
// stay under "Description\Row description".
#pragma once

#include <cstdint>

#include "DescPreview.h"
#include "ItemButton.h"
#include "RowDescDialogData.h"
#include "RowStyleSlide.h"
#include "UiKit.h"
#include "ui/afx.h"

class CDescRowDial : public CSelfEndingDialog {
public:
    enum { IDD = 136 };
    // The holder is the dialog's: its destructor deletes it.
    CDescRowDial(CWnd* parent, CResourceTzr* resources, RowDescDialogData* record);
    ~CDescRowDial() override;

    // Creates the window, sets the caption, fills the layer names and refreshes.
    bool open();
    // The record's lines, colours and the controls of an arc part again.
    void refresh();
    // The choices into the record, the lines recomputed.
    void apply();
    // The empty layer names from the layer standard; false only when the look-up raised.
    bool fillLayerNames();
    // The row style of the bar drawing settings into the picture; droop schemes only for style 8.
    void readRowStyle();
    RowDescDialogData& record() { return *m_record; }
    CItemButton& preview() { return m_preview; }
    RowStyleSlide& stylePicture() { return m_style; }

protected:
    void DoDataExchange(CDataExchange* dx) override;
    BOOL OnInitDialog() override;
    void endNow() override;
    void OnApply();
    void OnLayout(UINT id);
    void OnStylePicture();
    void OnSchemes();
    void OnLayers();
    void OnCommandLine();
    void OnHelp();
    void OnClose();
    void OnDestroy();
    LRESULT OnCursorQuery(WPARAM, LPARAM);
    DECLARE_MESSAGE_MAP()

private:
    void readRegistry();
    void writeRegistry();
    void makePictures();
    void showLayout(int chosen);

    CButton m_droop, m_schemes, m_ratedGroup, m_rated1, m_rated2, m_rated0, m_layout0, m_layout1, m_layout2;
    CButton m_icon1096, m_icon1097, m_icon101;
    RowStyleSlide m_style;
    CItemButton m_preview;
    int m_suppressFirst = 0, m_suppressLast = 0, m_ratedDist = 1, m_layout = 2;
    CResourceTzr* m_resources;
    CWnd* m_parent;
    char16_t m_upper[kPreviewLineRoom] = {};
    char16_t m_lower[kPreviewLineRoom] = {};
    char16_t m_caption[100] = {};
    RowDescDialogData* m_record;
    HBITMAP m_pictures[6] = {};
};

// The open row dialog: the controls read back, the window destroyed, the object deleted; false when none
// is open.
bool EndDescRowDial();
