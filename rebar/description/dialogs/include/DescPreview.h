// What the description dialogs share: the preview lines of the record's mask through the description
// plug-in, the mask choice of the settings dialog library, and the layer dialog with its exception shown.
#pragma once

#include <cstddef>
#include <cstdint>

#include "DescDialogData.h"
#include "ItemButton.h"
#include "DescDialogsFrame.h"
#include "ui/afx.h"

// Characters of a preview line and of a chosen mask, the terminator included.
inline constexpr size_t kPreviewLineRoom = 60;
inline constexpr size_t kMaskRoom = 300;

// The two lines of the record's mask for its described object (ModelessParams of PvReoDescription.orx), or
// with `itemLess` for the id list in its context (ItemlessParams), into the buffers and the preview, with
// the record's item number; the dialog's caption set and the dialog invalidated. The lines stay as they
// were after text 5068 or 5024 (owner `dialog`) when the plug-in or its export is missing.
void RefreshDescPreview(CDialog& dialog, const DescDialogData& record, char16_t* upper, char16_t* lower,
                        CItemButton& preview, const char16_t* caption, bool itemLess = false);

// SelDescriptionMask of PvReoConcrete.dll from the mask and both flags (in and out), the chosen mask in
// `buffer` (kMaskRoom characters); its answer, 1 when confirmed. -1 after text 5068 or 5024 (owner
// `owner`), and when the settings library raised (it does without its resource library): then neither the
// flags nor the buffer are written.
int32_t ChooseDescMask(HWND owner, const char16_t* mask, uint32_t& shape, uint32_t& reference, char16_t* buffer,
                       int32_t mode);

// The text copied into a buffer of `room` characters with the terminator.
void CopyDescText(const char16_t* text, char16_t* buffer, size_t room);

// The layer dialog of a description's four layers, or with `oneLayer` of its fourth alone; an exception
// inside shows "Exception in LayerDialog" (warning icon, owner `owner`) and answers 0.
int32_t RunDescLayerDialog(HWND owner, DescDialogData& record, int32_t helpTopic, bool oneLayer);

// The droop scheme settings (showDlgCut of PvReoBarSummary.dll) edit the parameters in place; nothing for
// null parameters or a missing library or export.
void ShowSchemeSettings(void* schemeCutParams, HWND owner);

// The modeless dialog of the slot destroyed (its window's end runs) and deleted, the slot cleared; false
// for an empty slot.
bool EndDescDialog(CDialog*& slot);

// "Error loading module" with the warning icon and no owner.
void ShowLoadError();

// A modeless dialog of the library made and remembered in its slot with a resource library of its own on
// the heap (the dialog's to delete): false after "Error loading module" when that cannot be loaded, or
// when the window cannot be made.
template <class Dialog, class Make>
bool OpenModelessDescDialog(CDialog*& slot, Make&& make)
{
    auto* resources = new CResourceTzr(kDescResourceFile);
    if (!resources->isLoaded()) {
        delete resources;
        ShowLoadError();
        return false;
    }
    Dialog* dialog = make(resources);
    slot = dialog;
    if (dialog->open()) return true;
    slot = nullptr;
    delete dialog;
    return false;
}

// A modeless dialog that one of its own buttons ends: the end runs once the handler has returned, so the
// object is never deleted under its own handler.
class CSelfEndingDialog : public CDialog {
public:
    using CDialog::CDialog;

protected:
    void requestEnd() { m_endRequested = true; }
    // Destroys and deletes the dialog (nothing when it is no longer the open one).
    virtual void endNow() = 0;
    LRESULT WindowProc(UINT message, WPARAM wParam, LPARAM lParam) override;

private:
    int m_depth = 0;
    bool m_endRequested = false;
};

// A modeless dialog over the caller's description record beside the host's main and view windows, with a
// resource library of its own.
class CDescRecordDialog : public CSelfEndingDialog {
public:
    // The holder is the dialog's: the destructor deletes it.
    CDescRecordDialog(UINT templateId, CWnd* mainWindow, HWND viewWindow, CResourceTzr* resources,
                      DescDialogData* record);
    ~CDescRecordDialog() override;

    // Creates the window with the main window as parent, sets the caption (the record's text, else the
    // template's) and shows the preview.
    bool open();
    virtual void refreshPreview() = 0;
    DescDialogData& record() { return *m_record; }
    HWND mainWindow() const { return m_mainWindow ? m_mainWindow->GetSafeHwnd() : nullptr; }

protected:
    UINT m_template;
    DescDialogData* m_record;
    CWnd* m_mainWindow;
    HWND m_viewWindow;
    CResourceTzr* m_resources;
    char16_t m_upper[kPreviewLineRoom] = {};
    char16_t m_lower[kPreviewLineRoom] = {};
    char16_t m_caption[100] = {};
};
