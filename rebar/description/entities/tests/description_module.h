// Loads the description plug-in from the build's module folder once, for the tests that use its classes;
// the host's pickfirst selection made of given objects.
#pragma once

#include <gtest/gtest.h>

#include <initializer_list>
#include <string>
#include <vector>

#include "OvEd.h"
#include "RxDynamicLinker.h"
#include "sds.h"
#include "win/text.h"

inline void loadDescriptionModule() {
  if (!odrxDynamicLinker()->getModule(OdString(u"PvReoDescription.orx")).isNull()) return;
  ASSERT_FALSE(odrxDynamicLinker()
                   ->loadModule(OdString(win::utf8ToUtf16(std::string(ORVA_BIN_DIR) + "/PvReoDescription.orx")), false)
                   .isNull());
}

inline void selectAsPickfirst(const std::vector<OdDbObjectId>& ids) {
  sds_name set = {0, 0}, entity;
  bool first = true;
  for (const OdDbObjectId& id : ids) {
    ASSERT_EQ(ovdbGetSdsName(entity, id), eOk);
    ASSERT_EQ(sds_ssadd(entity, first ? nullptr : set, set), RTNORM);
    first = false;
  }
  ASSERT_EQ(sds_sssetfirst(nullptr, set), RTNORM);
  sds_ssfree(set);
}

inline void selectAsPickfirst(std::initializer_list<OdDbObjectId> ids) {
  selectAsPickfirst(std::vector<OdDbObjectId>(ids));
}
