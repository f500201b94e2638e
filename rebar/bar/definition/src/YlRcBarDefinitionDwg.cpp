// The definition's record in a drawing: Int16 marker 31 and version, then the fields of each version.
// Nothing travels through DXF.
#include "DbDxfFiler.h"
#include "DbFiler.h"
#include "DefinitionInternal.h"
#include "FilerBounds.h"
#include "OdError.h"
#include "YlRcBarDefinition.h"

using namespace bardef;

namespace {

// Highest record level this reader accepts. The level gates in this file stop at v > 4, so levels
// 5 to 8 are laid out exactly like level 5 here.
constexpr int16_t kCurrentVersion = 8;

// A null text goes out as an empty string, so null and empty look the same in the record.
OdString textOf(const OdChar* text) { return OdString(text ? text : u""); }

// Smallest size in the stream of one vertex, one sub-item vector and one sub-item record; a count that
// promises more than the bytes left is refused before anything is read.
constexpr OdUInt64 kVertexBytes = 3 * 8 + 8 + 3 * 8 + 1 + 1 + 8 + 8;
// Three doubles, 24 bytes.
constexpr OdUInt64 kVectorBytes = 3 * 8;
// A record with no vectors is just its two Int32, the vector count and the bar count, so 8 bytes
// is the least it can take.
constexpr OdUInt64 kRecordBytes = 4 + 4;

// The sign is tested before the cast, because a negative count turned unsigned would become huge.
// The product is formed in 64 bits and cannot overflow for a 32-bit count. Ten vertices at 74
// bytes need 740 bytes left in the stream; a count of zero passes even at the end of it.
bool countFits(OdInt32 count, OdUInt64 itemBytes, OdDbDwgFiler* filer) {
  return count >= 0 && static_cast<OdUInt64>(count) * itemBytes <= remainingBytes(filer);
}

// The string object dies on return, so the caller gets a copy of its own, to be released with
// delete[].
OdChar* readText(OdDbDwgFiler* filer) {
  const OdString s = filer->rdString();
  return dupText(s.c_str());
}

// What a record holds, read before anything of the definition changes. Texts and arrays are owned here
// until the definition takes them.
struct RecordImage {
  // Runs on each way out of readDwg after the version check. On a failed read it frees what was
  // read so far; after a successful one the swaps have put the definition's former texts and
  // arrays in here, and those are freed instead. Members that were not filled are null, which
  // delete accepts. The struct holds raw owning pointers, so it must not be copied.
  ~RecordImage() {
    for (OdChar* t : {nrItem, barMaterial, barMaterialName, name, barViewCut, barViewPlane}) delete[] t;
    delete vertices;
    if (distVec)
      for (YlRcDistVector* r : *distVec) delete r;
    delete distVec;
    delete cuts;
    delete schemes;
  }
  OdChar* nrItem = nullptr;
  OdChar* barMaterial = nullptr;
  OdChar* barMaterialName = nullptr;
  OdChar* name = nullptr;
  OdChar* barViewCut = nullptr;
  OdChar* barViewPlane = nullptr;
  double barDiameter = 0.0;
  YlRcBarVertexArray* vertices = nullptr;
  YlRcBarAnchor anchors[2];
  int32_t closeStatus = -1, tempCloseStatus = -1, nrIsolines = 4, roundAnchorType = 0, roundType = -1;
  double rounding[3] = {0.0, 0.0, 0.0};
  OdGeVector3d coverVectorStart, coverVectorEnd;
  bool barToAxe = true;
  double coverStart = 0.0, coverEnd = 0.0, under20 = -1.0, over20 = -1.0;
  OdGePoint3d barInsertPoint;
  bool barFreeLengthItem = false;
  int32_t subItemDelimiter = 0, subItemNaming = 0;
  OdArray<YlRcDistVector*>* distVec = nullptr;
  int32_t typeShape = 0;
  OdDbObjectId reservedId;
  OdArray<OdDbObjectId>* cuts = nullptr;
  OdArray<OdDbObjectId>* schemes = nullptr;
};

}  // namespace

// The flag decides whether the vertex block is in the stream. Nothing in the record says so, so a
// record written without vertices must also be read with the flag false.
void YlRcBarDefinition::dwgOutFields(OdDbDwgFiler* filer) const { writeDwg(filer, true); }
OdResult YlRcBarDefinition::dwgInFields(OdDbDwgFiler* filer) { return readDwg(filer, true); }
void YlRcBarDefinition::dxfOutFields(OdDbDxfFiler* filer) const { writeDxf(filer, true); }
OdResult YlRcBarDefinition::dxfInFields(OdDbDxfFiler* filer) { return readDxf(filer, true); }

