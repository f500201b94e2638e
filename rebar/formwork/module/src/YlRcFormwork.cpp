/*
 * Holds a formwork element as lists of object ids (cuts, hidden cuts, entities, cut views,
 * over-count entries) beside plain values, hole layers and level sets, and files them to DWG and
 * DXF. The lists live behind raw pointers: destroy() frees and nulls them, ensureLists() fills the
 * gaps, and both readers start with the one and need the other before the object is used again.
 * The cuts are separate database objects, opened through their ids when a view is switched or the
 * extents are gathered. The DWG record is positional, so dwgOutFields and dwgInFields must change
 * together and new fields need a version test.
 */
#include "YlRcFormwork.h"

#include "FormworkCutView.h"

#include <cstdlib>
#include <cstring>

#include "DbBlockTableRecord.h"
#include "DbDxfFiler.h"
#include "DbFiler.h"
#include "DwgText.h"
#include "FormworkText.h"
#include "OdError.h"
#include "PvReoDbObjectPointer.h"
#include "ShapeCommon.h"
#include "ShapeList.h"
#include "YlRcFormworkCut.h"
#include "YlTzException.h"

ODRX_DXF_DEFINE_MEMBERS(YlRcFormwork, YlRcEntity, DBOBJECT_CONSTR, 31, 3, 125, u"YLRCFORMWORK",
                        u"YlRcFormwork | Description: MOBREL+ RC")

namespace {

// Filed ahead of the version in both records. The DWG reader takes it off the stream and drops it;
// the DXF reader passes over its group.
constexpr OdInt32 kFormworkLevel = 31;
// The highest record version the readers accept, and the one from which the DWG reader expects the
// closing m_inclExport flag.
constexpr OdInt32 kFormworkVersion = 3;
constexpr OdInt32 kHoleLayerVersion = 1;
// Passed to writePtr and readPtr: a list has to be read with the same kind it was written with.
constexpr int kHardPointer = 0;
constexpr int kSoftPointer = 1;
// "The name cannot be registered."
constexpr int kNameNotRegistered = 15002;

// A deep copy, so that two formworks never free the same array. A null list stays null and is left
// to ensureLists().
OdArray<OdDbObjectId>* copyIds(const OdArray<OdDbObjectId>* ids) {
  return ids ? new OdArray<OdDbObjectId>(*ids) : nullptr;
}

// A count read from the stream that promises no more items of itemBytes each than the stream holds.
bool plausibleCount(OdDbDwgFiler* filer, OdInt32 count, OdUInt64 itemBytes) {
  // The sign is tested first, then the product is taken in 64 bits, so a huge count cannot wrap
  // round to a small one. With 100 bytes left and 4 per item, 25 passes (100 <= 100) and 26 does
  // not (104).
  return count >= 0 && static_cast<OdUInt64>(count) * itemBytes <= ylsh::remainingBytes(filer);
}

// Files the value as four plain bytes, lowest first, whatever the byte order of the machine; only
// readRaw takes it back. 258 goes out as 2, 1, 0, 0.
void writeRaw(OdDbDwgFiler* filer, OdInt32 value) {
  // Shifted as unsigned, a negative value keeps its bit pattern: -1 goes out as four bytes of 255.
  const auto u = static_cast<OdUInt32>(value);
  const unsigned char bytes[4] = {static_cast<unsigned char>(u), static_cast<unsigned char>(u >> 8),
                                  static_cast<unsigned char>(u >> 16), static_cast<unsigned char>(u >> 24)};
  filer->wrBytes(bytes, 4);
}

OdInt32 readRaw(OdDbDwgFiler* filer) {
  unsigned char bytes[4] = {0, 0, 0, 0};
  filer->rdBytes(bytes, 4);
  // Widened before the shift: a byte promoted to int and shifted by 24 could run into the sign
  // bit.
  return static_cast<OdInt32>(static_cast<OdUInt32>(bytes[0]) | static_cast<OdUInt32>(bytes[1]) << 8 |
                              static_cast<OdUInt32>(bytes[2]) << 16 | static_cast<OdUInt32>(bytes[3]) << 24);
}

// The old text is freed first, so a repeated DXF group leaks nothing. An empty text is held as
// null, which the DXF writer turns back into an empty string.
void replaceText(char16_t*& held, const OdString& text) {
  FreeDwgText(held);
  held = text.isEmpty() ? nullptr : formwork::copyText(text.c_str());
}

// The order is part of the record: values 0 to 7, ints[0], values[8], then ints[1] and ints[2].
// The layer loop of dwgInFields reads it back in the same sequence.
void writeHoleLayer(OdDbDwgFiler* filer, const YlRcHoleLayer& layer) {
  filer->wrInt32(layer.version);
  for (int i = 0; i < 8; ++i) filer->wrDouble(layer.values[i]);
  writeRaw(filer, layer.ints[0]);
  filer->wrDouble(layer.values[8]);
  writeRaw(filer, layer.ints[1]);
  writeRaw(filer, layer.ints[2]);
}

}  // namespace

