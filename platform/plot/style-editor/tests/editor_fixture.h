// The editor module as the host loads it: a private registry and folder per test, the host started, the
// module loaded by file name, and commands run with named arguments of a fresh command context.
#pragma once

#include <gtest/gtest.h>

#include <filesystem>
#include <fstream>
#include <string>

#include "DbResBuf.h"
#include "EdCommandStack.h"
#include "OrvaInterfaces.h"
#include "OvHost.h"
#include "OvPsPlotStyleServices.h"
#include "RxDynamicLinker.h"
#include "ui/script.h"
#include "win/msgbox.h"
#include "win/path.h"
#include "win/registry.h"

namespace psetest {

inline const OdString kEditor(u"OrvaPlotStyleEditor.orx");

// Commands take their arguments from context and leave their outputs in it, so a test fills it
// through the setters, calls run, then reads output. A test that runs a second command with new
// arguments replaces context first, or the old entries would still be there.
class EditorTest : public ::testing::Test {
protected:
  void SetUp() override {
    // Process id and test name together keep test processes running side by side out of each
    // other's folder and registry.
    dir = std::filesystem::temp_directory_path() / ("pse_" + std::to_string(::getpid()) + "_" +
                                                     ::testing::UnitTest::GetInstance()->current_test_info()->name());
    std::filesystem::create_directories(dir);
    // Set before the host starts, so that what start reads or writes already goes to this test's
    // registry.
    win::registrySetPath((dir / "registry.db").string());
    ovhost::Options options;
    options.nologo = true;
    ASSERT_TRUE(ovhost::start(options));
    ui::script::clear();
    win::msgBoxClear();
    module = odrxDynamicLinker()->loadModule(kEditor, false);
    ASSERT_FALSE(module.isNull());
    context = OrvaEdCommandContext::createObject(nullptr, nullptr);
  }
  void TearDown() override {
    // Both references are dropped before the module is unloaded, and the host stops last, since
    // the linker is still used here.
    context.release();
    module.release();
    odrxDynamicLinker()->unloadModule(kEditor);
    ovhost::stop();
    ui::script::clear();
    win::registrySetPath("");
    // The error_code overload doesn't throw, so a file that can't be removed doesn't fail the
    // test.
    std::error_code ec;
    std::filesystem::remove_all(dir, ec);
  }

  OdString path(const std::string& name) const { return OdString(win::windowsPath((dir / name).string()).c_str()); }
  void setString(const char16_t* name, const OdString& value) {
    OdResBufPtr rb = OdResBuf::newRb(5005);
    rb->setString(value);
    context->setArbitraryData(name, rb.get());
  }
  void setBool(const char16_t* name, bool value) {
    OdResBufPtr rb = OdResBuf::newRb(290);
    rb->setBool(value);
    context->setArbitraryData(name, rb.get());
  }
  void setInt64(const char16_t* name, OdInt64 value) {
    OdResBufPtr rb = OdResBuf::newRb(160);
    rb->setInt64(value);
    context->setArbitraryData(name, rb.get());
  }
  // Reads the context that run last passed on; fetch results before replacing it.
  OdResBufPtr output(const char16_t* name) const { return OdResBuf::cast(context->arbitraryData(name).get()); }
  void run(const char16_t* command) { odedRegCmds()->executeCommand(command, context.get()); }

  std::filesystem::path dir;
  OdRxModulePtr module;
  OdEdCommandContextPtr context;
};

// A text as the scripted user's quoted text takes it.
inline std::u16string quoted(const std::u16string& text) {
  // Backslash and quote each get a backslash in front: C:\a becomes "C:\\a", quotes included.
  std::u16string out = u"\"";
  for (char16_t c : text) {
    if (c == u'\\' || c == u'"') out += u'\\';
    out += c;
  }
  return out + u"\"";
}

inline std::string readAll(const std::filesystem::path& p) {
  // Binary mode keeps every byte for exact comparison. A file that can't be opened gives an empty
  // string.
  std::ifstream in(p, std::ios::binary);
  return std::string(std::istreambuf_iterator<char>(in), {});
}

}  // namespace psetest
