// Opening and closing the one window of a kind that the exports keep in a slot.
#pragma once

#include <new>

#include "BarEditApp.h"

constexpr int32_t kDialogOpened = 1, kDialogFailed = -1, kDialogClosed = 5100;

// Builds a dialog over a freshly loaded resource library. A library that cannot be loaded, or a
// template that yields no window, leaves nothing behind: no loader current, no dialog, an empty slot.
template <class Dialog, class Make>
int32_t OpenDialogInto(Dialog*& slot, HWND owner, const char16_t* resourceFile, Make make)
{
    auto* loader = new (std::nothrow) CResourceTzr(resourceFile);
    if (!loader) return kDialogFailed;
    if (!loader->isLoaded()) {
        delete loader;
        msgBoxById(owner, 5102, 16, resourceFile);
        return kDialogFailed;
    }
    Dialog* dialog = make(loader);
    // A host whose main window is no window of the UI framework gets an unowned window.
    if (!dialog->createWindow(::IsWindow(owner) ? CWnd::FromHandle(owner) : nullptr)) {
        if (dialog->m_hWnd) dialog->DestroyWindow();
        delete dialog;
        return kDialogFailed;
    }
    slot = dialog;
    return kDialogOpened;
}

template <class Dialog>
int32_t CloseDialogSlot(Dialog*& slot)
{
    if (Dialog* dialog = slot) {
        slot = nullptr;
        if (dialog->m_hWnd) dialog->DestroyWindow();
        delete dialog;
    }
    return kDialogClosed;
}