// A name that cannot be registered leaves no object: what the constructor made so far is freed here,
// since the destructor of an object whose constructor throws does not run.
void YlRcFormwork::registerOrThrow(const char16_t* name, YlRcFormwork* self) {
  // A null name skips registration, so an object without a name is never refused.
  if (!name || appendName(name)) return;
  self->destroy();
  throw YlRcException(nullptr, 0, nullptr, nullptr, kNameNotRegistered);
}

// The lists are made up front because methods such as appendCutView() use them without a null
// test. The name is copied only after it has been registered.
YlRcFormwork::YlRcFormwork(double depth, const char16_t* name)
    : m_cuts(new OdArray<OdDbObjectId>),
      m_hiddenCuts(new OdArray<OdDbObjectId>),
      m_entities(new OdArray<OdDbObjectId>),
      m_cutViews(new OdArray<OdDbObjectId>),
      m_depth(depth),
      m_overCountIds(new OdArray<OdDbObjectId>),
      m_overCounts(new OdArray<OdInt32>) {
  registerOrThrow(name, this);
  m_name = formwork::copyText(name);
}

// Takes its own copies of the lists, texts and hole layers, while the base part is built afresh
// instead of copied from the source. The source's name is registered once more for the copy, and a
// refusal throws.
YlRcFormwork::YlRcFormwork(const YlRcFormwork& other)
    : YlRcEntity(),
      m_cuts(copyIds(other.m_cuts)),
      m_hiddenCuts(copyIds(other.m_hiddenCuts)),
      m_entities(copyIds(other.m_entities)),
      m_cutViews(copyIds(other.m_cutViews)),
      m_depth(other.m_depth),
      m_actualCutBend(other.m_actualCutBend),
      m_actualCutLoop(other.m_actualCutLoop),
      m_actualCut3D(other.m_actualCut3D),
      m_actualCut(other.m_actualCut),
      m_concreteClass(formwork::copyText(other.m_concreteClass)),
      m_workOut(other.m_workOut),
      m_inclExport(other.m_inclExport),
      m_count(other.m_count),
      m_holeFlag(other.m_holeFlag),
      m_savedVisibilities(other.m_savedVisibilities),
      m_overCountIds(copyIds(other.m_overCountIds)),
      m_overCounts(other.m_overCounts ? new OdArray<OdInt32>(*other.m_overCounts) : nullptr),
      m_version(other.m_version),
      m_countChanged(other.m_countChanged) {
  for (int i = 0; i < 8; ++i) m_corners[i] = other.m_corners[i];
  for (int i = 0; i < 3; ++i) {
    m_hole[i] = other.m_hole[i];
    m_levels[i] = other.m_levels[i];
  }
  // Records of its own: the destructor frees each layer.
  for (const YlRcHoleLayer* layer : other.m_holeLayers) m_holeLayers.append(new YlRcHoleLayer(*layer));
  // A list that is null in the source came over as null; from here on the copy has them all.
  ensureLists();
  registerOrThrow(other.m_name, this);
  m_name = formwork::copyText(other.m_name);
}

YlRcFormwork::~YlRcFormwork() { destroy(); }

