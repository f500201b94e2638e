// The test dialog of the shared controls (template 400 of UiKitControls.tzr), run by the scripted user.
// Hooks let each test set the controls up and look at them while the dialog is open.
#pragma once

#include <functional>
#include <string>
#include <vector>

#include "ComboControls.h"
#include "EditControls.h"
#include "StaticControls.h"
#include "kit_fixture.h"
#include "ui/afx.h"
#include "ui/script.h"
#include "win/module.h"

namespace kit {

// Connects the dialog's controls to the shared control classes and records what they do while a
// script plays the user. DoModal returns only when the dialog is closed, so a test acts during the
// run through init and onPrivate and reads the recorded members afterwards.
class ControlsDialog : public CDialog, public CListEditOwner {
public:
    // The number is only stored here; the template is loaded in DoModal, from the resource library
    // that controlsResources makes current.
    ControlsDialog() : CDialog(400u) {}

    BOOL OnInitDialog() override
    {
        CDialog::OnInitDialog();
        // Subclassing needs the control windows to exist, which is the case only once the dialog
        // has been created.
        edit.SubclassDlgItem(1001, this);
        CListEdit* all[] = {&dimensions, &angles, &third};
        for (int i = 0; i < 3; ++i) {
            all[i]->SubclassDlgItem(1002 + i, this);
            all[i]->InsertColumn(0, u"", LVCFMT_LEFT, 30);
            all[i]->InsertColumn(1, u"Value", LVCFMT_LEFT, 60);
            all[i]->InsertColumn(2, u"Note", LVCFMT_LEFT, 40);
            for (int row = 0; row < 5; ++row) {
                const char16_t label[2] = {static_cast<char16_t>(u'A' + row), 0};
                all[i]->InsertItem(row, label);
                all[i]->SetItemText(row, 1, u"1");
            }
        }
        combo.SubclassDlgItem(1005, this);
        numbers.SubclassDlgItem(1006, this);
        color.SubclassDlgItem(1009, this);
        markup.SubclassDlgItem(1007, this);
        symbols.SubclassDlgItem(1008, this);
        // Runs last, so the hook finds all controls attached and each list filled with rows A to E
        // and the value "1".
        if (init) init(*this);
        return TRUE;
    }
    // Sees messages taken from the queue; those sent directly to a window bypass it. The range
    // lies in the WM_APP area, and seen and lParams grow together, so equal indexes belong to one
    // message.
    BOOL PreTranslateMessage(MSG* msg) override
    {
        if (msg->message >= 0x8032 && msg->message <= 0x803E) {
            seen.push_back(msg->message);
            lParams.push_back(msg->lParam);
            if (onPrivate) onPrivate(*this, *msg);
        }
        // Checked at each message and before it is passed on, since handling it may close the
        // in-place editor, child 1000 of a list. Once set, editorSeen stays true.
        for (CListEdit* list : {&dimensions, &angles, &third})
            if (list->m_hWnd && ::GetDlgItem(list->m_hWnd, 1000)) editorSeen = true;
        return CDialog::PreTranslateMessage(msg);
    }
    BOOL OnCommand(WPARAM wParam, LPARAM lParam) override
    {
        if (LOWORD(wParam) == 1009) colorClicks.push_back(HIWORD(wParam));
        return CDialog::OnCommand(wParam, lParam);
    }
    void onListEdited() override
    {
        ++refreshes;
        // A snapshot of the dimension list's value column, whichever list was edited: "1;1;1;1;1;"
        // before any change.
        values.push_back(column(dimensions, 1));
    }
    static std::u16string column(const CListEdit& list, int col)
    {
        std::u16string all;
        for (int row = 0; row < list.GetItemCount(); ++row)
            all += std::u16string(static_cast<const char16_t*>(list.GetItemText(row, col))) + u";";
        return all;
    }
    std::u16string text(int id) const
    {
        char16_t buffer[256] = {};
        ::GetWindowTextW(::GetDlgItem(m_hWnd, id), buffer, 256);
        return buffer;
    }

    CEditNew edit{4};
    CListEdit dimensions{0}, angles{1}, third{2};
    CComboBoxNew combo{1, 0};
    CComboBoxNew numbers{0, 4};
    CColorBtn color;
    CStaticNew markup;
    CSymbolStatic symbols;
    std::function<void(ControlsDialog&)> init;
    std::function<void(ControlsDialog&, const MSG&)> onPrivate;
    std::vector<UINT> seen;
    std::vector<LPARAM> lParams;
    std::vector<std::u16string> values;  // the dimension list's values at each refresh
    std::vector<UINT> colorClicks;  // notification codes of the colour button's commands
    int refreshes = 0;
    bool editorSeen = false;
};

// The resource library of the test dialog, current for the whole run.
inline HMODULE controlsResources()
{
    // Loaded on the first call only; the initialiser of a local static runs once.
    static HMODULE module = [] {
        HMODULE m = LoadLibraryW(u"UiKitControls.tzr");
        AfxSetResourceHandle(reinterpret_cast<HINSTANCE>(m));
        return m;
    }();
    return module;
}

inline INT_PTR runDialog(ControlsDialog& dialog, const char16_t* script)
{
    controlsResources();
    // Steps left over from an earlier dialog must not run in this one. The new script is loaded
    // before DoModal, which blocks until the dialog closes.
    ui::script::clear();
    std::string error;
    EXPECT_TRUE(ui::script::load(script, &error)) << error;
    return dialog.DoModal();
}

}  // namespace kit
