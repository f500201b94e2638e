// The definition object: registration, construction, plain accessors, the id lists and the reactions to
// erasing and to changes of linked objects.
#include "YlRcBarDefinition.h"

#include <algorithm>
#include <atomic>

#include <cstdio>

#include "BarUnits.h"
#include "BarsInNoCut.h"
#include "DbDatabase.h"
#include "DefinitionInternal.h"
#include "OdError.h"
#include "PvReoDbObjectPointer.h"
#include "RxDictionary.h"
#include "TZDataBar.h"
#include "YlRcBarItems.h"
#include "YlRcBarReference.h"
#include "YlRcFormworkCut.h"
#include "YlTzException.h"

using namespace bardef;

// The entry goes through DBOBJECT_CONSTR, so an object read from a drawing starts in the default
// constructor and gets its values afterwards. The class name and application text are written into
// drawings, so changing them cuts the link to bars already stored.
ODRX_DXF_DEFINE_MEMBERS(YlRcBarDefinition, YlRcObject, DBOBJECT_CONSTR, 31, 8, 0, u"YLRCBARDEFINITION",
                        u"YlRcBarDefinition | Description: MOBREL+ RC")

const OdChar* YlRcBarDefinition::m_barDefDictName = u"YLRC_BAR_DICT";
const OdChar* YlRcBarDefinition::m_barYardDefDictName = u"YLRC_YARD_DICT";
// Null until lookUpSummaryClass finds the class. Code that uses it must cope with null, as
// notifyErase does.
OdRxClass* YlRcBarDefinition::m_SummaryClass = nullptr;

// ---- YlRcBarAnchor

YlRcBarAnchor::YlRcBarAnchor() = default;

// The lengths go into both the working pair and the requested pair. Nothing is derived here: a
// negative length stands for "not given" and stays negative until pairLengths fills it in.
YlRcBarAnchor::YlRcBarAnchor(const OdGeVector3d& dir, int32_t kind, double bendDiam, double angle, double straight,
                             double straightDiam)
    : type(kind), bendDiameter(bendDiam), bendAngle(angle), direction(dir), straightLength(straight),
      straightLengthDiam(straightDiam), length(0.0), givenLength(straight), givenLengthDiam(straightDiam) {}

// Rebuilds the working pair from the requested pair, so it can be called again with another
// diameter without piling up errors. With a length of 120, a diameter-based length of -1 and d =
// 12, the second becomes 120 / 12 = 10. With -1 and 10 the length becomes 10 * 12 = 120. If both
// are given, both stay as they are, even if they disagree. d must not be zero when the
// diameter-based length is missing.
void YlRcBarAnchor::pairLengths(double d) {
  straightLength = givenLength;
  straightLengthDiam = givenLengthDiam;
  if (straightLengthDiam < 0.0)
    straightLengthDiam = straightLength / d;
  else if (straightLength < 0.0)
    straightLength = straightLengthDiam * d;
}

// ---- construction

namespace {

int32_t workingIsolines() {
  OdDbDatabase* db = workingDatabase();
  return db ? db->getISOLINES() : 4;
}

// An anchor copied in: its own lengths become the requested ones, then the pair is completed.
YlRcBarAnchor pairedCopy(const YlRcBarAnchor& given, double diameter) {
  YlRcBarAnchor a = given;
  a.givenLength = given.straightLength;
  a.givenLengthDiam = given.straightLengthDiam;
  a.pairLengths(diameter);
  return a;
}

}  // namespace

// The scheme class is looked up until it is found. A lookup that failed is repeated only once the class
// dictionary has changed size: a drawing read makes thousands of definitions while nothing registers.
static void lookUpSummaryClass() {
  // The all-ones value means that no miss is remembered. After a miss it holds the size of the
  // dictionary at that time, so later calls return at the comparison below until a class is added
  // or removed.
  static OdUInt32 entriesAtMiss = ~OdUInt32(0);
  if (YlRcBarDefinition::m_SummaryClass) return;
  OdRxDictionaryPtr classes = odrxClassDictionary();
  const OdUInt32 entries = classes.isNull() ? 0 : classes->numEntries();
  if (entries == entriesAtMiss) return;
  YlRcBarDefinition::m_SummaryClass = classNamed(u"YlRcBarSummary");
  entriesAtMiss = YlRcBarDefinition::m_SummaryClass ? ~OdUInt32(0) : entries;
}

// Has to run first in a constructor: it allocates the three lists that initFromValues and
// copyFromSource write through without allocating them. It assigns without freeing, so it must not
// be run again on a finished object.
void YlRcBarDefinition::initDefaults() {
  lookUpSummaryClass();
  nrIsolines = workingIsolines();
  oldNrItem = dupText(u"-1");
  nameSplit = nullptr;
  barLengthTest = 7;
  freeLengthItem = false;
  countOverwrite = false;
  formworkCutIds = new OdArray<OdDbObjectId>;
  barSummaryIds = new OdArray<OdDbObjectId>;
  vertices = new YlRcBarVertexArray;
}

YlRcBarDefinition::YlRcBarDefinition() {
  initDefaults();
  barMaterial = dupText(u"");
  barMaterialName = dupText(u"");
  // The trailing parentheses zero the buffer, so the mark reads as an empty text until one is set.
  nrItem = new OdChar[100]();
  name = dupText(u"");
  barViewCut = dupText(u"?");
  barViewPlane = dupText(u"?");
}

