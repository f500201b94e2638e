// The scheme's level of the drawing record. One field list (SchemeLevel::file) serves the writer, which
// files the scheme itself in the layout of minor version 12, and the reader, which fills a local copy of
// every persisted member through the gates of the older minor versions and hands it to the scheme only
// when the level was read whole.
#include <algorithm>
#include <new>
#include <utility>

#include "DbDatabase.h"
#include "DbFile.h"
#include "DbFiler.h"
#include "ClassByName.h"
#include "DbEntity.h"
#include "DwgText.h"
#include "FilerBounds.h"
#include "OdError.h"
#include "SchemeSubRecords.h"
#include "SegmentTexts.h"
#include "YlRcBarSummary.h"
#include "FreeLenData.h"
#include "YlShBarDescription.h"

namespace {
constexpr OdInt32 kLevelMarker = 1;
constexpr OdInt32 kVersionMinor = 12;
constexpr OdResult kRefusedLevel = static_cast<OdResult>(1);

// What a sub-record or text reader's refusal means for the scheme: a damaged record, or no memory.
OdResult Damaged(OdResult res) {
  if (res == eOk || res == eOutOfMemory) return res;
  if (res == eInvalidInput) return eDwgObjectImproperlyRead;
  return res;
}

#define FILE_OR_RETURN(expr)           \
  do {                                 \
    const OdResult res_ = (expr);      \
    if (res_ != eOk) return res_;      \
  } while (false)

// The two directions of one field list.
class LevelWriter {
public:
  explicit LevelWriter(OdDbDwgFiler* filer) : f(filer) {}
  static constexpr bool reading = false;
  OdDbDwgFiler* filer() const { return f; }
  void i32(const OdInt32& v) { f->wrInt32(v); }
  void u32(const OdUInt32& v) { f->wrInt32(static_cast<OdInt32>(v)); }
  void i16(const OdInt16& v) { f->wrInt16(v); }
  void weight(const OdInt32& v) { f->wrInt16(static_cast<OdInt16>(v)); }
  void b(const bool& v) { f->wrBool(v); }
  void d(const double& v) { f->wrDouble(v); }
  void pt(const OdGePoint3d& v) { f->wrPoint3d(v); }
  void vec(const OdGeVector3d& v) { f->wrVector3d(v); }
  void hard(const OdDbObjectId& id) { f->wrHardPointerId(id); }
  void soft(const OdDbObjectId& id) { f->wrSoftPointerId(id); }
  OdResult count(OdInt32& n) {
    f->wrInt32(n);
    return eOk;
  }
  OdResult narrow(char16_t* const& text) { return WriteDwgText(f, text); }
  OdResult fixed(const char16_t (&text)[kSchemeMaskChars]) {
    char16_t cut[kSchemeMaskChars];
    std::copy(text, text + kSchemeMaskChars, cut);
    cut[kSchemeMaskChars - 1] = u'\0';
    return WriteDwgTextFixed(f, cut, kSchemeMaskChars);
  }
  void coordinates(const OdGeMatrix3d& m) {
    OdGePoint3d origin;
    OdGeVector3d x, y, z;
    m.getCoordSystem(origin, x, y, z);
    pt(origin);
    vec(x);
    vec(y);
    vec(z);
  }
  void matrixBytes(const OdGeMatrix3d& m) {
    double rows[16];
    for (int r = 0; r < 4; ++r)
      for (int c = 0; c < 4; ++c) rows[r * 4 + c] = m.entry[r][c];
    f->wrBytes(rows, sizeof rows);
  }
  // A text without its offset matrix is written with the identity.
  OdResult offset(OdGeMatrix3d* const& m) {
    coordinates(m ? *m : OdGeMatrix3d::kIdentity);
    return eOk;
  }
  template <class Record>
  OdResult record(Record* const& r) {
    r->writeDwg(f);
    return eOk;
  }
  // An entry of a list that may hold empty entries: its presence, then the record.
  template <class Record>
  OdResult optional(Record* const& r) {
    f->wrBool(r != nullptr);
    if (r) r->writeDwg(f);
    return eOk;
  }

private:
  OdDbDwgFiler* f;
};

class LevelReader {
public:
  explicit LevelReader(OdDbDwgFiler* filer) : f(filer) {}
  static constexpr bool reading = true;
  OdDbDwgFiler* filer() const { return f; }
  void i32(OdInt32& v) { v = f->rdInt32(); }
  void u32(OdUInt32& v) { v = static_cast<OdUInt32>(f->rdInt32()); }
  void i16(OdInt16& v) { v = f->rdInt16(); }
  void weight(OdInt32& v) { v = f->rdInt16(); }
  void b(bool& v) { v = f->rdBool(); }
  void d(double& v) { v = f->rdDouble(); }
  void pt(OdGePoint3d& v) { v = f->rdPoint3d(); }
  void vec(OdGeVector3d& v) { v = f->rdVector3d(); }
  void hard(OdDbObjectId& id) { id = f->rdHardPointerId(); }
  void soft(OdDbObjectId& id) { id = f->rdSoftPointerId(); }
  // Every item takes at least a byte: a count the rest of the record cannot hold is damage.
  OdResult count(OdInt32& n) {
    n = f->rdInt32();
    if (n < 0 || static_cast<OdUInt64>(n) > remainingBytes(f)) return eDwgObjectImproperlyRead;
    return eOk;
  }
  OdResult narrow(char16_t*& text) {
    char16_t* read = nullptr;
    const OdResult res = ReadDwgText(f, &read);
    if (res != eOk) return Damaged(res);
    if (!read) return eOk;
    // The scheme's texts are new[] copies (FreeSchemeTexts).
    size_t n = 0;
    while (read[n]) ++n;
    text = new (std::nothrow) char16_t[n + 1];
    if (text) std::copy(read, read + n + 1, text);
    FreeDwgText(read);
    return text ? eOk : eOutOfMemory;
  }
  OdResult fixed(char16_t (&text)[kSchemeMaskChars]) {
    const OdResult res = ReadDwgTextFixed(f, text, kSchemeMaskChars);
    text[kSchemeMaskChars - 1] = u'\0';
    return Damaged(res);
  }
  void coordinates(OdGeMatrix3d& m) {
    OdGePoint3d origin;
    OdGeVector3d x, y, z;
    pt(origin);
    vec(x);
    vec(y);
    vec(z);
    m.setCoordSystem(origin, x, y, z);
  }
  void matrixBytes(OdGeMatrix3d& m) {
    double rows[16];
    f->rdBytes(rows, sizeof rows);
    for (int r = 0; r < 4; ++r)
      for (int c = 0; c < 4; ++c) m.entry[r][c] = rows[r * 4 + c];
  }
  OdResult offset(OdGeMatrix3d*& m) {
    m = new (std::nothrow) OdGeMatrix3d;
    if (!m) return eOutOfMemory;
    coordinates(*m);
    return eOk;
  }
  template <class Record>
  OdResult record(Record*& r) {
    r = new (std::nothrow) Record;
    if (!r) return eOutOfMemory;
    return Damaged(static_cast<OdResult>(r->readDwg(f)));
  }
  template <class Record>
  OdResult optional(Record*& r) {
    return f->rdBool() ? record(r) : eOk;
  }

private:
  OdDbDwgFiler* f;
};

template <class T>
void DeleteAll(OdArray<T*>& list) {
  for (T* p : list) delete p;
  list.clear();
}
}  // namespace

