// The kit's B-rep traversal over kernel bodies: one object per kernel entity and root, made lazily by
// the walks and owned by the root (MdBrFile), which createBrep hands to the caller. Traversal objects
// take no modeler lock; a root and its objects belong to one thread at a time, and the body must not
// change or go while they are in use.
#pragma once

#include <cstdint>
#include <memory>
#include <new>
#include <unordered_map>
#include <vector>

#include "BrInterfaces.h"
#include "DbSubentId.h"
#include "Ge/GeBoundBlock3d.h"
#include "MdInternal.h"
#include "RxObjectImpl.h"

namespace md {

class MdBrFile;

class MdBrEntity : public OdRxObject {
public:
  virtual bool isNull() const { return !m_entity; }
  virtual bool isSameEntity(const MdBrEntity* other) const { return other && other->m_entity == m_entity; }
  virtual OdIBrFile* getFile() { return m_root; }
  // A null entity answers 5 and stores nothing; else 0.
  virtual int init(ENTITY* e, OdIBrFile* root);
  virtual ENTITY* getEntity() const { return m_entity; }
  virtual bool getBoundBlock(OdGeBoundBlock3d& block) const;
  virtual bool checkKernelEntity() const;

protected:
  MdBrFile* root() const;
  // The entity's selection marker (1-based place among its owner's faces or edges, then the kind).
  int appendMarker(OdArray<int64_t>& markers, int kind);
  // The kit's subentity path check against the expected kind.
  static int checkPath(const OdDbFullSubentPath& path, int expected);

  ENTITY* m_entity = nullptr;
  OdIBrFile* m_root = nullptr;

public:
  // Where the last walk that answered this object found it (checked before it is trusted).
  std::size_t m_place = 0;
};

// What every traversal class answers of OdIBrEntity.
#define MD_BR_ENTITY_ANSWERS                                          \
  OdIBrFile* getBrepFile() override { return getFile(); }             \
  bool isValid() const override { return checkKernelEntity(); }

// Where the objects made under one root live until the root goes: in blocks, each object without a count
// of its own (a walk over a large body makes tens of thousands of them, and one allocation and one free
// apiece cost more than the walk).
class MdBrPool {
public:
  MdBrPool() = default;
  MdBrPool(const MdBrPool&) = delete;
  MdBrPool& operator=(const MdBrPool&) = delete;
  ~MdBrPool();
  template <class T>
  T* make() {
    void* at = take(sizeof(OdStaticRxObject<T>));
    T* made = new (at) OdStaticRxObject<T>();
    m_made.push_back(made);
    return made;
  }

private:
  void* take(std::size_t size);
  std::vector<std::unique_ptr<unsigned char[]>> m_blocks;
  std::size_t m_blockSize = 0, m_used = 0;
  std::vector<MdBrEntity*> m_made;  // in creation order, destroyed in reverse
};

// The object of each kernel entity under a root: open addressing in one table, at most half full.
class MdBrIndex {
public:
  MdBrEntity* find(const ENTITY* e) const;
  // Puts or replaces the object of e (not null).
  void put(ENTITY* e, MdBrEntity* object);
  // Room for n entries without growing.
  void reserve(std::size_t n);
  // Starts fetching the place where e would be found (a walk asks a few entries ahead).
  void prefetch(const ENTITY* e) const {
    if (!m_slots.empty()) __builtin_prefetch(&m_slots[first(e)]);
  }
  std::size_t size() const { return m_count; }

private:
  struct Slot {
    ENTITY* key = nullptr;
    MdBrEntity* object = nullptr;
  };
  std::size_t first(const ENTITY* e) const;
  void regrow(std::size_t capacity);
  std::vector<Slot> m_slots;
  std::size_t m_count = 0;
  unsigned m_shift = 64;
};

class MdBrFile : public OdIBrFile, public MdBrEntity {
public:
  ~MdBrFile() override;
  OdIBrFile* getFile() override { return this; }
  bool checkKernelEntity() const override { return false; }
  OdIBrFile* getBrepFile() override { return this; }
  bool isValid() const override { return false; }

