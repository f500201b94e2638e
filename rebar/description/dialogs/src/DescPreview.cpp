#include "DescPreview.h"

#include <algorithm>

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
                        CItemButton& preview, const char16_t* caption)
{
    HMODULE plugin = LoadLibraryW(kDescPluginFile);
    if (!plugin) {
        ShowDescText(dialog.GetSafeHwnd(), kTextModuleMissing);
    } else if (auto params = GetProcAs<ModelessParamsFunction>(plugin, "ModelessParams")) {
        params(record.mask, upper, lower, record.cutKind, record.describedObject);
        upper[kPreviewLineRoom - 1] = lower[kPreviewLineRoom - 1] = 0;
        preview.setTexts(upper, lower);
        preview.setItemNumber(record.itemNumber);
        dialog.SetWindowText(caption);
    } else {
        ShowDescText(dialog.GetSafeHwnd(), kTextExportMissing);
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
