// A fixture that starts the host in the test's process with its own registry and folder.
#pragma once

#include <gtest/gtest.h>
#include <unistd.h>

#include <filesystem>
#include <string>
#include <vector>

#include "HostScript.h"
#include "OvEd.h"
#include "OvHost.h"
#include "sds.h"
#include "win/registry.h"
#include "win/text.h"

class HostTest : public ::testing::Test {
protected:
  void SetUp() override {
    dir = std::filesystem::temp_directory_path() /
          ("orva-host-" + std::to_string(::getpid()) + "-" +
           ::testing::UnitTest::GetInstance()->current_test_info()->name());
    std::filesystem::remove_all(dir);
    std::filesystem::create_directories(dir);
    win::registrySetPath((dir / "registry.db").string());
    ovhost::scriptClear();
    ovhost::clearOutput();
  }
  void TearDown() override {
    ovhost::stop();
    ovhost::scriptClear();
    std::filesystem::remove_all(dir);
  }
  // Starts the host (no logo) with these modules.
  void startHost(std::vector<std::u16string> modules = {}, std::u16string profile = u"") {
    ovhost::Options o;
    o.nologo = true;
    o.modules = std::move(modules);
    o.profile = std::move(profile);
    ASSERT_TRUE(ovhost::start(o)) << win::utf16ToUtf8(ovhost::lastFailure());
  }
  // Runs the script text as the command loop does; answers the number of failed commands.
  int run(const std::u16string& script) {
    ovhost::scriptAppend(script, u"test");
    return ovhost::runCommands();
  }
  std::string out() const { return win::utf16ToUtf8(ovhost::output()); }
  std::u16string path(const char* name) const { return win::utf8ToUtf16((dir / name).string()); }

  std::filesystem::path dir;
};
