// A dialog of the controls tests open modeless over the settings tests' base plug-in and the tests'
// resource library: the scripted user's actions on it and the texts of its controls.
#pragma once

#include <gtest/gtest.h>

#include <memory>
#include <string>

#include "ui/afx.h"
#include "ui/script.h"
#include "win/module.h"
#include "win/text.h"

template <class Dialog>
class ControlsDialogTest : public ::testing::Test {
protected:
    static void SetUpTestSuite()
    {
        ASSERT_NE(LoadLibraryW(win::utf8ToUtf16(std::string(SETTINGS_MODS) + "/base/PvReoBase.orx").c_str()), nullptr)
            << win::moduleLoadError();
        HMODULE resources = LoadLibraryW(win::utf8ToUtf16(CONTROLS_TZR).c_str());
        ASSERT_NE(resources, nullptr) << win::moduleLoadError();
        AfxSetResourceHandle(resources);
    }
    void open(std::unique_ptr<Dialog> made, UINT templateId)
    {
        ui::script::clear();
        dialog = std::move(made);
        ASSERT_TRUE(dialog->Create(templateId, nullptr));
        dialog->ShowWindow(SW_SHOW);
    }
    void TearDown() override
    {
        if (dialog && dialog->m_hWnd) dialog->DestroyWindow();
        dialog.reset();  // before the test's own members, which the dialog may use
    }
    void run(const char16_t* actions)
    {
        std::string error;
        EXPECT_TRUE(ui::script::runOnWindow(dialog->m_hWnd, actions, &error)) << error;
    }
    std::u16string text(int id) const
    {
        CString value;
        dialog->GetDlgItemText(id, value);
        return value.GetString();
    }
    std::unique_ptr<Dialog> dialog;
};
