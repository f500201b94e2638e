// Block references: a placement of a block table record's entities.
#include "DbBlockReference.h"

#include <algorithm>
#include <cmath>
#include <map>
#include <unordered_map>
#include <unordered_set>
#include <utility>
#include <vector>

#include "DbAttribute.h"
#include "DbBlockTableRecord.h"
#include "DbMInsertBlock.h"
#include "DbDatabase.h"
#include "DbIdMapping.h"
#include "../db/DbInternal.h"
#include "EntCommon.h"
#include "Ge/GeExtents3d.h"
#include "GiGeometry.h"
#include "GiWorldDraw.h"
#include "OdError.h"
#include "PolyVertexList.h"
#include "RxObjectImpl.h"

using namespace kitent;

OdDbBlockReference::OdDbBlockReference() = default;
OdDbBlockReference::~OdDbBlockReference() = default;
OdDbBlockReference::OdDbBlockReference(const OdGePoint3d& position, const OdDbObjectId& block)
    : m_block(block), m_position(position) {}

OdDbObjectId OdDbBlockReference::blockTableRecord() const { assertReadEnabled(); return m_block; }
void OdDbBlockReference::setBlockTableRecord(const OdDbObjectId& id) { assertWriteEnabled(); m_block = id; }
OdGePoint3d OdDbBlockReference::position() const { assertReadEnabled(); return m_position; }
void OdDbBlockReference::setPosition(const OdGePoint3d& p) {
  if (!isFiniteVal(p)) throw OdError(eInvalidInput);
  assertWriteEnabled();
  m_position = p;
}
OdGeScale3d OdDbBlockReference::scaleFactors() const { assertReadEnabled(); return m_scale; }
void OdDbBlockReference::setScaleFactors(const OdGeScale3d& s) {
  for (int i = 0; i < 3; ++i)
    if (!isFiniteVal(s[i]) || s[i] == 0.0) throw OdError(eInvalidInput);
  assertWriteEnabled();
  m_scale = s;
}
double OdDbBlockReference::rotation() const { assertReadEnabled(); return m_rotation; }
void OdDbBlockReference::setRotation(double a) {
  double v = normAngle(a);
  assertWriteEnabled();
  m_rotation = v;
}
OdGeVector3d OdDbBlockReference::normal() const { assertReadEnabled(); return m_normal; }
void OdDbBlockReference::setNormal(const OdGeVector3d& n) {
  OdGeVector3d u = unitNormal(n);
  assertWriteEnabled();
  m_normal = u;
}

namespace {
// The record whose entities a reference places: a loaded external reference's drawing's model space.
OdDbBlockTableRecordPtr contentOf(OdDbBlockTableRecordPtr r) {
  if (r.isNull()) return r;
  if (OdDbDatabase* xref = r->xrefDatabase()) {
    OdDbBlockTableRecordPtr model = OdDbBlockTableRecord::cast(xref->getModelSpaceId().openObject(OdDb::kForRead));
    if (!model.isNull()) return model;
  }
  return r;
}

OdGePoint3d blockOrigin(const OdDbObjectId& id) {
  OdDbBlockTableRecordPtr r = OdDbBlockTableRecord::cast(id.openObject(OdDb::kForRead, true));
  return r.isNull() ? OdGePoint3d::kOrigin : r->origin();
}
}  // namespace

OdGeMatrix3d OdDbBlockReference::blockTransform() const {
  assertReadEnabled();
  const OdGePoint3d origin = blockOrigin(m_block);
  return placementMatrix({m_position, m_normal, m_rotation, m_scale}) *
         OdGeMatrix3d::translation(OdGePoint3d::kOrigin - origin);
}

OdResult OdDbBlockReference::setBlockTransform(const OdGeMatrix3d& m) {
  const OdGePoint3d origin = blockOrigin(m_block);
  Placement p;
  if (!placementOf(m * OdGeMatrix3d::translation(origin - OdGePoint3d::kOrigin), p)) return eInvalidInput;
  assertWriteEnabled();
  m_normal = p.normal;
  m_position = p.position;
  m_scale = p.scale;
  m_rotation = p.rotation;
  return eOk;
}

namespace {
// Whether no attribute can refuse the matrix. A text refuses one that leaves either of its axes, or the
// plane they span, no longer than the vector tolerance (OdDbText::subTransformBy). For L the 3x3 part, of
// norm F (the root of the sum of its squared entries), an axis keeps at least 2|det L| / F^2 of its
// length and the plane at least |det L| / F of its area: a matrix above both bounds, with room for
// rounding, leaves every attribute's axes standing. Translations, rotations, mirrorings and any scale
// not close to nothing are such; a matrix with no number is not.
bool noAttributeCanRefuse(const OdGeMatrix3d& m) {
  const OdGeVector3d x = m.getCsXAxis(), y = m.getCsYAxis(), z = m.getCsZAxis();
  const double det = std::fabs(x.dotProduct(y.crossProduct(z)));
  const double norm2 = x.lengthSqrd() + y.lengthSqrd() + z.lengthSqrd();
  const double tol = 2 * OdGeContext::gTol.equalVector();
  return det > tol * std::max(norm2, std::sqrt(norm2));
}
}  // namespace