// Every persisted member of the scheme under its own name, for the reader to fill.
struct SchemeLevel {
  OdInt32 versionMinor = kVersionMinor;
  OdGePoint3dArray vertices;
  OdArray<double> bulges;
  OdArray<OdInt32> vertexFlags;
  OdGePoint3dArray textPositions;
  OdGeVector3dArray textDirections;
  OdArray<char16_t*> texts;
  OdArray<OdGeMatrix3d*> textOffsets;
  OdArray<OdInt32> textFlags;
  OdArray<OdDbObjectId> references;
  OdArray<OdDbObjectId> formworkIds;
  OdArray<arcRoundData*> arcMarks;
  OdArray<arcRoundData*> bendMarks;
  OdArray<ObliqueSegmentData*> obliqueDirections;
  OdArray<ObliqueTextRecord*> obliqueLines;
  bool hasEndAnchor = false, hasStartAnchor = false, describeOblique = false, drawDiameter = false;
  bool describeArcs = false, extended = false, open = false, drawAllSegments = true;
  OdInt16 textColour = 0;
  OdInt32 creationFlag = 0;
  OdUInt32 schemeType = 1;
  OdUInt32 invalidFlags = 0;
  double barDiameter = 0.0, minDiameter = 0.0, textGap = 0.0, textHeight = 0.0, textWidthFactor = 0.0;
  double openStartAngle = 0.0;
  OdGeVector3d readingDirection;
  OdGePoint3d reservedPoint;
  OdDbObjectId definitionId, barCutId, markLinetypeId, textStyleId;
  char16_t mask[kSchemeMaskChars] = {};
  char16_t maskEx[kSchemeMaskChars] = {};
  char16_t radiusMask[kSchemeMaskChars] = {};
  OdGeMatrix3d def2Scheme;
  YlShBarDescription* bubble = nullptr;  // read anew; null when the record has none
  OdGeMatrix3d definitionBase;
  bool fromBaseDefinition = false;
  double openEndAngle = 0.0;
  bool bubbleMain = true, bubbleEx = true;
  OdInt32 arcDescriptionType = 0;
  OdArray<arcDiamData*> arcDiameterMarks;
  OdInt32 openStartCount = 0, openEndCount = 0;
  char16_t diameterMask[kSchemeMaskChars] = {};
  OdArray<OdDbObjectId> elementLayerIds;
  OdInt32 ringDimensionType = 0;
  OdDbObjectId obliqueTextStyleId;
  double obliqueTextGap = 0.0, obliqueTextHeight = 0.0, obliqueWidthFactor = 1.0;
  OdInt16 obliqueTextColour = 256;
  OdDbObjectId obliqueLinetypeId;
  OdInt16 obliqueLineColour = 256;
  OdInt32 obliqueLineWeight = -1;

