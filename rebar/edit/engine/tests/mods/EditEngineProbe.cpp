// A test plug-in for the host program over PvReoEdit.orx: EDITSCENE (and EDITSEGSCENE, straight bars of one
// mark for the segment changes) makes marks with references in a formwork
// cut (one on a locked layer) and prints their handles; EDITFILL fills the edit record from the picked
// objects and prints it as name=value, with what the locked-layer check says; EDITJIG drags an anchorage
// between (0,0,0) and (10,0,0) and prints the end it chose.
#include <cstddef>
#include <string>

#include "DbBlockTableRecord.h"
#include "DbLine.h"
#include "DbSymbolTable.h"
#include "EdCommandStack.h"
#include "EditEngine.h"
#include "OvEd.h"
#include "OvHost.h"
#include "RxModule.h"
#include "YlRcBarDefinition.h"
#include "YlRcBarDefinitionRing.h"
#include "YlRcBarItems.h"
#include "YlRcBarCut.h"
#include "YlRcBarReference.h"
#include "YlRcBarRowReference.h"
#include "YlRcFormwork.h"
#include "YlRcFormworkCut.h"
#include "sds.h"
#include "win/module.h"
#include "win/msgbox.h"
#include "win/text.h"
#include "../../../../bar/dialog/tests/mod_viewex/recorded.h"

// Commands let a script drive the edit engine inside the host and read the results from printed
// lines. The scene commands draw marks and print handles, which the picking commands can then be
// given. EDITHOOKS, EDITSTARTHOOK and EDITBENDS change no bar themselves: they leave an answer in
// the test dialog module, which stays loaded, for the edit that follows. EDITSEGS waits in the
// segment editor while the transparent SEGDLG acts on its dialog. Drawing, dialog module and
// EditState are shared between commands, so the order in which a script runs them matters.
extern "C" int32_t ChangeProperties(void* owner, const uint32_t* marks, int32_t count);
extern "C" uint8_t ValidItemNumber(int32_t mark, uint8_t unused);
extern "C" bool EditBarSegments(OdDbStub* id);
// The callback gets a pointer to three coordinates and a flag for each point; previewPoint below
// has this signature.
extern "C" uint8_t EditBarPreview(OdDbStub* id, void (*callback)(const double*, int32_t), double* angle1,
                                  double* angle2);

