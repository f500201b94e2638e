// A test suite base that loads the cut view and description plug-ins for its tests when the program has
// not loaded them, and unloads what it loaded.
#pragma once

#include <gtest/gtest.h>

#include <string>
#include <vector>

#include "RxDynamicLinker.h"
#include "win/text.h"

class CutModulesTest : public ::testing::Test {
protected:
  static void SetUpTestSuite() {
    for (const char* module : {"PvReoCutView.orx", "PvReoDescription.orx"}) {
      const OdString name(win::utf8ToUtf16(module));
      if (!odrxDynamicLinker()->getModule(name).isNull()) continue;
      ASSERT_FALSE(odrxDynamicLinker()
                       ->loadModule(OdString(win::utf8ToUtf16(std::string(ORVA_BIN_DIR) + "/" + module)), false)
                       .isNull());
      loaded().push_back(name);
    }
  }
  static void TearDownTestSuite() {
    for (auto it = loaded().rbegin(); it != loaded().rend(); ++it) odrxDynamicLinker()->unloadModule(*it);
    loaded().clear();
  }

private:
  static std::vector<OdString>& loaded() {
    static std::vector<OdString> modules;
    return modules;
  }
};
