// The host started in the test's process with a copy of PvReoBase.orx (and PvReoModule.orx, PvReoReg.dll)
// in a folder of its own, beside the stand-ins of the modules it calls. Exports are bound by name, as
// the other rebar modules bind them.
#pragma once

#include <gtest/gtest.h>
#include <unistd.h>

#include <cstdlib>
#include <filesystem>
#include <fstream>
#include <sstream>
#include <string>
#include <vector>

#include "HostScript.h"
#include "OvEd.h"
#include "OvHost.h"
#include "ProcAddress.h"
#include "TZDataStore.h"
#include "win/module.h"
#include "win/registry.h"
#include "win/text.h"

class BaseHostTest : public ::testing::Test {
protected:
  // Stand-ins copied beside the plug-in (the rest stay out of its folder).
  virtual std::vector<const char*> doubles() const {
    return {"PvReoCutView.orx", "PvReoLayerManager.orx", "PvReoItemManager.orx", "PvReoBarTable.orx"};
  }

  void SetUp() override {
    namespace fs = std::filesystem;
    dir = fs::temp_directory_path() / ("orva-base-" + std::to_string(::getpid()) + "-" +
                                       ::testing::UnitTest::GetInstance()->current_test_info()->name());
    fs::remove_all(dir);
    fs::create_directories(dir / "plugin");
    for (const char* f : {"PvReoBase.orx", "PvReoModule.orx", "PvReoReg.dll"})
      fs::copy_file(fs::path(ORVA_BIN_DIR) / f, dir / "plugin" / f);
    for (const char* f : doubles()) fs::copy_file(fs::path(BASE_TEST_MODS) / f, dir / "plugin" / f);
    win::registrySetPath((dir / "registry.db").string());
    ::setenv("BASE_TEST_LOG", (dir / "calls.log").c_str(), 1);
    ovhost::scriptClear();
    ovhost::clearOutput();
  }

  void TearDown() override {
    if (ovhost::isRunning()) ovhost::stop();
    ovhost::scriptClear();
    ::unsetenv("BASE_TEST_LOG");
    win::registrySetPath("");
    std::filesystem::remove_all(dir);
  }

  std::u16string pluginPath(const char* name) const { return win::utf8ToUtf16((dir / "plugin" / name).string()); }

  void startHost() {
    ovhost::Options o;
    o.nologo = true;
    o.modules = {pluginPath("PvReoBase.orx")};
    ASSERT_TRUE(ovhost::start(o)) << win::utf16ToUtf8(ovhost::lastFailure());
    base = GetModuleHandleW(u"PvReoBase.orx");
    ASSERT_NE(base, nullptr);
  }

  template <class Fn>
  Fn fn(const char* name) {
    Fn f = GetProcAs<Fn>(base, name);
    EXPECT_NE(f, nullptr) << name;
    return f;
  }

  TZDataStore* settings() { return fn<TZDataStore* (*)()>("GetSettingPtr")(); }

  // The calls the stand-ins noted, one "<module> <call>" a line; the log starts over.
  std::vector<std::string> takeCalls() {
    std::vector<std::string> lines;
    std::ifstream in(dir / "calls.log");
    for (std::string line; std::getline(in, line);) lines.push_back(line);
    in.close();
    std::filesystem::remove(dir / "calls.log");
    return lines;
  }

  OvApDocManager* docs() { return ovDocManagerPtr(); }
  OvApDocument* newDocument() {
    EXPECT_EQ(docs()->appContextNewDocument(nullptr), eOk);
    return docs()->curDocument();
  }

  std::filesystem::path dir;
  HMODULE base = nullptr;
};