OdResult OdDbBlockReference::subTransformBy(const OdGeMatrix3d& m) {
  // An attribute that refuses the matrix refuses it for the whole reference: where one might, each is
  // asked on a copy first, so that nothing has moved when one says no.
  if (!noAttributeCanRefuse(m))
    for (const OdDbEntityPtr& a : kitent::open(this, m_attributes, OdDb::kForRead)) {
      OdDbEntityPtr copy;
      if (OdResult r = a->getTransformedCopy(m, copy); r != eOk) return r;
    }
  OdResult r = setBlockTransform(m * blockTransform());
  if (r != eOk) return r == eInvalidInput ? eNotApplicable : r;
  for (const OdDbEntityPtr& a : kitent::open(this, m_attributes, OdDb::kForWrite))
    if ((r = a->transformBy(m)) != eOk) return r;
  return eOk;
}

OdDbObjectId OdDbBlockReference::appendAttribute(OdDbAttribute* attribute) {
  return kitent::append(this, m_attributes, attribute);
}
OdDbObjectIteratorPtr OdDbBlockReference::attributeIterator() const {
  assertReadEnabled();
  return kitent::iterate(this, m_attributes);
}
OdDbAttributePtr OdDbBlockReference::openAttribute(const OdDbObjectId& id, OdDb::OpenMode mode, bool openErasedOne) {
  assertReadEnabled();
  kitent::settle(this, m_attributes);
  for (const OdDbObjectId& own : m_attributes.ids)
    if (own == id) return OdDbAttribute::cast(id.openObject(mode, openErasedOne));
  return OdDbAttributePtr();
}
OdResult OdDbBlockReference::subErase(bool erasing) {
  OdResult r = OdDbEntity::subErase(erasing);
  return r == eOk ? kitent::eraseAll(this, m_attributes, erasing) : r;
}

