// A host started in the test's process over a drawing the test fills, with the quick-select module's
// resources loaded (the code under test is linked into the test; its texts and dialog come from the module).
#pragma once

#include <gtest/gtest.h>
#include <unistd.h>

#include <cstdlib>
#include <filesystem>
#include <string>
#include <vector>

#include "DbBlockReference.h"
#include "DbBlockTableRecord.h"
#include "DbCircle.h"
#include "DbHostAppServices.h"
#include "DbLine.h"
#include "DbSymbolTable.h"
#include "DbText.h"
#include "HostScript.h"
#include "OvDoc.h"
#include "OvEd.h"
#include "OvEdSelectionSet.h"
#include "OvHost.h"
#include "QuickSelectState.h"
#include "win/module.h"
#include "win/registry.h"
#include "win/text.h"

// Gives each test its own directory and registry file. The host is not started by SetUp(): a test
// that needs a drawing calls startHost() first, because the entity and set helpers work on the
// host's working database.
class QuickSelectTest : public ::testing::Test {
protected:
  void SetUp() override {
    // Process id and test name together keep tests that run in parallel processes out of each
    // other's directory.
    dir = std::filesystem::temp_directory_path() /
          ("orva-qselect-" + std::to_string(::getpid()) + "-" +
           ::testing::UnitTest::GetInstance()->current_test_info()->name());
    std::filesystem::remove_all(dir);
    std::filesystem::create_directories(dir);
    // Set before a test can call startHost(), so the host runs on the test's own registry file.
    win::registrySetPath((dir / "registry.db").string());
    ovhost::scriptClear();
    ovhost::clearOutput();
    // The flags are static and would otherwise carry over from an earlier test in the same
    // process.
    qselect::applyFlags() = qselect::ApplyFlags();
  }
  void TearDown() override {
    // The host stops before the directory with its registry file is removed.
    ovhost::stop();
    ovhost::scriptClear();
    std::filesystem::remove_all(dir);
  }
  void startHost(std::vector<std::u16string> modules = {}) {
    ovhost::Options o;
    o.nologo = true;
    o.modules = std::move(modules);
    ASSERT_TRUE(ovhost::start(o)) << win::utf16ToUtf8(ovhost::lastFailure());
    // Static, so the module is loaded once per process and stays loaded for the tests that follow.
    static HMODULE resources = LoadLibraryW(win::utf8ToUtf16(std::string(ORVA_BIN_DIR) + "/PvQuickSelect.orx").c_str());
    ASSERT_NE(resources, nullptr);
    qselect::moduleInstance() = resources;
  }
  OdDbDatabase* db() const { return oddbHostAppServices()->workingDatabase(); }
  COrvaDoc* doc() const { return CastToOrvaDoc(curDoc()); }

  void addLayer(const char16_t* name) {
    OdDbLayerTablePtr layers = db()->getLayerTableId().safeOpenObject(OdDb::kForWrite);
    // Makes repeated calls with one name harmless, as append() calls this for every entity.
    if (layers->has(OdString(name))) return;
    OdDbLayerTableRecordPtr layer = OdDbLayerTableRecord::createObject();
    layer->setName(OdString(name));
    layers->add(layer);
  }
  OdDbObjectId append(OdDbEntity* entity, const char16_t* layer, OdUInt16 color) {
    addLayer(layer);
    // The defaults come first because they set layer and colour too and would overwrite the test's
    // values. The layer must already exist, since setLayer() looks it up by name.
    entity->setDatabaseDefaults(db());
    entity->setLayer(OdString(layer));
    entity->setColorIndex(color);
    OdDbBlockTableRecordPtr space = db()->getModelSpaceId().safeOpenObject(OdDb::kForWrite);
    return space->appendOdDbEntity(entity);
  }
  // Colour 256 is ByLayer.
  OdDbObjectId line(const char16_t* layer = u"0", OdUInt16 color = 256, double length = 10.0) {
    OdDbLinePtr l = OdDbLine::createObject();
    l->setStartPoint(OdGePoint3d(0, 0, 0));
    l->setEndPoint(OdGePoint3d(length, 0, 0));
    return append(l, layer, color);
  }
  OdDbObjectId circle(const char16_t* layer = u"0", OdUInt16 color = 256, double radius = 5.0) {
    OdDbCirclePtr c = OdDbCircle::createObject();
    c->setCenter(OdGePoint3d(0, 0, 0));
    c->setRadius(radius);
    return append(c, layer, color);
  }
  OdDbObjectId text(const char16_t* contents, const char16_t* layer = u"0") {
    OdDbTextPtr t = OdDbText::createObject();
    t->setTextString(OdString(contents));
    t->setHeight(2.5);
    return append(t, layer, 256);
  }
  OvEdSelectionSetPtr setOf(const std::vector<OdDbObjectId>& ids) const {
    OvEdSelectionSetPtr set = OvEdSelectionSet::createObject(db());
    // An id already in the set is not added again, and the others keep the order given.
    for (const OdDbObjectId& id : ids) set->append(id);
    return set;
  }
  OvEdSelectionSetPtr all() const {
    OvEdSelectionSetPtr set = OvEdSelectionSet::createObject(db());
    set->fillWithAll();
    return set;
  }
  // A null set gives an empty list; otherwise the ids come in the set's own order, so a test that
  // doesn't care about order must sort them.
  static std::vector<OdDbObjectId> ids(const OvEdSelectionSet* set) {
    std::vector<OdDbObjectId> out;
    if (set)
      for (const OvEdSelectionEntry& e : set->entries()) out.push_back(e.objectId);
    return out;
  }
  std::u16string handle(const OdDbObjectId& id) const { return id.getHandle().ascii().c_str(); }

  std::filesystem::path dir;
};
