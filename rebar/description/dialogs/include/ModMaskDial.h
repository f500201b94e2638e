// The modeless mask dialog beside the semi-automatic description: the preview of the record's mask, the
// mask choice, the four layers, the reference line and the droop schemes, and the finish button that
// answers the command's waiting prompt. It keeps its last settings under "Description\Manual desc".
#pragma once

#include <cstdint>

#include "DescDialogData.h"
#include "DescPreview.h"
#include "ItemButton.h"
#include "UiKit.h"
#include "ui/afx.h"

// The private message the dialog answers with its hovering flag.
inline constexpr UINT kMaskDialogHoverQuery = 0x7101;

class ModMaskDial : public CDescRecordDialog {
public:
    enum { IDD = 129 };
    // The holder is the dialog's: its destructor deletes it.
    ModMaskDial(CWnd* mainWindow, HWND viewWindow, CResourceTzr* resources, DescDialogData* record);
    ~ModMaskDial() override;

    void refreshPreview() override;
    CItemButton& preview() { return m_preview; }
    bool hovering() const { return m_hovering; }

protected:
    void DoDataExchange(CDataExchange* dx) override;
    BOOL OnInitDialog() override;
    void OnCancel() override;
    void endNow() override;
    void OnMask();
    void OnHelp();
    void OnLayers();
    void OnFinish();
    void OnDroop();
    void OnMouseMove(UINT flags, CPoint point);
    void OnTimer(UINT_PTR id);
    void OnDestroy();
    LRESULT OnHoverQuery(WPARAM, LPARAM);
    DECLARE_MESSAGE_MAP()

private:
    void readRegistry();
    void writeRegistry();
    void fillLayers();

    CButton m_droop;
    CButton m_refLine;
    CItemButton m_preview;
    bool m_hovering = false;
};

// The open mask dialog destroyed (its window's end writes the registry) and deleted; false when none is
// open.
bool EndModMaskDial();
// The mask choice for the open mask dialog (nothing without one).
void ModelessMaskButton();