namespace {
// Walks through nested references (drawing, extents, explode, and what is built on them: selection, proxy
// graphics, pictures and plots) keep the chain of blocks being walked on their thread. A block met again
// inside itself is a cycle a hostile or damaged file can hold: it is not entered. Nesting deeper than
// kMaxNesting is not entered either, and one walk enters at most kMaxEntered references in all, so that a
// nesting that doubles at every level ends too.
constexpr std::size_t kMaxNesting = 64;
constexpr std::size_t kMaxEntered = 1000000;
// A grid's cells are all walked only when together they draw at most kMaxDrawn records (one an entity drawn,
// nested ones included): a small file can hold a grid of 65,535 x 65,535 cells of a block of thousands. The
// bound is the walk's, not each grid's: a block of many grids, each under it, placed once, shares it.
constexpr std::size_t kMaxDrawn = 10000000;
constexpr std::size_t kTooMany = kMaxDrawn + 1;
struct InsertWalk {
  std::vector<OdDbObjectId> chain;
  std::size_t entered = 0;
  // Grids being walked whose cells are all walked: what is entered inside them is bounded already.
  std::size_t bounded = 0;
  // The records of the grids walked whole so far outside any other, charged against kMaxDrawn.
  std::size_t charged = 0;
  // The records one placement of a block draws, for each block worked out in this walk.
  std::unordered_map<OdDbStub*, std::size_t> drawn;
};
thread_local InsertWalk* t_walk = nullptr;

std::size_t sum(std::size_t a, std::size_t b) { return std::min(kTooMany, a + b); }  // both at most kTooMany
std::size_t product(std::size_t n, std::size_t each) {
  return each && n > kTooMany / each ? kTooMany : std::min(kTooMany, n * each);
}

std::size_t attributeCount(const OdDbBlockReference& ref) {
  std::size_t n = 0;
  for (OdDbObjectIteratorPtr it = ref.attributeIterator(); !it->done(); it->step()) ++n;
  return n;
}

std::size_t cellCount(const OdDbBlockReference& ref) {
  const OdDbMInsertBlock* grid = OdDbMInsertBlock::cast(&ref).get();
  return grid ? std::size_t(grid->rows()) * grid->columns() : 1;
}

std::size_t drawnBy(const OdDbObjectId& block, InsertWalk& w, std::size_t depth);

// The records the reference's cells draw: each one for the cell itself (a grid of an empty block still
// walks its cells), its block's and the reference's attributes.
std::size_t drawnInCells(const OdDbBlockReference& ref, std::size_t cells, InsertWalk& w, std::size_t depth) {
  return product(cells, sum(1, sum(attributeCount(ref), drawnBy(ref.blockTableRecord(), w, depth))));
}

// The records one placement of the block draws: one for each entity, and for a reference besides, what its
// cells draw. kTooMany past kMaxDrawn, and for a block that reaches itself or nests deeper than kMaxNesting,
// whose grid is then not walked whole. Each block is worked out once a walk, however many cells place it.
std::size_t drawnBy(const OdDbObjectId& block, InsertWalk& w, std::size_t depth) {
  // Till it is worked out a block counts too many, so that one met inside itself does.
  if (!w.drawn.try_emplace(block.stub(), kTooMany).second) return w.drawn[block.stub()];
  std::size_t n = depth < kMaxNesting ? 0 : kTooMany;
  OdDbBlockTableRecordPtr r = contentOf(OdDbBlockTableRecord::cast(block.openObject(OdDb::kForRead)));
  if (!r.isNull())
    for (OdDbObjectIteratorPtr it = r->newIterator(); n < kTooMany && !it->done(); it->step()) {
      OdDbEntityPtr e = it->entity();
      if (e.isNull()) continue;
      n = sum(n, 1);
      if (const OdDbBlockReference* ref = OdDbBlockReference::cast(e).get(); ref && !ref->blockTableRecord().isNull())
        n = sum(n, drawnInCells(*ref, cellCount(*ref), w, depth + 1));
    }
  w.drawn[block.stub()] = n;
  return n;
}

class EnteredBlock {
public:
  explicit EnteredBlock(const OdDbObjectId& block) {
    if (!t_walk) {
      t_walk = &m_walk;
      m_outermost = true;
    }
    InsertWalk& w = *t_walk;
    const bool counted = !w.bounded;
    m_entered = w.chain.size() < kMaxNesting && (!counted || w.entered < kMaxEntered) &&
                std::find(w.chain.begin(), w.chain.end(), block) == w.chain.end();
    if (m_entered) {
      w.chain.push_back(block);
      if (counted) ++w.entered;
    }
  }
  ~EnteredBlock() {
    if (m_bounding) --t_walk->bounded;
    if (m_entered) t_walk->chain.pop_back();
    if (m_outermost) t_walk = nullptr;
  }
  EnteredBlock(const EnteredBlock&) = delete;
  EnteredBlock& operator=(const EnteredBlock&) = delete;
  explicit operator bool() const { return m_entered; }
  // Whether every one of the reference's cells is walked (drawn, exploded): what they draw, with what the
  // walk's other grids walked whole draw, is at most kMaxDrawn. A grid inside one walked whole is counted in
  // that one's records already. What the cells enter does not count against kMaxEntered, being bounded
  // already. One cell always is.
  bool enterCells(const OdDbBlockReference& ref, std::size_t cells) {
    if (cells <= 1) return true;
    InsertWalk& w = *t_walk;
    const std::size_t records = drawnInCells(ref, cells, w, 0);
    if (records > kMaxDrawn - (w.bounded ? 0 : w.charged)) return false;
    if (!w.bounded) w.charged += records;
    if (!m_bounding) ++w.bounded;
    m_bounding = true;
    return true;
  }

private:
  InsertWalk m_walk;
  bool m_outermost = false;
  bool m_entered = false;
  bool m_bounding = false;
};

}  // namespace

bool kitent::withinBlock(const OdDbObjectId& block, const std::function<void()>& walk) {
  EnteredBlock entered(block);
  if (!entered) return false;
  walk();
  return true;
}

