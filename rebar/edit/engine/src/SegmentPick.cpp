// The bar of a segment edit as picked: the reference, cut or scheme behind the pick, the segment the user
// points at, the view side of the bar's formwork cut, and the filter of the bars lying across a segment.
#include "BarSelection.h"
#include "EditEngine.h"
#include "OvEd.h"
#include "PvReoBarMessages.h"
#include "PvReoDbObjectPointer.h"
#include "YlRcBarCut.h"
#include "YlRcBarDefinition.h"
#include "YlRcBarReference.h"
#include "YlRcBarSummary.h"
#include "YlRcFormwork.h"
#include "YlRcFormworkCut.h"
#include "YlRcKeywordArray.h"
#include "sds.h"
#include "win/module.h"

namespace {

// The context is the address of one object id, a local of PickSegment, so it has to live as long
// as the selection call.
bool isAcceptedObject(OdDbEntity* entity, void* data) {
  return IsSameObject(entity, *static_cast<const OdDbObjectId*>(data));
}

}  // namespace

// Asks until the pick yields a segment marker, then fills segmentNumber; the answer is RTNORM or
// RTCAN, nothing else. pickedInCut, refId, cutId and defId must be set beforehand, because they
// decide which object is accepted and how its marker is read.
int32_t PickSegment(SegmentEditContext& data) {
  OdString text;
  GetTextById(text, 6025);
  const OdString prompt = OdString(u"\n") + text;
  OdDbObjectId accepted = data.pickedInCut ? data.cutId : data.refId;
  OdRxClass* objectClass = data.pickedInCut ? YlRcBarCut::desc() : YlRcBarReference::desc();
  for (;;) {
    OdDbObjectIdArray ids;
    OdArray<int32_t> markers;
    OdGePoint3d point;
    const int32_t result = CallSelectByCrossing(prompt.c_str(), &ids, &point, isAcceptedObject, &accepted, 0,
                                                objectClass, 0, 0, nullptr, nullptr, nullptr, &markers, 0, nullptr, 0);
    // 12: the selection could not be made at all (no description plug-in); asking again would never end.
    if (result == 16 || result == 372 || result == 12) return RTCAN;
    // Past this line a first marker exists, so markers[0] can be read; a pick without one asks
    // again.
    if (result != 0 || ids.isEmpty() || markers.isEmpty()) continue;
    const int32_t marker = markers[0];
    if (!data.pickedInCut) {
      // Markers on a reference count from one, segments from zero: marker 3 gives segment 2.
      data.segmentNumber = marker - 1;
      return RTNORM;
    }
    if (!CallExtractSegNumber(data.defId, marker, &data.segmentNumber)) return RTCAN;
    return RTNORM;
  }
}

bool CallExtractSegNumber(const OdDbObjectId& definitionId, int32_t piece, int32_t* segmentNumber) {
  HMODULE module = LoadLibraryW(u"PvReoBar.orx");
  if (!module) {
    ShowMessageById(5068, 16);
    return false;
  }
  using ExtractFn = bool (*)(OdDbObjectId, int32_t, int32_t*, bool*);
  const auto extract = reinterpret_cast<ExtractFn>(GetProcAddress(module, "ExtractSegNumber"));
  if (!extract) {
    FreeLibrary(module);
    return false;
  }
  extract(definitionId, piece, segmentNumber, nullptr);
  // Windows counts the loads of a module, so this takes back just the load made above; a plug-in
  // that was already in use stays loaded.
  FreeLibrary(module);
  return true;
}

// Selection filter for aligning to another bar: accepts a bar as soon as one straight segment of
// it is perpendicular to the shift direction in copy. The edited bar itself is refused, both as
// reference and as cut.
bool AcceptPerpendicularBar(OdDbEntity* object, const SegmentEditContext& copy) {
  if (!object || object->objectId() == copy.cutId || object->objectId() == copy.refId) return false;
  OdDbObjectId definitionId;
  OdGeMatrix3d matrix;
  if (const YlRcBarCut* cut = YlRcBarCut::cast(object).get()) {
    definitionId = cut->getDefId();
    // A cut is judged by the placement of its reference, not by where the cut is drawn.
    PvReoDbObjectPointer<YlRcBarReference> reference(cut->getRefId(), OdDb::kForRead);
    if (reference.openStatus() != eOk) return false;
    reference.object()->getMatrix(0, matrix);
  } else if (const YlRcBarReference* reference = YlRcBarReference::cast(object).get()) {
    definitionId = reference->getBarDefinitionId();
    reference->getMatrix(0, matrix);
  } else {
    return false;
  }
  PvReoDbObjectPointer<YlRcBarDefinition> definition(definitionId, OdDb::kForRead);
  if (definition.openStatus() != eOk) return false;
  YlRcBarVertexArray vertices;
  definition.object()->getVertices(vertices, nullptr, nullptr, nullptr, nullptr, nullptr);
  const int32_t n = vertices.length();
  for (int32_t i = 0; i + 1 < n; ++i) {
    if (vertices[i]->arcStart) {
      // An arc takes three vertices: with arcStart at vertex 1 the loop goes on at 3, so no chord
      // to the middle point is tested.
      ++i;  // the arc's middle point; the next segment starts at its end
      continue;
    }
    OdGeVector3d along = vertices[i + 1]->point - vertices[i]->point;
    // The stored units need no conversion here, since only the direction counts.
    along.transformBy(matrix);
    if (along.isPerpendicularTo(copy.startVertexVectorWorld)) return true;
  }
  return false;
}