  SchemeLevel() = default;
  SchemeLevel(const SchemeLevel&) = delete;
  SchemeLevel& operator=(const SchemeLevel&) = delete;
  ~SchemeLevel() { freeOwned(*this); }

  // The texts, records and bubble a scheme (or a level read for it) owns.
  template <class T>
  static void freeOwned(T& s) {
    FreeSchemeTexts(s.texts);
    DeleteAll(s.textOffsets);
    DeleteAll(s.arcMarks);
    DeleteAll(s.bendMarks);
    DeleteAll(s.obliqueDirections);
    DeleteAll(s.obliqueLines);
    DeleteAll(s.arcDiameterMarks);
    if (s.bubble) s.bubble->release();
    s.bubble = nullptr;
  }

  // The members a stream of an older minor version does not carry keep the scheme's values.
  void keepUnfiled(const YlRcBarSummary& s) {
    definitionBase = s.definitionBase;
    fromBaseDefinition = s.fromBaseDefinition;
    bubbleMain = s.bubbleMain;
    bubbleEx = s.bubbleEx;
    arcDescriptionType = s.arcDescriptionType;
    std::copy(s.diameterMask, s.diameterMask + kSchemeMaskChars, diameterMask);
  }
  // The level read whole becomes the scheme's; what the scheme held goes with this copy.
  void handTo(YlRcBarSummary& s) {
    s.versionMinor = versionMinor;
    std::swap(s.vertices, vertices);
    std::swap(s.bulges, bulges);
    std::swap(s.vertexFlags, vertexFlags);
    std::swap(s.textPositions, textPositions);
    std::swap(s.textDirections, textDirections);
    std::swap(s.texts, texts);
    std::swap(s.textOffsets, textOffsets);
    std::swap(s.textFlags, textFlags);
    std::swap(s.references, references);
    std::swap(s.formworkIds, formworkIds);
    std::swap(s.arcMarks, arcMarks);
    std::swap(s.bendMarks, bendMarks);
    std::swap(s.obliqueDirections, obliqueDirections);
    std::swap(s.obliqueLines, obliqueLines);
    s.hasEndAnchor = hasEndAnchor;
    s.hasStartAnchor = hasStartAnchor;
    s.describeOblique = describeOblique;
    s.drawDiameter = drawDiameter;
    s.describeArcs = describeArcs;
    s.extended = extended;
    s.open = open;
    s.drawAllSegments = drawAllSegments;
    s.textColour = textColour;
    s.creationFlag = creationFlag;
    s.schemeType = schemeType;
    s.invalidFlags = invalidFlags;
    s.barDiameter = barDiameter;
    s.minDiameter = minDiameter;
    s.textGap = textGap;
    s.textHeight = textHeight;
    s.textWidthFactor = textWidthFactor;
    s.openStartAngle = openStartAngle;
    s.readingDirection = readingDirection;
    s.reservedPoint = reservedPoint;
    s.definitionId = definitionId;
    s.barCutId = barCutId;
    s.markLinetypeId = markLinetypeId;
    s.textStyleId = textStyleId;
    std::copy(mask, mask + kSchemeMaskChars, s.mask);
    std::copy(maskEx, maskEx + kSchemeMaskChars, s.maskEx);
    std::copy(radiusMask, radiusMask + kSchemeMaskChars, s.radiusMask);
    s.def2Scheme = def2Scheme;
    if (bubble) std::swap(s.bubble, bubble);
    s.definitionBase = definitionBase;
    s.fromBaseDefinition = fromBaseDefinition;
    s.openEndAngle = openEndAngle;
    s.bubbleMain = bubbleMain;
    s.bubbleEx = bubbleEx;
    s.arcDescriptionType = arcDescriptionType;
    if (versionMinor >= 6) std::swap(s.arcDiameterMarks, arcDiameterMarks);
    s.openStartCount = openStartCount;
    s.openEndCount = openEndCount;
    std::copy(diameterMask, diameterMask + kSchemeMaskChars, s.diameterMask);
    if (versionMinor >= 9) std::swap(s.elementLayerIds, elementLayerIds);
    s.ringDimensionType = ringDimensionType;
    s.obliqueTextStyleId = obliqueTextStyleId;
    s.obliqueTextGap = obliqueTextGap;
    s.obliqueTextHeight = obliqueTextHeight;
    s.obliqueWidthFactor = obliqueWidthFactor;
    s.obliqueTextColour = obliqueTextColour;
    s.obliqueLinetypeId = obliqueLinetypeId;
    s.obliqueLineColour = obliqueLineColour;
    s.obliqueLineWeight = obliqueLineWeight;
  }

