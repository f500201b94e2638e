// Loads the description plug-in from the build's module folder once, for the tests that use its classes.
#pragma once

#include <gtest/gtest.h>

#include <string>

#include "RxDynamicLinker.h"
#include "win/text.h"

inline void loadDescriptionModule() {
  if (!odrxDynamicLinker()->getModule(OdString(u"PvReoDescription.orx")).isNull()) return;
  ASSERT_FALSE(odrxDynamicLinker()
                   ->loadModule(OdString(win::utf8ToUtf16(std::string(ORVA_BIN_DIR) + "/PvReoDescription.orx")), false)
                   .isNull());
}