namespace {
// Where a piece of an explode into a block came from: the block entity placed whole as the piece (null for a
// part of an entity that was exploded further), the grid cell it was placed in, and its group: 0 for the
// exploded block's own entities, else one for each cell of a nested insert exploded further, whose pieces
// name one another as the block's pieces do.
struct PieceSource {
  OdDbObjectId entity;
  std::size_t cell = 0;
  std::size_t group = 0;
};
// Set by an explode into a block for the outermost explode it starts, which takes it.
thread_local std::vector<PieceSource>* t_pieceSources = nullptr;
// Set by an explode into a block for all of it: the blocks of the nested inserts it exploded further.
thread_local std::vector<OdDbObjectId>* t_nestedBlocks = nullptr;
thread_local std::size_t t_lastGroup = 0;

// The entity placed by the matrix, or, when it cannot follow, its pieces placed. All or nothing: when the
// entity neither follows nor explodes, or one of its pieces cannot follow, nothing is added and the answer
// is eNotApplicable. An entity that explodes into nothing has nothing to place. Each piece's source goes to
// sources when asked (placed in cell).
OdResult placedEntity(const OdDbEntity* e, const OdGeMatrix3d& m, OdRxObjectPtrArray& out, bool& whole,
                      std::vector<PieceSource>* sources = nullptr, std::size_t cell = 0) {
  whole = false;
  OdDbEntityPtr copy;
  if (e->getTransformedCopy(m, copy) == eOk && !copy.isNull()) {
    out.append(OdRxObjectPtr(copy));
    whole = true;
    if (sources) sources->push_back({e->objectId(), cell});
    return eOk;
  }
  OdRxObjectPtrArray parts, placed;
  const OdDbBlockReference* nested = sources ? OdDbBlockReference::cast(e).get() : nullptr;
  std::vector<PieceSource> inner;
  struct Sink {
    explicit Sink(std::vector<PieceSource>* to) { t_pieceSources = to; }
    ~Sink() { t_pieceSources = nullptr; }
  };
  {
    const Sink sink(nested ? &inner : nullptr);
    if (e->explode(parts) != eOk) return eNotApplicable;
  }
  if (inner.size() != parts.size()) inner.assign(parts.size(), PieceSource());
  std::vector<PieceSource> from;
  std::unordered_map<std::size_t, std::size_t> groups;  // a nested cell's group
  for (unsigned i = 0; i < parts.size(); ++i) {
    OdDbEntityPtr pe = OdDbEntity::cast(parts[i]);
    if (pe.isNull()) continue;
    copy.release();
    if (pe->getTransformedCopy(m, copy) != eOk || copy.isNull()) return eNotApplicable;
    placed.append(OdRxObjectPtr(copy));
    if (!sources) continue;
    PieceSource source = inner[i];
    if (nested && source.group == 0) {
      auto it = groups.find(source.cell);
      if (it == groups.end()) it = groups.emplace(source.cell, ++t_lastGroup).first;
      source.group = it->second;
    }
    source.cell = cell;
    from.push_back(source);
  }
  out.append(placed);
  if (sources) sources->insert(sources->end(), from.begin(), from.end());
  if (nested && t_nestedBlocks) t_nestedBlocks->push_back(nested->blockTableRecord());
  return eOk;
}

// The record's entities placed by the matrix, in the record's order, each piece's source noted in sources
// when asked. All or nothing, so that an explode never leaves out what the block shows (a bar under a
// scaling it refuses): one entity that cannot be placed gives eNotApplicable and nothing.
OdResult placedEntities(const OdDbObjectId& block, const OdGeMatrix3d& m, OdRxObjectPtrArray& out,
                        std::vector<PieceSource>* sources, std::size_t cell) {
  OdDbBlockTableRecordPtr r = contentOf(OdDbBlockTableRecord::cast(block.openObject(OdDb::kForRead)));
  if (r.isNull()) return eNullObjectId;
  OdRxObjectPtrArray placed;
  std::vector<PieceSource> from;  // each placed piece's source, kept with the pieces till all are placed
  for (OdDbObjectIteratorPtr it = r->newIterator(); !it->done(); it->step()) {
    OdDbEntityPtr e = it->entity();
    if (e.isNull()) continue;
    bool whole = false;
    if (placedEntity(e.get(), m, placed, whole, sources ? &from : nullptr, cell) != eOk) return eNotApplicable;
  }
  out.append(placed);
  if (sources) sources->insert(sources->end(), from.begin(), from.end());
  return eOk;
}
}  // namespace

// What the reference shows: each entity of the record as placed, and one that cannot be placed by the box
// of its own extents carried through the matrix, as it draws there.
OdResult OdDbBlockReference::subGetGeomExtents(OdGeExtents3d& ext) const {
  EnteredBlock entered(m_block);
  if (!entered || m_block.isNull()) return eInvalidExtents;
  OdDbBlockTableRecordPtr r = contentOf(OdDbBlockTableRecord::cast(m_block.openObject(OdDb::kForRead)));
  if (r.isNull()) return eInvalidExtents;
  const OdGeMatrix3d m = blockTransform();
  OdGeExtents3d all;
  for (OdDbObjectIteratorPtr it = r->newIterator(); !it->done(); it->step()) {
    OdDbEntityPtr e = it->entity();
    if (e.isNull()) continue;
    OdRxObjectPtrArray parts;
    OdGeExtents3d one;
    bool whole = false;
    if (placedEntity(e.get(), m, parts, whole) != eOk) {
      if (e->getGeomExtents(one) == eOk) {
        one.transformBy(m);
        all.addExt(one);
      }
      continue;
    }
    for (const OdRxObjectPtr& p : parts)
      if (OdDbEntity::cast(p)->getGeomExtents(one) == eOk) all.addExt(one);
  }
  for (const OdDbEntityPtr& a : kitent::open(this, m_attributes)) {
    OdGeExtents3d one;
    if (a->getGeomExtents(one) == eOk) all.addExt(one);
  }
  if (!all.isValidExtents()) return eInvalidExtents;
  ext = all;
  return eOk;
}