  // The bubble's own fields after its flag: written for a definition that is there, read into a new one. An
  // undo's image keeps the bubble whatever the definition: a command that replaces the mark's definition
  // (an edit of its shape) files the scheme with it erased, and U would leave the bubble as the next draw
  // laid it out for the new one.
  static OdResult bubbleFields(LevelWriter& io, const YlRcBarSummary& s) {
    const bool undoImage = io.filer()->filerType() == OdDb::kUndoFiler;
    const bool filed = s.bubble && (undoImage || (s.definitionId.isValid() && !s.definitionId.isErased()));
    io.filer()->wrInt32(filed ? 1 : 0);
    if (filed) s.bubble->dwgOutFields(io.filer());
    return eOk;
  }
  static OdResult bubbleFields(LevelReader& io, SchemeLevel& s) {
    if (io.filer()->rdInt32() == 0) return eOk;
    // The bubble's fields cannot be passed over: without the description classes the record stays unread.
    OdRxClass* cls = ClassNamed(u"YlShBarDescription");
    if (!cls) return eNotInitializedYet;
    OdDbEntityPtr read = OdDbEntity::cast(cls->create());
    if (read.isNull() || !read->isKindOf(cls)) return eOutOfMemory;
    OdDbDwgFiler* f = io.filer();
    if (f->filerType() == OdDb::kDeepCloneFiler && s.owner && s.owner->database())
      read->setDatabaseDefaults(s.owner->database());
    const OdResult res = read->dwgInFields(f);
    if (res != eOk) return res;
    s.bubble = static_cast<YlShBarDescription*>(read.detach());
    return eOk;
  }
  const YlRcBarSummary* owner = nullptr;  // the scheme being read, for the bubble's defaults