  void nextComplex(OdIBrComplex* first, OdIBrComplex*& current) override;
  void nextEdge(OdIBrEdge* first, OdIBrEdge*& current) override;
  void nextFace(OdIBrFace* first, OdIBrFace*& current) override;
  void nextShell(OdIBrShell* first, OdIBrShell*& current) override;
  void nextVertex(OdIBrVertex* first, OdIBrVertex*& current) override;
  void nextBrep(OdIBrBrep* first, OdIBrBrep*& current) override;

  virtual int fileReserved1() { return 4; }
  virtual int appendSelectionMarker(OdArray<int64_t>& markers);
  virtual int fileReserved2() { return 4; }

  // The traversal object of a kernel entity under this root, made on first use (null for null).
  template <class T>
  T* wrap(ENTITY* e);
  // The whole-body walk protocol over the entities of one kind about `from`.
  template <class T, class I>
  void step(ENTITY* from, unsigned filter, I* first, I*& current);
  // The entities of one kind about `from`, collected again only when the kernel changed; throws
  // OdError 144 when the kernel cannot collect them.
  struct Collected {
    std::uint64_t stamp = ~std::uint64_t(0);
    std::vector<ENTITY*> list;
    mutable std::unordered_map<ENTITY*, std::size_t> at;  // made when a long list is first searched
    std::vector<MdBrEntity*> objects;  // the traversal object of each entry, once answered
    MdBrEntity* last = nullptr;        // the last answer, known without a cast when asked about again
    // The place of e in the list, or -1.
    long find(ENTITY* e) const;
  };
  Collected& collected(ENTITY* from, unsigned filter);
  // The coedges of a loop in loop order, and where each vertex starts one first.
  struct LoopOrder {
    std::uint64_t stamp = ~std::uint64_t(0);
    std::vector<COEDGE*> coedges;
    std::unordered_map<ENTITY*, std::size_t> startOf;
  };
  const LoopOrder& loopOrder(LOOP* loop);

private:
  MdBrPool m_pool;  // every object made under this root
  MdBrIndex m_objects;
  struct Key {
    ENTITY* from;
    unsigned filter;
    bool operator==(const Key& o) const { return from == o.from && filter == o.filter; }
  };
  struct KeyHash {
    std::size_t operator()(const Key& k) const { return std::hash<const void*>()(k.from) ^ (std::size_t(k.filter) << 1); }
  };
  std::unordered_map<Key, Collected, KeyHash> m_collected;
  // The last collection asked for: a walk asks for the same one at every step.
  Key m_lastKey{nullptr, 0};
  Collected* m_last = nullptr;
  std::unordered_map<LOOP*, LoopOrder> m_loops;
};

class MdBrBrep : public MdBrEntity, public OdIBrBrep {
public:
  MD_BR_ENTITY_ANSWERS
  bool isOfExpectedKind() const override { return is_BODY(m_entity); }
  bool getTransformation(OdGeMatrix3d& matrix) const override;
  virtual int checkSubentPath(const OdDbFullSubentPath& path) { return checkPath(path, 0); }
  virtual int brepReserved() { return 5; }
};

class MdBrComplex : public MdBrEntity, public OdIBrComplex {
public:
  MD_BR_ENTITY_ANSWERS
  void nextShell(OdIBrShell* first, OdIBrShell*& current) override;
  virtual int complexReserved1() { return 4; }
  virtual int complexReserved2() { return 4; }
};

class MdBrShell : public MdBrEntity, public OdIBrShell {
public:
  MD_BR_ENTITY_ANSWERS
  bool isEmpty() const override { return !m_entity; }
  OdIBrComplex* getComplex() override;
  void nextFace(OdIBrFace* first, OdIBrFace*& current) override;
  virtual int shellReserved1() { return 0; }
  virtual int shellReserved2() { return 4; }
  virtual int shellReserved3() { return 4; }
};

class MdBrFace : public MdBrEntity, public OdIBrFace {
public:
  MD_BR_ENTITY_ANSWERS
  bool getSurfaceAsNurb(OdGeNurbSurface& nurb, double fitTolerance = 0.0) override;
  OdGeSurface* getSurface() override;
  bool getSurfaceType(int& type) override;
  bool isSenseReversed() override;
  OdIBrShell* getShell() override;
  void nextLoop(OdIBrLoop* first, OdIBrLoop*& current) override;
  bool getTrueColor(uint32_t& colour) override;
  bool getColor(uint16_t& colour) override;
  bool getMaterialMapper(OdGeMatrix3d& transform, uint8_t& projection, uint8_t& tiling, uint8_t& autoTransform) override;
  bool getSplinePatches(uint32_t& count, OdGeExternalBoundedSurface**& patches) override;

