// The cut view command that makes a view of the active element, and the callbacks its drawing dialog
// calls by name. What a creation needs between them is the module-wide state of
// CutViewCreation.h.
#include <cstdint>

#include "CCutViewData.h"
#include "CallFunctions.h"
#include "CutViewCommands.h"
#include "CutViewCreation.h"
#include "CutViewDialogLibrary.h"
#include "DbBlockTableRecord.h"
#include "DbDatabase.h"
#include "DbHostAppServices.h"
#include "DepthJig.h"
#include "LayerLocks.h"
#include "OvEd.h"
#include "OvHost.h"
#include "TZDataFormworkDraw.h"
#include "YlRcBarCut.h"
#include "YlRcCutView.h"
#include "YlRcCutViewMark.h"
#include "YlRcFormwork.h"
#include "YlRcFormworkCut.h"
#include "YlRcFormworkCut2d.h"
#include "sds.h"
#include "win/module.h"

// Makes a new cut view from a record, a list of chosen formwork cuts and a creation mode.
// MakeCutView_cmd puts a CCutViewData from its own stack up as the current record, then has it
// filled either from a cut line drawn across an existing view or through the dialog and its
// callbacks. The mode tells where the cut came from: 0 a plane picked in GetCutPlane, 1 formwork
// cuts picked or named, 2 a line drawn in a view, 3 the list given to GenCutView. Record, list and
// mode must be set before CreateCutView runs. Picked points are in UCS, while distances and the
// depth jig work in world coordinates.
#define CUTVIEW_EXPORT extern "C" PVREOCUTVIEW_API