  // The level after the entity part, field by field in the order of minor version 12 (the writer's T is
  // the scheme itself); the reader passes the gates of the minor version it read.
  template <class IO, class T>
  static OdResult file(IO& io, T& s, OdInt32 minor) {
    OdInt32 n = static_cast<OdInt32>(s.vertices.size());
    FILE_OR_RETURN(io.count(n));
    if constexpr (IO::reading) {
      s.vertices.resize(n);
      s.bulges.resize(n);
      s.vertexFlags.resize(n);
    }
    // The writer files a list shorter than its vertices or texts with defaults; the reader sized them all.
    OdGePoint3d noPoint;
    OdGeVector3d noVector;
    double noBulge = 0.0;
    OdInt32 noFlags = 0;
    OdGeMatrix3d* noOffset = nullptr;
    char16_t* noText = nullptr;
    for (OdInt32 i = 0; i < n; ++i) {
      io.pt(s.vertices[i]);
      io.d(at(s.bulges, i, noBulge));
      io.i32(at(s.vertexFlags, i, noFlags));
    }
    n = static_cast<OdInt32>(s.texts.size());
    FILE_OR_RETURN(io.count(n));
    if constexpr (IO::reading) {
      s.textPositions.resize(n);
      s.textDirections.resize(n);
      s.texts.resize(n, nullptr);
      s.textOffsets.resize(n, nullptr);
      s.textFlags.resize(n, 0);
    }
    for (OdInt32 i = 0; i < n; ++i) {
      io.pt(at(s.textPositions, i, noPoint));
      io.vec(at(s.textDirections, i, noVector));
      FILE_OR_RETURN(io.narrow(at(s.texts, i, noText)));
      FILE_OR_RETURN(io.offset(at(s.textOffsets, i, noOffset)));
      io.i32(at(s.textFlags, i, noFlags));
    }
    FILE_OR_RETURN(ids(io, s.references, false));
    OdArray<OdDbObjectId> unused;  // an id list that is always written empty
    FILE_OR_RETURN(ids(io, unused, false));
    FILE_OR_RETURN(ids(io, s.formworkIds, false));
    for (auto* marks : {&s.arcMarks, &s.bendMarks}) {
      n = static_cast<OdInt32>(marks->size());
      FILE_OR_RETURN(io.count(n));
      if constexpr (IO::reading) marks->resize(n, nullptr);
      for (OdInt32 i = 0; i < n; ++i) FILE_OR_RETURN(io.optional((*marks)[i]));
    }
    n = static_cast<OdInt32>(s.obliqueDirections.size());
    FILE_OR_RETURN(io.count(n));
    if constexpr (IO::reading) s.obliqueDirections.resize(n, nullptr);
    for (OdInt32 i = 0; i < n; ++i) FILE_OR_RETURN(io.record(s.obliqueDirections[i]));
    n = static_cast<OdInt32>(s.obliqueLines.size());
    FILE_OR_RETURN(io.count(n));
    if constexpr (IO::reading) s.obliqueLines.resize(n, nullptr);
    for (OdInt32 i = 0; i < n; ++i) FILE_OR_RETURN(io.record(s.obliqueLines[i]));

    for (auto* flag : {&s.hasEndAnchor, &s.hasStartAnchor, &s.describeOblique, &s.drawDiameter, &s.describeArcs,
                       &s.extended, &s.open})
      io.b(*flag);
    // Before minor version 7 an opened end was a flag: the start's, then one that is dropped.
    bool oldOpenStart = false, oldOpenEnd = false;
    if (minor < 7) {
      io.b(oldOpenStart);
      bool dropped = false;
      io.b(dropped);
    }
    io.b(s.drawAllSegments);
    io.i16(s.textColour);
    io.i32(s.creationFlag);
    io.u32(s.schemeType);
    io.u32(s.invalidFlags);
    for (auto* value : {&s.barDiameter, &s.minDiameter, &s.textGap, &s.textHeight, &s.textWidthFactor,
                        &s.openStartAngle})
      io.d(*value);
    io.vec(s.readingDirection);
    io.pt(s.reservedPoint);
    io.hard(s.definitionId);
    io.soft(s.barCutId);
    io.hard(s.markLinetypeId);
    io.hard(s.textStyleId);
    FILE_OR_RETURN(io.fixed(s.mask));
    FILE_OR_RETURN(io.fixed(s.maskEx));
    FILE_OR_RETURN(io.fixed(s.radiusMask));
    io.coordinates(s.def2Scheme);
    FILE_OR_RETURN(bubbleFields(io, s));
    if (minor >= 2) {
      io.matrixBytes(s.definitionBase);
      // The marker of a free-length block that is no longer written.
      if constexpr (IO::reading) FILE_OR_RETURN(Damaged(SkipObsoleteSchemeBlock(io.filer())));
      else io.filer()->wrInt32(0);
    }
    if (minor >= 3) io.b(s.fromBaseDefinition);
    if (minor >= 4) {
      if (minor < 7) io.b(oldOpenEnd);
      io.d(s.openEndAngle);
    } else if constexpr (IO::reading) {
      s.openEndAngle = s.openStartAngle;
      if (s.open) oldOpenEnd = !oldOpenStart;
    }
    if (minor >= 5) {
      io.b(s.bubbleMain);
      io.b(s.bubbleEx);
      io.i32(s.arcDescriptionType);
    }
    if (minor >= 6) FILE_OR_RETURN(diameterMarks(io, s.arcDiameterMarks));
    if (minor >= 7) {
      io.i32(s.openStartCount);
      io.i32(s.openEndCount);
    } else if constexpr (IO::reading) {
      s.openStartCount = oldOpenStart ? 1 : 0;
      s.openEndCount = oldOpenEnd ? 1 : 0;
    }
    if (minor >= 8) FILE_OR_RETURN(io.fixed(s.diameterMask));
    if (minor >= 9) FILE_OR_RETURN(ids(io, s.elementLayerIds, true));
    if (minor >= 10) io.i32(s.ringDimensionType);
    else if constexpr (IO::reading) s.ringDimensionType = 0;
    if (minor >= 12) {
      io.hard(s.obliqueTextStyleId);
      io.d(s.obliqueTextGap);
      io.d(s.obliqueTextHeight);
      io.d(s.obliqueWidthFactor);
      io.i16(s.obliqueTextColour);
      io.hard(s.obliqueLinetypeId);
      io.i16(s.obliqueLineColour);
      io.weight(s.obliqueLineWeight);
    } else if constexpr (IO::reading) {
      // Before the oblique marks had settings of their own, they were the segment texts'.
      s.obliqueTextStyleId = s.textStyleId;
      s.obliqueTextGap = s.textGap;
      s.obliqueTextHeight = s.textHeight;
      s.obliqueWidthFactor = s.textWidthFactor;
      s.obliqueTextColour = s.textColour;
      s.obliqueLinetypeId = OdDbObjectId();
      s.obliqueLineColour = s.textColour;
      s.obliqueLineWeight = -1;
    }
    return eOk;
  }

