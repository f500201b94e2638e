// The edit dialog of descriptions that exist: a preview of the record's mask, the mask choice and the
// layers; every accepted choice goes at once to the caller's callbacks, OK or Cancel decides the caller.
#pragma once

#include <cstdint>

#include "DescDialogData.h"
#include "DescPreview.h"
#include "ItemButton.h"
#include "ui/afx.h"

class CDescEditDial : public CDialog {
public:
    enum { IDD = 143 };
    CDescEditDial(CWnd* parent, DescDialogData* record);

    CItemButton& preview() { return m_preview; }

protected:
    void DoDataExchange(CDataExchange* dx) override;
    BOOL OnInitDialog() override;
    void OnMask();
    void OnLayers();
    DECLARE_MESSAGE_MAP()

private:
    void refreshTexts();

    CItemButton m_preview;
    DescDialogData* m_record;
    char16_t m_upper[kPreviewLineRoom] = {};
    char16_t m_lower[kPreviewLineRoom] = {};
    char16_t m_caption[100] = {};
};