// Fills a definition under construction. The text members are assigned without freeing what they
// held, so this is only right while they own nothing.
void YlRcBarDefinition::initFromValues(const YlRcBarVertexArray* given, const OdGeMatrix3d& matrix,
                                       const OdGePoint3d& space, const YlRcBarAnchor* anchorStart,
                                       const YlRcBarAnchor* anchorEnd, double diameter, const OdChar* material,
                                       const OdChar* mark, const OdChar* defName) {
  if (given) vertices->copyFrom(*given);
  // Drops the earlier of two neighbours at the same point, so the later vertex keeps its cover,
  // fillet and other data. The index stays put after a removal, because the new neighbour must be
  // compared too: A, A, A, B shrinks to A, B in two removals at index 0.
  for (int i = 0; i + 1 < vertices->length();) {
    if (vertices->getAt(i)->point.isEqualTo(vertices->getAt(i + 1)->point))
      vertices->removeAt(i);
    else
      ++i;
  }
  // A null anchor leaves the default-constructed one in place. The diameter is needed here to
  // complete the pair of lengths.
  if (anchorStart) anchors[0] = pairedCopy(*anchorStart, diameter);
  if (anchorEnd) anchors[1] = pairedCopy(*anchorEnd, diameter);
  barDiameter = diameter;
  // Only the first comma splits: "A,B,C" gives the material "A" and the name "B,C". Without a
  // comma the whole text is the material. A leading comma leaves barMaterial null, so readers of
  // getBarMaterial must expect null.
  if (material) {
    size_t n = 0, comma = size_t(-1);
    for (; material[n]; ++n)
      if (comma == size_t(-1) && material[n] == u',') comma = n;
    if (comma == size_t(-1)) {
      barMaterial = dupText(material);
    } else {
      barMaterial = comma > 0 ? dupText(material, comma) : nullptr;
      barMaterialName = dupText(material + comma + 1);
    }
  }
  nrItem = dupText(mark);
  name = dupText(defName);
  baseMatrix = matrix;
  spacePoint = space;
  barViewCut = dupText(u"?");
  barViewPlane = dupText(u"?");
}

// The anchors given here pass through pairedCopy, while the covers, roundings and types are taken
// over unchanged.
YlRcBarDefinition::YlRcBarDefinition(const YlRcBarVertexArray* verts, const OdGeMatrix3d& matrix,
                                     const OdGePoint3d& space, const OdGeVector3d& cvStart, const OdGeVector3d& cvEnd,
                                     const YlRcBarAnchor* anchorStart, const YlRcBarAnchor* anchorEnd, double cStart,
                                     double cEnd, double diameter, const OdChar* material, double roundTotal,
                                     double roundLine, double roundArc, const OdChar* mark, TypeShapeId shape,
                                     TZBar::TzOpenTypes close, bool toAxe, TZBar::TzRoundTypes rType,
                                     TZBar::TzRoundAnchorTypes rAnchorType, const OdChar* defName, double u20,
                                     double o20) {
  initDefaults();
  initFromValues(verts, matrix, space, anchorStart, anchorEnd, diameter, material, mark, defName);
  coverVectorStart = cvStart;
  coverVectorEnd = cvEnd;
  coverStart = cStart;
  coverEnd = cEnd;
  rounding[0] = roundTotal;
  rounding[1] = roundLine;
  rounding[2] = roundArc;
  typeShape = shape;
  closeStatus = close;
  barToAxe = toAxe;
  roundType = rType;
  roundAnchorType = rAnchorType;
  under20 = u20;
  over20 = o20;
}

// Maps the settings onto the constructor above. SectionMeasure is inverted to give barToAxe, and
// the 0 passed for the anchor rounding is a placeholder that the body replaces with 0, 1 or 3.
YlRcBarDefinition::YlRcBarDefinition(const YlRcBarVertexArray* verts, const OdGeMatrix3d& matrix,
                                     const OdGePoint3d& space, const OdGeVector3d& cvStart, const OdGeVector3d& cvEnd,
                                     const YlRcBarAnchor* anchorStart, const YlRcBarAnchor* anchorEnd, double cStart,
                                     double cEnd, double diameter, const OdChar* material, const OdChar* mark,
                                     TypeShapeId shape, TZBar::TzOpenTypes close, const OdChar* defName,
                                     const TZDataBar& settings)
    : YlRcBarDefinition(verts, matrix, space, cvStart, cvEnd, anchorStart, anchorEnd, cStart, cEnd, diameter,
                        material, settings.Rounding, settings.RoundingLineSeg, settings.RoundingArcSeg, mark, shape,
                        close, !settings.SectionMeasure, settings.RoundingType, 0, defName, settings.BarTo20Bend,
                        settings.BarUp20Bend) {
  // Bit 2 of the anchor rounding only means something with bit 1.
  roundAnchorType = settings.DivideSame ? 0 : (settings.FirstLonger ? 3 : 1);
}