  // Entry i of the list, or the fallback beyond its end.
  template <class List, class T>
  static decltype(auto) at(List& list, OdInt32 i, T& fallback) {
    return static_cast<unsigned>(i) < list.size() ? list[i] : fallback;
  }

  // A count and soft pointers; the reader may pass over null ids.
  template <class IO, class List>
  static OdResult ids(IO& io, List& list, bool skipNull) {
    OdInt32 n = static_cast<OdInt32>(list.size());
    FILE_OR_RETURN(io.count(n));
    if constexpr (!IO::reading) {
      for (const OdDbObjectId& id : list) io.soft(id);
    } else {
      list.clear();
      for (OdInt32 i = 0; i < n; ++i) {
        OdDbObjectId id;
        io.soft(id);
        if (!skipNull || !id.isNull()) list.append(id);
      }
    }
    return eOk;
  }

  // The mandrel marks: each behind Int32 1 (0 an absent mark, which the reader leaves out).
  static OdResult diameterMarks(LevelWriter& io, const OdArray<arcDiamData*>& marks) {
    OdInt32 n = static_cast<OdInt32>(marks.size());
    io.count(n);
    for (const arcDiamData* mark : marks) {
      io.filer()->wrInt32(mark ? 1 : 0);
      if (mark) mark->writeDwg(io.filer());
    }
    return eOk;
  }
  static OdResult diameterMarks(LevelReader& io, OdArray<arcDiamData*>& marks) {
    OdInt32 n = 0;
    FILE_OR_RETURN(io.count(n));
    for (OdInt32 i = 0; i < n; ++i) {
      if (io.filer()->rdInt32() == 0) continue;
      arcDiamData* mark = nullptr;
      const OdResult res = io.record(mark);
      if (mark) marks.append(mark);
      // A mark of a later version cannot be passed over: the scheme is refused as a newer one is.
      if (res == eMakeMeProxy) return kRefusedLevel;
      if (res != eOk) return res;
    }
    return eOk;
  }
};

