#include "DescPreview.h"

#include <algorithm>
#include <iterator>

#include "CallFunctions.h"
#include "ConcreteExports.h"
#include "DescDialogsFrame.h"
#include "DescriptionExports.h"
#include "LayerDialogs.h"
#include "win/module.h"

static_assert(kPreviewLineRoom == static_cast<size_t>(kDescPreviewLine), "the plug-in's preview line");

void CopyDescText(const char16_t* text, char16_t* buffer, size_t room)
{
    if (!buffer || room == 0) return;
    size_t n = 0;
    if (text)
        while (n + 1 < room && text[n]) ++n;
    std::copy_n(text ? text : u"", n, buffer);
    buffer[n] = 0;
}

void RefreshDescPreview(CDialog& dialog, const DescDialogData& record, char16_t* upper, char16_t* lower,
                        CItemButton& preview, const char16_t* caption, bool itemLess)
{
    HMODULE plugin = LoadLibraryW(kDescPluginFile);
    bool computed = false;
    if (!plugin) {
        ShowDescText(dialog.GetSafeHwnd(), kTextModuleMissing);
    } else if (itemLess) {
        if (auto params = GetProcAs<ItemlessParamsFunction>(plugin, "ItemlessParams")) {
            params(record.mask, upper, lower, record.cutKind, static_cast<const OdDbObjectIdArray*>(record.context));
            computed = true;
        }
    } else if (auto params = GetProcAs<ModelessParamsFunction>(plugin, "ModelessParams")) {
        params(record.mask, upper, lower, record.cutKind, record.describedObject);
        computed = true;
    }
    if (plugin && !computed) ShowDescText(dialog.GetSafeHwnd(), kTextExportMissing);
    if (computed) {
        upper[kPreviewLineRoom - 1] = lower[kPreviewLineRoom - 1] = 0;
        preview.setTexts(upper, lower);
        preview.setItemNumber(record.itemNumber);
        dialog.SetWindowText(caption);
    }
    if (plugin) FreeLibrary(plugin);
    dialog.Invalidate();
}

int32_t ChooseDescMask(HWND owner, const char16_t* mask, uint32_t& shape, uint32_t& reference, char16_t* buffer,
                       int32_t mode)
{
    uint32_t newShape = shape, newReference = reference;
    char16_t chosen[kMaskRoom] = {};
    int32_t answer = -1;
    try {
        answer = CallByName<ConcreteExport::SelDescriptionMask>(owner, u"PvReoConcrete.dll", "SelDescriptionMask",
                                                                int32_t{-1}, mask, u"", int32_t{1}, &newShape,
                                                                &newReference, chosen,
                                                                static_cast<int32_t>(kMaskRoom), owner, mode);
    } catch (...) {
        return -1;
    }
    if (answer < 0) return answer;
    shape = newShape;
    reference = newReference;
    chosen[kMaskRoom - 1] = 0;
    CopyDescText(chosen, buffer, kMaskRoom);
    return answer;
}

int32_t RunDescLayerDialog(HWND owner, DescDialogData& record, int32_t helpTopic, bool oneLayer)
{
    try {
        if (oneLayer) return RunOneLayerDialog(owner, record.fourthLayer, helpTopic);
        char16_t* const buffers[5] = {record.mainLayer, record.secondLayer, record.thirdLayer, record.fourthLayer,
                                      nullptr};
        return RunLayerDialog(owner, buffers, helpTopic);
    } catch (...) {
        CallMsgBoxEx(owner, u"Exception in LayerDialog", kIconWarning);
        return 0;
    }
}

void ShowSchemeSettings(void* schemeCutParams, HWND owner)
{
    using ShowDlgCutFunction = void (*)(void* params, HWND owner);
    if (!schemeCutParams) return;
    HMODULE summary = LoadLibraryW(u"PvReoBarSummary.dll");
    if (!summary) return;
    if (auto show = GetProcAs<ShowDlgCutFunction>(summary, "showDlgCut")) {
        try {
            show(schemeCutParams, owner);
        } catch (...) {
            FreeLibrary(summary);
            throw;
        }
    }
    FreeLibrary(summary);
}

void ShowLoadError() { CallMsgBoxEx(nullptr, u"Error loading module", kIconWarning); }

LRESULT CSelfEndingDialog::WindowProc(UINT message, WPARAM wParam, LPARAM lParam)
{
    ++m_depth;
    const LRESULT result = CDialog::WindowProc(message, wParam, lParam);
    if (--m_depth == 0 && m_endRequested) {
        m_endRequested = false;
        endNow();  // deletes this object: nothing of it is touched after
    }
    return result;
}

CDescRecordDialog::CDescRecordDialog(UINT templateId, CWnd* mainWindow, HWND viewWindow, CResourceTzr* resources,
                                     DescDialogData* record)
    : CSelfEndingDialog(templateId, mainWindow), m_template(templateId), m_record(record), m_mainWindow(mainWindow),
      m_viewWindow(viewWindow), m_resources(resources)
{
}

// The derived dialog destroys its window while its own members still live.
CDescRecordDialog::~CDescRecordDialog() { delete m_resources; }

bool CDescRecordDialog::open()
{
    if (!Create(m_template, m_mainWindow)) return false;
    if (m_record->text)
        CopyDescText(m_record->text, m_caption, std::size(m_caption));
    else
        GetWindowText(m_caption, static_cast<int>(std::size(m_caption)));
    refreshPreview();
    ShowWindow(SW_SHOW);
    return true;
}

bool EndDescDialog(CDialog*& slot)
{
    if (!slot) return false;
    CDialog* dialog = slot;
    slot = nullptr;
    dialog->DestroyWindow();
    delete dialog;
    return true;
}
