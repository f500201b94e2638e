// An example plug-in for Orva.exe: how an integrator starts the wall and the column generators. They have
// no command of their own; their dialogs live in PvReoFormwork.dll (NGWall, NGColumn) and their bar makers
// in PvReoBar.orx (GetContours, CreateWallBars, ColumnCreateBars), all bound by name as any outside caller
// binds them. EXWALL runs the wall sheet on the current element, takes the wall's outline and lays the
// wall's bars from the sheet's record; EXCOLUMN runs the column sheet on the current element, asks for the
// column's corner and lays the column's stirrups and verticals. Each prints what it did.
#include <cstdio>
#include <cstring>
#include <string>

#include "ColumnData.h"
#include "ColumnGenerator.h"
#include "DbBlockTableRecord.h"
#include "DbDatabase.h"
#include "DbHostAppServices.h"
#include "DbPolyline.h"
#include "EdCommandStack.h"
#include "FormworkElementData.h"
#include "OvHost.h"
#include "RxModule.h"
#include "TZBarWall.h"
#include "WallBarData.h"
#include "YlRcBarReference.h"
#include "YlRcCutView.h"
#include "YlRcFormwork.h"
#include "YlRcFormworkCut.h"
#include "sds.h"
#include "win/module.h"

static_assert(sizeof(ColumnData) == sizeof(ColumnDialogParams), "the column sheet's record is the generator's");

