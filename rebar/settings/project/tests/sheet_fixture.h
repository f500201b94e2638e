// The sheet on a store of the test's own: run modally by the scripted user, or opened modeless so that a
// test can look at its pages between actions.
#pragma once

#include <memory>
#include <string>

#include "BaseApp.h"
#include "SettingPages.h"
#include "SettingSheet.h"
#include "project_fixture.h"
#include "ui/controls.h"
#include "ui/script.h"

namespace project_test {

// Each test starts from default settings, no placed entities, an empty script and the library's
// resources. A test then either calls runSheet, which returns when the modal sheet closes, or
// openSheet followed by act and the page readers, which need the open sheet.
class SheetTest : public ScratchTest {
protected:
    static void SetUpTestSuite() { loadModules(); }
    void SetUp() override
    {
        ScratchTest::SetUp();
        ui::script::clear();
        // Saved before the replacement so that TearDown can put it back; the library's handle
        // exists because SetUpTestSuite has loaded the modules.
        previous = AfxGetResourceHandle();
        AfxSetResourceHandle(modules().resources);
        setEntities(false, false);
        baseStore()->copyFrom(TZDataStore());
    }
    void TearDown() override
    {
        // The modeless sheet is destroyed first, while its resource handle, registry and folder
        // are still in place.
        open.reset();
        AfxSetResourceHandle(previous);
        ui::script::clear();
        ScratchTest::TearDown();
    }
    // One modal run of the sheet with the actions; its end code.
    INT_PTR runSheet(SettingSheet& sheet, const char16_t* actions)
    {
        // The script is loaded beforehand because DoModal does not return until the sheet closes.
        std::string error;
        EXPECT_TRUE(ui::script::load(actions, &error)) << error;
        const INT_PTR code = sheet.DoModal();
        for (const std::string& line : ui::script::log())
            EXPECT_EQ(line.find("error"), std::string::npos) << line;
        ui::script::clear();
        return code;
    }
    // The sheet opened modeless on `store`.
    SettingSheet& openSheet(TZDataStore& store, int mode)
    {
        // The new sheet is built before the assignment destroys the old one, so a reference from
        // an earlier call dangles afterwards.
        open = std::make_unique<Open>(store, mode);
        return open->sheet;
    }
    void act(const char16_t* actions)
    {
        std::string error;
        EXPECT_TRUE(ui::script::runOnWindow(open->sheet.m_hWnd, actions, &error)) << error;
        for (const std::string& line : ui::script::log())
            EXPECT_EQ(line.find("error"), std::string::npos) << line;
        ui::script::clear();
    }
    HWND page(int index) const { return open->sheet.pages()[static_cast<size_t>(index)]->m_hWnd; }
    HWND control(int pageIndex, int id) const { return ::GetDlgItem(page(pageIndex), id); }
    std::u16string text(int pageIndex, int id) const
    {
        // Holds 599 characters and the terminator; longer text arrives cut.
        char16_t buffer[600] = u"";
        ::GetWindowTextW(control(pageIndex, id), buffer, 600);
        return buffer;
    }
    int selection(int pageIndex, int id) const
    {
        // CB_GETCURSEL gives -1 when nothing is selected.
        return static_cast<int>(::SendMessageW(control(pageIndex, id), CB_GETCURSEL, 0, 0));
    }
    bool enabled(int pageIndex, int id) const { return ::IsWindowEnabled(control(pageIndex, id)) != FALSE; }

    struct Open {
        Open(TZDataStore& store, int mode) : sheet(&store, nullptr, mode)
        {
            EXPECT_TRUE(sheet.Create(SettingSheet::IDD, nullptr));
            sheet.ShowWindow(SW_SHOW);
        }
        ~Open() { sheet.DestroyWindow(); }
        SettingSheet sheet;
    };
    std::unique_ptr<Open> open;
    HINSTANCE previous = nullptr;
};

}  // namespace project_test