// Serves the destructor, both readers and a failed registration. Each pointer is nulled after it
// is freed, so the destructor can follow an earlier call without freeing twice. The plain values,
// the actual cuts and m_savedVisibilities are not touched: a reader has to reset those itself.
void YlRcFormwork::destroy() {
  // The addresses of the members are walked, not their values, so that the null lands in the
  // member itself.
  for (OdArray<OdDbObjectId>** list : {&m_cuts, &m_hiddenCuts, &m_entities, &m_cutViews, &m_overCountIds}) {
    delete *list;
    *list = nullptr;
  }
  delete m_overCounts;
  m_overCounts = nullptr;
  FreeDwgText(m_name);
  m_name = nullptr;
  FreeDwgText(m_concreteClass);
  m_concreteClass = nullptr;
  for (YlRcHoleLayer* layer : m_holeLayers) delete layer;
  m_holeLayers.clear();
}

// Makes only what is missing, so lists already read from a record keep their content.
void YlRcFormwork::ensureLists() {
  for (OdArray<OdDbObjectId>** list : {&m_cuts, &m_hiddenCuts, &m_entities, &m_cutViews, &m_overCountIds})
    if (!*list) *list = new OdArray<OdDbObjectId>;
  if (!m_overCounts) m_overCounts = new OdArray<OdInt32>;
}

// ---- cut list and cut views

OdUInt32 YlRcFormwork::lengthCut() const {
  assertReadEnabled();
  return m_cuts ? m_cuts->size() : 0;
}

OdDbObjectId YlRcFormwork::operator[](unsigned long index) const {
  assertReadEnabled();
  // The index is compared at its full width before it is narrowed. Where unsigned long has 64
  // bits, 4294967296 would otherwise become 0 and answer the first cut.
  return m_cuts && index < m_cuts->size() ? (*m_cuts)[static_cast<unsigned>(index)] : OdDbObjectId();
}

OdDbObjectId YlRcFormwork::operator[](unsigned long index) {
  // The cast picks the const overload; without it this operator would call itself without end.
  return static_cast<const YlRcFormwork&>(*this)[index];
}

void YlRcFormwork::getFormworkCuts(OdArray<OdDbObjectId>& ids) const {
  assertReadEnabled();
  ids = m_cuts ? *m_cuts : OdArray<OdDbObjectId>();
}

// Takes the cut out of both lists and out of the actual cuts. The search comes before
// assertWriteEnabled(), so an id in neither list leaves the formwork unmodified.
void YlRcFormwork::removeFormworkCut(const OdDbObjectId& cut) {
  unsigned index = 0;
  const bool listed = m_cuts && m_cuts->find(cut, index);
  unsigned hiddenIndex = 0;
  const bool hidden = m_hiddenCuts && m_hiddenCuts->find(cut, hiddenIndex);
  // A null id is refused even when listed: null entries of the cut list hold places that the kept
  // visibilities count by.
  if (cut.isNull() || (!listed && !hidden)) return;
  assertWriteEnabled();
  if (listed) m_cuts->removeAt(index);
  if (hidden) m_hiddenCuts->removeAt(hiddenIndex);
  // Otherwise the getters would go on answering a cut that the formwork no longer lists.
  for (OdDbObjectId* slot : {&m_actualCutBend, &m_actualCutLoop, &m_actualCut3D, &m_actualCut})
    if (*slot == cut) *slot = OdDbObjectId();
}

void YlRcFormwork::appendCutView(const OdDbObjectId& id) {
  assertWriteEnabled();
  if (m_cutViews->contains(id)) return;
  // The view is listed anew at the end, so a note of an earlier place no longer applies to it.
  m_viewsGoneAt.forget(id);
  m_cutViews->append(id);
}

void YlRcFormwork::removeCutView(const OdDbObjectId& id) {
  assertWriteEnabled();
  unsigned index = 0;
  if (m_cutViews->find(id, index)) m_cutViews->removeAt(index);
}

void YlRcFormwork::getCutViews(OdArray<OdDbObjectId>& ids) const {
  assertReadEnabled();
  ids = *m_cutViews;
}