namespace {

// A string id, not a flag; it must stay nonzero, as askPoint takes 0 for "no keywords".
constexpr int kKeywordsBack = 1;
// Shortest cut line accepted, measured in world coordinates: 0.0005 asks for the second point
// again, 0.001 passes.
constexpr double kLeastCutLine = 0.001;
using cutview::DialogLibrary;

// A prompt of group 13 with the newline in front.
OdString promptText(int id) { return OdString(u"\n") + OdString(YlRcCutView::getStringDBConcrete(id)); }

// Null without host services; storeHighestCutName and hasViewOfActiveElement both accept a null
// database.
OdDbDatabase* workingDatabase() {
  OdDbHostAppServices* services = oddbHostAppServices();
  return services ? services->workingDatabase() : nullptr;
}

// The last argument, false, converts a position and not a displacement, so the UCS origin counts.
// The result starts as a copy of the input, which comes back if the call writes nothing.
OdGePoint3d toWorld(const OdGePoint3d& ucs) {
  sds_point from = {ucs.x, ucs.y, ucs.z}, to = {ucs.x, ucs.y, ucs.z};
  ovdbUcs2Wcs(from, to, false);
  return OdGePoint3d(to[0], to[1], to[2]);
}

OdGePoint3d toUcs(const OdGePoint3d& wcs) {
  sds_point from = {wcs.x, wcs.y, wcs.z}, to = {wcs.x, wcs.y, wcs.z};
  ovdbWcs2Ucs(from, to, false);
  return OdGePoint3d(to[0], to[1], to[2]);
}

// Returns the raw input code; the point is written on RTNORM only, so callers must look at the
// code first.
int32_t askPoint(const OdGePoint3d* base, int prompt, int keywords, OdGePoint3d& point) {
  // The keywords hold for the next input call only, so they are set anew at every prompt. Flag 0
  // leaves Enter allowed, which arrives as RTNONE.
  if (keywords) sds_initget(0, YlRcCutView::getStringDBConcrete(keywords));
  sds_point b = {}, got = {};
  if (base) b[0] = base->x, b[1] = base->y, b[2] = base->z;
  const int32_t rc = sds_getpoint(base ? b : nullptr, promptText(prompt).c_str(), got);
  // The height is dropped to keep the cut line in the UCS plane: a snap to (10, 5, 3) gives (10,
  // 5, 0).
  if (rc == RTNORM) point.set(got[0], got[1], 0.0);
  return rc;
}

// The name of the heaviest cut view of model space into the formwork drawing settings ("0" without any).
void storeHighestCutName(OdDbDatabase* db) {
  OdString best(u"0");
  OdDbBlockTableRecordPtr space;
  if (db) space = OdDbBlockTableRecord::cast(db->getModelSpaceId().openObject(OdDb::kForRead));
  if (!space.isNull()) {
    for (OdDbObjectIteratorPtr it = space->newIterator(); !it->done(); it->step()) {
      YlRcCutViewPtr view = YlRcCutView::cast(it->objectId().openObject(OdDb::kForRead));
      if (view.isNull() || !view->getCutName()) continue;
      // Strictly heavier names replace the best, so of two equal weights the first one met stays.
      if (CutNameWeight(best.c_str()) < CutNameWeight(view->getCutName())) best = view->getCutName();
    }
  }
  if (TZDataFormworkDraw* settings = CallGetDataFormworkDraw()) settings->setCutName(best.c_str());
}

// Model space holds a view of the active element (searched from its end, where the newest lie).
bool hasViewOfActiveElement(OdDbDatabase* db) {
  if (!db) return false;
  OdDbBlockTableRecordPtr space = OdDbBlockTableRecord::cast(db->getModelSpaceId().openObject(OdDb::kForRead));
  if (space.isNull()) return false;
  const OdDbObjectId active = CallGetActualFormwork();
  // Both calls need the false: the iterator starts at the end and steps backwards.
  for (OdDbObjectIteratorPtr it = space->newIterator(false); !it->done(); it->step(false)) {
    YlRcCutViewPtr view = YlRcCutView::cast(it->objectId().openObject(OdDb::kForRead));
    if (!view.isNull() && view->getFormworkId() == active) return true;
  }
  return false;
}

// The view an object belongs to, null for other objects.
OdDbObjectId viewOf(const OdDbObjectId& id) {
  OdDbObjectPtr object = id.openObject(OdDb::kForRead);
  if (object.isNull()) return OdDbObjectId();
  if (YlRcCutView::cast(object.get()).get()) return id;
  // The id is handed on as stored and may be null, so the caller tests the result.
  if (YlRcBarCut* cut = YlRcBarCut::cast(object.get()).get()) return cut->getCutViewId();
  if (YlRcFormworkCut2d* image = YlRcFormworkCut2d::cast(object.get()).get()) return image->getCutViewId();
  // For a mark this is the view it is drawn in, not the view it stands for.
  if (YlRcCutViewMark* mark = YlRcCutViewMark::cast(object.get()).get()) return mark->getMarkOwnerId();
  return OdDbObjectId();
}

using CutDlgFn = int32_t (*)(CCutViewData*);
using EndCutDlgFn = void (*)();

// The modeless sheet of a cut line drawn in a view: while it is up the new view is placed.
void runCutSheet(const DialogLibrary& library) {
  auto cutDlg = library.bind<CutDlgFn>("CutDlg");
  if (!cutDlg) return;
  // Bound before the sheet is shown: a sheet that could not be ended must not come up.
  auto endCutDlg = library.bind<EndCutDlgFn>("EndCutDlg");
  if (!endCutDlg) return;
  // The view is made between the two calls, with the sheet still up; the sheet is ended whatever
  // the answer was.
  if (cutDlg(CurrentCutViewData()) == 1) CreateCutView(nullptr, nullptr, true);
  endCutDlg();
}

// The drawing dialog, shown again while its OK places no view.
void runDrawingDialog(const DialogLibrary& library) {
  auto drawCutDlg = library.bind<CutDlgFn>("DrawCutDlg");
  if (!drawCutDlg) return;
  // Answer 14 goes on to the creation, and a nonzero result from it shows the dialog again with
  // the same record. Any other answer ends the loop without creating anything.
  while (drawCutDlg(CurrentCutViewData()) == 14 && CreateCutView(nullptr, nullptr, true) != 0) {
  }
}

// Stay is used only inside cutLineDialogue, while the source view is being settled; callers get
// Dialog or End.
enum class Next { Dialog, End, Stay };

// The cut line drawn across a view of the element, its depth dragged; the view under it is the source of
// the new one. Enter anywhere goes to the drawing dialog, Escape ends.
Next cutLineDialogue(const DialogLibrary& library) {
  // Three nested loops ask for first point, second point and depth. The keyword goes back one
  // level: at the second point it breaks out to the first, at the depth it continues with the
  // second.
  for (;;) {
    OdGePoint3d p1, p2;
    int32_t rc = askPoint(nullptr, 5482, 0, p1);
    if (rc == RTNONE) return Next::Dialog;
    if (rc == RTCAN) return Next::End;
    if (rc != RTNORM) continue;
    // The UCS point is kept beside its world copy: the next prompt takes its base point in UCS.
    const OdGePoint3d w1 = toWorld(p1);
    for (bool back = false; !back;) {
      rc = askPoint(&p1, 5483, kKeywordsBack, p2);
      if (rc == RTNONE) return Next::Dialog;
      if (rc == RTCAN) return Next::End;
      if (rc == RTKWORD) break;
      if (rc != RTNORM) continue;
      const OdGePoint3d w2 = toWorld(p2);
      if (w1.distanceTo(w2) < kLeastCutLine) continue;
      const OdGePoint3d middle = p1 + (p2 - p1) * 0.5;
      const OdGePoint3d wm = toWorld(middle);
      OdGePoint3d depth;
      for (;;) {
        // A fresh jig for every drag; a result that is neither an end, a point nor the keyword
        // starts the drag over.
        DepthJig jig(w1, w2);
        jig.setKeywordList(YlRcCutView::getStringDBConcrete(kKeywordsBack));
        rc = DragCutDepth(jig, promptText(5484).c_str(), depth);
        if (rc == RTNONE) return Next::Dialog;
        if (rc == RTCAN) return Next::End;
        if (rc == RTNORM || rc == RTKWORD) break;
      }
      if (rc == RTKWORD) continue;
      // The images under the rectangle of the line and its depth tell the view it was drawn in.
      const OdGeVector3d v = depth - wm;
      // The line and its copy shifted by the depth vector, in order round the rectangle. With w1
      // (0,0), w2 (10,0) and depth (5,3), the middle is (5,0), v is (0,3) and the corners are
      // (0,0), (10,0), (10,3), (0,3).
      const OdGePoint3d corners[4] = {w1, w2, w2 + v, w1 + v};
      sds_resbuf* polygon = nullptr;
      // Each node is put in front of the list, so counting down leaves the corners in their order
      // round the rectangle.
      for (int k = 3; k >= 0; --k) {
        // The selection reads its polygon in UCS, while the corners were built in world
        // coordinates.
        const OdGePoint3d c = toUcs(corners[k]);
        sds_resbuf* rb = sds_newrb(RT3DPOINT);
        rb->resval.rpoint[0] = c.x, rb->resval.rpoint[1] = c.y, rb->resval.rpoint[2] = c.z;
        rb->rbnext = polygon;
        polygon = rb;
      }
      sds_name set = {};
      OdArray<OdDbObjectId> views;
      const bool selected = sds_ssget(u"_CP", polygon, nullptr, nullptr, set) == RTNORM;
      sds_relrb(polygon);
      int64_t length = 0;
      // Without a selection the length stays 0, the loop below is skipped and there is no set to
      // free.
      if (selected) sds_sslength(set, &length);
      for (int64_t i = 0; i < length; ++i) {
        sds_name e = {};
        OdDbObjectId id;
        if (sds_ssname(set, i, e) != RTNORM || ovdbGetObjectId(id, e) != eOk) continue;
        YlRcFormworkCut2dPtr image = YlRcFormworkCut2d::cast(id.openObject(OdDb::kForRead));
        if (image.isNull()) continue;
        const OdDbObjectId view = image->getCutViewId();
        // Each view is listed once, so several images of one view do not raise the question below.
        if (!view.isNull() && !views.contains(view)) views.append(view);
      }
      Next next = Next::Stay;
      if (views.size() > 1) {
        ovPrintf(promptText(5485).c_str());
        for (;;) {
          sds_name e = {};
          sds_point at = {};
          if (sds_entsel(promptText(5486).c_str(), e, at) != RTNORM) {
            next = Next::End;
            break;
          }
          OdDbObjectId id;
          // Only an object the rectangle selected may answer; the set therefore has to live until
          // this question is settled.
          if (sds_ssmemb(e, set) != RTNORM || ovdbGetObjectId(id, e) != eOk) continue;
          // The pick need not be an image: a bar cut or a mark leads to its view as well.
          const OdDbObjectId view = viewOf(id);
          if (view.isNull()) continue;
          views.clear();
          views.append(view);
          break;
        }
      }
      // Freed ahead of the returns below, so that each way out leaves no selection set behind.
      if (selected) sds_ssfree(set);
      if (next == Next::End) return Next::End;
      // No view lies under the line: answer 1 goes on to the drawing dialog, any other ends the
      // command.
      if (views.isEmpty()) return CallMsgBoxById(5487, 33) == 1 ? Next::Dialog : Next::End;
      YlRcCutViewPtr view = YlRcCutView::cast(views[0].openObject(OdDb::kForRead));
      if (view.isNull()) return Next::End;
      CCutViewData* data = CurrentCutViewData();
      // The new view cuts the same element as its source, starting from the source's formwork cut.
      data->formworkId = view->getFormworkId();
      data->formworkCutId = view->getFormworkCutId();
      OdGeMatrix3d matrix;
      if (view->makeCutMatrix(data->formworkCutId, matrix, false)) {
        // The points were picked in the drawn view, so the inverse of its cut matrix goes along
        // with them; GetCutPlane passes the identity instead.
        FillCutViewGeometry(p1, p2, toUcs(depth), middle, RTNORM, matrix.inverse());
        data->sourceCutViewId = views[0];
        // Closed before the sheet runs, so the source view is not held open while the new one is
        // made.
        view.release();
        SetCutViewCreationMode(2);
        runCutSheet(library);
      }
      return Next::End;
    }
  }
}

}  // namespace

