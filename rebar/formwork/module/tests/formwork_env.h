// What the formwork tests share: drawings, hand-written formwork records, an element with a plan cut,
// commands run by name in the host, and the pickfirst selection.
#pragma once

#include <functional>
#include <initializer_list>
#include <vector>

#include "DbDatabase.h"
#include "DbEntity.h"
#include "DbMemoryFiler.h"
#include "Ge/GePoint2d.h"
#include "YlRcFormwork.h"
#include "definition_env.h"

OdDbObjectId appendToModelSpace(OdDbDatabase* db, OdDbEntity* entity);
// A new layer of that name, locked or not.
OdDbObjectId addLayer(OdDbDatabase* db, const char16_t* name, bool locked = false);
// A memory filer of the database in strict mode: a read of another type than was written fails.
OdDbMemoryFilerPtr strictFiler(OdDbDatabase* db);
// The entity's record after the common entity part, as the filer type writes it.
std::vector<OdUInt8> ownRecord(const YlRcEntity* entity, OdDbDatabase* db, OdDb::FilerType type = OdDb::kFileFiler);

// The rows of a formwork record as a drawing holds them, written by hand.
struct FormworkRows {
  OdInt32 version = 3;
  OdArray<OdDbObjectId> cuts, hiddenCuts, cutViews;
  OdDbObjectId actual[4];
  OdInt32 visibilities = 1;
  OdInt32 holeLayers = 1;
  OdInt32 holeLayerBlocks = -1;  // the blocks written after the count; -1 as many as it says
  OdInt32 lastHoleLayerVersion = 1;
  bool exportFlag = false;

  void write(OdDbDwgFiler* f, bool withEntityPart = true) const;
};
OdResult readRows(const FormworkRows& rows, YlRcFormwork* into, OdDbDatabase* db);

// An element with one plan cut outlined by the rectangle low..high (0..1000 x 0..400 unless given) in the
// world XY plane, 300 deep.
struct PlanElement {
  explicit PlanElement(OdDbDatabase* db, const char16_t* name = nullptr, OdGePoint2d low = OdGePoint2d(0, 0),
                       OdGePoint2d high = OdGePoint2d(1000, 400));
  OdDbObjectId id, cut;
};

// An element with its plan cut 0..1000 x 0..400, a cut view of it and the cut's picture in the view at
// (5000, 0, 0), scale 0.02: the rectangle 5000..5020 x 0..8.
struct ImageInView {
  explicit ImageInView(OdDbDatabase* db, const OdGeVector3d& x = OdGeVector3d::kXAxis,
                       const OdGeVector3d& y = OdGeVector3d::kYAxis, const char16_t* name = u"W1",
                       OdGePoint2d low = OdGePoint2d(0, 0), OdGePoint2d high = OdGePoint2d(1000, 400));
  OdDbObjectId addImage(OdDbDatabase* db, const OdGeVector3d& x, const OdGeVector3d& y);
  PlanElement element;
  OdDbObjectId view, image;
};

// A bar of the definition placed in the cut at (1, 1, 0), listed by the cut.
OdDbObjectId placeBar(OdDbDatabase* db, const OdDbObjectId& cut, const OdDbObjectId& definition);
// A stored definition, a cut "A-A" holding one line (0,0,0)-(2,0,0), and a bar of the definition in the cut.
struct CutWithBar {
  explicit CutWithBar(OdDbDatabase* db);
  OdDbObjectId definitionId, cutId, referenceId;
};

// The drawing's element-name list replaced by an object of another class: no name can be registered.
void spoilNameList(OdDbDatabase* db);

// Runs fn inside a host command of that name (CMDNAMES names it meanwhile), itself run inside the command
// `outer` when one is given; false when it failed.
bool runAs(const char16_t* command, std::function<void()> fn, const char16_t* outer = nullptr);
// The objects become the pickfirst selection; none clears it.
void selectAsPickfirst(std::initializer_list<OdDbObjectId> ids);
// The objects become the previous selection, as an earlier command leaves it, and nothing is gripped.
void selectAsPrevious(std::initializer_list<OdDbObjectId> ids);

// Tests of the cut plug-in's classes (cut views, bar cuts): the plug-in is loaded for the suite when the
// host has not loaded it.
class WithCutViewPlugin : public ::testing::Test {
protected:
  static void SetUpTestSuite();
  static void TearDownTestSuite();

private:
  static bool loadedHere;
};

template <class T>
OdSmartPtr<T> openAs(const OdDbObjectId& id, OdDb::OpenMode mode = OdDb::kForRead) {
  return T::cast(id.safeOpenObject(mode, true));
}