void YlRcFormwork::setDepth(double depth) {
  assertWriteEnabled();
  m_depth = depth;
}

double YlRcFormwork::getDepth() const {
  assertReadEnabled();
  return m_depth;
}

// ---- actual cuts

bool YlRcFormwork::makeActual(OdDbObjectId cut, Formwork::ViewOps op, OdDbObjectId* slot) {
  // The shared core of the setters. It accepts only a listed cut that can be opened, and changes
  // no slot until the view has been switched, so a false result leaves the actual cuts as they
  // were.
  if (!m_cuts || cut.isNull() || !m_cuts->contains(cut)) return false;
  {
    // The block closes the cut again before the formwork's own state changes.
    PvReoDbObjectPointer<YlRcFormworkCut> opened(cut, OdDb::kForRead);
    if (opened.openStatus() != eOk) return false;
    switchView(opened.object(), op);
  }
  // The actual cut is a working state: it is set on a formwork opened for reading as well.
  if (isWriteEnabled()) assertWriteEnabled();
  // The general actual cut follows the last setter to succeed. After setActualCutBend(a) and then
  // setActualCutLoop(b), the bend cut is a, the loop cut is b and getActualCut() answers b.
  if (slot) *slot = cut;
  m_actualCut = cut;
  return true;
}

bool YlRcFormwork::makeActualAt(unsigned long index, Formwork::ViewOps op, OdDbObjectId* slot) {
  if (!m_cuts || index >= m_cuts->size()) return false;
  return makeActual((*m_cuts)[static_cast<unsigned>(index)], op, slot);
}

bool YlRcFormwork::setActualCutBend(OdDbObjectId cut, Formwork::ViewOps op) { return makeActual(cut, op, &m_actualCutBend); }
bool YlRcFormwork::setActualCutBend(unsigned long index, Formwork::ViewOps op) {
  return makeActualAt(index, op, &m_actualCutBend);
}
bool YlRcFormwork::setActualCutLoop(OdDbObjectId cut, Formwork::ViewOps op) { return makeActual(cut, op, &m_actualCutLoop); }
bool YlRcFormwork::setActualCutLoop(unsigned long index, Formwork::ViewOps op) {
  return makeActualAt(index, op, &m_actualCutLoop);
}
bool YlRcFormwork::setActualCut3D(OdDbObjectId cut, Formwork::ViewOps op) { return makeActual(cut, op, &m_actualCut3D); }
bool YlRcFormwork::setActualCut3D(unsigned long index, Formwork::ViewOps op) {
  return makeActualAt(index, op, &m_actualCut3D);
}
// With no slot of its own, this form sets the general actual cut and leaves bend, loop and 3D
// alone.
bool YlRcFormwork::setActualCut(OdDbObjectId cut, Formwork::ViewOps op) { return makeActual(cut, op, nullptr); }

OdDbObjectId YlRcFormwork::getActualCutBend() const {
  assertReadEnabled();
  return m_actualCutBend;
}
OdDbObjectId YlRcFormwork::getActualCutLoop() const {
  assertReadEnabled();
  return m_actualCutLoop;
}
OdDbObjectId YlRcFormwork::getActualCut3D() const {
  assertReadEnabled();
  return m_actualCut3D;
}
OdDbObjectId YlRcFormwork::getActualCut() const {
  assertReadEnabled();
  return m_actualCut;
}

// ---- DWG record