// The flag is ignored: with or without vertices the output is the same.
void YlRcBarDefinition::writeDxf(OdDbDxfFiler* filer, bool) const {
  assertReadEnabled();
  YlRcObject::dxfOutFields(filer);
}

// The reader takes what the writer writes, the base part, and nothing of the definition.
OdResult YlRcBarDefinition::readDxf(OdDbDxfFiler* filer, bool) {
  assertWriteEnabled();
  return YlRcObject::dxfInFields(filer);
}

// The order of the calls is the file format. readDwg takes the fields in the same order and under
// the same level conditions, so a change here needs its counterpart there, and a new field needs a
// new level.
void YlRcBarDefinition::writeDwg(OdDbDwgFiler* filer, bool withVertices) const {
  assertReadEnabled();
  // Needed even when the vertices themselves are not written, because the sub-item records further
  // down are sized by it.
  const int n = vertices ? vertices->length() : 0;
  YlRcObject::dwgOutFields(filer);
  // The object's own level governs the layout, not kCurrentVersion. A definition read at level 3
  // goes out again at level 3: with the base matrix, space point and visibility, but without the
  // anchors' given lengths and the count overwrite flag.
  const int v = objVersion;
  filer->wrInt16(31);
  filer->wrInt16(objVersion);
  filer->wrString(textOf(nrItem));
  filer->wrString(textOf(barMaterial));
  filer->wrString(textOf(barMaterialName));
  filer->wrString(textOf(name));
  filer->wrDouble(barDiameter);
  if (withVertices) {
    filer->wrInt32(n);
    for (int i = 0; i < n; ++i) {
      const YlRcBarVertex* vx = vertices->getAt(i);
      // Only the input of a vertex is filed. The axis points, section axes and rings used for
      // drawing are left out and come from a solve.
      filer->wrPoint3d(vx->point);
      filer->wrDouble(vx->cover);
      filer->wrVector3d(vx->coverVector);
      filer->wrBool(vx->arcStart);
      filer->wrBool(vx->freeSegment);
      filer->wrDouble(vx->fillet);
      filer->wrDouble(vx->openAngle);
    }
  }
  for (const YlRcBarAnchor& a : anchors) {
    filer->wrInt16(static_cast<OdInt16>(a.type));
    filer->wrDouble(a.bendDiameter);
    filer->wrDouble(a.bendAngle);
    filer->wrVector3d(a.direction);
    filer->wrDouble(a.straightLength);
    filer->wrDouble(a.straightLengthDiam);
    if (v > 3) {
      filer->wrDouble(a.givenLength);
      filer->wrDouble(a.givenLengthDiam);
    }
  }
  // The integer settings are narrowed to 16 bits, so a value has to lie within -32768 to 32767 to
  // come back unchanged.
  filer->wrInt16(static_cast<OdInt16>(closeStatus));
  filer->wrInt16(static_cast<OdInt16>(tempCloseStatus));
  filer->wrDouble(rounding[0]);
  filer->wrDouble(rounding[1]);
  filer->wrDouble(rounding[2]);
  filer->wrInt16(static_cast<OdInt16>(nrIsolines));
  filer->wrVector3d(coverVectorStart);
  filer->wrVector3d(coverVectorEnd);
  filer->wrBool(barToAxe);
  filer->wrInt16(static_cast<OdInt16>(roundAnchorType));
  filer->wrDouble(coverStart);
  filer->wrDouble(coverEnd);
  filer->wrInt16(static_cast<OdInt16>(roundType));
  filer->wrDouble(under20);
  filer->wrDouble(over20);
  filer->wrString(textOf(barViewCut));
  filer->wrString(textOf(barViewPlane));
  filer->wrPoint3d(barInsertPoint);
  filer->wrBool(barFreeLengthItem);
  // The flag just written tells the reader whether this block follows; for other bars the record
  // goes straight on to typeShape.
  if (barFreeLengthItem) {
    filer->wrInt16(static_cast<OdInt16>(subItemDelimiter));
    filer->wrInt16(static_cast<OdInt16>(subItemNaming));
    const int m = distVec ? static_cast<int>(distVec->size()) : 0;
    filer->wrInt32(m);
    for (int r = 0; r < m; ++r) {
      const YlRcDistVector* record = (*distVec)[r];
      // A missing record still takes its place as two zeros, so the records after it keep their
      // index. It is read back as an empty record, not as null.
      if (!record) {
        filer->wrInt32(0);
        filer->wrInt32(0);
        continue;
      }
      // k is the vertex count: a shorter record is padded with zero vectors, a longer one cut.
      filer->wrInt32(n);
      for (int k = 0; k < n; ++k)
        filer->wrVector3d(k < static_cast<int>(record->vectors.size()) ? record->vectors[k] : OdGeVector3d::kIdentity);
      filer->wrInt32(record->barCount);
    }
  }
  filer->wrInt16(static_cast<OdInt16>(typeShape));
  filer->wrSoftPointerId(reservedId);
  writePtr(formworkCutIds, filer, 1);
  writePtr(barSummaryIds, filer, 1);
  // The matrix is filed as its origin and three axes, from which setCoordSystem builds it again on
  // reading.
  if (v > 0) {
    OdGePoint3d origin;
    OdGeVector3d x, y, z;
    baseMatrix.getCoordSystem(origin, x, y, z);
    filer->wrPoint3d(origin);
    filer->wrVector3d(x);
    filer->wrVector3d(y);
    filer->wrVector3d(z);
  }
  if (v > 1) filer->wrPoint3d(spacePoint);
  if (v > 2) filer->wrBool(visibility2D);
  if (v > 4) filer->wrBool(countOverwrite);
}