// Copies the properties but neither the vertices nor the mark, which each calling constructor
// supplies itself. countOverwrite, freeLengthItem and extraLengthRounding are not taken over
// either. Texts are duplicated, because each definition frees its own. A new persistent member has
// to be added here or copies will lose it.
void YlRcBarDefinition::copyFromSource(const YlRcBarDefinition& s) {
  objVersion = s.objVersion;
  visibility2D = s.visibility2D;
  // Writes into the lists made by initDefaults, so the copy gets lists of its own and later edits
  // do not reach the source.
  if (s.formworkCutIds) *formworkCutIds = *s.formworkCutIds;
  if (s.barSummaryIds) *barSummaryIds = *s.barSummaryIds;
  anchors[0] = s.anchors[0];
  anchors[1] = s.anchors[1];
  barDiameter = s.barDiameter;
  barMaterial = dupText(s.barMaterial);
  barMaterialName = dupText(s.barMaterialName);
  rounding[0] = s.rounding[0];
  rounding[1] = s.rounding[1];
  rounding[2] = s.rounding[2];
  name = dupText(s.name);
  closeStatus = s.closeStatus;
  tempCloseStatus = s.tempCloseStatus;
  barToAxe = s.barToAxe;
  roundType = s.roundType;
  roundAnchorType = s.roundAnchorType;
  coverVectorStart = s.coverVectorStart;
  coverVectorEnd = s.coverVectorEnd;
  under20 = s.under20;
  over20 = s.over20;
  barViewCut = dupText(s.barViewCut);
  barViewPlane = dupText(s.barViewPlane);
  barInsertPoint = s.barInsertPoint;
  barFreeLengthItem = s.barFreeLengthItem;
  roundingShift = s.roundingShift;
  // Whole records: the vertices come after this.
  emptyBarDistVec();
  if (s.distVec) {
    // Copying the array alone would copy pointers, and both definitions would then delete the same
    // records. A null entry stays null, so the positions match those in the source.
    distVec = new OdArray<YlRcDistVector*>;
    for (const YlRcDistVector* record : *s.distVec) distVec->append(record ? new YlRcDistVector(*record) : nullptr);
  }
  subItemDelimiter = s.subItemDelimiter;
  subItemNaming = s.subItemNaming;
  typeShape = s.typeShape;
  baseMatrix = s.baseMatrix;
  spacePoint = s.spacePoint;
  coverStart = s.coverStart;
  coverEnd = s.coverEnd;
}

void YlRcBarDefinition::setNextFreeMark() {
  // An unopenable list leaves 0 (mark 1); an empty one answers -1 (mark "0", a temporary bar).
  int32_t last = 0;
  if (workingDatabase()) {
    YlRcBarItems items(workingDatabase());
    items.getLastItem(last);
  }
  // Sixteen characters hold any 32-bit number with its sign and terminator, at most 12. Digits and
  // the minus sign are plain ASCII, so widening them one by one is enough.
  char buffer[16];
  std::snprintf(buffer, sizeof buffer, "%d", last + 1);
  OdChar wide[16];
  int i = 0;
  for (; buffer[i]; ++i) wide[i] = static_cast<OdChar>(buffer[i]);
  wide[i] = 0;
  // Frees the previous mark as well, unlike the plain assignments used during construction.
  replaceText(nrItem, wide);
}

// Copies a bar with optional changes: null points, offsets or covers keep the source's values, and
// a null mark takes the next free number. Points and offsets go by vertex index, which is why
// their counts must equal the source's vertex count; otherwise exception 15003 is thrown.
YlRcBarDefinition::YlRcBarDefinition(const YlRcBarDefinition& source, const OdChar* mark,
                                     const OdGePoint3dArray* points, const OdArray<double>* offsetDistances,
                                     const double* cStart, const double* cEnd)
    : YlRcObject() {
  // Checked before anything is owned: a constructor that throws runs no destructor body.
  const int n = source.vertices ? source.vertices->length() : 0;
  if ((points && static_cast<int>(points->size()) != n) ||
      (offsetDistances && static_cast<int>(offsetDistances->size()) != n))
    throw YlRcException(nullptr, 0, nullptr, nullptr, 15003);
  initDefaults();
  copyFromSource(source);
  if (source.vertices) vertices->copyFrom(*source.vertices);
  // Overwrites only the position or the cover, so the remaining vertex data still comes from the
  // source.
  for (int i = 0; i < n; ++i) {
    if (points) vertices->getAt(i)->point = (*points)[i];
    if (offsetDistances) vertices->getAt(i)->cover = (*offsetDistances)[i];
  }
  if (mark)
    nrItem = dupText(mark);
  else
    setNextFreeMark();
  if (cStart) coverStart = *cStart;
  if (cEnd) coverEnd = *cEnd;
}

// Takes the properties from the source but the shape from verts. The source's own vertices are not
// used as a fallback: with a null verts the new definition has none.
YlRcBarDefinition::YlRcBarDefinition(const YlRcBarDefinition& source, const OdChar* mark,
                                     const YlRcBarVertexArray* verts)
    : YlRcObject() {
  initDefaults();
  copyFromSource(source);
  if (verts) vertices->copyFrom(*verts);
  nrItem = dupText(mark);
}