CUTVIEW_EXPORT void MakeCutView_cmd() {
  OdDbDatabase* db = workingDatabase();
  // Collects the layers that get unlocked; every way out of the command must hand them to
  // LockLayers.
  OdDbObjectIdArray unlocked;
  storeHighestCutName(db);
  UnlockLayers(OdDbObjectId(), &unlocked);
  {
    DialogLibrary library;
    if (!library.loaded()) {
      LockLayers(unlocked);
      return;
    }
    CCutViewData data;
    sds_getmainhwnd(reinterpret_cast<void**>(&data.mainWindow));
    // The current record points into this block, so it is reset to null before the block ends;
    // callbacks would otherwise reach a dead object.
    SetCurrentCutViewData(&data);
    Next next = Next::Dialog;
    // Without a view of the active element there is nothing to draw a line across, and the dialog
    // comes at once.
    if (hasViewOfActiveElement(db)) next = cutLineDialogue(library);
    if (next == Next::Dialog) {
      // The dialog and the placing of the view may leave another UCS current; the user's own is
      // put back afterwards.
      const OvSavedUcs ucs = ovedSaveUCS();
      runDrawingDialog(library);
      ovedRestoreUCS(ucs);
    }
    SetCurrentCutViewData(nullptr);
  }
  LockLayers(unlocked);
  ovRegenAll();
}

