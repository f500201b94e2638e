// The module on its frame: the LISP function TZLOCALSTRING and the document notifications that define it
// and load the menu file, and the frame's module object with its per-document callbacks.
#include <gtest/gtest.h>

#include <fstream>

#include "CBaseModuleOdrx.h"
#include "DbHostAppServices.h"
#include "HostScript.h"
#include "LayerExports.h"
#include "OvEd.h"
#include "OvHost.h"
#include "OvRxModule.h"
#include "RxDynamicLinker.h"
#include "config/ini_config.h"
#include "layer_env.h"
#include "win/module.h"
#include "win/path.h"
#include "win/text.h"

namespace {

OvRxModule* layerModule()
{
    return dynamic_cast<OvRxModule*>(odrxDynamicLinker()->getModule(OdString(u"PvReoLayerManager.orx")).get());
}

std::vector<std::u16string> g_calls;
void onInit() { g_calls.push_back(u"init"); }
void onTerm() { g_calls.push_back(u"term"); }
void onLoad() { g_calls.push_back(u"load " + std::u16string(curDoc()->docTitle())); }
void onUnload() { g_calls.push_back(u"unload " + std::u16string(curDoc()->docTitle())); }
int32_t onNotify(OvRxModule* module, int32_t message, void* argument)
{
    g_calls.push_back(u"notify " + win::intToText(message));
    return module && argument == &g_calls ? message + 1 : -1;
}

}  // namespace

TEST(LayerModule, TzLocalStringAnswersTheLastNumbersText)
{
    PvReoLoadDwg();
    int32_t code = -1;
    ASSERT_TRUE(ovhost::lispFunctionDefined(u"TZLOCALSTRING", &code));
    EXPECT_EQ(code, 0);
    struct Case {
        const char16_t* line;
        std::u16string answer;
    } cases[] = {{u"(TZLOCALSTRING 5 7)", u"\"" + LayerText(7) + u"\""},
                 {u"(tzlocalstring)", u"\"\""},
                 {u"(TZLOCALSTRING 2 \"x\" 2.5)", u"\"" + LayerText(2) + u"\""},
                 {u"(TZLOCALSTRING 70000)", u"\"\""}};
    for (const Case& c : cases) {
        ClearHostOutput();
        EXPECT_TRUE(ovhost::evaluateLisp(c.line)) << win::utf16ToUtf8(c.line);
        EXPECT_EQ(HostOutput(), c.answer + u"\n") << win::utf16ToUtf8(c.line);
    }
    // Outside a call the function code is none of the table's: nothing is called.
    OvRxModule* module = layerModule();
    ASSERT_NE(module, nullptr);
    ClearHostOutput();
    EXPECT_EQ(reinterpret_cast<OvRxModule::RequestCallback>(module->m_requestCallback)(), RTERROR);
    EXPECT_EQ(HostOutput(), u"");
    // The further notifications do nothing here.
    EXPECT_EQ(ovhost::sendModuleNotification(u"PvReoLayerManager.orx", 1, 5, nullptr), 0);
    EXPECT_EQ(ovhost::sendModuleNotification(u"PvReoLayerManager.orx", 2, 5, nullptr), 0);
    EXPECT_EQ(PvReoUnloadDwg(), RTNORM);
    EXPECT_FALSE(ovhost::lispFunctionDefined(u"TZLOCALSTRING"));
    EXPECT_FALSE(ovhost::evaluateLisp(u"(TZLOCALSTRING 7)"));
}

// The base plug-in unloads a closing drawing with it working; the host's LISP functions are the current
// drawing's, so a drawing closed behind the current one leaves them defined.
TEST(LayerModule, ADrawingClosedBehindTheCurrentOneLeavesItsLispFunction)
{
    OvApDocManager* docs = ovDocManagerPtr();
    OvApDocument* current = docs->curDocument();
    ASSERT_NE(current, nullptr);
    ASSERT_EQ(docs->appContextNewDocument(nullptr), eOk);
    OvApDocument* other = docs->curDocument();
    ASSERT_EQ(docs->setCurDocument(current), eOk);
    ASSERT_TRUE(ovhost::lispFunctionDefined(u"TZLOCALSTRING"));
    docs->closeDocument(other);
    ASSERT_EQ(docs->curDocument(), current);
    EXPECT_EQ(oddbHostAppServices()->workingDatabase(), current->database());
    EXPECT_TRUE(ovhost::lispFunctionDefined(u"TZLOCALSTRING"));
    ClearHostOutput();
    EXPECT_TRUE(ovhost::evaluateLisp(u"(TZLOCALSTRING 7)"));
    EXPECT_EQ(HostOutput(), u"\"" + LayerText(7) + u"\"\n");
    // The current drawing's own unload still takes it.
    EXPECT_EQ(PvReoUnloadDwg(), RTNORM);
    EXPECT_FALSE(ovhost::lispFunctionDefined(u"TZLOCALSTRING"));
}