// Turns one sub-item of a free-length bar into an ordinary bar with its own mark. The source's
// vertices are moved by the sub-item's offsets, then the records and the persistent flag are
// dropped, so the result has a fixed length.
YlRcBarDefinition::YlRcBarDefinition(const YlRcBarDefinition& source, int32_t subItem) : YlRcObject() {
  int textId = 0;
  // 15005 reports a source that is not a free-length bar. 15006 reports one without vertices, a
  // sub-item that is out of range or null, or a record with fewer offsets than there are vertices.
  // The check comes before any allocation, as the destructor body does not run after a throw here.
  if (!source.barFreeLengthItem) {
    textId = 15005;
  } else {
    const int n = source.vertices ? source.vertices->length() : 0;
    const YlRcDistVector* record =
        (source.distVec && subItem >= 0 && subItem < static_cast<int>(source.distVec->size()))
            ? (*source.distVec)[subItem]
            : nullptr;
    if (n == 0 || !record || static_cast<int>(record->vectors.size()) < n) textId = 15006;
  }
  if (textId) throw YlRcException(nullptr, 0, nullptr, nullptr, textId);
  initDefaults();
  copyFromSource(source);
  // The vertices must be in place before copyBarDistVec, which sizes each record by them, and
  // before setFreeItem, which moves them.
  vertices->copyFrom(*source.vertices);
  setNextFreeMark();
  copyBarDistVec(source.distVec);
  barFreeLengthItem = false;
  extraLengthRounding = source.extraLengthRounding;
  baseMatrix = OdGeMatrix3d::kIdentity;
  // The order matters: setFreeItem reads the records that emptyBarDistVec deletes, and solveBar
  // comes last so that it works on the moved points.
  setFreeItem(subItem);
  emptyBarDistVec();
  solveBar(true, false);
}

YlRcBarDefinition::~YlRcBarDefinition() {
  // Comes first, while the members still exist.
  bardef::forgetDrawing(this);
  delete formworkCutIds;
  delete barSummaryIds;
  delete vertices;
  formworkCutIds = barSummaryIds = nullptr;
  vertices = nullptr;
  // Lists the texts this object owns. A new owned text member must be added here, or it leaks.
  for (OdChar** t : {&oldNrItem, &barMaterial, &barMaterialName, &nrItem, &name, &nameSplit, &barViewCut,
                     &barViewPlane})
    freeText(*t);
  emptyBarDistVec();
}

// ---- plain accessors

void YlRcBarDefinition::setName(const OdChar* text) {
  // A null name is ignored and the old one stays. A definition that is not yet in a database has a
  // null id and is not open in any mode, so the write check below is skipped for it.
  if (!text) return;
  // The bar table, undo and the reactors hear of a new name like of any other change.
  if (!objectId().isNull()) assertWriteEnabled();
  replaceText(name, text);
}

namespace {
// The part of the name before (first) or after (second) its first ';'; the whole name without one.
OdChar* namePart(const OdChar* name, bool first) {
  // "A;B;C" gives "A" as the first part and "B;C" as the second, since only the first ';' counts.
  // The result is a new text that the caller must free.
  if (!name) return nullptr;
  size_t n = 0, semi = size_t(-1);
  for (; name[n]; ++n)
    if (semi == size_t(-1) && name[n] == u';') semi = n;
  if (semi == size_t(-1)) return dupText(name);
  return first ? dupText(name, semi) : dupText(name + semi + 1);
}
}  // namespace

// The returned text belongs to the definition and shares one buffer with getNameSecond. The next
// call of either frees it, so a caller that needs both parts has to copy the first.
const OdChar* YlRcBarDefinition::getNameFirst() {
  OdChar* part = namePart(name, true);
  freeText(nameSplit);
  nameSplit = part;
  return nameSplit;
}

const OdChar* YlRcBarDefinition::getNameSecond() {
  OdChar* part = namePart(name, false);
  freeText(nameSplit);
  nameSplit = part;
  return nameSplit;
}

const OdChar* YlRcBarDefinition::getNrItem() const { return nrItem; }

// Writes at most 19 characters and a terminator, so the buffer needs room for 20. A longer mark is
// cut off, and a missing mark gives an empty text.
void YlRcBarDefinition::getNrItem(OdChar* buffer) const {
  if (!buffer) return;
  int i = 0;
  for (; nrItem && nrItem[i] && i < 19; ++i) buffer[i] = nrItem[i];
  buffer[i] = 0;
}

int32_t YlRcBarDefinition::getNrItemInt() const { return leadingMark(nrItem); }

void YlRcBarDefinition::getNrItem(int32_t* number) const {
  if (number) *number = getNrItemInt();
}

// Only the exact mark "0" counts as temporary; "01" or "0a" does not.
bool YlRcBarDefinition::isThisBarTemp() const { return nrItem && nrItem[0] == u'0' && nrItem[1] == 0; }

TZBar::TzOpenTypes YlRcBarDefinition::getCloseStatus() const { return closeStatus; }

void YlRcBarDefinition::setBarClosing(TZBar::TzOpenTypes kind) {
  // As in setName, a definition outside a database needs no write access.
  if (!objectId().isNull()) assertWriteEnabled();
  closeStatus = kind;
}

// The index is passed on as given; getVertNr tells how many vertices there are.
double YlRcBarDefinition::getOpenAngle(int32_t index) const { return vertices->getAt(index)->openAngle; }
double YlRcBarDefinition::getBarDiameter() const { return barDiameter; }
const OdChar* YlRcBarDefinition::getBarMaterial() const { return barMaterial; }
const OdChar* YlRcBarDefinition::getBarMaterialName() const { return barMaterialName; }

void YlRcBarDefinition::setTypeShape(TypeShapeId type) {
  assertWriteEnabled();
  typeShape = type;
}

void YlRcBarDefinition::getBarRounding(double& total, double& line, double& arc) const {
  total = rounding[0];
  line = rounding[1];
  arc = rounding[2];
}