  virtual bool getMaterial(uint32_t& material);
  virtual bool convertSurfaceToNurb(OdGeNurbSurface& target);
  virtual int appendSelectionMarker(OdArray<int64_t>& markers) { return appendMarker(markers, 1); }
};

class MdBrLoop : public MdBrEntity, public OdIBrLoop {
public:
  MD_BR_ENTITY_ANSWERS
  OdIBrFace* getFace() override;
  void nextCoedge(OdIBrCoedge* first, OdIBrCoedge*& current) override;
  void nextVertex(OdIBrVertex* first, OdIBrVertex*& current) override;
  OdIBrCoedge* getEdgeCoedge(OdIBrEdge* edge) override;
  OdGeExternalCurve2d* getEdgeParamCurve(OdIBrEdge* edge) override;
  bool getEdgeParamCurveAsNurb(OdIBrEdge* edge, OdGeNurbCurve2d& nurb) override;
  OdGeEntity3d* getEdgeCurve(OdIBrEdge* edge) override;
  bool getEdgeCurveAsNurb(OdIBrEdge* edge, OdGeNurbCurve3d& nurb) override;
  bool isCoedgeForward(OdIBrCoedge* coedge) override;
  int getLoopType() override;
  virtual int loopReserved1() { return 4; }
  virtual int loopReserved2() { return 4; }

private:
  // The edge's use in this loop (its first coedge when none is).
  COEDGE* coedgeOf(OdIBrEdge* edge) const;
};

class MdBrCoedge : public MdBrEntity, public OdIBrCoedge {
public:
  MD_BR_ENTITY_ANSWERS
  OdIBrEdge* getEdge() override;
  OdIBrLoop* getLoop() override;
  void nextPartner(OdIBrCoedge* first, OdIBrCoedge*& current) override;
  virtual int coedgeReserved1() { return 4; }
  virtual int coedgeReserved2() { return 4; }
};

class MdBrEdge : public MdBrEntity, public OdIBrEdge {
public:
  MD_BR_ENTITY_ANSWERS
  OdIBrVertex* getStartVertex() override;
  OdIBrVertex* getEndVertex() override;
  int getCurveType() override;
  int getCurve(OdGeEntity3d*& curve) override;
  OdGeEntity3d* makeEdgeCurve() override;
  bool getCurveAsNurb(OdGeNurbCurve3d& nurb) override;
  bool isSameSenseAsCurve() override;
  void nextCoedge(OdIBrCoedge* first, OdIBrCoedge*& current) override;
  bool getTrueColor(uint32_t& colour) override;
  bool getColor(uint16_t& colour) override;
  virtual int appendSelectionMarker(OdArray<int64_t>& markers) { return appendMarker(markers, 2); }
};

class MdBrVertex : public MdBrEntity, public OdIBrVertex {
public:
  MD_BR_ENTITY_ANSWERS
  OdGePoint3d getPoint() override;
  void nextEdge(OdIBrEdge* first, OdIBrEdge*& current) override;
  void nextLoop(OdIBrLoop* first, OdIBrLoop*& current) override;
  bool getParamOnLoopFace(OdGePoint2d& params, OdIBrLoop* loop) override;
  // A vertex's path carries the modeler's vertex kind.
  virtual int checkSubentPath(const OdDbFullSubentPath& path) { return checkPath(path, 3); }
  virtual int vertexReserved() { return 5; }
};

// A new root over the entity with the caller's one reference (the caller deletes it); throws
// std::bad_alloc when out of memory.
OdIBrFile* makeBrepRoot(ENTITY* e);

}  // namespace md