OdResult OdDbBlockReference::subExplode(OdRxObjectPtrArray& set) const {
  return explodeGrid(1, 1, OdGeVector3d::kIdentity, OdGeVector3d::kIdentity, set);
}

OdResult OdDbBlockReference::explodeGrid(OdUInt16 rows, OdUInt16 columns, const OdGeVector3d& columnStep,
                                         const OdGeVector3d& rowStep, OdRxObjectPtrArray& set) const {
  std::vector<PieceSource>* const sources = std::exchange(t_pieceSources, nullptr);
  if (m_block.isNull()) return eNullObjectId;
  EnteredBlock entered(m_block);
  if (!entered || !entered.enterCells(*this, std::size_t(rows) * columns)) return eNotApplicable;
  const OdGeMatrix3d m = blockTransform();
  OdRxObjectPtrArray placed;
  std::vector<PieceSource> from;
  for (OdUInt16 r = 0; r < rows; ++r)
    for (OdUInt16 c = 0; c < columns; ++c) {
      const OdGeMatrix3d cell = OdGeMatrix3d::translation(columnStep * c + rowStep * r) * m;
      const std::size_t index = std::size_t(r) * columns + c;
      if (OdResult res = placedEntities(m_block, cell, placed, sources ? &from : nullptr, index); res != eOk) return res;
    }
  set.append(placed);
  if (sources) sources->insert(sources->end(), from.begin(), from.end());
  return eOk;
}

namespace {
// Hands a piece's ids of the exploded block's entities out again as the pieces made of them, or as nothing
// where no piece was made of one whole; its extension dictionary, the block entity's, as the piece's own
// copy of it; every other id stays. Handles (an xdata's 1005) are handed out so too, as a deep clone
// translates them. Notes whether the piece names any of those entities.
class PieceIdFiler : public OdDbIdXlateFiler {
public:
  const std::unordered_set<OdDbStub*>* blockEntities = nullptr;
  OdDbObjectId dictionary, dictionaryCopy;
  bool namesBlockEntity = false;

  OdDbHandle rdDbHandle() override {
    const OdDbHandle stored = OdDbIdXlateFiler::rdDbHandle();
    const OdDbObjectId id = handleId(stored);
    return id.isNull() ? stored : readId(kHardPointerId, id).getHandle();
  }
  void wrDbHandle(const OdDbHandle& value) override {
    OdDbIdXlateFiler::wrDbHandle(value);
    wroteId(kHardPointerId, handleId(value));
  }

protected:
  OdDbObjectId readId(FieldType, const OdDbObjectId& stored) override {
    if (!dictionary.isNull() && stored == dictionary) return dictionaryCopy;
    if (stored.isNull() || !blockEntities->count(stored.stub())) return stored;
    OdDbIdPair pair(stored);
    return map->compute(pair) ? pair.value() : OdDbObjectId();
  }
  void wroteId(FieldType, const OdDbObjectId& id) override {
    if (!id.isNull() && blockEntities->count(id.stub())) namesBlockEntity = true;
  }

private:
  // The id of a handle of one of the block's entities; null for any other.
  OdDbObjectId handleId(const OdDbHandle& h) const {
    if (h.isNull() || !map->destDb()) return OdDbObjectId();
    const OdDbObjectId id = map->destDb()->getOdDbObjectId(h);
    return !id.isNull() && blockEntities->count(id.stub()) ? id : OdDbObjectId();
  }
};

// Copies of the extension dictionaries of pieces of one cell and group, with what they own, each owned by
// its piece; null for a piece that has none or owns the one it names. A piece filed from its block entity
// names that entity's dictionary, and an edit of it there would change the block. What the copies name of
// the block's entities names their pieces (the cell's pairs), as a deep clone's copies do, or nothing for
// an entity that made no piece of its own, as the pieces themselves. Everything copied is noted in made,
// however the copy ends, so that a failed explode takes all of it back.
std::vector<OdDbObjectId> dictionaryCopiesFor(const std::vector<OdDbEntityPtr>& pieces, OdDbDatabase* db,
                                              const OdDbIdMapping& cell,
                                              const std::unordered_set<OdDbStub*>& blockEntities,
                                              std::vector<OdDbObjectId>& made) {
  std::vector<OdDbObjectId> copies(pieces.size());
  OdDbIdMapping map(OdDb::kDcExplode);
  map.setOrigDb(db);
  map.setDestDb(db);
  struct Noted {
    const OdDbIdMapping& map;
    std::vector<OdDbObjectId>& made;
    ~Noted() {
      for (const OdDbIdPair& p : map.pairs())
        if (p.isCloned() && !p.value().isNull()) made.push_back(p.value());
    }
  } noted{map, made};
  bool seeded = false;
  for (std::size_t i = 0; i < pieces.size(); ++i) {
    OdDbEntity* piece = pieces[i].get();
    const OdDbObjectId dict = piece->objectId().isNull() ? OdDbObjectId() : piece->extensionDictionary();
    OdDbObjectPtr source = dict.isNull() ? OdDbObjectPtr() : dict.openObject(OdDb::kForRead);
    if (source.isNull() || source->ownerId() == piece->objectId()) continue;
    // The pieces take their translation apart: not from this map.
    if (!seeded)
      for (const OdDbIdPair& p : cell.pairs()) map.assign(OdDbIdPair(p.key(), p.value(), false, false, true));
    seeded = true;
    if (source->deepClone(map, piece, false).isNull()) continue;
    OdDbIdPair pair(dict);
    if (map.compute(pair)) copies[i] = pair.value();
  }
  if (seeded) kitdb::translateIds(map, &blockEntities);
  return copies;
}
}  // namespace

