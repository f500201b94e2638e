// The host with SolidCommands.orx loaded, and what the command tests read back from the drawing.
#pragma once

#include <gtest/gtest.h>

#include <filesystem>
#include <string>
#include <vector>

#include "Db3dSolid.h"
#include "DbBlockTableRecord.h"
#include "HostScript.h"
#include "OvEd.h"
#include "OvHost.h"
#include "sds.h"
#include "win/text.h"

namespace {

// Starts the host with the command module before each test and stops it afterwards, clearing the
// script queue at both ends so that unused answers don't reach the next test. A test queues
// answers and starts a command through run, then checks the output text, the model space entities
// or the system variables. The functions after the class check extents and volumes.
const std::u16string kModulePath = win::utf8ToUtf16(std::string(ORVA_BIN_DIR) + "/SolidCommands.orx");

class SolidCommandsTest : public ::testing::Test {
protected:
  void SetUp() override {
    ovhost::scriptClear();
    ovhost::Options o;
    o.nologo = true;
    o.modules = {kModulePath};
    ASSERT_TRUE(ovhost::start(o)) << win::utf16ToUtf8(ovhost::lastFailure());
    ovhost::clearOutput();
  }
  void TearDown() override {
    // A failed start skips the test body but TearDown still runs, so the host may not be up here.
    if (ovhost::isRunning()) ovhost::stop();
    ovhost::scriptClear();
  }

  OdDbDatabase* db() {
    OdDbDatabase* d = nullptr;
    if (OvApDocument* doc = curDoc()) d = doc->database();
    return d;
  }
  std::vector<OdDbEntityPtr> entities() {
    std::vector<OdDbEntityPtr> out;
    // Needs an open document, as db() gives null without one.
    OdDbBlockTableRecordPtr space = db()->getModelSpaceId().safeOpenObject();
    for (OdDbObjectIteratorPtr it = space->newIterator(); !it->done(); it->step())
      out.push_back(OdDbEntity::cast(it->objectId().safeOpenObject()));
    return out;
  }
  // Runs the command with its answers; true when it succeeded.
  bool run(const std::u16string& command, const std::u16string& answers) {
    // The answers are queued first because the command reads them while it runs.
    ovhost::scriptAppend(answers);
    return ovhost::runCommand(command);
  }
  std::string out() { return win::utf16ToUtf8(ovhost::output()); }
  void setVar(const char16_t* name, int16_t value) {
    sds_resbuf rb{};
    rb.restype = RTSHORT;
    rb.resval.rint = value;
    ASSERT_EQ(sds_setvar(name, &rb), RTNORM);
  }
  void setReal(const char16_t* name, double value) {
    sds_resbuf rb{};
    rb.restype = RTREAL;
    rb.resval.rreal = value;
    ASSERT_EQ(sds_setvar(name, &rb), RTNORM);
  }
  int16_t shortVar(const char16_t* name) {
    sds_resbuf rb{};
    sds_getvar(name, &rb);
    return rb.resval.rint;
  }
  OdDb3dSolidPtr lastSolid() {
    auto all = entities();
    // The result is null both for an empty model space and when the last entity is not a solid.
    return all.empty() ? OdDb3dSolidPtr() : OdDb3dSolid::cast(all.back());
  }
};

void expectExtents(const OdDbEntity* e, const OdGePoint3d& lo, const OdGePoint3d& hi, double tol = 1e-6) {
  // A failed ASSERT leaves only this helper; the calling test goes on.
  ASSERT_NE(e, nullptr);
  OdGeExtents3d ext;
  ASSERT_EQ(e->getGeomExtents(ext), eOk);
  EXPECT_NEAR(ext.minPoint().x, lo.x, tol);
  EXPECT_NEAR(ext.minPoint().y, lo.y, tol);
  EXPECT_NEAR(ext.minPoint().z, lo.z, tol);
  EXPECT_NEAR(ext.maxPoint().x, hi.x, tol);
  EXPECT_NEAR(ext.maxPoint().y, hi.y, tol);
  EXPECT_NEAR(ext.maxPoint().z, hi.z, tol);
}

double volumeOf(const OdDb3dSolid* s) {
  // A null solid yields -1, which can't pass for a real volume in a comparison.
  double v = -1;
  if (s) s->getVolume(v);
  return v;
}

}  // namespace
