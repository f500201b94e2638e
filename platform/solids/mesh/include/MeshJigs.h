// The drag jigs of the mesh primitives: a radius (or diameter) from a centre, the four corners and counts
// of a four-corner mesh, the rotation of a box or wedge about the UCS Z axis, and the staged shape of a
// pyramid. Each previews in the
// colour of CECOLOR and leaves its result in fields the command reads.
#pragma once

#include <cstdint>
#include <vector>

#include "Db3dPolyline.h"
#include "DbCircle.h"
#include "DbCmColor.h"
#include "DbLine.h"
#include "DbPolyline.h"
#include "Ge/GeMatrix3d.h"
#include "MeshCommands.h"
#include "OvEd.h"

namespace meshjig {
inline constexpr uint32_t kPlace = 0x8008, kRotate = 0xC088, kRequest = 0xC0C8, kCorner = 0xC048;
}  // namespace meshjig

// The frame: active view only, Enter as an empty answer, typed values, the colour of CECOLOR.
class MESHCOMMANDS_API MeshJigBase : public OvEdJig {
public:
  explicit MeshJigBase(OdDbDatabase* database);
  OdDbEntity* entity() const override { return nullptr; }

  OdDbDatabase* database = nullptr;
  HINSTANCE* resources = nullptr;
  bool fresh = true;

protected:
  // A preview entity with the database defaults and the colour index of CECOLOR.
  void prepare(OdDbEntity* entity) const;
  int32_t runDrag() { return static_cast<int32_t>(drag()); }
  void setControls(uint32_t controls) { setUserInputControls(UserInputControls(controls)); }
  // The common rule: -6 for a repeat after the first sample, else the value is taken.
  template <class T, class Equal>
  DragStatus take(DragStatus status, const T& value, T& last, Equal equal) {
    if (status != kNormal) return status;
    if (!fresh && equal(value, last)) return kNoChange;
    last = value;
    fresh = false;
    return kNormal;
  }

  uint16_t m_colorIndex = 256;
};

class MESHCOMMANDS_API ConeMeshJig : public MeshJigBase {
public:
  explicit ConeMeshJig(OdDbDatabase* database);
  DragStatus sampler() override;
  bool update() override;
  OdDbEntity* entity() const override { return circle.get(); }
  void setPrompts(const OvString& keywords, const OvString& prompt, const OvString& diameterPrompt);
  // Centre (world) into the jig and its circle.
  void setCentre(const OdGePoint3d& world);
  int32_t dragRadius();

  OdDbCirclePtr circle;
  OdGePoint3d centre;
  double radius = 0.0;
  int32_t mode = 0;  // 0 radius, 1 diameter
  OvString keywordText, promptText, diameterPromptText;
};

class MESHCOMMANDS_API MeshJig : public MeshJigBase {
public:
  explicit MeshJig(OdDbDatabase* database);
  DragStatus sampler() override;
  bool update() override;
  OdDbEntity* entity() const override { return outline.get(); }
  // The four corners, then the two counts: 0, or OdError 5 / OdEdCancel.
  int32_t dragCorners();

  OdDbPolylinePtr outline;
  int32_t primaryCount = 0;
  int32_t secondaryCount = 0;
  OdGePoint3d cursor;
  int32_t stage = 0;

private:
  void askCount(uint32_t id, const OdChar* prompt, int32_t& count);
};

// The box (8 corners) and the wedge (6 corners) turned about the UCS Z axis through the base point.
class MESHCOMMANDS_API RotatedMeshJig : public MeshJigBase {
public:
  DragStatus sampler() override;
  bool update() override;
  OvEdEntityListDrawable* entities() const override { return previewList.get(); }
  int32_t dragRotation();

  OdCmColor colour;
  OdDbPolylinePtr rectangle;
  std::vector<OdDb3dPolylinePtr> polylines;
  // Per polyline its vertices, each following one corner.
  std::vector<std::vector<std::pair<OdDb3dPolylineVertexPtr, int>>> vertices;
  OvEdEntityListDrawablePtr previewList;
  OdGePoint3d basePoint;
  std::vector<OdGePoint3d> corners;
  OdGeMatrix3d ucsToWorld;
  double height = 0.0;
  double delta = 0.0;
  double angle = 0.0;

  struct Form {
    int cornerCount;
    std::vector<std::vector<int>> polylines;  // corner indices; a closed one repeats none
    std::vector<bool> closed;
    std::vector<std::pair<int, int>> edges;   // the temporary vectors
    uint32_t promptId;
    const OdChar* prompt;
    uint32_t dragControls;
    bool cancelReturned;  // whether -4 is a result (the box) or an error (the wedge)
  };

protected:
  RotatedMeshJig(OdDbDatabase* database, const Form& form);
  // The corners from the rectangle: bottom at z0, those listed in `raised` over their base corners.
  void place(const OdGePoint3d& base, OdDbPolyline* rect, const OdGeMatrix3d& matrix, double h, double z0,
             double z1);

private:
  Form m_form;
};

class MESHCOMMANDS_API BoxMeshJig : public RotatedMeshJig {
public:
  explicit BoxMeshJig(OdDbDatabase* database);
  void setUp(const OdGePoint3d& base, OdDbPolyline* rect, const OdGeMatrix3d& matrix, double h);
};

class MESHCOMMANDS_API WedgeMeshJig : public RotatedMeshJig {
public:
  explicit WedgeMeshJig(OdDbDatabase* database);
  void setUp(const OdGePoint3d& base, OdDbPolyline* rect, double h, const OdGeMatrix3d& matrix);
};

// The pyramid after its first two base points: the third base point, the fourth (or a tetrahedron), then
// an apex, a ridge or a top surface, each dragged. Base and top are left with the finished shape.
class MESHCOMMANDS_API PyramidMeshJig : public MeshJigBase {
public:
  explicit PyramidMeshJig(OdDbDatabase* database);
  DragStatus sampler() override;
  bool update() override;
  OvEdEntityListDrawable* entities() const override { return previewList.get(); }

  // World points; the dialogue starts at the third base point.
  void setBasePoints(const OdGePoint3d& first, const OdGePoint3d& second);
  // 0 when the shape is complete, else the status that ended it before the top was chosen; OdError 5 where
  // a point of the shape is refused after its kind was chosen.
  int32_t dragShape();
  void moveVertex(bool onTop, int index, const OdGePoint3d& point);
  OdGePoint3d basePoint(int index) const;

  OvEdEntityListDrawablePtr previewList;
  OdDb3dPolylinePtr base, top;
  OdGePoint3d cursor;
  int32_t stage = 2;
  bool tetrahedron = false;
  OdGePoint3d rubberBase;
  OdDbLinePtr lines[4];

private:
  void appendAt(OdDb3dPolyline* polyline, const OdGePoint3d& point);
  // A new polyline in the colour CECOLOR names now, with vertices at the first `count` of `from`.
  OdDb3dPolylinePtr copied(OdDb3dPolyline* from, int count);
  void startLine(int index, const OdGePoint3d& point);
  // A drag whose refusal is an invalid input.
  void dragPoint();
};