// Pieces that name one another (a custom entity and the objects it keeps with it) name each other's pieces,
// as a deep clone's copies do: an id left naming the block's entity would have the piece act on the block.
// A grid's pieces name the pieces of their own cell. Pieces that name none of the block's entities and have
// no extension dictionary are appended as they are. All or nothing: a piece that cannot take its
// translation takes every piece appended away again.
OdResult kitdb::explodeReferenceToBlock(const OdDbBlockReference& reference, OdDbBlockTableRecord* space,
                                       OdDbObjectIdArray* ids) {
  if (!space) return eNullObjectPointer;
  OdRxObjectPtrArray pieces;
  std::vector<PieceSource> sources;
  std::vector<OdDbObjectId> blocks{reference.blockTableRecord()};  // the exploded block, then the nested ones
  // Taken back however the explode ends: a throw (a reference not open) must leave no pointer at this frame.
  struct Sink {
    Sink(std::vector<PieceSource>* to, std::vector<OdDbObjectId>* nested) {
      t_pieceSources = to;
      t_nestedBlocks = nested;
    }
    ~Sink() { t_pieceSources = nullptr, t_nestedBlocks = nullptr; }
  };
  OdResult exploded;
  {
    const Sink sink(&sources, &blocks);
    exploded = reference.explode(pieces);
  }
  if (exploded != eOk) return exploded;
  if (sources.size() != pieces.size()) sources.assign(pieces.size(), PieceSource());
  OdDbDatabase* db = space->database();
  std::unordered_set<OdDbStub*> blockEntities;
  std::unordered_set<OdDbStub*> entered;
  for (const OdDbObjectId& block : blocks) {
    if (!db || !entered.insert(block.stub()).second) continue;
    OdDbBlockTableRecordPtr r = contentOf(OdDbBlockTableRecord::cast(block.openObject(OdDb::kForRead)));
    if (!r.isNull())
      for (OdDbObjectIteratorPtr it = r->newIterator(); !it->done(); it->step())
        blockEntities.insert(it->objectId().stub());
  }
  std::vector<OdDbEntityPtr> placed;
  OdDbObjectIdArray appended;
  std::vector<OdDbObjectId> copies;  // the copied dictionaries and all they own
  try {
    // A cell's pieces follow one another: each cell is appended, then translated with its own map.
    for (unsigned first = 0; first < pieces.size();) {
      unsigned end = first;
      while (end < pieces.size() && sources[end].cell == sources[first].cell) ++end;
      // One map per group: a nested insert's pieces name the pieces of their own placement.
      struct Group {
        OdDbIdMappingPtr map;
        std::vector<std::size_t> members;  // places in placed
      };
      std::map<std::size_t, Group> groups;
      std::vector<OdDbIdMapping*> mapOf;  // each of the cell's pieces' group's map
      const std::size_t cellStart = placed.size();
      for (unsigned i = first; i < end; ++i) {
        OdDbEntityPtr e = OdDbEntity::cast(pieces[i]);
        if (e.isNull()) continue;
        const OdDbObjectId id = space->appendOdDbEntity(e);
        appended.push_back(id);
        Group& group = groups[sources[i].group];
        if (group.map.isNull()) {
          group.map = OdDbIdMapping::createObject(OdDb::kDcExplode);
          group.map->setOrigDb(db);
          group.map->setDestDb(db);
        }
        if (!sources[i].entity.isNull() && !id.isNull())
          group.map->assign(OdDbIdPair(sources[i].entity, id, true, true, true));
        group.members.push_back(placed.size());
        mapOf.push_back(group.map.get());
        placed.push_back(e);
      }
      first = end;
      std::vector<OdDbObjectId> dictionaries(placed.size() - cellStart);
      if (db)
        for (const auto& [number, group] : groups) {
          std::vector<OdDbEntityPtr> members;
          for (const std::size_t k : group.members) members.push_back(placed[k]);
          const std::vector<OdDbObjectId> made = dictionaryCopiesFor(members, db, *group.map, blockEntities, copies);
          for (std::size_t j = 0; j < made.size(); ++j) dictionaries[group.members[j] - cellStart] = made[j];
        }
      for (std::size_t i = cellStart; i < placed.size(); ++i) {
        OdDbEntity* e = placed[i].get();
        if (e->objectId().isNull()) continue;
        OdSmartPtr<OdRxObjectImpl<PieceIdFiler>> filer = OdRxObjectImpl<PieceIdFiler>::createObject();
        filer->map = mapOf[i - cellStart];
        filer->blockEntities = &blockEntities;
        filer->dictionaryCopy = dictionaries[i - cellStart];
        if (!filer->dictionaryCopy.isNull()) filer->dictionary = e->extensionDictionary();
        if (blockEntities.empty() && filer->dictionary.isNull()) continue;
        filer->setFilerType(OdDb::kIdXlateFiler);
        filer->setDatabase(db);
        e->dwgOutFields(filer);
        if (!filer->namesBlockEntity && filer->dictionary.isNull()) continue;
        filer->rewind();
        if (const OdResult res = e->dwgInFields(filer); res != eOk) throw OdError(res);
      }
    }
  } catch (const OdError& err) {
    for (const OdDbEntityPtr& e : placed)
      if (!e->objectId().isNull()) e->erase();
    for (const OdDbObjectId& id : copies)
      if (OdDbObjectPtr o = id.openObject(OdDb::kForWrite); !o.isNull()) o->erase();
    return err.code();
  }
  if (ids) ids->append(appended);
  return eOk;
}

