// The point operations behind the images of cuts: the grip and stretch points of a list of shapes with a
// count per shape, which shape and local point a selected index names, and the moves of those points on
// the image's own shapes or on the shapes of the 3D cut the image shows.
#include "Ge/GeMatrix3d.h"
#include "PvReoDbObjectPointer.h"
#include "YlRcFormworkCut.h"
#include "YlShArc.h"

namespace {

enum Mode { kGrips = 0, kStretch = 1 };

YlShEntity* shapeOf(void* p) { return static_cast<YlShEntity*>(p); }

// The shape an index names, its local point and the running sum that located it; false when the index
// lies at or beyond the total.
bool locate(int index, const OdArray<OdInt32>& counts, int& shape, int& local, OdInt64& sum) {
  sum = 0;
  for (unsigned j = 0; j < counts.size(); ++j) {
    sum += counts[j];
    if (index < sum) {
      shape = static_cast<int>(j);
      local = static_cast<int>(index + counts[j] - sum);
      return true;
    }
  }
  return false;
}

template <class Query>
OdResult collect(OdGePoint3dArray& points, const OdArray<void*>& shapes, OdArray<OdInt32>& counts, Query query) {
  counts.clear();
  OdInt64 before = 0;
  for (void* p : shapes) {
    if (YlShEntity* shape = shapeOf(p)) query(shape, points);
    const OdInt64 entry = static_cast<OdInt64>(points.size()) - before;
    counts.append(static_cast<OdInt32>(entry));
    before += entry;
  }
  return eOk;
}

OdIntArray one(int index) {
  OdIntArray list;
  list.append(index);
  return list;
}

}  // namespace

OdResult YlRcFormworkCut::getGripPoints(OdGePoint3dArray& points, const OdArray<void*>& shapes,
                                        OdArray<OdInt32>& counts) {
  return collect(points, shapes, counts, [](YlShEntity* s, OdGePoint3dArray& out) { s->getGripPoints(out); });
}

OdResult YlRcFormworkCut::getStretchPoints(OdGePoint3dArray& points, const OdArray<void*>& shapes,
                                           OdArray<OdInt32>& counts) {
  return collect(points, shapes, counts, [](YlShEntity* s, OdGePoint3dArray& out) { s->getStretchPoints(out); });
}

OdResult YlRcFormworkCut::movePointsAt(const OdIntArray& indices, const OdGeVector3d& offset,
                                       const OdArray<void*>& shapes, const OdArray<OdInt32>& counts, int mode) {
  for (int index : indices) {
    int j = 0, local = 0;
    OdInt64 sum = 0;
    if (!locate(index, counts, j, local, sum) || static_cast<unsigned>(j) >= shapes.size()) continue;
    YlShEntity* shape = shapeOf(shapes[static_cast<unsigned>(j)]);
    if (!shape) continue;
    if (mode == kGrips) shape->moveGripPointsAt(one(local), offset);
    if (mode == kStretch && sum == 3 && YlShArc::cast(shape).get()) {
      // An arc that leads the list moves whole, and ends the move.
      OdIntArray all;
      for (OdInt32 n : counts) all.append(n);
      shape->moveStretchPointsAt(all, offset);
      return eOk;
    }
    if (mode == kStretch) shape->moveStretchPointsAt(one(local), offset);
  }
  return eOk;
}

OdResult YlRcFormworkCut::movePointsAt(const OdIntArray& indices, const OdGeVector3d& offset, const OdGePoint3d& origin,
                                       const OdGeVector3d& x, const OdGeVector3d& y, const OdGeVector3d& z,
                                       const OdDbObjectId& cutId, const OdArray<OdInt32>& counts, int mode) {
  OdIntArray locals, shapeIndices;
  CreateComplArcArray(indices, counts, locals, shapeIndices);
  int lastWholeArc = -1;
  for (int index : indices) {
    int j = 0, local = 0;
    OdInt64 sum = 0;
    if (!locate(index, counts, j, local, sum)) continue;
    OdIntArray three;
    const bool complete = IsCompleteArc(j, shapeIndices, locals, three);
    PvReoDbObjectPointer<YlRcFormworkCut> cut(cutId, OdDb::kForWrite);
    if (cut.openStatus() != eOk) continue;
    YlRcFormworkCut* c = cut.object();
    if (static_cast<uint32_t>(j) >= c->length()) continue;
    // From the image's frame into the cut's: only the direction counts for an offset.
    OdGeMatrix3d carry;
    carry.setToAlignCoordSys(origin, x, y, z, c->m_origin, c->m_xAxis, c->m_yAxis, c->m_zAxis);
    OdGeVector3d moved = offset;
    moved.transformBy(carry);
    YlShEntity* shape = (*c)[static_cast<uint32_t>(j)];
    if (!shape) continue;
    c->assertWriteEnabled();
    if (mode == kGrips) {
      shape->moveGripPointsAt(one(local), moved);
      c->m_modifyFlag |= kGripped;
      return eOk;
    }
    if (!YlShArc::cast(shape).get()) {
      shape->moveStretchPointsAt(one(local), moved);
      c->m_modifyFlag |= kStretched;
    } else if (j != lastWholeArc) {
      if (complete) {
        shape->moveStretchPointsAt(three, moved);
        lastWholeArc = j;
      } else {
        shape->moveStretchPointsAt(one(local), moved);
      }
      c->m_modifyFlag |= kStretched;
    }
  }
  return eOk;
}

void YlRcFormworkCut::CreateComplArcArray(const OdIntArray& indices, const OdArray<OdInt32>& counts, OdIntArray& local,
                                          OdIntArray& shapeIndices) {
  local.clear();
  shapeIndices.clear();
  // An empty table names no shape (the first entry is not read without one).
  if (counts.isEmpty()) return;
  for (int index : indices) {
    int j = 0, l = 0;
    OdInt64 sum = 0;
    if (!locate(index, counts, j, l, sum)) continue;
    local.append(l);
    shapeIndices.append(j);
  }
}

bool YlRcFormworkCut::IsCompleteArc(int shape, const OdIntArray& shapeIndices, const OdIntArray& local,
                                    OdIntArray& result) {
  // Fewer than three entries hold no complete arc; the bound is never taken below zero.
  const unsigned n = shapeIndices.size();
  if (n < 3 || local.size() < n) return false;
  for (unsigned p = 0; p + 2 < n; ++p) {
    if (shapeIndices[p] != shape || shapeIndices[p + 1] != shape || shapeIndices[p + 2] != shape) continue;
    result.append(local[p]);
    result.append(local[p + 1]);
    result.append(local[p + 2]);
    return true;
  }
  return false;
}

void YlRcFormworkCut::saveAs(OdGiWorldDraw* worldDraw, int saveType, const OdArray<void*>& shapes) {
  for (void* p : shapes)
    if (YlShEntity* shape = shapeOf(p))
      if (!shape->worldDraw(worldDraw)) shape->saveAs(worldDraw, saveType);
}
