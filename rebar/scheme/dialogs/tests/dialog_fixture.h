// What the tests of the settings dialogs share: the tests' base plug-in, the description dialog tests'
// layer manager and the library's resources loaded once, a registry of each test's own, and the dialog
// under test shown modeless with the looks at its controls.
#pragma once

#include <gtest/gtest.h>

#include <memory>
#include <string>

#include "BarDllApp.h"
#include "ProcAddress.h"
#include "TZConcreteLayer.h"
#include "TzRegistry.h"
#include "UnitsAndInputs.h"
#include "scratch_registry.h"
#include "ui/script.h"
#include "win/module.h"
#include "win/text.h"

template <typename Dialog>
class SchemeDialogFixture : public ::testing::Test {
protected:
    static void SetUpTestSuite()
    {
        s_base = LoadLibraryW(win::utf8ToUtf16(SCHEME_TEST_CONTROLS_BASE).c_str());
        ASSERT_NE(s_base, nullptr) << win::moduleLoadError();
        s_layers = LoadLibraryW(win::utf8ToUtf16(SCHEME_TEST_LAYERS).c_str());
        ASSERT_NE(s_layers, nullptr) << win::moduleLoadError();
        s_resources = LoadLibraryW(win::utf8ToUtf16(SCHEME_TEST_TZR).c_str());
        ASSERT_NE(s_resources, nullptr) << win::moduleLoadError();
    }
    // Resources, script, base and layer manager reset, a registry of the test's own.
    void prepare(const char* registryName)
    {
        AfxSetResourceHandle(s_resources);
        ui::script::clear();
        GetProcAs<void (*)()>(s_base, "SchemeBase_Clear")();
        GetProcAs<void (*)()>(s_layers, "DescLayers_Reset")();
        ASSERT_TRUE(scratch.open(registryName));
    }
    void TearDown() override
    {
        if (dialog && dialog->m_hWnd) dialog->DestroyWindow();
        dialog.reset();
        scratch.close();
    }
    template <typename Fn>
    static Fn base(const char* name)
    {
        return GetProcAs<Fn>(s_base, name);
    }
    static void setLayers(int32_t keyWord, const char16_t* names)
    {
        GetProcAs<void (*)(int32_t, const char16_t*)>(s_layers, "DescLayers_Set")(keyWord, names);
    }
    static void answer(int32_t code, double value) { base<void (*)(int32_t, double)>("SchemeBase_Answer")(code, value); }
    // The dialog made, `prepare`d and shown modeless from its template.
    void show(std::unique_ptr<Dialog> made, UINT templateId)
    {
        dialog = std::move(made);
        ASSERT_TRUE(dialog->Create(templateId, nullptr));
        dialog->ShowWindow(SW_SHOW);
    }
    void run(const std::u16string& actions)
    {
        std::string error;
        EXPECT_TRUE(ui::script::runOnWindow(dialog->m_hWnd, actions, &error)) << error;
    }
    bool enabled(int id) const { return ::IsWindowEnabled(::GetDlgItem(dialog->m_hWnd, id)) != FALSE; }
    bool visible(int id) const { return ::IsWindowVisible(::GetDlgItem(dialog->m_hWnd, id)) != FALSE; }
    int checked(int id) const { return static_cast<int>(dialog->IsDlgButtonChecked(id)); }
    std::u16string text(int id) const
    {
        CString t;
        dialog->GetDlgItem(id)->GetWindowText(t);
        return t.GetString();
    }

    static inline HMODULE s_base = nullptr, s_layers = nullptr, s_resources = nullptr;
    CBarDllApp app;
    ScratchRegistry scratch;
    TzRegistry registry{0, u"PvReoReg.dll"};
    TZConcreteLayer layers;
    UnitsAndInputs units;
    std::unique_ptr<Dialog> dialog;
};
