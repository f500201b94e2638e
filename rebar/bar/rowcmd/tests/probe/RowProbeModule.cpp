// A test plug-in for the host program: commands that run the row path input of a row command object and
// lay a row of a picked bar along the drawn path, printing what came back.
#include <string>

#include "BarModelSpace.h"
#include "BarPolylines.h"
#include "CKladeniData.h"
#include "DbDatabase.h"
#include "DbHostAppServices.h"
#include "EdCommandStack.h"
#include "Ge/GeLine3d.h"
#include "OvEd.h"
#include "OvHost.h"
#include "RxModule.h"
#include "TZBarRowInsert.h"
#include "TzBarRowPoly.h"
#include "YlRcBarItems.h"
#include "YlRcBarRowReference.h"
#include "factory_texts.h"
#include "sds.h"
#include "win/module.h"
#include "win/text.h"

namespace {

const char16_t kGroup[] = u"ROW_PROBE";

int32_t askInt(const char16_t* prompt) {
  int32_t value = 0;
  sds_getint(prompt, &value);
  return value;
}

// The path input with the circle and take-over flags asked first; prints its answer and the path.
int runPath(TZBarRowInsert& command, OdDbObjectId& pathId, OdGePoint3dArray& points, OdArray<double>& bulges) {
  const int32_t circles = askInt(u"Circles: "), takeOver = askInt(u"Take over: ");
  uint8_t picked = 0;
  double angle = 0.0;
  const int result = command.inputRowPath(u"First point of the path: ", u"Select the path: ", u"Left Right",
                                          OdGeVector3d::kZAxis, pathId, points, bulges, picked, angle, circles,
                                          static_cast<uint8_t>(takeOver));
  std::u16string line = win::format(u"PATH %d picked=%d angle=%.4f", result, int(picked), angle);
  for (unsigned i = 0; i < points.size(); ++i)
    line += win::format(u" %.1f,%.1f,%.4f", points[i].x, points[i].y, i < bulges.size() ? bulges[i] : 0.0);
  ovPrintf(u"%s\n", line.c_str());
  return result;
}

void path(OdEdCommandContext*) {
  OdDbDatabase* db = oddbHostAppServices()->workingDatabase();
  TZBarRowInsert command;
  CreateTemporaryLayer(db, command.tempLayerId);
  OdDbObjectId pathId;
  OdGePoint3dArray points;
  OdArray<double> bulges;
  runPath(command, pathId, points, bulges);
  ovPrintf(u"TEMP %d\n", pathId.isNull() || pathId.isErased() ? 0 : 1);
}

// Picks a bar, draws a path and lays the bar along it: count, start cover and spacing asked first.
void row(OdEdCommandContext*) {
  sds_name entity{};
  sds_point at{};
  if (sds_entsel(u"Select the bar: ", entity, at) != RTNORM) return;
  OdDbObjectId barId;
  ovdbGetObjectId(barId, entity);
  CKladeniData laying;
  laying.countBars = askInt(u"Count: ");
  laying.firstDistance = askInt(u"Start cover: ");
  laying.cenDistance = askInt(u"Spacing: ");
  laying.firstSpacing = laying.lastSpacing = laying.cenDistance;

  TZBarRowInsert command;
  CreateTemporaryLayer(oddbHostAppServices()->workingDatabase(), command.tempLayerId);
  OdDbObjectId pathId;
  OdGePoint3dArray points;
  OdArray<double> bulges;
  if (runPath(command, pathId, points, bulges) != RTNORM) return;
  OdDbPolylinePtr axis;
  OdGeDoubleArray b;
  for (double v : bulges) b.append(v);
  if (MakePolylineFromPoints(points, &b, OdGeVector3d::kZAxis, axis) != 0) return;

  TzBarRowPoly poly(axis.get(), laying);
  OdGePoint3dArray positions;
  OdArray<double> distances;
  const int laid = poly.distributeBars(positions, distances, 1);
  std::u16string line = win::format(u"LAID %d", laid);
  for (const OdGePoint3d& p : positions) line += win::format(u" %.1f,%.1f", p.x, p.y);
  ovPrintf(u"%s\n", line.c_str());
  if (laid != 0 || distances.isEmpty()) return;

  YlRcBarReferencePtr bar = YlRcBarReference::cast(barId.openObject(OdDb::kForRead));
  if (bar.isNull()) return;
  laying.firstDistance = distances[0];
  YlRcBarRowReferencePtr newRow(new YlRcBarRowReference(*bar, laying, 0, OdDbSoftPointerId(), 0), kOdRxObjAttach);
  bar.release();
  newRow->createPoly(axis, nullptr, nullptr);
  for (unsigned i = 1; i < distances.size(); ++i) newRow->appendDist(1.0, distances[i]);
  OdDbObjectId rowId;
  const int appended = newRow->appendBarReference(newRow.get(), rowId);
  ovPrintf(u"ROW %d bars=%d %s\n", appended, newRow->getNrBar(false), rowId.getHandle().ascii().c_str());
}

// Folds a picked row into the band above the line through two points, between the two offsets asked
// (the rebuild of a multiple row); the command object stays, so its limit lines and copies stay too.
void fold(OdEdCommandContext*) {
  sds_name entity{};
  sds_point at{};
  if (sds_entsel(u"Select the row: ", entity, at) != RTNORM) return;
  OdDbObjectId rowId;
  ovdbGetObjectId(rowId, entity);
  const int32_t smallest = askInt(u"Smallest offset: "), largest = askInt(u"Largest offset: ");
  sds_point a{}, b{};
  if (sds_getpoint(nullptr, u"Band line from: ", a) != RTNORM || sds_getpoint(a, u"to: ", b) != RTNORM) return;
  static TZBarRowInsert* command = nullptr;  // lives as long as the program: it owns what it showed
  if (!command) command = new TZBarRowInsert;
  CreateTemporaryLayer(oddbHostAppServices()->workingDatabase(), command->tempLayerId);
  OdGePoint3d start;
  {
    YlRcBarRowReferencePtr row = YlRcBarRowReference::cast(rowId.openObject());
    if (row.isNull() || row->getPoly().isNull()) return;
    OdDbPolylinePtr path;
    CopyPolyline(row->getPoly().get(), path);
    path->getStartPoint(start);
    if (command->tempPolylines[0]) command->tempPolylines[0]->release();
    // The dialog's callback takes the row path's points and bulges where the path input leaves them.
    for (unsigned i = 0; i < path->numVerts(); ++i) {
      OdGePoint3d p;
      path->getPointAt(i, p);
      command->barVertices.append(p);
      command->barDistances.append(path->getBulgeAt(i));
    }
    command->tempPolylines[0] = path.detach();
  }
  const OdGePoint3d from(a[0], a[1], 0), to(b[0], b[1], 0);
  OdGePoint3dArray band;
  band.append(from);
  band.append(to);
  OdDbPolylinePtr line;
  MakePolylineFromPoints(band, nullptr, OdGeVector3d::kZAxis, line);
  if (command->tempPolylines[6]) command->tempPolylines[6]->release();
  command->tempPolylines[6] = line.detach();
  command->resultRowId = rowId;
  command->layingCutNormal = OdGeVector3d::kZAxis;
  command->cutLineStart = start;
  command->cutLineEnd = OdGeLine3d(from, to).closestPointTo(start);
  command->multiRow.minOffset = smallest;
  command->multiRow.maxOffset = largest;
  command->barStates.clear();
  command->barStates.append(0);
  command->buildMultiRows();
  ovPrintf(u"FOLD rows=%d pieces=%d lines=%d\n", int(command->foldedRowIds.size()), int(command->tempSegments.size()),
           int(!command->previewIds[0].isNull()) + int(!command->previewIds[1].isNull()));
}

// The multiple rows of a running row command: a row picked and prepared as the trimming command does up
// to its path step (the row's path the row path, the line drawn beside it the band's base), then either
// SettingMultiRow called with the values asked (a row distance of 0 ends) or the multiple-rows dialog of
// PvReoBarEdit.dll held open over a prompt while the script types into it.
void multi(OdEdCommandContext*) {
  sds_name entity{};
  sds_point at{};
  if (sds_entsel(u"Select the row: ", entity, at) != RTNORM) return;
  const int32_t barIndex = askInt(u"Bar: "), dialog = askInt(u"Dialog: ");
  static TZBarRowInsert* command = nullptr;  // lives as long as the program: it owns what it showed
  delete command;
  command = new TZBarRowInsert;
  CreateTemporaryLayer(oddbHostAppServices()->workingDatabase(), command->tempLayerId);
  ovdbGetObjectId(command->rowId, entity);
  command->trimming = 1;
  command->barIndex = barIndex;
  int32_t last = 0;
  YlRcBarItems().getLastItem(last);
  command->markNumber = last + 1;
  OdGePoint3d pathStart;
  {
    YlRcBarRowReferencePtr row = YlRcBarRowReference::cast(command->rowId.openObject());
    if (row.isNull() || row->getPoly().isNull()) return;
    command->definitionId = row->getBarDefinitionId();
    if (command->loadReferencePlane(OdDbObjectId()) != 0 || command->computeViewMatrices(OdDbObjectId(), nullptr) != 0)
      return;
    OdDbPolylinePtr path;
    CopyPolyline(row->getPoly().get(), path);
    path->transformBy(command->pickedViewToCut);
    path->getStartPoint(pathStart);
    // The dialog's callback takes the row path's points and bulges where the path input leaves them.
    for (unsigned i = 0; i < path->numVerts(); ++i) {
      OdGePoint3d p;
      path->getPointAt(i, p);
      command->barVertices.append(p);
      command->barDistances.append(path->getBulgeAt(i));
    }
    command->tempPolylines[0] = path.detach();
  }
  OdGePoint3d cutEnd;
  int32_t lengthValue = 1;
  const int picked = command->pickTrimPath(cutEnd, lengthValue, false);
  ovPrintf(u"MULTI path %d\n", picked);
  if (picked != 5100) return;
  OdGePoint3d from, to;
  command->tempPolylines[6]->getPointAt(0, from);
  command->tempPolylines[6]->getPointAt(1, to);
  command->cutLineStart = pathStart;
  command->cutLineEnd = OdGeLine3d(from, to).closestPointTo(pathStart);
  command->barStates.append(0);

  const auto report = [&](int answer) {
    int32_t bars = 0;
    {
      YlRcBarRowReferencePtr row = YlRcBarRowReference::cast(command->resultRowId.openObject());
      if (!row.isNull()) bars = row->getNrBar(false);
    }
    ovPrintf(u"MULTI %d bars=%d laid=%d rows=%d lines=%d\n", answer, bars, int(command->barsLaidCount),
             int(command->foldedRowIds.size()),
             int(!command->previewIds[0].isNull()) + int(!command->previewIds[1].isNull()));
  };
  currentRowInsert = command;
  if (!dialog) {
    for (;;) {
      double distance = 0, largest = 0, smallest = 0;
      if (sds_getreal(u"Row distance: ", &distance) != RTNORM || distance == 0) break;
      sds_getreal(u"Largest offset: ", &largest);
      sds_getreal(u"Smallest offset: ", &smallest);
      report(SettingMultiRow(&distance, &largest, &smallest, askInt(u"Rebuild: ")));
    }
  } else {
    HMODULE dialogs = LoadLibraryW(u"PvReoBarEdit.dll");
    using Open = int32_t (*)(void*, void*, double*, double*, void*, bool);
    auto open = dialogs ? reinterpret_cast<Open>(GetProcAddress(dialogs, "MultiRowsDlg")) : nullptr;
    if (open) {
      void* main = nullptr;
      sds_getmainhwnd(&main);
      double distance = 200, largest = 500;
      ovPrintf(u"MULTI dialog %d\n", open(main, sds_getviewhwnd(), &distance, &largest, nullptr, true));
      int32_t rows = 0;
      while (sds_getint(u"Number of rows: ", &rows) == RTNORM) {}
      report(1);
      open(main, sds_getviewhwnd(), nullptr, nullptr, nullptr, false);
    }
    if (dialogs) FreeLibrary(dialogs);
  }
  currentRowInsert = nullptr;
}

class RowProbeModule : public OdRxModule {
public:
  void initApp() override {
    LoadTextDatabase();
    odedRegCmds()->addCommand(kGroup, u"RPPATH", u"RPPATH", OdEdCommand::kModal, path);
    odedRegCmds()->addCommand(kGroup, u"RPROW", u"RPROW", OdEdCommand::kModal, row);
    odedRegCmds()->addCommand(kGroup, u"RPFOLD", u"RPFOLD", OdEdCommand::kModal, fold);
    odedRegCmds()->addCommand(kGroup, u"RPMULTI", u"RPMULTI", OdEdCommand::kModal, multi);
  }
  void uninitApp() override { odedRegCmds()->removeGroup(kGroup); }
};

}  // namespace

ODRX_DEFINE_DYNAMIC_MODULE(RowProbeModule)