void YlRcFormwork::dwgOutFields(OdDbDwgFiler* filer) const {
  assertReadEnabled();
  YlRcEntity::dwgOutFields(filer);
  filer->wrInt32(kFormworkLevel);
  filer->wrInt32(m_version);
  filer->wrDouble(m_depth);
  WriteDwgText(filer, m_name);
  WriteDwgText(filer, m_concreteClass);
  // The box is the cuts' box: filed as they stand now, not as the last draw left it, so a change of the
  // cuts that the formwork itself did not record (a move of the cuts alone, its undo) never files a stale box.
  refreshCorners();
  for (const OdGePoint3d& corner : m_corners) filer->wrPoint3d(corner);
  writePtr(m_cuts, filer, kHardPointer);
  writePtr(m_hiddenCuts, filer, kHardPointer);
  writePtr(m_entities, filer, kSoftPointer);
  writePtr(m_cutViews, filer, kSoftPointer);
  // The same test as in dwgInFields; were the two to differ, all that follows would be read from
  // the wrong place.
  if (m_version > 1) {
    writePtr(m_overCountIds, filer, kHardPointer);
    // The ids set the number of counts, and missing counts are filed as 0: three ids with counts 4
    // and 7 give 3, 4, 7, 0.
    const unsigned n = m_overCountIds ? m_overCountIds->size() : 0;
    filer->wrInt32(static_cast<OdInt32>(n));
    for (unsigned i = 0; i < n; ++i)
      filer->wrInt32(m_overCounts && i < m_overCounts->size() ? (*m_overCounts)[i] : 0);
  }
  filer->wrSoftPointerId(m_actualCutBend);
  filer->wrSoftPointerId(m_actualCutLoop);
  filer->wrSoftPointerId(m_actualCut3D);
  filer->wrSoftPointerId(m_actualCut);
  filer->wrBool(m_workOut);
  filer->wrDouble(m_count);
  for (double h : m_hole) filer->wrDouble(h);
  filer->wrBool(m_holeFlag);
  filer->wrInt32(static_cast<OdInt32>(m_savedVisibilities.size()));
  for (OdInt32 v : m_savedVisibilities) filer->wrInt32(v);
  filer->wrInt32(static_cast<OdInt32>(m_holeLayers.size()));
  for (const YlRcHoleLayer* layer : m_holeLayers) writeHoleLayer(filer, *layer);
  // The number of level sets. The reader takes it off the stream but goes by the size of its own
  // array.
  filer->wrInt32(3);
  for (const YlRcFormworkLevelSet& set : m_levels) set.writeDwg(filer);
  filer->wrBool(m_inclExport);
}