namespace {

const char16_t kGroup[] = u"EDIT_ENGINE_PROBE";
constexpr double kPi = 3.14159265358979323846;

// Null while no document is open; both scene commands test for that before they touch the drawing.
OdDbDatabase* database() { return curDoc() ? curDoc()->database() : nullptr; }

// The formwork cut is entered in the definition before the merge, so that the filed mark carries
// it. The locked-layer check reaches a mark's bars through these cuts: a definition without any
// passes, even if one of its bars is on a locked layer.
OdDbObjectId fileMark(OdDbDatabase* db, YlRcBarDefinition* definition, const char16_t* mark,
                      const OdDbObjectId& formworkCut) {
  definition->setNrItemSimple(mark);
  definition->appendFormworkCut(formworkCut);
  OdDbObjectId id;
  YlRcBarItems(db).mergeDef(definition, id);
  return id;
}

// Links bar and cut in both directions: the bar is constructed with the cut's id, and the cut
// lists the bar. The cut is opened for write here, so a caller must not still hold it open.
OdDbObjectId place(OdDbBlockTableRecord* space, const OdDbObjectId& definition, const OdDbObjectId& cut,
                   const OdDbObjectId& layer, const OdGePoint3d& at) {
  // A new object starts with one reference; kOdRxObjAttach takes that one over instead of adding a
  // second, which would keep the object alive for good.
  YlRcBarReferencePtr bar(new YlRcBarReference(at, OdGeVector3d::kXAxis, OdGeVector3d::kYAxis, OdGeVector3d::kZAxis,
                                               cut, definition, YlRcCoverArray(), 1.0),
                          kOdRxObjAttach);
  // The bar has no id until it is in the space, and the cut needs that id below.
  const OdDbObjectId id = space->appendOdDbEntity(bar.get());
  bar->setLayer(layer);
  YlRcFormworkCutPtr formworkCut = cut.safeOpenObject(OdDb::kForWrite);
  formworkCut->appendBarReference(id);
  return id;
}

// A handle stays the same when the drawing is saved and reopened, unlike an object id. The
// characters are copied into the result because the handle's text is a temporary.
std::u16string handleOf(const OdDbObjectId& id) { return id.getHandle().ascii().c_str(); }

// A formwork element of C30/37 with one cut, in the space; the cut's id.
OdDbObjectId newFormworkCut(OdDbBlockTableRecord* space) {
  YlRcFormworkPtr formwork = YlRcFormwork::createObject();
  formwork->setConcreteClass(u"C30/37");
  // The formwork goes into the space first, since the cut stores its id.
  const OdDbObjectId formworkId = space->appendOdDbEntity(formwork.get());
  YlRcFormworkCutPtr cut = YlRcFormworkCut::createObject();
  cut->setFormworkId(formworkId);
  const OdDbObjectId cutId = space->appendOdDbEntity(cut.get());
  // Closes the cut before its id is handed out; place opens it for write for each bar.
  cut.release();
  return cutId;
}

// All four bars share one cut, but only mark 2 has a bar on the locked layer. The check looks at
// the bars of the picked mark, so marks 1 and 3 stay editable beside it.
void scene(OdEdCommandContext*) {
  OdDbDatabase* db = database();
  if (!db) return;
  OdDbObjectId locked;
  {
    // The inner block closes the layer table and the record before a bar is put on the layer; only
    // the id outlives it.
    OdDbLayerTablePtr table = db->getLayerTableId().safeOpenObject(OdDb::kForWrite);
    OdDbLayerTableRecordPtr record = OdDbLayerTableRecord::createObject();
    record->setName(u"Locked");
    record->setIsLocked(true);
    locked = table->add(record);
  }
  // Stays open for write to the end of the command, as the cut and each bar are appended to it.
  OdDbBlockTableRecordPtr space = db->getModelSpaceId().safeOpenObject(OdDb::kForWrite);
  const OdDbObjectId cutId = newFormworkCut(space);

  // Vertices are in metres, while insertion points are in drawing units, 1000 to the metre: a leg
  // of 1 here is as long as 1000 in the points given to place.
  YlRcBarVertexArray v;
  for (const OdGePoint3d& p : {OdGePoint3d(0, 0, 0), OdGePoint3d(1, 0, 0), OdGePoint3d(1, 0.5, 0)})
    v.append(new YlRcBarVertex(p, OdGeVector3d(), 0.0, false, false, 0.08));
  YlRcBarDefinitionPtr plain(new YlRcBarDefinition(&v, OdGeMatrix3d::kIdentity, OdGePoint3d(0, 1, 0), OdGeVector3d(),
                                                   OdGeVector3d(), nullptr, nullptr, 0.0, 0.0, 0.012, u"B500B,steel",
                                                   0.01, 0.01, 0.01, u"1", 0, -1, true, -1, 0, u"21;x", -1.0, -1.0),
                             kOdRxObjAttach);
  const OdDbObjectId plainId = fileMark(db, plain.get(), u"1", cutId);
  YlRcBarVertexArray w;
  for (const OdGePoint3d& p : {OdGePoint3d(0, 0, 0), OdGePoint3d(2, 0, 0)}) w.append(new YlRcBarVertex(p, OdGeVector3d(), 0.0));
  YlRcBarDefinitionPtr straight(new YlRcBarDefinition(&w, OdGeMatrix3d::kIdentity, OdGePoint3d(0, 1, 0),
                                                      OdGeVector3d(), OdGeVector3d(), nullptr, nullptr, 0.0, 0.0, 0.016,
                                                      u"B500B", 0.01, 0.01, 0.01, u"1", 0, -1, true, -1, 0, u"11",
                                                      -1.0, -1.0),
                                kOdRxObjAttach);
  const OdDbObjectId straightId = fileMark(db, straight.get(), u"2", cutId);
  // The ring runs one full turn plus 0.5 rad, about 6.7832 in all, so its ends overlap by half a
  // radian.
  YlRcBarDefinitionPtr ring(new YlRcBarDefinitionRing(0.3, OdGeMatrix3d::kIdentity, 0.0, 2 * kPi + 0.5, 0, 0, nullptr,
                                                      nullptr, 0.0, 0.0, 0.01, u"B500B", 0.0, u"1", 0, 0, true, -1, 0,
                                                      u"TT12;ring", -1.0, -1.0),
                            kOdRxObjAttach);
  const OdDbObjectId ringId = fileMark(db, ring.get(), u"3", cutId);
  const OdDbObjectId zero = db->getLayerZeroId();
  // Mark 1 gets two bars, so that a script can tell a change of the whole mark from a change of
  // the picked bar.
  const OdDbObjectId a = place(space, plainId, cutId, zero, OdGePoint3d(0, 0, 0));
  const OdDbObjectId b = place(space, plainId, cutId, zero, OdGePoint3d(0, 2000, 0));
  const OdDbObjectId c = place(space, straightId, cutId, locked, OdGePoint3d(0, 4000, 0));
  const OdDbObjectId d = place(space, ringId, cutId, zero, OdGePoint3d(3000, 0, 0));
  ovPrintf(u"SCENE plain=%s plain2=%s locked=%s ring=%s\n", handleOf(a).c_str(), handleOf(b).c_str(),
           handleOf(c).c_str(), handleOf(d).c_str());
}

// Mark 5: three straight bars of 1 m in a formwork cut of their own, 2 m apart, from (0, 10000) upwards;
// mark 6: two bent bars.
void segmentScene(OdEdCommandContext*) {
  OdDbDatabase* db = database();
  if (!db) return;
  OdDbBlockTableRecordPtr space = db->getModelSpaceId().safeOpenObject(OdDb::kForWrite);
  // A cut of its own keeps these marks apart from the bars of EDITSCENE, the locked one included.
  const OdDbObjectId cutId = newFormworkCut(space);
  YlRcBarVertexArray v;
  // Mark 7 below is built from the same array, so a change of these points alters marks 5 and 7
  // together.
  for (const OdGePoint3d& p : {OdGePoint3d(0, 0, 0), OdGePoint3d(1, 0, 0)}) v.append(new YlRcBarVertex(p, OdGeVector3d(), 0.0));
  YlRcBarDefinitionPtr straight(new YlRcBarDefinition(&v, OdGeMatrix3d::kIdentity, OdGePoint3d(0, 1, 0),
                                                      OdGeVector3d(), OdGeVector3d(), nullptr, nullptr, 0.0, 0.0, 0.012,
                                                      u"B500B", 0.01, 0.01, 0.01, u"1", 0, -1, true, -1, 0, u"11",
                                                      -1.0, -1.0),
                                kOdRxObjAttach);
  const OdDbObjectId id = fileMark(db, straight.get(), u"5", cutId);
  const OdDbObjectId zero = db->getLayerZeroId();
  const OdDbObjectId a = place(space, id, cutId, zero, OdGePoint3d(0, 10000, 0));
  const OdDbObjectId b = place(space, id, cutId, zero, OdGePoint3d(0, 12000, 0));
  const OdDbObjectId c = place(space, id, cutId, zero, OdGePoint3d(0, 14000, 0));
  // Mark 6: two bars of 1 m and 0.5 m at a right angle, at (5000, 10000) and (5000, 12000).
  YlRcBarVertexArray w;
  for (const OdGePoint3d& p : {OdGePoint3d(0, 0, 0), OdGePoint3d(1, 0, 0), OdGePoint3d(1, 0.5, 0)})
    w.append(new YlRcBarVertex(p, OdGeVector3d(), 0.0));
  YlRcBarDefinitionPtr bent(new YlRcBarDefinition(&w, OdGeMatrix3d::kIdentity, OdGePoint3d(0, 1, 0), OdGeVector3d(),
                                                  OdGeVector3d(), nullptr, nullptr, 0.0, 0.0, 0.012, u"B500B", 0.01,
                                                  0.01, 0.01, u"1", 0, -1, true, -1, 0, u"21;x", -1.0, -1.0),
                            kOdRxObjAttach);
  const OdDbObjectId bentId = fileMark(db, bent.get(), u"6", cutId);
  const OdDbObjectId d = place(space, bentId, cutId, zero, OdGePoint3d(5000, 10000, 0));
  const OdDbObjectId e = place(space, bentId, cutId, zero, OdGePoint3d(5000, 12000, 0));
  // Mark 7: a row of five bars of 1 m, 200 apart on a path up from (0, 20000), seen along x; its cut draws
  // the bars shifted up the path.
  YlRcBarDefinitionPtr rowBar(new YlRcBarDefinition(&v, OdGeMatrix3d::kIdentity, OdGePoint3d(0, 1, 0), OdGeVector3d(),
                                                   OdGeVector3d(), nullptr, nullptr, 0.0, 0.0, 0.012, u"B500B", 0.01,
                                                   0.01, 0.01, u"1", 0, -1, true, -1, 0, u"11", -1.0, -1.0),
                              kOdRxObjAttach);
  const OdDbObjectId rowMark = fileMark(db, rowBar.get(), u"7", cutId);
  YlRcBarRowReferencePtr row = YlRcBarRowReference::createObject();
  row->barDefinitionId = rowMark;
  row->angleInsert = -1.0;
  OdGePoint3dArray path;
  path.append(OdGePoint3d(0, 20000, 0));
  path.append(OdGePoint3d(0, 20800, 0));
  // One bulge for each path point; zero makes the stretch straight.
  OdGeDoubleArray bulges;
  bulges.append(0.0);
  bulges.append(0.0);
  row->createPoly(path, bulges, OdGeVector3d::kXAxis, OdGeVector3d::kZAxis);
  // Four gaps of 200 fill the 800 units between 20000 and 20800 and give five bars. Path, gaps and
  // the loop count below have to be changed together.
  row->appendDist(4, 200);
  row->formworkCutId = cutId;
  row->viewVectorStored = OdGeVector3d::kXAxis;
  // The row is appended before its cut is made, because the cut refers to it by id.
  const OdDbObjectId rowId = space->appendOdDbEntity(row.get());
  YlRcBarRowCutPtr rowCut = YlRcBarRowCut::createObject();
  rowCut->setRefId(rowId);
  OdArray<OdGeMatrix3d> matrices;
  OdArray<bool> inCut;
  // One matrix and one flag for each bar, in the same order: i = 0 moves the bar to y = 20000, i =
  // 4 to 20800. Every flag is true, so the cut shows all five.
  for (int i = 0; i < 5; ++i) {
    matrices.append(OdGeMatrix3d::translation(OdGeVector3d(0, 20000 + 200.0 * i, 0)));
    inCut.append(true);
  }
  rowCut->setTransMatrixArray(matrices, inCut);
  const OdDbObjectId rowCutId = space->appendOdDbEntity(rowCut.get());
  ovPrintf(u"SEGMENTS a=%s b=%s c=%s d=%s e=%s row=%s rowcut=%s\n", handleOf(a).c_str(), handleOf(b).c_str(),
           handleOf(c).c_str(), handleOf(d).c_str(), handleOf(e).c_str(), handleOf(rowId).c_str(),
           handleOf(rowCutId).c_str());
}

// An empty line, a missed pick and a cancel all end the selection in the same way. A bar picked
// twice is listed twice.
void fill(OdEdCommandContext*) {
  OdArray<OdDbObjectId> selection;
  for (;;) {
    sds_name name;
    sds_point at;
    if (sds_entsel(u"\nSelect bar: ", name, at) != RTNORM) break;
    OdDbObjectId id;
    if (ovdbGetObjectId(id, name) == eOk) selection.append(id);
  }
  // The check runs first and may show its message box, but a refusal does not stop the fill: the
  // record is printed either way, with locked=1. With nothing picked the check accepts, which
  // gives locked=0.
  const bool mayEdit = CheckLockedElements(selection, 0);
  BarEditParams p;
  BarEditWork work;
  FillEditParams(selection, 0, p, work, false);
  // The values follow in the order of the names in the text; a new name needs its argument at the
  // same place, or the values after it shift.
  ovPrintf(u"FILL itemNumber=%d barDiameter=%g steelGrade=%s steelName=%s concreteClass=%s definitionKind=%d "
           u"definitionName=%s faceDimensions=%d colorIndex=%d layer=%s linetypeScale=%g canEditLengths=%d "
           u"canEditBends=%d canKeepCover=%d bendDiameterCount=%d anchorChoice=%d overlapPosition=%d "
           u"ringAngle=%.4f overlapLength=%.4f locked=%d\n",
           p.itemNumber, p.barDiameter, p.steelGrade, p.steelName, p.concreteClass, p.definitionKind,
           p.definitionName, p.faceDimensions, p.colorIndex, p.layer, p.linetypeScale, p.canEditLengths,
           p.canEditBends, p.canKeepCover, p.bendDiameterCount, p.anchor.anchorChoice, p.overlapPosition, p.ringAngle,
           p.overlapLength, mayEdit ? 0 : 1);
}

// With length 2, a cursor at (1,1) draws the line from (0,0) to (0,2), and one at (9,1) from
// (10,0) to (10,-2). Halfway, at x = 5, the end is taken. pickedEnd is then 1 for the start and 2
// for the end.
void jig(OdEdCommandContext*) {
  SegmentDialogParams dialog;
  dialog.anchorageLength = 2.0;
  AnchorJig drag;
  const int32_t status = RunAnchorJig(drag, OdGePoint3d(0, 0, 0), OdGeVector3d(0, 1, 0), OdGePoint3d(10, 0, 0),
                                      OdGeVector3d(0, -1, 0), nullptr, &dialog, u"\nAnchorage end: ");
  ovPrintf(u"ANCHOR status=%d end=%d nearFirst=%d\n", status, dialog.pickedEnd, drag.isNearFirstEnd() ? 1 : 0);
}

// The tests' edit dialogs, loaded by full path so that the engine's calls by file name find them, told how
// to answer the next edit.
HMODULE dialogs() {
  // Loaded at the first call and kept from then on, so what one command sets is still there when a
  // later command edits.
  static HMODULE module = LoadLibraryW(win::utf8ToUtf16(std::string(EDIT_TEST_MODS) + "/full/PvReoEdit.dll").c_str());
  return module;
}
// Nothing checks the type: Fn has to match the export's real signature, and the name has to exist,
// since the callers call the result at once.
template <class Fn>
Fn entry(const char* name) {
  return reinterpret_cast<Fn>(GetProcAddress(dialogs(), name));
}
// Sends the bytes of value for the given offset in the edit record. The size comes from T, so the
// argument must have the field's exact type: a plain 16 would send four bytes of an int where
// barDiameter needs a double.
template <class T>
void writes(size_t offset, const T& value) {
  entry<void (*)(int32_t, const void*, int32_t)>("EditDlg_SetPatch")(static_cast<int32_t>(offset), &value,
                                                                       sizeof value);
}
// Clears first and then sets the answer, so patches and bends have to be given after this call.
void answers(int32_t answer) {
  entry<void (*)()>("EditDlg_Clear")();
  entry<void (*)(int32_t)>("EditDlg_SetAnswer")(answer);
}
// ends is 3 for both ends of the bar and 1 for the start alone.
void hooks(int32_t ends) {
  answers(1);
  BarAnchorParams hook;
  hook.anchorChoice = 0;
  hook.anchorEnds = ends;
  // Radians: a hook at a right angle.
  hook.anchorAngle = kPi / 2;
  hook.anchorLength = -1.0;
  hook.anchorLengthFactor = 10.0;
  hook.anchorBendValue = 4.0;
  // Offset 0 relies on the anchor record being the first member of BarEditParams. The whole struct
  // is sent, not just the fields set above.
  writes(0, hook);
}
void hooksAtBothEnds(OdEdCommandContext*) { hooks(3); }
void hookAtStart(OdEdCommandContext*) { hooks(1); }
void newBends(OdEdCommandContext*) {
  answers(1);
  entry<void (*)(double)>("EditDlg_SetBends")(60.0);
}
// The sheet of marks 1 and 3 from the item manager: diameter 16 and colour 3 for the whole marks.
void markProperties(OdEdCommandContext*) {
  answers(37);
  writes(offsetof(BarEditParams, barDiameter), 16.0);
  // The cast fixes the size at the four bytes of an int32_t field.
  writes(offsetof(BarEditParams, colorIndex), int32_t(3));
  // Both marks come from EDITSCENE; mark 2, with its bar on the locked layer, is left out. The
  // count in the call has to match this array.
  const uint32_t marks[] = {1, 3};
  ovPrintf(u"PROPERTIES %d\n", ChangeProperties(nullptr, marks, 2));
}

// The segment editor on a picked bar, as the property sheet starts it; what it answered and the counters of
// the segments it added.
void segments(OdEdCommandContext*) {
  entry<void (*)()>("EditDlg_Clear")();
  sds_name picked;
  sds_point at;
  if (sds_entsel(u"\nBar: ", picked, at) != RTNORM) return;
  OdDbObjectId id;
  ovdbGetObjectId(id, picked);
  // The counters live in the shared edit state; zeroing them makes the printed values those of
  // this run alone.
  EditState().addedAtStart = EditState().addedAtEnd = 0;
  // Returns when the editor is done; until then its prompts wait and SEGDLG can run inside them.
  const bool kept = EditBarSegments(id);
  // Done whether the edit was kept or not, so that no saved definition is left for the next
  // command.
  DiscardSavedDefinition();
  ovPrintf(u"SEGMENTEDITOR result=%d start=%d end=%d open=%d\n", kept ? 1 : 0, EditState().addedAtStart,
           EditState().addedAtEnd, entry<int32_t (*)()>("EditDlg_SegmentsOpen")());
}
// What the user does in the open segment dialog (a transparent command at the waiting prompt): the next line.
void segmentDialog(OdEdCommandContext*) {
  char16_t action[256] = {};
  // The 1 lets the answer contain spaces, so a whole line up to Enter is one action, at most 255
  // characters and the closing zero.
  if (sds_getstring(1, u"\nDialog: ", action, 256) != RTNORM) return;
  entry<int32_t (*)(const char*)>("EditDlg_SegmentAct")(win::utf16ToUtf8(action).c_str());
}
// A wall of the first formwork cut's outline, from the two points given.
void segmentWall(OdEdCommandContext*) {
  sds_point a, b;
  // The second prompt appears only after the first is answered, with the first point as its base.
  // Giving up at either leaves the drawing unchanged.
  if (sds_getpoint(nullptr, u"\nFrom: ", a) != RTNORM || sds_getpoint(a, u"\nTo: ", b) != RTNORM) return;
  OdDbDatabase* db = database();
  OdDbBlockTableRecordPtr space = db->getModelSpaceId().safeOpenObject(OdDb::kForRead);
  // Objects come in the order they were appended, so with both scenes drawn the wall goes to the
  // cut of the scene that ran first.
  for (OdDbObjectIteratorPtr it = space->newIterator(); !it->done(); it->step()) {
    // The cast gives null for anything that is not a formwork cut, and the loop passes on.
    YlRcFormworkCutPtr cut = YlRcFormworkCut::cast(it->objectId().openObject(OdDb::kForWrite));
    if (cut.isNull()) continue;
    OdDbLinePtr line = OdDbLine::createObject();
    // The picked heights are dropped, so the wall lies at z = 0.
    line->setStartPoint(OdGePoint3d(a[0], a[1], 0));
    line->setEndPoint(OdGePoint3d(b[0], b[1], 0));
    cut->appendEntity(line.get());
    return;
  }
}

// The preview of a picked bar as the edit dialogs fill it: each point handed over, then what the viewer
// bridge (the placing dialogs' recording one, loaded by full path) was given.
void previewPoint(const double* p, int32_t flag) { ovPrintf(u"PREVIEW %.3f,%.3f,%.3f %d\n", p[0], p[1], p[2], flag); }
void preview(OdEdCommandContext*) {
  // Loaded before the preview is asked for, so that the engine's call reaches the recorder.
  static HMODULE bridge = LoadLibraryW(win::utf8ToUtf16(VIEWEX_RECORDER).c_str());
  sds_name picked;
  sds_point at;
  if (!bridge || sds_entsel(u"\nBar: ", picked, at) != RTNORM) return;
  OdDbObjectId id;
  ovdbGetObjectId(id, picked);
  double angles[2] = {0.0, 0.0};
  // Prints the PREVIEW lines through the callback while it runs, so they stand before the
  // READOBJECTS line.
  const int result = EditBarPreview(id, previewPoint, &angles[0], &angles[1]);
  // The export returns an untyped pointer; the cast holds as long as the recorder was built with
  // the same recorded.h.
  const auto* seen = static_cast<const RecordedReadObjectsCall*>(
      reinterpret_cast<const void* (*)()>(GetProcAddress(bridge, "RecordedReadObjects"))());
  std::u16string objects;
  // ids, names, values and types run in parallel, one entry of each for an object. Every entry
  // starts with a blank, so with none the line simply ends after the count.
  for (size_t i = 0; i < seen->ids.size(); ++i)
    objects += win::format(u" %s:%s:%d:%d", handleOf(seen->ids[i]).c_str(), seen->names[i].c_str(), seen->values[i],
                           seen->types[i]);
  ovPrintf(u"READOBJECTS result=%d calls=%d selector=%d z=%.3f,%.3f,%.3f objects=%d%s\n", result, seen->calls,
           seen->target, seen->z[0], seen->z[1], seen->z[2], static_cast<int>(seen->ids.size()), objects.c_str());
}

// The property sheet's check of a typed mark 1, which is in use.
void validMark(OdEdCommandContext*) {
  // The log is not emptied, so boxes of earlier commands remain in it. The difference counts this
  // check's own: 2 before and 3 after print boxes=1.
  const size_t before = win::msgBoxLog().size();
  const int answer = ValidItemNumber(1, 0);
  const std::vector<win::MsgBoxRecord> shown = win::msgBoxLog();
  // The last text is printed only if a box was added; otherwise an older message would pass for
  // this check's.
  ovPrintf(u"VALID %d boxes=%d last=%s\n", answer, static_cast<int>(shown.size() - before),
           shown.size() > before ? shown.back().text.c_str() : u"");
}

class EditEngineProbe : public OdRxModule {
public:
  void initApp() override {
    odedRegCmds()->addCommand(kGroup, u"EDITSCENE", u"EDITSCENE", OdEdCommand::kModal, scene);
    odedRegCmds()->addCommand(kGroup, u"EDITSEGSCENE", u"EDITSEGSCENE", OdEdCommand::kModal, segmentScene);
    odedRegCmds()->addCommand(kGroup, u"EDITFILL", u"EDITFILL", OdEdCommand::kModal, fill);
    odedRegCmds()->addCommand(kGroup, u"EDITJIG", u"EDITJIG", OdEdCommand::kModal, jig);
    odedRegCmds()->addCommand(kGroup, u"EDITHOOKS", u"EDITHOOKS", OdEdCommand::kModal, hooksAtBothEnds);
    odedRegCmds()->addCommand(kGroup, u"EDITSTARTHOOK", u"EDITSTARTHOOK", OdEdCommand::kModal, hookAtStart);
    odedRegCmds()->addCommand(kGroup, u"EDITBENDS", u"EDITBENDS", OdEdCommand::kModal, newBends);
    odedRegCmds()->addCommand(kGroup, u"EDITPROPS", u"EDITPROPS", OdEdCommand::kModal, markProperties);
    odedRegCmds()->addCommand(kGroup, u"EDITVALID", u"EDITVALID", OdEdCommand::kModal, validMark);
    odedRegCmds()->addCommand(kGroup, u"EDITSEGS", u"EDITSEGS", OdEdCommand::kModal, segments);
    // Transparent, because it is typed while EDITSEGS still waits at a prompt, where a modal
    // command could not start.
    odedRegCmds()->addCommand(kGroup, u"SEGDLG", u"SEGDLG", OdEdCommand::kTransparent, segmentDialog);
    odedRegCmds()->addCommand(kGroup, u"SEGWALL", u"SEGWALL", OdEdCommand::kModal, segmentWall);
    odedRegCmds()->addCommand(kGroup, u"EDITPREVIEW", u"EDITPREVIEW", OdEdCommand::kModal, preview);
  }
  // The commands point to functions of this module, so they have to go before it is unloaded.
  // Removing the group takes them all at once, provided a new command is added under kGroup too.
  void uninitApp() override { odedRegCmds()->removeGroup(kGroup); }
};

}  // namespace

ODRX_DEFINE_DYNAMIC_MODULE(EditEngineProbe)
