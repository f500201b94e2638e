// The modeless dialog that edits one description open for writing: its mask and its description layer,
// previewed for a set of objects without the item bubble; every choice goes at once into the description.
#pragma once

#include "DescDialogData.h"
#include "DescPreview.h"
#include "ItemButton.h"
#include "UiKit.h"
#include "ui/afx.h"

class CItemLessDialog : public CDescRecordDialog {
public:
    enum { IDD = 1095 };
    // The holder is the dialog's: its destructor deletes it.
    CItemLessDialog(CWnd* mainWindow, HWND viewWindow, CResourceTzr* resources, DescDialogData* record);
    ~CItemLessDialog() override;

    void refreshPreview() override;
    CItemButton& preview() { return m_preview; }

protected:
    void DoDataExchange(CDataExchange* dx) override;
    BOOL OnInitDialog() override;
    void OnCancel() override;
    void endNow() override;
    void OnMask();
    void OnLayer();
    void OnHelp();
    DECLARE_MESSAGE_MAP()

private:
    CItemButton m_preview;
};

// The open item-less dialog destroyed and deleted; false when none is open.
bool EndItemLessDialog();