// Everything is read into a scratch definition first; only a whole, sound record replaces the members.
OdResult YlRcBarDefinition::readDwg(OdDbDwgFiler* filer, bool withVertices) {
  assertWriteEnabled();
  // Raised before the first read, so it changes on a failed read too.
  m_revision.bump();
  // The base part is read straight into the object; the scratch record covers only the
  // definition's own fields.
  OdResult res = YlRcObject::dwgInFields(filer);
  if (res != eOk) return res;
  try {
    filer->rdInt16();
    const int16_t v = filer->rdInt16();
    // A newer level keeps fields this code does not know: it stays a proxy rather than lose them.
    if (v > kCurrentVersion) return eMakeMeProxy;
    RecordImage in;
    in.nrItem = readText(filer);
    in.barMaterial = readText(filer);
    in.barMaterialName = readText(filer);
    in.name = readText(filer);
    in.barDiameter = filer->rdDouble();
    if (withVertices) {
      in.vertices = new YlRcBarVertexArray;
      const OdInt32 n = filer->rdInt32();
      if (!countFits(n, kVertexBytes, filer)) return eInvalidInput;
      for (OdInt32 i = 0; i < n; ++i) {
        const OdGePoint3d p = filer->rdPoint3d();
        const double cover = filer->rdDouble();
        const OdGeVector3d cv = filer->rdVector3d();
        auto* vx = new YlRcBarVertex(p, cv, cover);
        // Appended before its other fields are read, so that a throwing filer does not leave the
        // vertex held by a local pointer alone.
        in.vertices->append(vx);
        vx->arcStart = filer->rdBool();
        vx->freeSegment = filer->rdBool();
        vx->fillet = filer->rdDouble();
        vx->openAngle = filer->rdDouble();
      }
    }
    // The anchors come after the diameter in the stream, and pairLengths relies on that: it is
    // handed the diameter just read, as the member still has the old one.
    for (YlRcBarAnchor& a : in.anchors) {
      a.type = filer->rdInt16();
      a.bendDiameter = filer->rdDouble();
      a.bendAngle = filer->rdDouble();
      a.direction = filer->rdVector3d();
      a.straightLength = filer->rdDouble();
      a.straightLengthDiam = filer->rdDouble();
      if (v > 3) {
        a.givenLength = filer->rdDouble();
        a.givenLengthDiam = filer->rdDouble();
        // Nothing requested (a default anchor): the straight lengths stand as filed, else the record read
        // back would not be the one written.
        if (a.givenLength >= 0.0 || a.givenLengthDiam >= 0.0) a.pairLengths(in.barDiameter);
      } else {
        // Records up to level 3 hold no given lengths, so these fixed values stand in. pairLengths
        // is not called for them, and the straight lengths stay as filed.
        a.givenLength = 0.05;
        a.givenLengthDiam = -1.0;
      }
    }
    in.closeStatus = filer->rdInt16();
    in.tempCloseStatus = filer->rdInt16();
    in.rounding[0] = filer->rdDouble();
    in.rounding[1] = filer->rdDouble();
    in.rounding[2] = filer->rdDouble();
    in.nrIsolines = filer->rdInt16();
    in.coverVectorStart = filer->rdVector3d();
    in.coverVectorEnd = filer->rdVector3d();
    in.barToAxe = filer->rdBool();
    in.roundAnchorType = filer->rdInt16();
    in.coverStart = filer->rdDouble();
    in.coverEnd = filer->rdDouble();
    in.roundType = filer->rdInt16();
    in.under20 = filer->rdDouble();
    in.over20 = filer->rdDouble();
    in.barViewCut = readText(filer);
    in.barViewPlane = readText(filer);
    in.barInsertPoint = filer->rdPoint3d();
    in.barFreeLengthItem = filer->rdBool();
    bool subItemsRead = false;
    if (in.barFreeLengthItem) {
      in.subItemDelimiter = filer->rdInt16();
      in.subItemNaming = filer->rdInt16();
      const OdInt32 m = filer->rdInt32();
      if (!countFits(m, kRecordBytes, filer)) return eInvalidInput;
      in.distVec = new OdArray<YlRcDistVector*>;
      for (OdInt32 r = 0; r < m; ++r) {
        const OdInt32 k = filer->rdInt32();
        // The check on m only covered 8 bytes per record, so each vector count is tested again on
        // its own. With m = 3 at least 24 bytes were left; a record announcing 4 vectors now needs
        // 96 more.
        if (!countFits(k, kVectorBytes, filer)) return eInvalidInput;
        auto* record = new YlRcDistVector;
        in.distVec->append(record);
        for (OdInt32 i = 0; i < k; ++i) record->vectors.append(filer->rdVector3d());
        record->barCount = filer->rdInt32();
      }
      subItemsRead = true;
    }
    in.typeShape = filer->rdInt16();
    in.reservedId = filer->rdSoftPointerId();
    res = readPtr(in.cuts, filer, 1);
    if (res == eOk) res = readPtr(in.schemes, filer, 1);
    if (res != eOk) return res;
    // An absent list becomes an empty one, so after a successful read both id lists are non-null.
    if (!in.cuts) in.cuts = new OdArray<OdDbObjectId>;
    if (!in.schemes) in.schemes = new OdArray<OdDbObjectId>;
    // These three start from the present members, so a record too old to hold one of them leaves
    // it unchanged. The count overwrite flag differs: below level 5 it is set to false.
    OdGeMatrix3d matrix = baseMatrix;
    OdGePoint3d space = spacePoint;
    bool visible = visibility2D;
    if (v > 0) {
      const OdGePoint3d origin = filer->rdPoint3d();
      const OdGeVector3d x = filer->rdVector3d();
      const OdGeVector3d y = filer->rdVector3d();
      const OdGeVector3d z = filer->rdVector3d();
      matrix.setCoordSystem(origin, x, y, z);
    }
    if (v > 1) space = filer->rdPoint3d();
    if (v > 2) visible = filer->rdBool();
    const bool overwrite = v > 4 ? filer->rdBool() : false;
    // A filer can report trouble by its status instead of throwing. This is the last exit before
    // the definition's own fields change, so new reads belong above it.
    if (filer->filerStatus() != eOk) return filer->filerStatus();

    // The record is whole: take it over.
    objVersion = v;
    // Swapping, not assigning, hands the old text to the scratch record, whose destructor frees
    // it. A plain copy of the pointer would leak the old text and leave the new one with two
    // owners.
    std::swap(nrItem, in.nrItem);
    std::swap(barMaterial, in.barMaterial);
    std::swap(barMaterialName, in.barMaterialName);
    std::swap(name, in.name);
    barDiameter = in.barDiameter;
    if (withVertices) std::swap(vertices, in.vertices);
    anchors[0] = in.anchors[0];
    anchors[1] = in.anchors[1];
    closeStatus = in.closeStatus;
    tempCloseStatus = in.tempCloseStatus;
    for (int i = 0; i < 3; ++i) rounding[i] = in.rounding[i];
    nrIsolines = in.nrIsolines;
    coverVectorStart = in.coverVectorStart;
    coverVectorEnd = in.coverVectorEnd;
    barToAxe = in.barToAxe;
    roundAnchorType = in.roundAnchorType;
    coverStart = in.coverStart;
    coverEnd = in.coverEnd;
    roundType = in.roundType;
    under20 = in.under20;
    over20 = in.over20;
    std::swap(barViewCut, in.barViewCut);
    std::swap(barViewPlane, in.barViewPlane);
    barInsertPoint = in.barInsertPoint;
    barFreeLengthItem = in.barFreeLengthItem;
    // Without a sub-item block the delimiter, the naming and the records already in the definition
    // stay as they are.
    if (subItemsRead) {
      subItemDelimiter = in.subItemDelimiter;
      subItemNaming = in.subItemNaming;
      std::swap(distVec, in.distVec);
    }
    typeShape = in.typeShape;
    reservedId = in.reservedId;
    // The reader's cuts and schemes become formworkCutIds and barSummaryIds, matching the order in
    // which writeDwg files the two lists.
    std::swap(formworkCutIds, in.cuts);
    std::swap(barSummaryIds, in.schemes);
    baseMatrix = matrix;
    spacePoint = space;
    visibility2D = visible;
    countOverwrite = overwrite;
  } catch (const OdError& e) {
    // A read that throws does so before the takeover, so the definition's own fields still hold
    // their former values here.
    return e.code();
  }
  // The solve rebuilds what is not stored. Its result is not used here, so the length checks, which
  // ask the settings libraries on every call, are left out: they change no member.
  if (withVertices) solveBar(false, false);
  return eOk;
}
