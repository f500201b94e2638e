// The row dialog library PvReoBarEdit.dll: its application object, the slots of its four modeless windows,
// the binding it keeps to the bar plug-in, messages by text id, the host message filter, the numeric edit
// of its dialogs and what those dialogs share.
#pragma once

#include <cstdint>
#include <memory>

#include "UiKit.h"
#include "UnitsAndInputs.h"
#include "ui/afx.h"

class HostApiLink;

// Private messages of the library's windows.
constexpr UINT kMsgEnter = 0x8032;         // Enter in an edit
constexpr UINT kMsgEditorCancel = 0x8033;  // Escape or Tab in the list's in-place editor
constexpr UINT kMsgListChanged = 0x8035;   // the list changed (after Delete)
constexpr UINT kMsgCursorInside = 0x7101;  // answered 1 while the cursor is over the dialog

namespace baredit {

// A module held for the binder's life: loaded at once by file name (text 5102 when it cannot be).
class CModule {
public:
    CModule(const char16_t* fileName, bool freeOnDestroy);
    CModule(const CModule&) = delete;
    CModule& operator=(const CModule&) = delete;
    ~CModule();
    bool isLoaded() const { return loaded; }
    // Modules loaded through this class and not yet freed.
    static int loadedCount();

    HMODULE module = nullptr;
    bool loaded = false;
    bool freeOnDestroy;
};

}  // namespace baredit

class CBarEditApp : public CWinApp {
public:
    CBarEditApp();
    BOOL InitInstance() override;
    int ExitInstance() override;

protected:
    DECLARE_MESSAGE_MAP()
};
CBarEditApp& BarEditApp();

// Text `textId` of group 13 with the argument in its one "%s" (a text with other conversions is shown as
// it stands), through the base plug-in's MsgBox; the button, 0 when no box can be shown.
int msgBoxById(HWND owner, int textId, int flags, const char16_t* argument = nullptr);

// The host's message filter of the library's dialogs: the host main window's pre-translation.
int32_t filterHostMessage(void* message);

// The numeric edit of the dialogs: Enter becomes kMsgEnter for the dialog; with flag 2 only digits, the
// point and backspace may be typed.
class CEditNewII : public CEdit {
public:
    BOOL PreTranslateMessage(MSG* msg) override;
    void OnKillFocus(CWnd* next);
    int32_t inputFlags = 0;

protected:
    DECLARE_MESSAGE_MAP()
};

// What the library's dialogs have in common: they own the resource loader for their life, keep the bar
// plug-in loaded, register the host filter, show help, route the keyboard and (some) take the focus while
// the mouse is over them.
class CRowDialog : public CDialog {
public:
    CRowDialog(CResourceTzr* resources, UINT templateId, int helpTopic, bool followsMouse);
    ~CRowDialog() override;
    // Creates the window from the template and shows it; false when the template yields none.
    bool createWindow(CWnd* parent);

    HWND mainWindow = nullptr;
    HWND viewWindow = nullptr;

protected:
    BOOL OnInitDialog() override;
    BOOL PreTranslateMessage(MSG* msg) override;
    // Enter in one of the dialog's edits.
    virtual void commitEdit(int) {}
    // The dialog's own keyboard steps after the common ones; true when handled.
    virtual bool preTranslateOwn(MSG*) { return false; }
    CString formatLength(double value);
    void selectAllOf(HWND edit);
    // The texts of the template from the text database (project 10), and the host filter.
    void translateAndFilter();

    void OnDestroy();
    void OnHelpButton();
    void OnMouseMove(UINT flags, CPoint point);
    void OnTimer(UINT_PTR id);
    LRESULT OnCursorInside(WPARAM, LPARAM);

    std::unique_ptr<CResourceTzr> resources;
    HostApiLink* host = nullptr;
    baredit::CModule barModule;
    UnitsAndInputs units;
    UINT templateId;
    int helpTopic;
    bool followsMouse;
    bool tracking = false;
    bool cursorInside = false;

    DECLARE_MESSAGE_MAP()
};

// True for a finite number not below 0 (what the distance edits take).
bool IsTakenLength(double value);