// Empties the object, then reads the fields in the order dwgOutFields wrote them. A failure part
// way keeps what was read so far, but the lists exist again on return.
OdResult YlRcFormwork::dwgInFields(OdDbDwgFiler* filer) {
  // A pass that only translates ids is let through without the write check.
  if (filer->filerType() != OdDb::kIdXlateFiler) assertWriteEnabled();
  destroy();
  OdResult res = YlRcEntity::dwgInFields(filer);
  if (res != eOk) {
    ensureLists();
    return res;
  }
  // The early returns in the lambda leave lists null; they all come out at the ensureLists()
  // behind it.
  res = ylsh::guarded([&]() -> OdResult {
    filer->rdInt32();
    const OdInt32 version = filer->rdInt32();
    // Compared as unsigned, a negative version is refused as well: -1 becomes 4294967295, which is
    // above 3. m_version is set only once the test is passed.
    if (static_cast<OdUInt32>(version) > static_cast<OdUInt32>(kFormworkVersion)) return eMakeMeProxy;
    m_version = version;
    m_depth = filer->rdDouble();
    OdResult r = ReadDwgText(filer, &m_name);
    if (r == eOk) r = ReadDwgText(filer, &m_concreteClass);
    if (r != eOk) return r;
    for (OdGePoint3d& corner : m_corners) corner = filer->rdPoint3d();
    if ((r = readPtr(m_cuts, filer, kHardPointer)) != eOk) return r;
    if ((r = readPtr(m_hiddenCuts, filer, kHardPointer)) != eOk) return r;
    if ((r = readPtr(m_entities, filer, kSoftPointer)) != eOk) return r;
    if ((r = readPtr(m_cutViews, filer, kSoftPointer)) != eOk) return r;
    if (version > 1) {
      if ((r = readPtr(m_overCountIds, filer, kHardPointer)) != eOk) return r;
      const OdInt32 n = filer->rdInt32();
      // Refused before the loop, so a damaged count cannot make the array grow without bound.
      if (!plausibleCount(filer, n, 4)) return eInvalidInput;
      if (n != 0) {
        // Collected in a local array first: if a read throws midway, m_overCounts has not been
        // touched.
        OdArray<OdInt32> counts;
        for (OdInt32 i = 0; i < n; ++i) counts.append(filer->rdInt32());
        delete m_overCounts;
        m_overCounts = new OdArray<OdInt32>(counts);
      }
    }
    m_actualCutBend = filer->rdSoftPointerId();
    m_actualCutLoop = filer->rdSoftPointerId();
    m_actualCut3D = filer->rdSoftPointerId();
    m_actualCut = filer->rdSoftPointerId();
    m_workOut = filer->rdBool();
    m_count = filer->rdDouble();
    for (double& h : m_hole) h = filer->rdDouble();
    m_holeFlag = filer->rdBool();
    const OdInt32 visibilities = filer->rdInt32();
    if (!plausibleCount(filer, visibilities, 4)) return eInvalidInput;
    // destroy() leaves this array alone, so without the clear a second read, such as an undo,
    // would add to the old values.
    m_savedVisibilities.clear();
    for (OdInt32 i = 0; i < visibilities; ++i) m_savedVisibilities.append(filer->rdInt32());
    ensureLists();
    const OdInt32 layers = filer->rdInt32();
    if (!plausibleCount(filer, layers, sizeof(YlRcHoleLayer))) return eInvalidInput;
    for (OdInt32 i = 0; i < layers; ++i) {
      auto* layer = new YlRcHoleLayer;
      // Listed before its fields are read: should a read throw, destroy() still finds the layer
      // and frees it.
      m_holeLayers.append(layer);
      // The layout of a newer layer is unknown, so reading ends here. The layer just added leaves
      // the list before it is deleted, or destroy() would free it again.
      if ((layer->version = filer->rdInt32()) > kHoleLayerVersion) {
        m_holeLayers.removeLast();
        delete layer;
        return eMakeMeProxy;
      }
      for (int k = 0; k < 8; ++k) layer->values[k] = filer->rdDouble();
      layer->ints[0] = readRaw(filer);
      layer->values[8] = filer->rdDouble();
      layer->ints[1] = readRaw(filer);
      layer->ints[2] = readRaw(filer);
    }
    // Records of version 0 hold no level sets.
    if (version >= 1) {
      filer->rdInt32();
      for (YlRcFormworkLevelSet& set : m_levels)
        if ((r = set.readDwg(filer)) != eOk) return r;
    }
    // An older record is raised to the current version, since the writer files the full set of
    // fields. Version 2, for instance, has over counts (2 > 1) and level sets (2 >= 1) but no
    // export flag: m_inclExport keeps its value and m_version becomes 3.
    if (version < kFormworkVersion)
      m_version = kFormworkVersion;
    else
      m_inclExport = filer->rdBool();
    return eOk;
  });
  ensureLists();
  if (res != eOk) return res;
  // A hidden cut's null id names nothing for good (a write-block leaves one for each cut it does not take
  // along), and nothing counts places in that list: a file's goes. The cut list's stay, its places are those
  // of the kept visibilities.
  if (filer->filerType() == OdDb::kFileFiler && m_hiddenCuts->contains(OdDbObjectId())) {
    OdArray<OdDbObjectId> named;
    for (const OdDbObjectId& id : *m_hiddenCuts)
      if (!id.isNull()) named.append(id);
    *m_hiddenCuts = named;
  }
  // Reached only after the whole record has been read; a failed read is not noted.
  noteReadFromFile(this, filer);
  return res;
}

// ---- DXF record

