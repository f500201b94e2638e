// The host started with PvRender.orx loaded, for the tests of its commands and dialogs run in process;
// a white square to render and lights.
#pragma once

#include <gtest/gtest.h>

#include <string>

#include "DbBlockTableRecord.h"
#include "DbDatabase.h"
#include "DbLight.h"
#include "DbPolygonMesh.h"
#include "OvDoc.h"
#include "OvHost.h"
#include "PvRender.h"
#include "ui/afx.h"
#include "win/module.h"
#include "win/text.h"

namespace {

const std::u16string kModulePath = win::utf8ToUtf16(std::string(ORVA_BIN_DIR) + "/PvRender.orx");

class PvRenderTest : public ::testing::Test {
protected:
  void SetUp() override {
    ovhost::Options o;
    o.nologo = true;
    o.modules = {kModulePath};
    ASSERT_TRUE(ovhost::start(o)) << win::utf16ToUtf8(ovhost::lastFailure());
    // The tests' own copy of the dialog code finds its template and texts in the loaded module.
    pvRenderInstance() = static_cast<HINSTANCE>(GetModuleHandleW(u"PvRender.orx"));
  }
  void TearDown() override {
    if (ovhost::isRunning()) ovhost::stop();
  }
  OdDbDatabase* db() { return curDoc() ? curDoc()->database() : nullptr; }

  // A white 100 x 100 square in the XY plane round the view centre, drawn as a 2 x 2 mesh whose triangles
  // face +z (the eye and the default light), without a material id.
  void addSquare() {
    OdDbBlockTableRecordPtr ms = db()->getModelSpaceId().safeOpenObject(OdDb::kForWrite);
    OdDbPolygonMeshPtr mesh = OdDbPolygonMesh::createObject();
    mesh->setDatabaseDefaults(db());
    mesh->setMSize(2);
    mesh->setNSize(2);
    ms->appendOdDbEntity(mesh);
    const OdGePoint3d corners[4] = {{-50, -50, 0}, {-50, 50, 0}, {50, -50, 0}, {50, 50, 0}};
    for (const OdGePoint3d& p : corners) {
      OdDbPolygonMeshVertexPtr v = OdDbPolygonMeshVertex::createObject();
      v->setPosition(p);
      mesh->appendVertex(v);
    }
  }
  void addLight(OdDbLight::LightType type, double intensity, bool on = true) {
    OdDbBlockTableRecordPtr ms = db()->getModelSpaceId().safeOpenObject(OdDb::kForWrite);
    OdDbLightPtr light = OdDbLight::createObject();
    light->setLightType(type);
    light->setPosition(OdGePoint3d(0, 0, 500));
    light->setTargetLocation(OdGePoint3d(0, 0, 0));
    light->setIntensity(intensity);
    light->setHotspotAngle(40.0 / 180.0 * 3.14159265358979323846);
    light->setFalloffAngle(60.0 / 180.0 * 3.14159265358979323846);
    light->setOn(on);
    ms->appendOdDbEntity(light);
  }
};

std::string textOf(const CWnd& control) {
  CString text;
  control.GetWindowText(text);
  return win::utf16ToUtf8(text.GetString());
}

}  // namespace