TEST(LayerModule, TheMenuFileIsLoadedByALispTextOfItsPath)
{
    // ORVA_APPDATA names a folder with a double quote in its name (the test environment's).
    std::u16string folder;
    GetUserDataLanguageFolder(folder);
    const std::u16string menu = folder + u"\\Menu\\MOBREL-BASIC.mnl";
    std::filesystem::remove(win::hostPath(menu));
    auto sent = [] {
        ovhost::scriptClear();
        ovhost::scriptAppend(u"NOSUCHGROUP\n");
        EXPECT_TRUE(ovhost::runCommand(u"COMMANDS"));  // what was sent runs after the command
        ovhost::ScriptLine line;
        return ovhost::scriptNext(line) ? line.text : std::u16string();
    };
    PvReoLoadDwg();
    EXPECT_TRUE(ovhost::lispFunctionDefined(u"TZLOCALSTRING"));
    EXPECT_EQ(sent(), u"");
    std::filesystem::create_directories(std::filesystem::path(win::hostPath(menu)).parent_path());
    std::ofstream(win::hostPath(menu)) << "; menu\n";
    PvReoLoadDwg();
    std::u16string path = menu;
    for (char16_t& c : path)
        if (c == u'\\') c = u'/';
    std::u16string quoted;
    for (char16_t c : path) quoted += c == u'"' ? std::u16string(u"\\\"") : std::u16string(1, c);
    ASSERT_NE(path.find(u'"'), std::u16string::npos);
    EXPECT_EQ(sent(), u"(load \"" + quoted + u"\")");
    // The host logs the load and does not evaluate it.
    ClearHostOutput();
    EXPECT_TRUE(ovhost::evaluateLisp(u"(load \"" + quoted + u"\")"));
    EXPECT_NE(HostOutput().find(u"LISP not evaluated"), std::u16string::npos);
    std::filesystem::remove(win::hostPath(menu));
    PvReoUnloadDwg();
}

TEST(ModuleFrame, DocumentCallbacksRunForEveryDocumentTheCurrentOneFirst)
{
    OvApDocManager* docs = ovDocManagerPtr();
    ASSERT_EQ(docs->documentCount(), 1);
    ASSERT_EQ(docs->appContextNewDocument(nullptr), eOk);
    ASSERT_EQ(docs->appContextNewDocument(nullptr), eOk);
    OvApDocument* first = docs->documentAt(0);
    OvApDocument* second = docs->documentAt(1);
    OvApDocument* third = docs->documentAt(2);
    ASSERT_EQ(docs->setCurDocument(second), eOk);

    char16_t name[261] = {};
    HMODULE self = GetModuleHandleW(u"PvReoLayerManager.orx");
    GetModuleFileNameW(self, name, 260);
    // Exported by name by every module built on the frame.
    auto make = reinterpret_cast<decltype(&getRxModule)>(reinterpret_cast<void*>(GetProcAddress(self, "getRxModule")));
    ASSERT_NE(make, nullptr);
    auto* module = static_cast<OdRxModule*>(make(self, onInit, onTerm, onLoad, onUnload, nullptr,
                                                 reinterpret_cast<OvRxModule::Callback>(&onNotify), nullptr));
    EXPECT_EQ(std::u16string(module->moduleName().c_str()), name);
    g_calls.clear();
    module->initApp();
    const std::u16string t1 = first->docTitle(), t2 = second->docTitle(), t3 = third->docTitle();
    EXPECT_EQ(g_calls, (std::vector<std::u16string>{u"init", u"load " + t2, u"load " + t1, u"load " + t3}));
    EXPECT_EQ(docs->curDocument(), second);
    g_calls.clear();
    module->uninitApp();
    EXPECT_EQ(g_calls, (std::vector<std::u16string>{u"term", u"unload " + t2, u"unload " + t1, u"unload " + t3}));

    // The further notifications: slot 1 passes on, slot 2 has no callback.
    auto* host = dynamic_cast<OvRxModule*>(module);
    ASSERT_NE(host, nullptr);
    EXPECT_EQ(host->hostNotification(41, &g_calls), 42);
    EXPECT_EQ(host->hostNotification2(41, &g_calls), 0);
    EXPECT_EQ(host->m_initCallback, &onInit);
    EXPECT_EQ(host->m_requestCallback, nullptr);
    // The count only counts.
    EXPECT_EQ(module->numRefs(), 0);
    module->release();
    EXPECT_EQ(module->numRefs(), -1);
    module->addRef();
    EXPECT_EQ(module->sysData(), nullptr);

    // Without documents only the first callback runs.
    docs->closeDocument(third);
    docs->closeDocument(first);
    docs->closeDocument(second);
    ASSERT_EQ(docs->documentCount(), 0);
    g_calls.clear();
    module->initApp();
    EXPECT_EQ(g_calls, std::vector<std::u16string>{u"init"});
    module->deleteModule();
    ASSERT_EQ(docs->appContextNewDocument(nullptr), eOk);
}