void YlRcBarSummary::releaseOwned() {
  SchemeLevel::freeOwned(*this);
  delete freeLengthData;
  freeLengthData = nullptr;
  delete def2Def;
  def2Def = nullptr;
  delete editMatrix;
  editMatrix = nullptr;
}

void YlRcBarSummary::dwgOutFields(OdDbDwgFiler* filer) const {
  assertReadEnabled();
  YlRcEntity::dwgOutFields(filer);
  filer->wrInt32(kLevelMarker);
  filer->wrInt32(kVersionMinor);
  // Every scheme goes out in the layout of the current minor version.
  LevelWriter io(filer);
  SchemeLevel::file(io, *this, kVersionMinor);
}

OdResult YlRcBarSummary::dwgInFields(OdDbDwgFiler* filer) {
  assertWriteEnabled();
  const OdResult res = YlRcEntity::dwgInFields(filer);
  if (res != eOk) return res;
  SchemeLevel level;
  level.owner = this;
  level.keepUnfiled(*this);
  try {
    const OdInt32 marker = filer->rdInt32();
    const OdInt32 minor = filer->rdInt32();
    if (marker != kLevelMarker || static_cast<OdUInt32>(minor) > static_cast<OdUInt32>(kVersionMinor))
      return kRefusedLevel;
    level.versionMinor = minor;
    LevelReader io(filer);
    const OdResult read = SchemeLevel::file(io, level, minor);
    if (read != eOk) return read;
  } catch (const OdError& e) {
    return e.code();
  } catch (const std::bad_alloc&) {
    return eOutOfMemory;
  }
  if (filer->filerStatus() != eOk) return filer->filerStatus();
  level.handTo(*this);
  justRead = filer->filerType() == OdDb::kFileFiler;
  initAcGiTextStyle();
  // Every text takes the segment look; from minor version 12 the texts of the oblique lines come first
  // with theirs.
  const unsigned n = texts.size();
  textColours.resize(n, textColour);
  textStyles.resize(n, &textStyle);
  for (unsigned i = 0; i < n; ++i) {
    const bool oblique = versionMinor >= 12 && i < 2 * obliqueLines.size();
    textColours[i] = oblique ? obliqueTextColour : textColour;
    textStyles[i] = oblique ? &obliqueTextStyle : &textStyle;
  }
  return eOk;
}

// No field of this level goes to DXF: only the entity part the writer writes is read back.
OdResult YlRcBarSummary::dxfInFields(OdDbDxfFiler* filer) {
  assertWriteEnabled();
  return YlRcEntity::dxfInFields(filer);
}
void YlRcBarSummary::dxfOutFields(OdDbDxfFiler* filer) const {
  assertReadEnabled();
  YlRcEntity::dxfOutFields(filer);
}