void YlRcBarDefinition::getBarRoundingType(TZBar::TzRoundTypes& type, TZBar::TzRoundAnchorTypes& anchorType) const {
  type = roundType;
  anchorType = roundAnchorType;
}

// The old contents go first, so the result has one fillet per vertex, in vertex order.
void YlRcBarDefinition::getFillet(OdArray<double>& fillets) const {
  fillets.clear();
  for (int i = 0; i < vertices->length(); ++i) fillets.append(vertices->getAt(i)->fillet);
}

// Each output is optional: a null pointer skips that value.
void YlRcBarDefinition::getCover(OdGeVector3d* cvStart, OdGeVector3d* cvEnd, double* cStart, double* cEnd) const {
  if (cvStart) *cvStart = coverVectorStart;
  if (cvEnd) *cvEnd = coverVectorEnd;
  if (cStart) *cStart = coverStart;
  if (cEnd) *cEnd = coverEnd;
}

void YlRcBarDefinition::setCoverStart(double value) {
  assertWriteEnabled();
  coverStart = value;
}
void YlRcBarDefinition::setCoverEnd(double value) {
  assertWriteEnabled();
  coverEnd = value;
}
void YlRcBarDefinition::setCoverVectorStart(const OdGeVector3d& value) {
  assertWriteEnabled();
  coverVectorStart = value;
}
void YlRcBarDefinition::setCoverVectorEnd(const OdGeVector3d& value) {
  assertWriteEnabled();
  coverVectorEnd = value;
}

void YlRcBarDefinition::getAnchors(YlRcBarAnchor out[2]) const {
  out[0] = anchors[0];
  out[1] = anchors[1];
}
// Stores the anchors as they are. Unlike construction from values, this and the two setters below
// do not call pairLengths, so the caller hands over anchors whose lengths are already completed.
void YlRcBarDefinition::setAnchorsSimple(const YlRcBarAnchor in[2]) {
  assertWriteEnabled();
  anchors[0] = in[0];
  anchors[1] = in[1];
}
void YlRcBarDefinition::setAnchorStart(const YlRcBarAnchor& anchor) {
  assertWriteEnabled();
  anchors[0] = anchor;
}
void YlRcBarDefinition::setAnchorEnd(const YlRcBarAnchor& anchor) {
  assertWriteEnabled();
  anchors[1] = anchor;
}
// bendDiameter is a multiple of the bar diameter: a factor of 4 on a bar of 12 gives 48.
void YlRcBarDefinition::getAnchorsDiameters(double out[2]) const {
  out[0] = anchors[0].bendDiameter * barDiameter;
  out[1] = anchors[1].bendDiameter * barDiameter;
}

void YlRcBarDefinition::setBarViewCut(const OdChar* text) { replaceText(barViewCut, text); }
void YlRcBarDefinition::setBarViewPlane(const OdChar* text) { replaceText(barViewPlane, text); }

void YlRcBarDefinition::setSpacePoint(const OdGePoint3d& point) {
  assertWriteEnabled();
  spacePoint = point;
}
void YlRcBarDefinition::setBaseMatrix(const OdGeMatrix3d& matrix) {
  assertWriteEnabled();
  baseMatrix = matrix;
}

double YlRcBarDefinition::getUnder20() const { return under20; }
double YlRcBarDefinition::getOver20() const { return over20; }
bool YlRcBarDefinition::getCountOverwrite() const { return countOverwrite; }
void YlRcBarDefinition::setCountOverwrite(bool flag) {
  assertWriteEnabled();
  countOverwrite = flag;
}
OdDb::Visibility YlRcBarDefinition::get2DVisibility() const { return visibility2D ? OdDb::kVisible : OdDb::kInvisible; }
void YlRcBarDefinition::set2DVisibilityFlag(bool flag) {
  assertWriteEnabled();
  visibility2D = flag;
}
void YlRcBarDefinition::setBarFreeLengthItem(bool flag) {
  assertWriteEnabled();
  barFreeLengthItem = flag;
}
void YlRcBarDefinition::setFreeLengthItem(bool flag) { freeLengthItem = flag; }
// Either flag is enough. barFreeLengthItem goes along into copies, while freeLengthItem starts as
// false in each new definition. The constructor that takes a sub-item looks at barFreeLengthItem
// alone.
bool YlRcBarDefinition::isFreeLengthItem() const { return barFreeLengthItem || freeLengthItem; }
void YlRcBarDefinition::setYardDef(Orva::ErrorStatus) {}
OdResult YlRcBarDefinition::ifcOutFields(IFCFiler*) const { return eNotImplementedYet; }
OdResult YlRcBarDefinition::ifcInFields(IFCFiler*) { return eNotImplementedYet; }
void YlRcBarDefinition::notifyAppend(const OdDbObject*) {}

// Returns the previous setting so that a caller can change it for a while and put it back. It is
// const because the member is mutable, so no write access is needed.
TZBar::TzBarLengthTest YlRcBarDefinition::setBarLengthTest(TZBar::TzBarLengthTest test) const {
  const TZBar::TzBarLengthTest old = barLengthTest;
  barLengthTest = test;
  return old;
}

// Integer division does the rounding: 4 gives 7 / 4 * 4 = 4, and 5 gives 8 / 4 * 4 = 8. Zero or
// less gives 0.
int32_t YlRcBarDefinition::getNrIsolines() const {
  // Rounded up to a multiple of 4; a drawing without isolines gives rings without points.
  return nrIsolines <= 0 ? 0 : (nrIsolines + 3) / 4 * 4;
}