OdResult OdDbBlockReference::subGetGripPoints(OdGePoint3dArray& pts) const {
  pts.append(m_position);
  return eOk;
}
OdResult OdDbBlockReference::subMoveGripPointsAt(const OdIntArray& indices, const OdGeVector3d& offset) {
  if (!indices.isEmpty()) m_position += offset;
  return eOk;
}
OdResult OdDbBlockReference::subGetStretchPoints(OdGePoint3dArray& pts) const { return subGetGripPoints(pts); }
OdResult OdDbBlockReference::subMoveStretchPointsAt(const OdIntArray& indices, const OdGeVector3d& offset) {
  return subMoveGripPointsAt(indices, offset);
}
OdResult OdDbBlockReference::subGetOsnapPoints(OdDb::OsnapMode mode, OdGsMarker, const OdGePoint3d&,
                                               const OdGePoint3d&, const OdGeMatrix3d&, OdGePoint3dArray& points,
                                               OdIntArray&) const {
  if (mode == OdDb::kOsModeIns) points.append(m_position);
  return eOk;
}

bool OdDbBlockReference::subWorldDraw(OdGiWorldDraw* wd) const {
  drawGrid(wd, 1, 1, OdGeVector3d::kIdentity, OdGeVector3d::kIdentity);
  return true;
}

void OdDbBlockReference::drawGrid(OdGiWorldDraw* wd, OdUInt16 rows, OdUInt16 columns, const OdGeVector3d& columnStep,
                                  const OdGeVector3d& rowStep) const {
  EnteredBlock entered(m_block);
  if (!entered) return;  // a reference inside its own block draws nothing there
  OdDbBlockTableRecordPtr r = contentOf(OdDbBlockTableRecord::cast(m_block.openObject(OdDb::kForRead)));
  if (r.isNull()) return;
  // The cells are entered as the explode enters them; a grid too large to walk still shows where it is.
  if (!entered.enterCells(*this, std::size_t(rows) * columns)) rows = columns = 1;
  const OdGeMatrix3d m = blockTransform();
  const std::vector<OdDbEntityPtr> attributes = kitent::open(this, m_attributes);
  for (OdUInt16 row = 0; row < rows; ++row)
    for (OdUInt16 c = 0; c < columns; ++c) {
      const OdGeMatrix3d shift = OdGeMatrix3d::translation(columnStep * c + rowStep * row);
      wd->geometry().pushModelTransform(shift * m);
      // Each entity as the drawing draws it: with its own traits, and its viewport draw when its world
      // draw answers false (a rebar entity inside a block shows as it does in model space).
      for (OdDbObjectIteratorPtr it = r->newIterator(); !it->done(); it->step()) {
        OdDbEntityPtr e = it->entity();
        if (!e.isNull()) wd->geometry().draw(e.get());
      }
      wd->geometry().popModelTransform();
      // The attributes are in world coordinates already.
      if (attributes.empty()) continue;
      wd->geometry().pushModelTransform(shift);
      for (const OdDbEntityPtr& a : attributes) a->subWorldDraw(wd);
      wd->geometry().popModelTransform();
    }
}

