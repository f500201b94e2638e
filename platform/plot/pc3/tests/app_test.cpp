// The editor's application object: its resource library found by the host beside the program, the
// texts and templates the library holds, the resource scope, and the commands' names.
#include <gtest/gtest.h>

#include "EdCommandStack.h"
#include "OdError.h"
#include "OrvaCommon.h"
#include "OrvaPC3EditorApp.h"
#include "OvLangResources.h"
#include "RxDynamicLinker.h"
#include "RxModule.h"
#include "win/module.h"
#include "win/resource.h"

namespace {

HINSTANCE editorModule() { return reinterpret_cast<HINSTANCE>(GetModuleHandleW(u"OrvaPC3Editor.orx")); }

}  // namespace

TEST(EditorAppTest, ResourceLibraryBesideTheProgram)
{
    // The loader takes the module's own name: the test program has no library, the editor has one.
    EXPECT_EQ(OvLoadAppLangResourceDLL(nullptr), nullptr);
    EXPECT_EQ(OvLoadAppLangResourceDLL(reinterpret_cast<HINSTANCE>(GetModuleHandleW(nullptr))), nullptr);
    ASSERT_NE(editorModule(), nullptr);
    HINSTANCE resources = OvLoadAppLangResourceDLL(editorModule());
    ASSERT_NE(resources, nullptr);

    OrvaPC3EditorApp* app = OrvaPC3EditorApp::instance();
    EXPECT_EQ(app, OrvaPC3EditorApp::m_instance);
    EXPECT_EQ(app, OrvaPC3EditorApp::instance());
    ASSERT_NE(app->resourceInstance(), nullptr);
    EXPECT_EQ(OvString::loadString(app->resourceInstance(), 3000, u"PC3EDIT", u"ORVAPC3EDITORRES"), OdString(u"PC3EDIT"));
    EXPECT_EQ(OvString::loadString(app->resourceInstance(), 3002), OdString(u"PC3GETDEVMODE"));
    EXPECT_EQ(OvString::loadString(app->resourceInstance(), 99999, u"X"), OdString(u"X"));
    EXPECT_TRUE(OvString::loadString(app->resourceInstance(), 99999).isEmpty());
    EXPECT_EQ(OvString::loadString(nullptr, 3000, u"PC3EDIT"), OdString(u"PC3EDIT"));

    // The host's prompts of the library's group, its name in any case; an unknown group keeps the text.
    std::u16string text;
    EXPECT_TRUE(PvPrompts::getPrompt(text, 201, u"ORVAPC3EDITORRES", 0, false, nullptr));
    EXPECT_FALSE(text.empty());
    std::u16string again;
    EXPECT_TRUE(PvPrompts::getPrompt(again, 201, u"OrvaPC3EditorRes", 0, false, nullptr));
    EXPECT_EQ(again, text);
    std::u16string kept = u"kept";
    EXPECT_FALSE(PvPrompts::getPrompt(kept, 201, u"NOSUCHGROUP", 0, false, nullptr));
    EXPECT_EQ(kept, u"kept");

    // Every dialog, icon and text the editor shows is in the library.
    for (int id = 103; id <= 112; ++id)
        EXPECT_NE(FindResourceW(reinterpret_cast<HMODULE>(app->resourceInstance()), MAKEINTRESOURCEW(id), RT_DIALOG), nullptr) << id;
    std::vector<int> icons{2502};
    for (int id = 301; id <= 313; ++id) icons.push_back(id);
    for (int id : icons) {
        HMODULE library = reinterpret_cast<HMODULE>(app->resourceInstance());
        EXPECT_TRUE(FindResourceW(library, MAKEINTRESOURCEW(id), MAKEINTRESOURCEW(14)) ||
                    FindResourceW(library, MAKEINTRESOURCEW(id), RT_ICON)) << id;
    }
    std::vector<int> strings{102, 103, 201, 202, 203, 204, 206};
    for (int id = 208; id <= 241; ++id)
        if (id != 226) strings.push_back(id);
    for (int id : strings) EXPECT_FALSE(OvString::loadString(app->resourceInstance(), id).isEmpty()) << id;
}

TEST(EditorAppTest, SentrySwitchesTheResourceModuleForItsScope)
{
    HINSTANCE editor = OrvaPC3EditorApp::instance()->resourceInstance();
    ASSERT_NE(editor, nullptr);
    HINSTANCE before = AfxGetResourceHandle();
    ASSERT_NE(before, editor);
    {
        PC3ResourceSentry sentry;
        EXPECT_EQ(AfxGetResourceHandle(), editor);
        {
            // Already current: the inner scope switches nothing and puts the editor's back.
            PC3ResourceSentry inner;
            EXPECT_EQ(AfxGetResourceHandle(), editor);
        }
        EXPECT_EQ(AfxGetResourceHandle(), editor);
        // A copy remembers the same previous module: it switches nothing, and its end restores it.
        AfxSetResourceHandle(nullptr);
        {
            PC3ResourceSentry copy(sentry);
            EXPECT_EQ(AfxGetResourceHandle(), nullptr);
        }
        EXPECT_EQ(AfxGetResourceHandle(), before);
        AfxSetResourceHandle(editor);
    }
    EXPECT_EQ(AfxGetResourceHandle(), before);
}

TEST(EditorAppTest, CommandsOfTheModule)
{
    OdRxModulePtr module = odrxDynamicLinker()->loadModule(u"OrvaPC3Editor.orx", false);
    ASSERT_FALSE(module.isNull());
    OdEdCommandPtr command = odedRegCmds()->lookupCmd(u"_PC3GETDEVMODE");
    ASSERT_FALSE(command.isNull());
    EXPECT_EQ(command->groupName(), OdString(u"HIDDEN_ORVA_COMMAND_PC3EDITOR"));
    EXPECT_EQ(command->localName(), OdString(u"PC3GETDEVMODE"));
    EXPECT_EQ(command->flags(), 0);
    EXPECT_EQ(command->module(), nullptr);
    EXPECT_THROW(command->undefine(true), OdError);
    EXPECT_FALSE(odedRegCmds()->lookupCmd(u"_PC3GETDEVMODE").isNull());
    OdEdCommandPtr edit = odedRegCmds()->lookupCmd(u"_PC3EDIT");
    ASSERT_FALSE(edit.isNull());
    EXPECT_EQ(edit->localName(), OdString(u"PC3EDIT"));
    EXPECT_EQ(edit->groupName(), command->groupName());
    edit.release();
    command.release();
    module.release();
    EXPECT_TRUE(odrxDynamicLinker()->unloadModule(u"OrvaPC3Editor.orx"));
    EXPECT_TRUE(odedRegCmds()->lookupCmd(u"_PC3GETDEVMODE").isNull());
    EXPECT_TRUE(odedRegCmds()->lookupCmd(u"_PC3EDIT").isNull());
}