// ---- formwork cut list

namespace {
// Gives the first position, or -1 if the id is absent. A null id can be searched for too, and
// getFormworkCut relies on that.
int indexOf(const OdArray<OdDbObjectId>& ids, const OdDbObjectId& id) {
  for (unsigned i = 0; i < ids.size(); ++i)
    if (ids[i] == id) return static_cast<int>(i);
  return -1;
}
}  // namespace

void YlRcBarDefinition::appendFormworkCut(OdDbObjectId id) {
  // The list holds an id once. Checking before the WriteScope is made means that a repeated id
  // does not touch the object.
  if (!formworkCutIds || indexOf(*formworkCutIds, id) >= 0) return;
  WriteScope scope(this);
  formworkCutIds->append(id);
}

void YlRcBarDefinition::removeFormworkCut(OdDbObjectId id) {
  if (!formworkCutIds) return;
  const int i = indexOf(*formworkCutIds, id);
  if (i < 0) return;
  WriteScope scope(this);
  formworkCutIds->removeAt(i);
}

// Although it reads, it can change the list: with null, A, B stored, index 0 removes the null and
// returns A. An index outside the cleaned list gives 145. The id pointer may be null when only the
// status is wanted.
Orva::ErrorStatus YlRcBarDefinition::getFormworkCut(int32_t index, OdDbObjectId* id) {
  if (!formworkCutIds) return 145;
  // Every null id goes first, so the index counts the valid ones only.
  while (indexOf(*formworkCutIds, OdDbObjectId::kNull) >= 0) {
    // If the removal had no effect the loop would never end, so an unchanged size stops it.
    const int before = static_cast<int>(formworkCutIds->size());
    removeFormworkCut(OdDbObjectId::kNull);
    if (static_cast<int>(formworkCutIds->size()) == before) break;
  }
  if (index < 0 || index >= static_cast<int>(formworkCutIds->size())) return 145;
  if (id) *id = (*formworkCutIds)[index];
  return 0;
}

// Copies the list as it stands, so null ids can be among the entries, unlike with the indexed
// version.
Orva::ErrorStatus YlRcBarDefinition::getFormworkCut(OdArray<OdDbObjectId>* ids) {
  if (!formworkCutIds) return 21;
  if (ids) *ids = *formworkCutIds;
  return 0;
}

// ---- scheme list

Orva::ErrorStatus YlRcBarDefinition::appendBarSummary(OdDbObjectId id) {
  assertWriteEnabled();
  if (!barSummaryIds) return 20;
  // A duplicate is refused with 369, as removeBarSummary answers 370 for an id that is not listed.
  // notifyErase ignores both, so a repeated notice does no harm.
  if (indexOf(*barSummaryIds, id) >= 0) return 369;
  barSummaryIds->append(id);
  return 0;
}

Orva::ErrorStatus YlRcBarDefinition::removeBarSummary(OdDbObjectId id) {
  assertWriteEnabled();
  if (!barSummaryIds) return 20;
  const int i = indexOf(*barSummaryIds, id);
  if (i < 0) return 370;
  barSummaryIds->removeAt(i);
  return 0;
}

// Hands out the definition's own list, not a copy. It can be null, and it changes with later
// edits, so code that notifies others should loop over a copy.
const OdArray<OdDbObjectId>* YlRcBarDefinition::getBarSummary() const {
  assertReadEnabled();
  return barSummaryIds;
}

void YlRcBarDefinition::setIdSummary(const OdArray<OdDbObjectId>& ids) {
  assertWriteEnabled();
  if (!barSummaryIds) barSummaryIds = new OdArray<OdDbObjectId>;
  *barSummaryIds = ids;
}

void YlRcBarDefinition::emptyIdSummary() {
  // Returning early without a list avoids asking for write access for nothing. The list is emptied
  // but stays allocated.
  if (!barSummaryIds) return;
  assertWriteEnabled();
  barSummaryIds->clear();
}

// ---- free-length records

void YlRcBarDefinition::emptyBarDistVec() {
  // The definition owns both the array and its records. A null distVec means that there are none,
  // and setting it back to null keeps a second call harmless.
  if (!distVec) return;
  for (YlRcDistVector* record : *distVec) delete record;
  delete distVec;
  distVec = nullptr;
}

void YlRcBarDefinition::copyBarDistVec(const OdArray<YlRcDistVector*>* source) {
  // The old records are deleted before the source is read, so the source must not be this
  // definition's own distVec.
  emptyBarDistVec();
  if (!source) return;
  distVec = new OdArray<YlRcDistVector*>;
  // Missing and empty records are left out; each copy holds one vector per vertex of this definition.
  for (const YlRcDistVector* record : *source) {
    if (!record || record->vectors.isEmpty()) continue;
    auto* copy = new YlRcDistVector(vertices);
    copy->barCount = record->barCount;
    // Stops at the shorter of the two. Vectors beyond the source's count keep the value the
    // record's constructor gave them.
    for (unsigned i = 0; i < copy->vectors.size() && i < record->vectors.size(); ++i)
      copy->vectors[i] = record->vectors[i];
    distVec->append(copy);
  }
}

// Takes ownership: the record must come from new and must not belong to another definition,
// because emptyBarDistVec deletes it.
void YlRcBarDefinition::appendDistVec(YlRcDistVector* record) {
  if (!distVec) distVec = new OdArray<YlRcDistVector*>;
  distVec->append(record);
}

