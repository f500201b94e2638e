// The edit dialog library's bindings against the real modules of the module folder, in a process of their
// own: the dialogs' tests load stand-ins under the same names (a stand-in PvReoBase.orx loaded first would
// serve the real plug-ins' own links to it).
#include <gtest/gtest.h>

#include <string>

#include "EditDllApp.h"
#include "win/module.h"
#include "win/msgbox.h"
#include "win/text.h"

namespace {

// The three bindings of the library against the real modules of the module folder: every name of each is
// found (a name misspelt here would only show when a dialog first needs it), and nothing is told. The
// modules are loaded by path first, as the tests' folder holds stand-ins of the same names.
TEST(EditApplication, BindingsFindTheRealModules)
{
    for (const char* name : {"PvReoEdit.orx", "PvReoBar.dll", "PvReoFormwork.orx"})
        ASSERT_NE(LoadLibraryW(win::utf8ToUtf16(std::string(ORVA_BIN_DIR) + "/" + name).c_str()), nullptr)
            << name << ": " << win::moduleLoadError();
    win::msgBoxClear();
    MEditArx edit;
    ASSERT_TRUE(edit.bindAll());
    for (void* slot : {edit.EditBarPreview, edit.EditBarSegments, edit.PrepareForDistEdit, edit.BackAfterDistEdit,
                       edit.CleanAfterDistEdit, edit.ValidItemNumber})
        EXPECT_NE(slot, nullptr);
    MBarDll bar;
    ASSERT_TRUE(bar.bindAnchorDlg());
    EXPECT_NE(bar.AnchorDlg, nullptr);
    MFormworkArx formwork;
    ASSERT_TRUE(formwork.bindFunctions());
    EXPECT_NE(formwork.FormworkNameExists, nullptr);
    EXPECT_NE(formwork.UniqueName, nullptr);
    EXPECT_NE(formwork.SetEdgeData, nullptr);
    EXPECT_TRUE(win::msgBoxLog().empty());

    // A module that is not there: told once by the binding, which then answers false.
    MBarDll absent;
    absent.setModuleName(u"PvReoBarAbsent.dll");
    EXPECT_FALSE(absent.bindAnchorDlg());
    EXPECT_EQ(absent.AnchorDlg, nullptr);
    EXPECT_EQ(win::msgBoxLog().size(), 1u);
}

}  // namespace
