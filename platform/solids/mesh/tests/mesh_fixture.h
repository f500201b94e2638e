// The host with MeshCommands.orx loaded for the command tests: the meshes of model space, a command run
// on scripted answers, the host's output, and point and shape checks.
#pragma once

#include <gtest/gtest.h>

#include <string>
#include <vector>

#include "DbBlockTableRecord.h"
#include "DbPolyFaceMesh.h"
#include "DbPolygonMesh.h"
#include "HostScript.h"
#include "OvEd.h"
#include "OvEdServices.h"
#include "OvHost.h"
#include "win/text.h"

// Starts the host with the module before each test and stops it afterwards, so that a test can run
// a command and check what it left. run() counts the meshes, queues the answers, runs the command
// and counts again; last(), said() and the expect functions then examine the result. The script
// and the output are state of the host: output gathers over several runs until a test clears it.
inline const std::u16string kModulePath = win::utf8ToUtf16(std::string(ORVA_BIN_DIR) + "/MeshCommands.orx");

class MeshCommandsTest : public ::testing::Test {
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
    // TearDown also runs when the assertion in SetUp has failed, and then there may be no host to
    // stop.
    if (ovhost::isRunning()) ovhost::stop();
    ovhost::scriptClear();
  }

  OdDbDatabase* db() {
    OdDbDatabase* d = nullptr;
    if (OvApDocument* doc = curDoc()) d = doc->database();
    return d;
  }
  // The entities of model space of one class, in drawing order.
  template <class T>
  std::vector<OdSmartPtr<T>> all() {
    std::vector<OdSmartPtr<T>> out;
    OdDbBlockTableRecordPtr space = db()->getModelSpaceId().safeOpenObject();
    for (OdDbObjectIteratorPtr it = space->newIterator(); !it->done(); it->step())
      if (OdSmartPtr<T> m = T::cast(it->objectId().safeOpenObject()); !m.isNull()) out.push_back(m);
    return out;
  }
  std::vector<OdDbPolygonMeshPtr> meshes() { return all<OdDbPolygonMesh>(); }
  size_t meshCount() { return meshes().size() + all<OdDbPolyFaceMesh>().size(); }
  OdDbPolygonMeshPtr last() {
    auto found = meshes();
    // With no polygon mesh this is a null pointer, which expectShape reports; polyface meshes are
    // not looked at.
    return found.empty() ? OdDbPolygonMeshPtr() : found.back();
  }
  // Runs the command with its answers; the number of meshes (of either kind) it added.
  size_t run(const std::u16string& command, const std::u16string& answers, bool succeeds = true) {
    // The counts are unsigned, so the difference is meaningful only if the command leaves no fewer
    // meshes than it found.
    const size_t before = meshCount();
    ovhost::scriptAppend(answers);
    EXPECT_EQ(ovhost::runCommand(command), succeeds) << out();
    return meshCount() - before;
  }
  std::string out() { return win::utf16ToUtf8(ovhost::output()); }
  bool said(const char* text) { return out().find(text) != std::string::npos; }
  size_t saidTimes(const char* text) {
    const std::string all = out();
    size_t times = 0;
    for (size_t at = 0; (at = all.find(text, at)) != std::string::npos; ++at) ++times;
    return times;
  }
  void setUcs(const OdGePoint3d& origin, const OdGeVector3d& x, const OdGeVector3d& y) {
    OdGeMatrix3d m;
    // Z is X cross Y, which keeps the axes right-handed: X (0, 1, 0) and Y (-1, 0, 0) give Z (0,
    // 0, 1).
    m.setCoordSystem(origin, x, y, x.crossProduct(y));
    ASSERT_TRUE(ovedSetCurrentUCS(m));
  }
};

inline void expectPoint(const OdGePoint3d& got, const OdGePoint3d& want, const std::string& what, double tol = 1e-9) {
  EXPECT_NEAR(got.x, want.x, tol) << what;
  EXPECT_NEAR(got.y, want.y, tol) << what;
  EXPECT_NEAR(got.z, want.z, tol) << what;
}

inline void expectShape(const OdDbPolygonMesh* mesh, int m, int n, bool mClosed, bool nClosed) {
  // A fatal check returns from this function alone: the reads below are skipped for a null mesh,
  // but the calling test goes on.
  ASSERT_NE(mesh, nullptr);
  EXPECT_EQ(mesh->mSize(), m);
  EXPECT_EQ(mesh->nSize(), n);
  EXPECT_EQ(mesh->isMClosed(), mClosed);
  EXPECT_EQ(mesh->isNClosed(), nClosed);
  EXPECT_EQ(int(mesh->positions().size()), m * n);
}