// Both flags have to be cleared, since isFreeLengthItem answers true if either is set.
void YlRcBarDefinition::cancelFreeLengthItem() {
  barFreeLengthItem = false;
  freeLengthItem = false;
  emptyBarDistVec();
}

void YlRcBarDefinition::setFreeItem(int32_t subItem) {
  // Each vertex moves by its offset of the sub-item's record.
  if (!distVec || subItem < 0 || subItem >= static_cast<int>(distVec->size())) return;
  const YlRcDistVector* record = (*distVec)[subItem];
  if (!record) return;
  // The offsets are added to the current points, so a second call moves the vertices again: a
  // point at x = 100 with an offset of 50 goes to 150, then to 200.
  const int n = vertices->length();
  for (int i = 0; i < n && i < static_cast<int>(record->vectors.size()); ++i)
    vertices->getAt(i)->point += record->vectors[i];
}

// ---- erase and notifications

namespace {
OdRxClass* referenceClass() { return classNamed(u"YlRcBarReference"); }
}  // namespace

namespace {
// Shared by the whole program and atomic, so two threads cannot get the same number. The first
// number handed out is 1, which leaves 0 to mean that none has been given yet.
std::atomic<uint64_t> g_lastObjectRevision{0};
}  // namespace

uint64_t NextObjectRevision() { return ++g_lastObjectRevision; }
uint64_t LastObjectRevision() { return g_lastObjectRevision.load(); }

double RevisionUnits() { return UnitScaleFactor(true); }

// The revision changes when the object is opened for writing and again in subClose. Anything
// remembered under a revision read during the edit therefore no longer matches once the edit is
// finished.
OdResult YlRcBarDefinition::subOpen(OdDb::OpenMode mode) {
  if (mode == OdDb::kForWrite) m_revision.bump();
  return YlRcObject::subOpen(mode);
}

void YlRcBarDefinition::subClose() {
  // Asked before the base class closes the object, while the open mode can still be read.
  if (isWriteEnabled()) m_revision.bump();
  YlRcObject::subClose();
}

namespace {
// Tells subErase to leave the formwork cuts alone. Set only for the duration of
// BringBackWithItsBar.
bool g_bringingBack = false;
}  // namespace

// Restores an erased definition without notifying its formwork cuts; the schemes are still told.
// The local object resets the flag after erase returns, even if erase throws.
OdResult bardef::BringBackWithItsBar(OdDbObject* definition) {
  struct Flag {
    Flag() { g_bringingBack = true; }
    ~Flag() { g_bringingBack = false; }
  } flag;
  return definition->erase(false);
}

// Lets the base class decide first, then tells the linked formwork cuts and schemes, and finally
// updates the number list. The same path serves erasing and restoring, told apart by the argument.
OdResult YlRcBarDefinition::subErase(bool erasing) {
  // While undo is running, nothing is passed on to linked objects.
  if (OdDbDatabase* db = database())
    if (db->isUndoing()) return eOk;
  // If the base class refuses, the linked objects hear nothing and keep their links.
  OdResult res = OdDbObject::subErase(erasing);
  if (res != eOk) return res;
  if (formworkCutIds && !g_bringingBack) {
    // A copy, because a notified object can call back into this definition and change the list
    // during the loop.
    const OdArray<OdDbObjectId> cuts = *formworkCutIds;
    for (const OdDbObjectId& id : cuts) {
      OdDbObjectPtr cut;
      // The last argument also opens erased objects, so a link is told even if it was erased
      // itself. An id that cannot be opened is skipped and does not stop the others.
      if (id.openObject(cut, OdDb::kForWrite, true) != eOk || cut.isNull()) continue;
      // A formwork cut tells only its references that may be this mark's, found through the drawing's
      // index: erasing many marks of one large cut does not go through the whole cut for each.
      OdArray<OdDbObjectId> mine;
      // If the object is not a formwork cut, or ListedMaybeOf gives no usable list, the general
      // notifyErase below is used instead.
      YlRcFormworkCut* formworkCut = dynamic_cast<YlRcFormworkCut*>(cut.get());
      if (formworkCut && ListedMaybeOf(formworkCut, objectId(), mine)) formworkCut->notifyEraseOf(this, erasing, mine);
      else if (YlTzObject* linked = dynamic_cast<YlTzObject*>(cut.get())) linked->notifyErase(this, erasing);
      else if (YlTzEntity* entity = dynamic_cast<YlTzEntity*>(cut.get())) entity->notifyErase(this, erasing);
    }
  }
  if (barSummaryIds) {
    const OdArray<OdDbObjectId> schemes = *barSummaryIds;
    for (const OdDbObjectId& id : schemes) {
      OdDbObjectPtr scheme;
      // Schemes are opened for reading only, unlike the cuts above, and erased ones are included
      // here too.
      if (id.openObject(scheme, OdDb::kForRead, true) != eOk || scheme.isNull()) continue;
      if (YlTzEntity* entity = dynamic_cast<YlTzEntity*>(scheme.get())) entity->notifyErase(this, erasing);
      else if (YlTzObject* linked = dynamic_cast<YlTzObject*>(scheme.get())) linked->notifyErase(this, erasing);
    }
  }
  // No cut lists these: left, they would name a mark that is gone.
  EraseBarsInNoCut(this, erasing);
  // The own number on the list of its kind: a yard answers getNrItemInt with its base's mark, which stays
  // on the bar list while the base is there.
  if (erasing)
    removeItemDefinition(nrItem);
  else
    appendItemDefinition(nrItem);
  return eOk;
}