void YlRcFormwork::dxfOutFields(OdDbDxfFiler* filer) const {
  assertReadEnabled();
  YlRcEntity::dxfOutFields(filer);
  filer->wrSubclassMarker(OdString(u"YlRcFormwork"));
  filer->wrInt32(90, kFormworkLevel);
  filer->wrInt32(91, m_version);
  filer->wrDouble(40, m_depth);
  // Group 1 is written even without a name, because dxfInFields counts on a fixed number of
  // groups.
  filer->wrString(1, OdString(m_name ? m_name : u""));
  filer->wrString(2, OdString(m_concreteClass ? m_concreteClass : u""));
  filer->wrDouble(41, m_count);
  filer->wrDouble(42, m_hole[0]);
  filer->wrDouble(43, m_hole[1]);
  filer->wrDouble(44, m_hole[2]);
  filer->wrBool(290, m_workOut);
  filer->wrBool(291, m_holeFlag);
  filer->wrBool(292, m_inclExport);
  filer->wrObjectId(330, m_actualCutBend);
  filer->wrObjectId(331, m_actualCutLoop);
  filer->wrObjectId(332, m_actualCut3D);
  filer->wrObjectId(333, m_actualCut);
  // The id lists and the hole layers go to the base's writers, which write nothing.
  writePtr(m_cuts, filer, kHardPointer);
  writePtr(m_hiddenCuts, filer, kHardPointer);
  writePtr(m_entities, filer, kSoftPointer);
  writePtr(m_cutViews, filer, kSoftPointer);
  writePtr(m_overCountIds, filer, kHardPointer);
  OdArray<OdUInt8> chunk;
  const OdInt32 layers = static_cast<OdInt32>(m_holeLayers.size());
  // The number of layers in four bytes, then the records as they lie in memory. With two layers
  // the second starts at 4 + sizeof(YlRcHoleLayer), so the struct's layout is part of this buffer.
  chunk.resize(4 + m_holeLayers.size() * sizeof(YlRcHoleLayer));
  std::memcpy(chunk.asArrayPtr(), &layers, 4);
  for (unsigned i = 0; i < m_holeLayers.size(); ++i)
    std::memcpy(chunk.asArrayPtr() + 4 + i * sizeof(YlRcHoleLayer), m_holeLayers[i], sizeof(YlRcHoleLayer));
  writeBuffer(filer, chunk.asArrayPtr(), chunk.size());
  const unsigned n = m_overCountIds ? m_overCountIds->size() : 0;
  filer->wrInt32(90, static_cast<OdInt32>(n));
  for (unsigned i = 0; i < n; ++i) filer->wrInt32(90, m_overCounts && i < m_overCounts->size() ? (*m_overCounts)[i] : 0);
}

// Reads the groups in any order into the members. destroy() does not reset the plain values, so
// one whose group is absent keeps what the object held before.
OdResult YlRcFormwork::dxfInFields(OdDbDxfFiler* filer) {
  assertWriteEnabled();
  destroy();
  OdResult res = YlRcEntity::dxfInFields(filer);
  if (res != eOk) {
    ensureLists();
    return res;
  }
  if (!filer->atSubclassData(OdString(u"YlRcFormwork"))) {
    ensureLists();
    return eBadDxfSequence;
  }
  // The writer files exactly 16 groups between the marker and the lists: 90, 91, 40, 1, 2, 41 to
  // 44, 290 to 292 and 330 to 333. The bound stops the loop behind the last of them, leaving what
  // follows to readPtr and readBuffer. A group added to the writer needs a higher bound here.
  for (int taken = 0; taken < 16 && !filer->atEOF(); ++taken) {
    const int code = filer->nextItem();
    if (code < 0) break;
    switch (code) {
      // An empty text stands for no name (no class); a group given twice keeps the last.
      case 1: replaceText(m_name, filer->rdString()); break;
      case 2: replaceText(m_concreteClass, filer->rdString()); break;
      case 40: m_depth = filer->rdDouble(); break;
      case 41: m_count = filer->rdDouble(); break;
      case 42: m_hole[0] = filer->rdDouble(); break;
      case 43: m_hole[1] = filer->rdDouble(); break;
      case 44: m_hole[2] = filer->rdDouble(); break;
      case 91: {
        // A newer record is refused as the DWG reader refuses it: its next DWG record would not read.
        const OdInt32 version = filer->rdInt32();
        if (static_cast<OdUInt32>(version) > static_cast<OdUInt32>(kFormworkVersion)) {
          ensureLists();
          return eMakeMeProxy;
        }
        m_version = version;
        break;
      }
      case 290: m_workOut = filer->rdBool(); break;
      case 291: m_holeFlag = filer->rdBool(); break;
      case 292: m_inclExport = filer->rdBool(); break;
      case 330: m_actualCutBend = filer->rdObjectId(); break;
      case 331: m_actualCutLoop = filer->rdObjectId(); break;
      case 332: m_actualCut3D = filer->rdObjectId(); break;
      case 333: m_actualCut = filer->rdObjectId(); break;
      // The value of an unknown group, and of group 90, is read and dropped so that the filer
      // moves on to the next item.
      default: filer->rdString(); break;
    }
  }
  readPtr(m_cuts, filer, kHardPointer);
  readPtr(m_hiddenCuts, filer, kHardPointer);
  readPtr(m_entities, filer, kSoftPointer);
  readPtr(m_cutViews, filer, kSoftPointer);
  // The lists have been null since destroy(); those the calls above did not make are made here.
  ensureLists();
  void* chunk = nullptr;
  const OdUInt32 size = readBuffer(filer, chunk);
  // Fewer than four bytes cannot hold the count.
  if (chunk && size >= 4) {
    OdInt32 layers = 0;
    std::memcpy(&layers, chunk, 4);
    // The count alone is not relied on: a layer is taken only if it lies wholly inside the buffer,
    // reckoned in 64 bits. A count of 5 in a buffer with room for two layers yields two; a
    // negative count yields none.
    for (OdInt32 i = 0; i >= 0 && i < layers && 4 + (static_cast<OdUInt64>(i) + 1) * sizeof(YlRcHoleLayer) <= size; ++i) {
      auto* layer = new YlRcHoleLayer;
      std::memcpy(layer, static_cast<const OdUInt8*>(chunk) + 4 + i * sizeof(YlRcHoleLayer), sizeof(YlRcHoleLayer));
      m_holeLayers.append(layer);
    }
  }
  // The buffer belongs to the caller after readBuffer; freeing a null one does nothing.
  std::free(chunk);
  return eOk;
}