namespace {

const char16_t kGroup[] = u"EXAMPLE_GENERATORS";

OdDbDatabase* db() { return oddbHostAppServices()->workingDatabase(); }

void print(const std::string& line) { ovPrintf(u"%s", std::u16string(line.begin(), line.end()).c_str()); }

template <typename Fn>
Fn exported(HMODULE module, const char* name) {
  return module ? reinterpret_cast<Fn>(reinterpret_cast<void*>(GetProcAddress(module, name))) : nullptr;
}

// The three modules the generators need, loaded for one command and freed after it.
struct Modules {
  HMODULE formwork = LoadLibraryW(u"PvReoFormwork.orx");
  HMODULE dialogs = LoadLibraryW(u"PvReoFormwork.dll");
  HMODULE bars = LoadLibraryW(u"PvReoBar.orx");
  Modules() = default;
  Modules(const Modules&) = delete;
  Modules& operator=(const Modules&) = delete;
  ~Modules() {
    for (HMODULE m : {bars, dialogs, formwork})
      if (m) FreeLibrary(m);
  }
  // The current element's name; empty when there is none.
  std::u16string currentElement() const {
    auto name = exported<const char16_t* (*)()>(formwork, "GetActualElementName");
    const char16_t* text = name ? name() : nullptr;
    return text ? std::u16string(text) : std::u16string();
  }
};

// The element of that name; null when there is none.
OdDbObjectId elementNamed(const std::u16string& name) {
  if (!db() || name.empty()) return OdDbObjectId();
  OdDbBlockTableRecordPtr space = db()->getModelSpaceId().safeOpenObject();
  for (OdDbObjectIteratorPtr it = space->newIterator(); !it->done(); it->step()) {
    YlRcFormworkPtr f = YlRcFormwork::cast(it->objectId().openObject());
    if (!f.isNull() && f->getName() && name == f->getName()) return it->objectId();
  }
  return OdDbObjectId();
}

template <size_t N>
void copyText(char16_t (&to)[N], const char16_t* from) {
  size_t i = 0;
  for (; from && i + 1 < N && from[i]; ++i) to[i] = from[i];
  to[i] = 0;
}

HWND mainWindow() {
  void* window = nullptr;
  sds_getmainhwnd(&window);
  return static_cast<HWND>(window);
}

// Bars placed in the drawing (single and rows), counted once after a generator ran.
int placedBars() {
  int bars = 0;
  OdDbBlockTableRecordPtr space = db()->getModelSpaceId().safeOpenObject();
  for (OdDbObjectIteratorPtr it = space->newIterator(); !it->done(); it->step())
    if (YlRcBarReferencePtr r = YlRcBarReference::cast(it->objectId().openObject()); !r.isNull())
      bars += r->getNrBar(false);
  return bars;
}

// The wall sheet's record as the bar maker takes it: kind 0 is the layer of cut type 0 with the first cover,
// kind 1 the layer of cut type 2 with the second, kind 2 the links; both layers are placed. Both records
// hold storage units; the bar maker converts its own.
CWallBarData wallRecord(const WallBarData& sheet) {
  CWallBarData r;
  r.cover1 = sheet.cover[0];
  r.cover2 = sheet.cover[1];
  r.diameter0 = sheet.diameter[0];
  r.diameter2 = sheet.diameter[1];
  r.linkDiameter = sheet.diameter[2];
  r.spacing0 = sheet.spacing[0];
  r.spacing2 = sheet.spacing[1];
  // The first bar half a spacing from the wall's edge.
  r.edgeDistance0 = sheet.spacing[0] / 2;
  r.edgeDistance2 = sheet.spacing[1] / 2;
  r.placeLayer0 = sheet.kindUsed[0] != 0;
  r.placeLayer2 = sheet.kindUsed[1] != 0;
  r.makeLinks = sheet.kindUsed[2] != 0;
  r.linksPerSquareMetre = sheet.pieces[2];
  copyText(r.steelGrade, sheet.steelClass);
  copyText(r.steelGrade2, sheet.steelClass2[0] ? sheet.steelClass2 : sheet.steelClass);
  copyText(r.layerName0, sheet.layer[0]);
  copyText(r.layerName2, sheet.layer[1]);
  copyText(r.linkLayerName, sheet.layer[2]);
  r.barRounding = sheet.rounding;
  r.lineSegmentRounding = sheet.roundingLineSeg;
  return r;
}

// One edge record per segment of the contours, numbered across them in order as the bar maker numbers
// them: a bar is laid only between two edges that have a record. Every end is plain, held back by the
// first cover.
CWallEdgeData* plainEdges(const OdDbObjectIdArray& contours) {
  int32_t segments = 0;
  for (const OdDbObjectId& id : contours)
    if (OdDbPolylinePtr p = OdDbPolyline::cast(id.openObject()); !p.isNull())
      segments += static_cast<int32_t>(p->numVerts()) - (p->isClosed() ? 0 : 1);
  CWallEdgeData* chain = nullptr;
  for (int32_t key = segments - 1; key >= 0; --key) {
    CWallEdgeData* e = new CWallEdgeData;
    e->segmentKey = key;
    e->next = chain;
    chain = e;
  }
  return chain;
}

void wall(OdEdCommandContext*) {
  Modules m;
  auto sheet = exported<int64_t (*)(FormworkElementData*, WallBarData*, int32_t*)>(m.dialogs, "NGWall");
  auto contoursOf = exported<int32_t (*)(OdDbObjectIdArray*, uint8_t*)>(m.bars, "GetContours");
  auto make = exported<int32_t (*)(const CWallEdgeData*, CWallBarData*, const OdDbObjectIdArray*, OdDbObjectId, double,
                                   int32_t)>(m.bars, "CreateWallBars");
  const std::u16string name = m.currentElement();
  if (!sheet || !contoursOf || !make) return print("EXWALL: the generators' modules are missing\n");
  const OdDbObjectId element = elementNamed(name);
  if (element.isNull()) return print("EXWALL: no current element\n");
  FormworkElementData record;
  copyText(record.elementName, name.c_str());
  record.hasEntities = 1;
  record.mainWindow = mainWindow();
  WallBarData bars;  // the sheet loads the last values from the registry
  int32_t counts[2] = {0, 0};
  if (sheet(&record, &bars, counts) <= 0) return print("EXWALL: cancelled\n");
  OdDbObjectIdArray contours;
  uint8_t picked = 0;
  if (!contoursOf(&contours, &picked) || contours.isEmpty()) return print("EXWALL: no outline\n");
  // The contours lie in the element's first cut view: their cut is the one that view shows (the first cut
  // of an element without a view).
  OdDbObjectId cut;
  {
    YlRcFormworkPtr f = YlRcFormwork::cast(element.safeOpenObject());
    OdArray<OdDbObjectId> views;
    f->getCutViews(views);
    YlRcCutViewPtr view = views.isEmpty() ? YlRcCutViewPtr() : YlRcCutView::cast(views[0].openObject());
    if (!view.isNull()) cut = view->getFormworkCutId();
    if (cut.isNull() && f->lengthCut() > 0) cut = (*f)[0];
  }
  CWallBarData wallBars = wallRecord(bars);
  CWallEdgeData* edges = plainEdges(contours);
  char line[300];
  std::snprintf(line, sizeof line, "EXWALL layers %d %d: diameters %g %g, spacings %g %g, covers %g %g\n",
                wallBars.placeLayer0, wallBars.placeLayer2, wallBars.diameter0, wallBars.diameter2, wallBars.spacing0,
                wallBars.spacing2, wallBars.cover1, wallBars.cover2);
  print(line);
  const int before = placedBars();
  const int32_t made = make(edges, &wallBars, &contours, cut, record.depth, 0);
  delete edges;
  std::snprintf(line, sizeof line, "EXWALL %s: %s, %d bars, thickness %g\n", std::string(name.begin(), name.end()).c_str(),
                made ? "made" : "not made", placedBars() - before, record.depth);
  print(line);
}

void column(OdEdCommandContext*) {
  Modules m;
  auto sheet = exported<int64_t (*)(int32_t, ColumnData*)>(m.dialogs, "NGColumn");
  auto make = exported<int32_t (*)(const ColumnDialogParams*, const OdDbObjectId*, const OdGePoint3d*,
                                   const OdGeVector3d*, const OdGeVector3d*, const OdGeVector3d*)>(m.bars,
                                                                                                 "ColumnCreateBars");
  const std::u16string name = m.currentElement();
  if (!sheet || !make) return print("EXCOLUMN: the generators' modules are missing\n");
  OdDbObjectId element = elementNamed(name);
  if (element.isNull()) return print("EXCOLUMN: no current element\n");
  ColumnData record{};
  copyText(record.ElemName, name.c_str());
  record.parentWindow = mainWindow();
  if (sheet(0, &record) <= 0) return print("EXCOLUMN: cancelled\n");
  sds_point corner = {0, 0, 0};
  if (sds_getpoint(nullptr, u"Corner of the column: ", corner) != RTNORM) return print("EXCOLUMN: no corner\n");
  // The sheet may have named another element (its page proposes a free name).
  if (OdDbObjectId named = elementNamed(record.ElemName); !named.isNull()) element = named;
  ColumnDialogParams params;
  std::memcpy(static_cast<void*>(&params), &record, sizeof params);
  const OdGePoint3d origin(corner[0], corner[1], corner[2]);
  const int before = placedBars();
  make(&params, &element, &origin, &OdGeVector3d::kXAxis, &OdGeVector3d::kYAxis, &OdGeVector3d::kZAxis);
  char line[200];
  std::snprintf(line, sizeof line, "EXCOLUMN %s: %d bars, %g x %g x %g\n",
                std::string(name.begin(), name.end()).c_str(), placedBars() - before, record.ColWidth,
                record.ColDepth, record.ColHeight);
  print(line);
}

class ExampleGenerators : public OdRxModule {
public:
  void initApp() override {
    odedRegCmds()->addCommand(kGroup, u"EXWALL", u"EXWALL", OdEdCommand::kModal, wall);
    odedRegCmds()->addCommand(kGroup, u"EXCOLUMN", u"EXCOLUMN", OdEdCommand::kModal, column);
  }
  void uninitApp() override { odedRegCmds()->removeGroup(kGroup); }
};

}  // namespace

ODRX_DEFINE_DYNAMIC_MODULE(ExampleGenerators)