// Returns 1 once the plane is in the current record, 0 when the input ends early or no record is
// current, and otherwise the error status of the active element.
CUTVIEW_EXPORT int32_t GetCutPlane() {
  OdGePoint3d p1, p2, depth;
  for (;;) {
    if (askPoint(nullptr, 5468, 0, p1) != RTNORM) return 0;
    int32_t rc = RTNORM;
    for (bool back = false; !back;) {
      rc = askPoint(&p1, 5469, kKeywordsBack, p2);
      if (rc == RTKWORD) break;
      // Enter gives up here just as Escape does, whereas cutLineDialogue goes on to the dialog.
      if (rc != RTNORM) return 0;
      if (p1.isEqualTo(p2)) continue;
      const OdGePoint3d middle = p1 + (p2 - p1) * 0.5;
      for (;;) {
        DepthJig jig(toWorld(p1), toWorld(p2));
        jig.setKeywordList(YlRcCutView::getStringDBConcrete(kKeywordsBack));
        rc = DragCutDepth(jig, promptText(5484).c_str(), depth);
        if (rc == RTCAN) return 0;
        if (rc == RTNORM || rc == RTKWORD) break;
      }
      if (rc == RTKWORD) continue;
      const OdDbObjectId element = CallGetActualFormwork();
      OdDbObjectPtr object;
      const OdResult opened = element.openObject(object, OdDb::kForRead);
      YlRcFormworkPtr formwork = YlRcFormwork::cast(object.get());
      // Two failures meet here: an element that did not open returns its own status, one of
      // another class returns eNotThatKindOfClass.
      if (formwork.isNull()) return opened != eOk ? static_cast<int32_t>(opened) : static_cast<int32_t>(eNotThatKindOfClass);
      CCutViewData* data = CurrentCutViewData();
      if (!data) return 0;
      data->formworkId = element;
      data->formworkCutId = formwork->getActualCut();
      // Formwork cuts chosen earlier must not stay listed beside a freely picked plane.
      ChosenFormworkCuts().clear();
      FillCutViewGeometry(p1, p2, toUcs(depth), middle, RTNORM, OdGeMatrix3d::kIdentity);
      SetCutViewCreationMode(0);
      return 1;
    }
  }
}