bool YlRcFormwork::getElementExtents(OdGeExtents3d& extents) const {
  return getElementExtents(extents, OdGeMatrix3d::kIdentity);
}

// Adds the boxes of the cuts' shapes to extents, which is never reset, so what the caller already
// gathered stays in it. False means that no cut could be opened, and extents is then unchanged.
bool YlRcFormwork::getElementExtents(OdGeExtents3d& extents, const OdGeMatrix3d& intoFrame) const {
  assertReadEnabled();
  // Without a change of frame the shapes are measured directly, which saves a copy of each.
  const bool framed = intoFrame != OdGeMatrix3d::kIdentity;
  bool any = false, opened = false;
  for (OdUInt32 i = 0; i < lengthCut(); ++i) {
    PvReoDbObjectPointer<YlRcFormworkCut> cut((*this)[i], OdDb::kForRead);
    if (cut.openStatus() != eOk) continue;
    opened = true;
    // Shape by shape: a cut that holds none gives nothing, where its own extents would give the origin.
    for (uint32_t k = 0; k < cut.object()->length(); ++k) {
      const YlShEntity* shape = (*cut.object())[k];
      if (!shape) continue;
      // Declared outside the branch below: shape may point into this copy, which has to live until
      // its box has been taken.
      YlShEntityPtr copy;
      if (framed) {
        // The transform goes to a copy, as the cut's own shape must stay where it is in the
        // drawing.
        copy = CopyShape(shape, database());
        if (copy.isNull() || copy->transformBy(intoFrame) != eOk) continue;
        shape = copy.get();
      }
      OdGeExtents3d own;
      // A shape without a valid box is left out instead of spoiling the sum.
      if (shape->getGeomExtents(own) != eOk || !own.isValidExtents()) continue;
      extents.addExt(own);
      any = true;
    }
  }
  // Cuts of no shapes at all answer the origin, as each of them does and the wall generator takes it.
  if (!any && opened) {
    // The origin is carried into the requested frame like the shapes: under a shift by (5, 0, 0)
    // the point added is (5, 0, 0).
    extents.addPoint(intoFrame * OdGePoint3d::kOrigin);
    any = true;
  }
  return any;
}
