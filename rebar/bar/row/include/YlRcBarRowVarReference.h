// The variable row: a row whose bars have lengths of their own. The bars lie between free polylines, the
// edges on which their vertices lie, kept in two lists; the row rebuilds the per-bar sub-items of its
// free-length definition from them whenever the row or its edges change.
#pragma once

#include <memory>

#include <cstdint>

#include "YlRcBarRowReference.h"
#include "YlRcKitHeap.h"

class PVREOBAR_API YlRcBarRowVarReference : public YlRcBarRowReference {
  ODRX_DECLARE_MEMBERS(YlRcBarRowVarReference);

public:
  YLRC_KIT_HEAP_OPERATORS

  // Kinds of an entry of the lists: an edge placed in the first list, one placed in the second list, a
  // filler (no edge of its own at that index: a copy of what was handed in there, or of the path).
  enum EdgeKind : int32_t { kFirstEdge = 0, kSecondEdge = 1, kFiller = 2 };
  // Forms of the free polylines: lightweight polylines (0), 3D polylines (1).
  static constexpr uint32_t kForm2d = 0;
  static constexpr uint32_t kForm3d = 1;

  YlRcBarRowVarReference();
  // The state of the row (a variable row's free polylines too) through its record; its row id is taken.
  explicit YlRcBarRowVarReference(const YlRcBarRowReference& row);
  YlRcBarRowVarReference(const YlRcBarRowVarReference& source, bool dropCuts, double scale);
  ~YlRcBarRowVarReference() override;

  // ---- record
  OdResult dwgInFields(OdDbDwgFiler* filer) override;
  void dwgOutFields(OdDbDwgFiler* filer) const override;
  OdResult dxfInFields(OdDbDxfFiler* filer) override;
  void dxfOutFields(OdDbDxfFiler* filer) const override;

  // The row's transformation, then the free polylines; the bar cuts are told unless a one-time skip was set.
  OdResult subTransformBy(const OdGeMatrix3d& xform) override;
  // As the row's, except the definition question: 15 for 3D free polylines, 14 for lightweight ones.
  TZBarRow::TZTypeRow getRowType(TZBarRow::TZTypeRow question) const override;
  // A translation of the path, and of the free polylines when `withFreePolys` is set.
  Orva::ErrorStatus movePoly(const OdGeVector3d& move, bool notify, bool withFreePolys) override;

  // ---- the free polylines, and the variable row's own operations
  // Stores copies of the polylines with their kinds (null entries count as fillers); the lists grow to
  // the number handed in. `threeD`, or a 3D polyline among them, stores the rest in the 3D form. The row
  // never keeps an entity it was handed: its own entities handed back are copied before anything goes.
  Orva::ErrorStatus appendFreePoly(const OdArray<OdDbEntity*>& polylines, const OdArray<int32_t>& kinds,
                                   bool threeD) override;
  // The first (or second) list and its kinds; fillers come back null with kind 0. The entities are the
  // row's own: the caller must not delete them.
  OdArray<OdDbEntity*> getPolyArray(OdArray<int32_t>& kinds, bool first) override;
  // Copies of the real edges in model space, the first list's in colour 2, the second's in colour 3.
  virtual void appendPolyToDb() const;
  // Cuts every free polyline by the plane across the row at the point: the row keeps the parts before
  // it, the caller gets the parts after it (and owns them). The path argument is not read.
  Orva::ErrorStatus breakPolyline(const OdGePoint3d& point, OdSmartPtr<OdDbPolyline> path,
                                  OdArray<OdDbEntity*>& firstRests, OdArray<OdDbEntity*>& secondRests,
                                  OdArray<int32_t>& firstKinds, OdArray<int32_t>& secondKinds) override;
  // Rebuilds every bar's sub-item from the free polylines; the points guide the turn of arc bars.
  virtual void remakeFreeBar(const OdArray<OdGePoint3d>* points);
  virtual void releasePoly();
  virtual uint32_t getVarRefVersion() const;
  // Rebuilds the free polylines from the bars as they stand: one 3D edge per vertex of the shape,
  // extended to the planes across the row at both ends of the path. The old edges stay on failure.
  virtual Orva::ErrorStatus makeEdgePolys();

  // Transforms the entries of both lists at the indices.
  void transformByPolyArray(const OdGeMatrix3d& matrix, const OdArray<int32_t>& indices);

protected:
  using YlRcBarRowReference::destroy;
  using YlRcBarRowReference::transformPoly;
  // Every free polyline; the first refusal ends it with its result.
  Orva::ErrorStatus transformPoly(const OdGeMatrix3d& matrix);
  // Deletes the lightweight and 3D polylines of the array; the entries become null, the length stays.
  static void destroy(OdArray<OdDbEntity*>& entities);
  // The bar cuts are told by this class's own subTransformBy, after the row's.
  void transformFollowers(const OdGeMatrix3d& m, bool descriptions) override;
  // Grip moves and stretches carry the edges of the given entries, then the bars are rebuilt between them.
  void edgesFollow(const OdGeMatrix3d& move, const OdArray<int32_t>& entries) override;

public:
  // ---- stored fields
  uint32_t varRefVersion = kForm2d;
  OdArray<OdDbEntity*> firstPolyArray;
  OdArray<OdDbEntity*> secondPolyArray;
  OdArray<int32_t> firstKindArray;
  OdArray<int32_t> secondKindArray;

private:
  // The lightweight edges' shapes as last read, by list and entry: each filed again while its entry
  // files as it did then.
  struct FiledEdges;
  std::shared_ptr<const FiledEdges> filedEdges;
  // The variable level of the record into new lists; the target is untouched on failure.
  OdResult readVarLevel(OdDbDwgFiler* filer);
  void copyRecordOf(const YlRcBarRowReference& source, bool whole);
  // The path's vertices in order.
  void pathVertices(OdGePoint3dArray& points) const;
};
typedef OdSmartPtr<YlRcBarRowVarReference> YlRcBarRowVarReferencePtr;