// Fields: version 2; block record, position, scale, rotation, normal, attributes (version 1 has none).
OdResult OdDbBlockReference::dwgInFields(OdDbDwgFiler* filer) {
  OdResult r = OdDbEntity::dwgInFields(filer);
  if (r != eOk) return r;
  const OdInt16 version = filer->rdInt16();
  if (version < 1 || version > 2) return eMakeMeProxy;
  OdDbObjectId block = filer->rdHardPointerId();
  OdGePoint3d p = filer->rdPoint3d();
  OdGeScale3d s = filer->rdScale3d();
  double rot = filer->rdDouble();
  OdGeVector3d n = filer->rdVector3d();
  if (n.isZeroLength() || !isFiniteVal(p) || !isFiniteVal(s) || !std::isfinite(rot) || !isFiniteVal(n))
    return eInvalidInput;
  OdDb2dPolyline::Vertices attributes;
  if (version >= 2 && (r = kitent::readVertices<OdDbAttribute>(filer, attributes)) != eOk) return r;
  m_attributes = attributes;
  m_block = block;
  m_position = p;
  m_scale = s;
  m_rotation = rot;
  m_normal = keepUnit(n);
  return eOk;
}
void OdDbBlockReference::dwgOutFields(OdDbDwgFiler* filer) const {
  OdDbEntity::dwgOutFields(filer);
  writeVersion(filer, 2);
  filer->wrHardPointerId(m_block);
  filer->wrPoint3d(m_position);
  filer->wrScale3d(m_scale);
  filer->wrDouble(m_rotation);
  filer->wrVector3d(m_normal);
  kitent::writeVertices(filer, this, m_attributes);
}

// The position is in the entity's coordinate system.
void OdDbBlockReference::dxfOutFields(OdDbDxfFiler* filer) const {
  OdDbEntity::dxfOutFields(filer);
  filer->wrSubclassMarker(OdString(isKindOf(OdDbMInsertBlock::desc()) ? u"AcDbMInsertBlock" : u"AcDbBlockReference"));
  if (!m_attributes.ids.isEmpty() || !m_attributes.held.isEmpty()) filer->wrInt16(66, 1);
  OdDbSymbolTableRecordPtr r = OdDbSymbolTableRecord::cast(m_block.openObject(OdDb::kForRead, true));
  filer->wrString(2, r.isNull() ? OdString() : r->getName());
  filer->wrPoint3d(10, worldToOcs(m_normal) * m_position);
  if (filer->includesDefaultValues() || m_scale.sx != 1.0) filer->wrDouble(41, m_scale.sx);
  if (filer->includesDefaultValues() || m_scale.sy != 1.0) filer->wrDouble(42, m_scale.sy);
  if (filer->includesDefaultValues() || m_scale.sz != 1.0) filer->wrDouble(43, m_scale.sz);
  if (filer->includesDefaultValues() || m_rotation != 0.0) filer->wrDouble(50, toDegrees(m_rotation));
  wrNormal(filer, m_normal);
}

OdResult OdDbBlockReference::dxfInFields(OdDbDxfFiler* filer) {
  OdResult r = OdDbEntity::dxfInFields(filer);
  if (r != eOk) return r;
  if (!filer->atSubclassData(OdString(isKindOf(OdDbMInsertBlock::desc()) ? u"AcDbMInsertBlock" : u"AcDbBlockReference")))
    return eBadDxfSequence;
  OdGePoint3d p;
  OdDbDatabase* db = database() ? database() : filer->database();
  while (!filer->atEOF()) {
    int code = filer->nextItem();
    switch (code) {
      case 66: filer->rdInt16(); break;
      case 2: {
        OdString name = filer->rdString();
        if (db) {
          OdDbSymbolTablePtr t = OdDbSymbolTable::cast(db->getBlockTableId().openObject());
          if (!t.isNull() && t->has(name)) m_block = t->getAt(name);
        }
        break;
      }
      case 10: filer->rdPoint3d(p); break;
      case 41: m_scale.sx = filer->rdDouble(); break;
      case 42: m_scale.sy = filer->rdDouble(); break;
      case 43: m_scale.sz = filer->rdDouble(); break;
      case 50: m_rotation = normAngle(toRadians(filer->rdDouble())); break;
      case 210: m_normal = rdNormal(filer, m_normal); break;
      default: filer->pushBackItem(); goto done;
    }
  }
done:
  m_position = ocsToWorld(m_normal) * p;
  // Nothing stands in for a place or a scale that is no number.
  if (!isFiniteVal(m_position) || !isFiniteVal(m_scale) || !isFiniteVal(m_normal)) return eInvalidInput;
  return eOk;
}