// Leaves the formwork alone when its cut already faces along the Z axis of the user coordinate
// system, otherwise makes the bar's cut the actual one, reversed. False means that an object did
// not open.
bool CheckViewSide(SegmentEditContext& data) {
  PvReoDbObjectPointer<YlRcBarReference> reference(data.refId, OdDb::kForRead);
  if (reference.openStatus() != eOk) return false;
  const OdDbObjectId cutId = reference.object()->getFormworkCutId();
  OdDbObjectId formworkId;
  {
    PvReoDbObjectPointer<YlRcFormworkCut> cut(cutId, OdDb::kForRead);
    if (cut.openStatus() != eOk) return false;
    OdGePoint3d origin;
    OdGeVector3d x, y, z;
    cut.object()->getCoordSystem(origin, x, y, z);
    const sds_point ucsZ = {0, 0, 1};
    sds_point world = {0, 0, 1};
    // The last argument marks a vector, so the origin of the user coordinate system is not added.
    ovdbUcs2Wcs(ucsZ, world, true);
    if (z.isParallelTo(OdGeVector3d(world[0], world[1], world[2]))) return true;
    formworkId = cut.object()->getFormworkId();
  }
  PvReoDbObjectPointer<YlRcFormwork> formwork(formworkId, OdDb::kForWrite);
  if (formwork.openStatus() != eOk) return false;
  formwork.object()->setActualCut(cutId, Formwork::kViewCutReversed);
  return true;
}

// Turns the picked object in refId into the reference, definition and segment of the edit, then
// reads the values for the dialog. Answers 1 when ready, 0 when cancelled or when the view side
// could not be checked, -1 on failure.
int32_t CollectSegmentEdit(SegmentDialogParams& params, SegmentEditContext& data, bool singleUse) {
  {
    PvReoDbObjectPointer<OdDbObject> picked(data.refId, OdDb::kForRead);
    if (picked.openStatus() != eOk) return -1;
    if (const YlRcBarCut* cut = YlRcBarCut::cast(picked.object()).get()) {
      data.pickedInCut = 1;
      // The picked id has to be saved before the next line replaces refId with the cut's
      // reference.
      data.cutId = data.refId;
      data.refId = cut->getRefId();
      data.defId = cut->getDefId();
    } else if (const YlRcBarSummary* scheme = YlRcBarSummary::cast(picked.object()).get()) {
      data.pickedInScheme = 1;
      data.pickedInCut = 0;
      data.cutId = scheme->getBarCutId();
      data.defId = scheme->getBarDefId();
      data.schemeId = data.refId;
      OdArray<OdDbObjectId> references, shown;
      {
        PvReoDbObjectPointer<YlRcBarDefinition> definition(data.defId, OdDb::kForRead);
        if (definition.openStatus() == eOk) definition.object()->getRefIdArray(references);
      }
      scheme->getRfrSet(shown);
      if (!shown.isEmpty())
        for (const OdDbObjectId& id : references)
          if (!id.isNull() && id == shown[0]) {
            data.refId = id;
            break;
          }
      EditState().lastSegmentObject = data.refId;
    } else {
      data.pickedInCut = 0;
      const YlRcBarReference* reference = YlRcBarReference::cast(picked.object()).get();
      data.defId = reference ? reference->getBarDefinitionId() : OdDbObjectId();
    }
  }
  if (!data.pickedInCut && !data.pickedInScheme && !CheckViewSide(data)) return 0;
  bool single = false;
  if (IsSingleSegmentBar(single, data.defId) != 0) return -1;
  if (!data.pickedInScheme) {
    if (single) data.segmentNumber = 0;
    else if (PickSegment(data) == RTCAN) return 0;
  }
  // Locating comes before reading, and both need the segment number settled above; a cancel in
  // either gives 0, other failures -1.
  const int32_t located = LocateSegment(data, singleUse);
  if (located == RTCAN) return 0;
  if (located != RTNORM) return -1;
  const int32_t read = ReadSegmentValues(params, data);
  if (read == RTCAN) return 0;
  return read == RTNORM ? 1 : -1;
}
