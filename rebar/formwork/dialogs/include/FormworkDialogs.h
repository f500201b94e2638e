// The small dialogs of the formwork dialog library: the modeless element drawing dialog that stays open
// while the user draws an outline, the cut selection and the planarize choice.
#pragma once

#include <cstdint>
#include <optional>
#include <string>

#include "CModule.h"
#include "FormworkElementData.h"
#include "PlanarizeData.h"
#include "ui/afx.h"

class TzRegistry;

// The element drawing dialog (template 131): names what is drawn, offers the view's visibility settings
// and help, and hands the drawing phase back to the plug-in on OK (flag 1) or Cancel (0). It never ends
// itself: the restarted command closes it through KillModelessDlg.
class CKresleni : public CDialog {
public:
    enum { IDD = 131 };
    static constexpr int kElementName = 1017, kVisibility = 1018, kPhase = 1047, kHelp = 1001;
    static constexpr UINT kQueryState = 0x7101;

    CKresleni(const FormworkElementData& record, CWnd* parent);
    ~CKresleni() override;

    BOOL OnInitDialog() override;
    void OnOK() override;
    void OnCancel() override;

    FormworkElementData record;

protected:
    void DoDataExchange(CDataExchange* dx) override;
    void PostNcDestroy() override;
    void endPhase(int32_t keep);
    void onVisibility();
    void onHelp();
    LRESULT onQueryState(WPARAM, LPARAM);
    DECLARE_MESSAGE_MAP()

    CStatic phase;
    CButton ok;
    CButton visibility;
    CString elementNameText;
    CString phaseText;
    HICON icon;
    MBarArx bar;
    int32_t queryAnswer = 0;
};

// The open element drawing dialog, null when none is.
extern CKresleni* g_drawingDialog;

// The cut selection (template 133): the names of the current formwork's cuts, one picked.
class CCutsDlg : public CDialog {
public:
    enum { IDD = 133 };
    static constexpr int kCutList = 1043, kHelp = 1001;

    explicit CCutsDlg(CWnd* parent);

    BOOL OnInitDialog() override;
    void OnOK() override;

    // On entry the name to select (empty for none); on OK the selected item's text.
    CString cutName;

protected:
    void DoDataExchange(CDataExchange* dx) override;
    void onDoubleClick() { OnOK(); }
    void onHelp();
    DECLARE_MESSAGE_MAP()

    CButton ok;
    CListBox cutList;
    MBarArx bar;
    HICON icon;
};

// The planarize choice (template 134): a radio group from 1066 and a layer list 1069 filled with the
// drawing's layers; remembered under "PlanarDialog" when accepted.
class CPlanarDialog : public CDialog {
public:
    enum { IDD = 134 };
    static constexpr int kFirstAction = 1066, kLayer = 1069;

    explicit CPlanarDialog(PlanarizeData* record, CWnd* parent = nullptr);

    BOOL OnInitDialog() override;
    void OnOK() override;

protected:
    void DoDataExchange(CDataExchange* dx) override;
    DECLARE_MESSAGE_MAP()

    CComboBox layers;
    int action = -1;
    PlanarizeData* record;
};

namespace FormworkDialogs {

// The drawing dialog's position, "RECT" of "CKresleni": exactly 16 bytes (left, top, right, bottom),
// else nothing.
std::optional<RECT> ReadDrawingDialogRect(TzRegistry& registry);

// The title of the drawing dialog, the text of its control 1047 and the kind named by its refusal, by
// what the record draws; empty for a mode it does not know.
struct DrawingTexts {
    std::u16string title, phase, kind;
};
DrawingTexts DrawingDialogTexts(const FormworkElementData& record);

}  // namespace FormworkDialogs