// Passes a change on to the schemes that list this definition, naming this definition as the
// changed object and not the one that sent the notice. Only changes of a definition or a reference
// are forwarded.
void YlRcBarDefinition::notifyChange(const OdDbObject* changed, const OdArray<void*>* data) {
  if (!changed) return;
  OdRxClass* refClass = referenceClass();
  // The reference class is looked up by name and can be null while it is not registered; then only
  // definitions are recognised.
  const bool known = changed->isKindOf(YlRcBarDefinition::desc()) || (refClass && changed->isKindOf(refClass));
  if (!known || !barSummaryIds) return;
  const OdArray<OdDbObjectId> schemes = *barSummaryIds;
  for (const OdDbObjectId& id : schemes) {
    OdDbObjectPtr scheme;
    // Without the flag for erased objects, an erased scheme is skipped here, unlike in subErase.
    if (id.openObject(scheme, OdDb::kForRead) != eOk || scheme.isNull()) continue;
    if (YlTzEntity* entity = dynamic_cast<YlTzEntity*>(scheme.get())) entity->notifyChange(this, data);
    else if (YlTzObject* linked = dynamic_cast<YlTzObject*>(scheme.get())) linked->notifyChange(this, data);
  }
}

void YlRcBarDefinition::notifyErase(const OdDbObject* object, bool erasing) {
  // An erased mark stays erased: only a yard comes back with its bar.
  if (!object || isErased()) return;
  // Both branches can change an id list, so write access is asked for before either is taken.
  assertWriteEnabled();
  if (formworkCutIds && object->isKindOf(YlRcBarReference::desc())) {
    // A cut stays listed while any bar of it is left there.
    const OdDbObjectId cutId = static_cast<const YlRcBarReference*>(object)->getFormworkCutId();
    PvReoDbObjectPointer<YlRcFormworkCut> cut(cutId, OdDb::kForRead);
    // If the cut cannot be opened, its bars cannot be counted, so the list stays as it is.
    if (cut.openStatus() != eOk) return;
    OdArray<OdDbObjectId>::size_type at = 0;
    // The cut goes only when its count has reached 0, so the erased reference must no longer be
    // counted by then. With one other bar left the count is 1 and the cut stays.
    if (erasing && cut.object()->lengthReference() == 0 && formworkCutIds->find(cutId, at))
      formworkCutIds->removeAt(at);
    // Restoring several bars of the same cut sends several notices; the check keeps the cut listed
    // once.
    if (!erasing && !formworkCutIds->contains(cutId)) formworkCutIds->append(cutId);
    return;
  }
  // While the scheme class is unknown, notices from schemes are ignored.
  if (m_SummaryClass && object->isKindOf(m_SummaryClass)) {
    if (erasing)
      removeBarSummary(object->objectId());
    else
      appendBarSummary(object->objectId());
  }
}

// ---- grip edits, divisions and description texts

namespace {
// Shared by both editVertices overloads. The type of Positions selects the matching
// editVerticesDragg, and the WriteScope lasts until that call has returned its status.
template <class Positions>
Orva::ErrorStatus editOpenForWrite(YlRcBarDefinition* d, const Positions* positions, OdDbObjectId referenceId,
                                   TZBar::TzMakeTypes makeType, OdDbObjectId* idOut, OdGeMatrix3d* matrixOut,
                                   Orva::ErrorStatus (YlRcBarDefinition::*drag)(const Positions*, OdDbObjectId,
                                                                                TZBar::TzMakeTypes, OdDbObjectId*,
                                                                                OdGeMatrix3d*)) {
  WriteScope scope(d);
  return (d->*drag)(positions, referenceId, makeType, idOut, matrixOut);
}
}  // namespace

Orva::ErrorStatus YlRcBarDefinition::editVertices(const OdGePoint3dArray* points, OdDbObjectId referenceId,
                                                  TZBar::TzMakeTypes makeType, OdDbObjectId* idOut,
                                                  OdGeMatrix3d* matrixOut) {
  return editOpenForWrite<OdGePoint3dArray>(this, points, referenceId, makeType, idOut, matrixOut,
                                            &YlRcBarDefinition::editVerticesDragg);
}

Orva::ErrorStatus YlRcBarDefinition::editVertices(const YlRcBarVertexArray* verts, OdDbObjectId referenceId,
                                                  TZBar::TzMakeTypes makeType, OdDbObjectId* idOut,
                                                  OdGeMatrix3d* matrixOut) {
  return editOpenForWrite<YlRcBarVertexArray>(this, verts, referenceId, makeType, idOut, matrixOut,
                                              &YlRcBarDefinition::editVerticesDragg);
}

// ---- free-length sub-items

void YlRcBarDefinition::reverseDistVec() {
  // Reverses the order of the records, not the vectors inside them: of three records, sub-item 0
  // becomes 2 and 1 stays. Sub-item numbers kept elsewhere must be turned round as well. Only
  // pointers move, so ownership does not change.
  assertWriteEnabled();
  if (distVec) std::reverse(distVec->begin(), distVec->end());
}

int32_t YlRcBarDefinition::getVertNr() const { return vertices ? vertices->length() : 0; }
