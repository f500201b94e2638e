// A test plug-in for the host program: commands that call the bar plug-in's drawing input on a record as
// a bar dialog would, and print what it left in the work area, the drawing and the system variables.
#include <fstream>
#include <iterator>
#include <string>

#include "BarDialogParams.h"
#include "BarFromDrawing.h"
#include "BarInput.h"
#include "BarInputServices.h"
#include "DbBlockTableRecord.h"
#include "DbDatabase.h"
#include "DbHostAppServices.h"
#include "EdCommandStack.h"
#include "GlobalStruct.h"
#include "OvHost.h"
#include "RxModule.h"
#include "ShapeDefinitions.h"
#include "YlRcBarDefinitionRing.h"
#include "YlRcBarItems.h"
#include "factory_texts.h"
#include "sds.h"
#include "win/text.h"

namespace {

const char16_t kGroup[] = u"INPUT_PROBE";

// The record a bar dialog keeps while it is open.
BarDialogParams& record() {
  static BarDialogParams r = [] {
    BarDialogParams p;
    p.diameter = 12.0;
    p.cover = 25.0;
    p.segmentOffset = 31.0;
    p.shapeType = 2;
    for (double& d : p.shapeDims) d = 25.0;
    const char16_t grade[] = u"B500B";
    for (int i = 0; grade[i]; ++i) p.barMaterial[i] = grade[i];
    return p;
  }();
  return r;
}

int16_t variable(const char16_t* name) {
  sds_resbuf rb{};
  sds_getvar(name, &rb);
  return rb.resval.rint;
}

// Entities in model space, OSMODE and ORTHOMODE.
void printState(OdEdCommandContext*) {
  int n = 0;
  OdDbBlockTableRecordPtr space =
      oddbHostAppServices()->workingDatabase()->getModelSpaceId().safeOpenObject(OdDb::kForRead);
  for (OdDbObjectIteratorPtr it = space->newIterator(); !it->done(); it->step()) ++n;
  ovPrintf(u"STATE entities=%d osmode=%d orthomode=%d\n", n, variable(u"OSMODE"), variable(u"ORTHOMODE"));
}

void snapOn(OdEdCommandContext*) {
  sds_resbuf rb{};
  rb.restype = RTSHORT;
  rb.resval.rint = 35;
  sds_setvar(u"OSMODE", &rb);
}

void printPath(const char16_t* what, bool ok) {
  const GlobalStruct& g = TheGlobalStruct();
  std::u16string line = std::u16string(what) + (ok ? u" 1" : u" 0");
  for (const OdGePoint3d& p : g.barPoints) {
    line += win::format(u" %.1f,%.1f", p.x, p.y);
  }
  ovPrintf(u"%s bent=%d\n", line.c_str(), record().bentFlag ? 1 : 0);
}

void points(OdEdCommandContext*) { printPath(u"POINTS", Points(&record())); }
void covering(OdEdCommandContext*) { printPath(u"COVERS", GetCovering(&record())); }

void shapePoints(OdEdCommandContext*) {
  int32_t type = 0, row = 0;
  if (sds_getint(u"Type: ", &type) != RTNORM || sds_getint(u"Row: ", &row) != RTNORM) return;
  const bool ok = GetShapePoints(type, row, -1, 0, OdDbObjectId());
  const OdGePoint3d* p = TheGlobalStruct().refPoints;
  ovPrintf(u"SHAPE %d %.1f,%.1f %.1f,%.1f %.1f,%.1f\n", ok ? 1 : 0, p[0].x, p[0].y, p[1].x, p[1].y, p[2].x, p[2].y);
}

// The shape the dialog shows: type, row, diameter, then a count and that many shape dimensions, the same
// for the side lengths, and the diameter of the bars picked for a tie (a dialog length).
void setShape(OdEdCommandContext*) {
  BarDialogParams& r = record();
  int32_t type = 0, row = 0, count = 0;
  double diameter = 0.0, pickedBar = 0.0;
  if (sds_getint(u"Type: ", &type) != RTNORM || sds_getint(u"Row: ", &row) != RTNORM ||
      sds_getreal(u"Diameter: ", &diameter) != RTNORM)
    return;
  r.shapeType = type;
  r.shapeRow = row;
  r.diameter = diameter;
  for (auto* values : {&r.shapeDims, &r.sideLengths}) {
    for (double& v : *values) v = 0.0;
    if (sds_getint(u"Count: ", &count) != RTNORM) return;
    for (int32_t i = 0; i < count && i < static_cast<int32_t>(std::size(*values)); ++i)
      if (sds_getreal(u"Value: ", &(*values)[i]) != RTNORM) return;
  }
  if (sds_getreal(u"Picked bar: ", &pickedBar) != RTNORM) return;
  TheGlobalStruct().pickedBarValue1 = pickedBar;
}

// The catalogue bar of the record under the mark.
void typeForms(OdEdCommandContext*) {
  int32_t mark = 0;
  if (sds_getint(u"Mark: ", &mark) != RTNORM) return;
  BarDialogParams& r = record();
  r.marks[0] = mark;
  r.markSlot = 1;
  const int32_t result = TypeForms(&r);
  ovPrintf(u"FORMS %d %d\n", result, r.marks[0]);
}

// A record a bar dialog handed over, read from a file holding its bytes, to TypeForms as it stands.
void typeFormsOfFile(OdEdCommandContext*) {
  char16_t path[512] = {};
  if (sds_getstring(1, u"Record file: ", path, 512) != RTNORM) return;
  BarDialogParams r;
  std::ifstream in(win::utf16ToUtf8(path), std::ios::binary);
  if (!in.read(reinterpret_cast<char*>(&r), sizeof r)) {
    ovPrintf(u"FORMS no record\n");
    return;
  }
  const int32_t result = TypeForms(&r);
  ovPrintf(u"FORMS %d %d\n", result, r.marks[0]);
}

// A polyline picked in the curve mode given, then a bar reference or bars to enclose; printed as the axis.
void curve(OdEdCommandContext*) {
  int32_t mode = 0;
  if (sds_getint(u"Mode: ", &mode) != RTNORM) return;
  record().curveMode = mode;
  printPath(u"CURVE", SelectCurve(&record()));
}
void pickedBar(OdEdCommandContext*) { printPath(u"BAR", SelectBarForDef(&record())); }
void enclosing(OdEdCommandContext*) { printPath(u"BARS", SelectBars(&record())); }

// The definition of the page under the mark: 2 the curve page (the picked polyline erased), 3 picked bars.
void defineFrom(OdEdCommandContext*) {
  int32_t page = 0, mark = 0;
  if (sds_getint(u"Page: ", &page) != RTNORM || sds_getint(u"Mark: ", &mark) != RTNORM) return;
  BarDialogParams& r = record();
  r.marks[0] = mark;
  r.markSlot = 1;
  r.inputMethod = page;
  r.eraseCurve = true;
  const int32_t result = page == 2 ? DefineFromCurve(&r) : DefineFromSelected(&r);
  ovPrintf(u"DEFINED %d %d\n", result, r.marks[0]);
}

// The actual formwork cut's axes, as the point input loads them.
void cutAxes(OdEdCommandContext*) { ovPrintf(u"AXES %d\n", LoadActualFormworkCutAxes() ? 1 : 0); }

void definition(OdEdCommandContext*) {
  int32_t mark = 0;
  if (sds_getint(u"Mark: ", &mark) != RTNORM) return;
  OdDbObjectId id;
  ovPrintf(u"DEFINITION %d %d\n", mark, GetBarDefinitionIdByNumber(mark, id) == 0 ? 1 : 0);
}

// The record's catalogue shape: type, row and a count of sizes, then the sizes.
void shapeType(OdEdCommandContext*) {
  int32_t type = 0, row = 0, count = 0;
  if (sds_getint(u"Type: ", &type) != RTNORM || sds_getint(u"Row: ", &row) != RTNORM ||
      sds_getint(u"Sizes: ", &count) != RTNORM)
    return;
  BarDialogParams& r = record();
  r.shapeType = type;
  r.shapeRow = row;
  for (int32_t i = 0; i < count && i < 20; ++i)
    if (sds_getreal(u"Size: ", &r.sideLengths[i]) != RTNORM) return;
}

// What the mark's definition is: its name, and a ring's or spring's diameter or a bar's vertex count.
void definitionKind(OdEdCommandContext*) {
  int32_t mark = 0;
  if (sds_getint(u"Mark: ", &mark) != RTNORM) return;
  OdDbObjectId id;
  if (GetBarDefinitionIdByNumber(mark, id) != 0) return;
  YlRcBarDefinitionPtr d = YlRcBarDefinition::cast(id.openObject(OdDb::kForRead));
  if (d.isNull()) return;
  if (YlRcBarDefinitionSpring* spring = YlRcBarDefinitionSpring::cast(d.get())) {
    ovPrintf(u"KIND %d %s spring %.4f\n", mark, d->getName(), spring->getRingDiameter());
  } else if (YlRcBarDefinitionRing* ring = YlRcBarDefinitionRing::cast(d.get())) {
    ovPrintf(u"KIND %d %s ring %.4f\n", mark, d->getName(), ring->getRingDiameter());
  } else {
    YlRcBarVertexArray vertices;
    d->getVertices(vertices, nullptr, nullptr, nullptr, nullptr, nullptr);
    ovPrintf(u"KIND %d %s bar %d\n", mark, d->getName(), vertices.length());
  }
}

class InputProbeModule : public OdRxModule {
public:
  void initApp() override {
    LoadTextDatabase();
    const struct {
      const char16_t* name;
      OdEdCommandFunction function;
    } commands[] = {{u"IPSTATE", printState}, {u"IPPOINTS", points},    {u"IPCOVERS", covering},
                    {u"IPSHAPE", shapePoints}, {u"IPFORMS", typeForms}, {u"IPDEF", definition},
                    {u"IPSNAP", snapOn},      {u"IPTYPE", shapeType}, {u"IPKIND", definitionKind},
                    {u"IPRECORD", setShape},  {u"IPAXES", cutAxes}, {u"IPFORMSFILE", typeFormsOfFile},
                    {u"IPCURVE", curve},      {u"IPBAR", pickedBar},  {u"IPBARS", enclosing},
                    {u"IPDEFINE", defineFrom}};
    for (const auto& c : commands) odedRegCmds()->addCommand(kGroup, c.name, c.name, OdEdCommand::kModal, c.function);
  }
  void uninitApp() override { odedRegCmds()->removeGroup(kGroup); }
};

}  // namespace

ODRX_DEFINE_DYNAMIC_MODULE(InputProbeModule)