namespace {

// Compares the z axes only, and opposite ones count as parallel: (0,0,1) with (0,0,-1) gives true.
// An id that opens as no formwork cut gives false.
bool parallelCuts(const OdDbObjectId& a, const OdDbObjectId& b) {
  YlRcFormworkCutPtr first = YlRcFormworkCut::cast(a.openObject(OdDb::kForRead));
  YlRcFormworkCutPtr second = YlRcFormworkCut::cast(b.openObject(OdDb::kForRead));
  if (first.isNull() || second.isNull()) return false;
  OdGePoint3d o;
  OdGeVector3d x, y, z1, z2;
  first->getCoordSystem(o, x, y, z1);
  second->getCoordSystem(o, x, y, z2);
  return z1.isCodirectionalTo(z2) || z1.isCodirectionalTo(-z2);
}

void setHighlight(const OdDbObjectId& id, bool on) {
  OdDbEntityPtr entity = OdDbEntity::cast(id.openObject(OdDb::kForRead));
  if (entity.isNull()) return;
  if (on)
    entity->highlight();
  else
    entity->unhighlight();
}

void printWithName(int textId, const OdDbObjectId& id) {
  YlRcFormworkCutPtr cut = YlRcFormworkCut::cast(id.openObject(OdDb::kForRead));
  OdString line;
  line.format(promptText(textId).c_str(), cut.isNull() || !cut->getName() ? u"" : cut->getName());
  // The finished line goes through "%s" so that a percent sign in a cut's name is not read as a
  // format.
  ovPrintf(u"%s", line.c_str());
}

}  // namespace

// Picks formwork cuts in an adding or a removing state, switched by keyword, with the highlight
// following the list. The result reaches the dialog through the callback, one name per cut in the
// order picked.
CUTVIEW_EXPORT int32_t Get3DCuts(void (*named)(const char16_t*)) {
  OdArray<OdDbObjectId>& chosen = ChosenFormworkCuts();
  for (const OdDbObjectId& id : chosen) setHighlight(id, true);
  bool adding = true, choseOne = false;
  for (;;) {
    sds_initget(0, YlRcCutView::getStringDBConcrete(6));
    // Once a cut has been added, the adding prompt stays the later one, even if the list is
    // emptied again.
    const int prompt = !adding ? 5480 : choseOne ? 5488 : 5476;
    sds_name e = {};
    sds_point at = {};
    const int32_t rc = sds_entsel(promptText(prompt).c_str(), e, at);
    // Escape drops the whole choice, earlier cuts included, without naming any or changing the
    // mode.
    if (rc == RTCAN) {
      for (const OdDbObjectId& id : chosen) setHighlight(id, false);
      chosen.clear();
      return 1;
    }
    if (rc == RTKWORD) {
      // After RTKWORD the word itself has to be fetched; a keyword for the state already in force
      // changes nothing.
      char16_t word[101] = {};
      sds_getinput(word, 101);
      const OdString given(word);
      if (!adding && given == YlRcCutView::getStringDBConcrete(7)) adding = true;
      else if (adding && given == YlRcCutView::getStringDBConcrete(8)) adding = false;
      continue;
    }
    if (rc == RTNORM) {
      OdDbObjectId id;
      ovdbGetObjectId(id, e);
      OdDbObjectPtr object;
      if (id.openObject(object, OdDb::kForRead) != eOk) return 0;
      if (YlRcFormworkCut::cast(object.get()).isNull()) continue;
      object.release();
      if (chosen.contains(id)) {
        if (adding) {
          printWithName(5478, id);
        } else {
          chosen.remove(id);
          setHighlight(id, false);
          printWithName(5481, id);
        }
      } else if (adding) {
        // Comparing with the first cut is enough: all later ones were admitted as parallel to it,
        // so they are parallel to each other.
        if (!chosen.isEmpty() && !parallelCuts(chosen[0], id)) {
          CallMsgBoxById(5479, 64);
          continue;
        }
        chosen.append(id);
        choseOne = true;
        setHighlight(id, true);
        printWithName(5477, id);
      }
      continue;
    }
    for (const OdDbObjectId& id : chosen) {
      YlRcFormworkCutPtr cut = YlRcFormworkCut::cast(id.openObject(OdDb::kForRead));
      if (named && !cut.isNull()) named(cut->getName() ? cut->getName() : u"");
      setHighlight(id, false);
    }
    // The cuts leave here as names; SetFormworkCuts finds them again by name and refills the list.
    chosen.clear();
    SetCutViewCreationMode(1);
    return 1;
  }
}

// Adds to the list and does not replace it, so several names can be given one call after another.
// A null name still sets the mode.
CUTVIEW_EXPORT void SetFormworkCuts(const char16_t* name) {
  SetCutViewCreationMode(1);
  if (!name) return;
  YlRcFormworkPtr formwork = YlRcFormwork::cast(CallGetActualFormwork().openObject(OdDb::kForRead));
  if (formwork.isNull()) return;
  OdArray<OdDbObjectId>& chosen = ChosenFormworkCuts();
  const OdString wanted(name);
  // The search runs through to the end: if several cuts of the element bear the name, all are
  // added.
  for (OdUInt32 i = 0; i < formwork->lengthCut(); ++i) {
    const OdDbObjectId id = (*formwork.get())[i];
    YlRcFormworkCutPtr cut = YlRcFormworkCut::cast(id.openObject(OdDb::kForRead));
    // The dialog passes its names again at OK after a pick: a cut twice would leave no pair of cuts apart.
    if (!cut.isNull() && cut->getName() && wanted == cut->getName() && !chosen.contains(id)) chosen.append(id);
  }
}

CUTVIEW_EXPORT void GenCutView(const OdArray<OdDbObjectId>* ids, CCutViewData* data, const OdGePoint3d* point) {
  if (!data || !ids || ids->isEmpty()) return;
  // The caller owns the record: it is current only while the view is made.
  CCutViewData* const previous = CurrentCutViewData();
  SetCurrentCutViewData(data);
  // Replaces whatever was chosen before with a copy of the caller's list.
  ChosenFormworkCuts() = *ids;
  SetCutViewCreationMode(3);
  CreateCutView(point, nullptr, true);
  // Puts back the record found on entry, which may be that of a command still running, or null.
  SetCurrentCutViewData(previous);
}
