// The drag jigs of the solid primitives: the radius jig of spheres, and the box, wedge, cone, cylinder
// and pyramid jigs. Each shows a wire preview in the colour of CECOLOR, reads its sizes request by
// request and leaves its results in fields the command reads.
#pragma once

#include <functional>
#include <vector>

#include "Db3dPolyline.h"
#include "DbCircle.h"
#include "DbEllipse.h"
#include "DbLine.h"
#include "DbVertex.h"
#include "Ge/GeLine3d.h"
#include "OvEd.h"
#include "SolidCommon.h"
#include "SolidCommands.h"

// What every jig of the module does: Enter answers -1, a typed number -10 where a point is asked, the
// elevation and active-view setting of the construction, the preview colour.
class SOLIDCOMMANDS_API SolidJig : public OvEdJig {
public:
  explicit SolidJig(OdDbDatabase* database);
  ~SolidJig() override;
  OdDbEntity* entity() const override { return nullptr; }
  OvEdEntityListDrawable* entities() const override { return m_drawable.get(); }

protected:
  // A preview entity with the database's defaults and the colour index of CECOLOR (read once).
  void prepare(OdDbEntity* entity) const;
  int32_t runDrag() { return static_cast<int32_t>(OvEdJig::drag()); }
  void setControls(uint32_t controls) { setUserInputControls(UserInputControls(controls)); }
  // ISOLINES preview lines (none for a value below 1), appended to the preview; answers their count.
  int32_t makeLines(std::vector<OdDbLinePtr>& lines);
  // The height request with its one keyword, then on the keyword the point request (toPoint switches the
  // phase); each drag is checked. The last status: 0, -4, -1 or what ended the height request.
  int32_t dragHeightOrPoint(const OvString& keywords, const OvString& prompt, const OvString& pointPrompt,
                            bool& fresh, const std::function<bool()>& check, const std::function<void()>& toPoint);
  // The height prompt of the box and wedge: with LASTBOXHEIGHT as its default when it is not 0.
  OvString heightPrompt(uint32_t withDefault, const OdChar* withDefaultText, uint32_t plain,
                        const OdChar* plainText, double& lastHeight) const;
  // The check of a box or wedge after a drag, in this order: zero length, zero width, a typed zero
  // height ("\nValue must be nonzero.", 4286); false after printing the first that holds.
  static bool acceptSizes(bool zeroLength, bool zeroWidth, bool zeroHeight, uint32_t lengthId,
                          const OdChar* lengthText, uint32_t widthId, const OdChar* widthText);
  // A picked point taken as the cursor: -6 when it repeats the cursor after the first sample.
  static DragStatus takePoint(const OdGePoint3d& point, OdGePoint3d& cursor, bool& fresh, bool& picked);
  // A message of a refused value, by the jig's zero code: true (accepted) when the code has none.
  struct ZeroMessage {
    int32_t code;
    uint32_t id;
    const OdChar* text;
  };
  static bool acceptZeroCode(int32_t code, std::initializer_list<ZeroMessage> messages);
  // The first point of a 2Point height (world coordinates): RTNORM or RTCAN; another answer is OdError 5.
  int32_t askTwoPointStart(OdGePoint3d& start) const;

  OvEdEntityListDrawablePtr m_drawable;
  OdDbDatabase* m_database = nullptr;
  HINSTANCE* m_resources = nullptr;
  uint16_t m_colorIndex = 256;
};

// A closed or open 3D polyline of the preview with its own vertices.
struct PreviewPolyline {
  OdDb3dPolylinePtr polyline;
  std::vector<OdDb3dPolylineVertexPtr> vertices;
  void create(const SolidJig& owner, int count, bool closed);
  void setPoint(int index, const OdGePoint3d& point);
  OdGePoint3d point(int index) const;
};

namespace solidgeom {
// The UCS axes in world coordinates.
OdGeVector3d ucsX();
OdGeVector3d ucsY();
OdGeVector3d ucsZ();
// VIEWDIR in world coordinates (+Z when unknown).
OdGeVector3d viewDirection();
// The height of the cursor q above the base plane through b: its signed distance when off the plane, else
// what the view shows (the view-direction height of a cursor in the base plane).
double viewHeight(const OdGePoint3d& b, const OdGePoint3d& q);
// The box's form: the parameter along Z where the vertical through b meets the plane through q seen
// edge-on from the view.
double boxViewHeight(const OdGePoint3d& b, const OdGePoint3d& q);
}  // namespace solidgeom

// ---- the radius jig (SPHERE), whose leading fields the cone jig shares.
class SOLIDCOMMANDS_API SphereJig : public SolidJig {
public:
  explicit SphereJig(OdDbDatabase* database);
  ~SphereJig() override;
  DragStatus sampler() override;
  bool update() override;
  // The radius drag until a positive radius, a cancel or an empty answer; the last status.
  int32_t dragRadius();

  OdDbCirclePtr m_circle;
  std::vector<OdDbLinePtr> m_spokes;
  int32_t m_spokeCount = 0;
  OdGePoint3d m_centre;
  OdGePoint3d m_lastPoint;
  double m_radius = 0.0;
  int32_t m_mode = 0;  // 0 radius, 1 diameter; 2 and above the cone's
  OvString m_keywords, m_prompt, m_diameterPrompt;
  bool m_first = true;
  bool m_picked = false;

protected:
  // The message of a refused radius.
  uint32_t m_refusalId = 4213;
  const OdChar* m_refusalContext = kSolidContext;
};

// ---- cone (CONE; DISH, DOME and TORUS for a radius alone)
class SOLIDCOMMANDS_API ConeJig : public SphereJig {
public:
  explicit ConeJig(OdDbDatabase* database);
  DragStatus sampler() override;
  bool update() override;
  void setCentre(const OdGePoint3d& centre, const OdGeVector3d& normal);
  // The run: radius, then (unless radius only) the height or the apex.
  int32_t drag();
  bool checkValue();

  int32_t m_zeroCode = 0;
  double m_height = 0.0;
  bool m_radiusOnly = false;
};

// ---- cylinder (CYLINDER)
class SOLIDCOMMANDS_API PvCylinderJig : public SolidJig {
public:
  explicit PvCylinderJig(OdDbDatabase* database);
  DragStatus sampler() override;
  bool update() override;
  int32_t drag();
  bool checkValue();

  OdDbCirclePtr m_bottom, m_top;
  std::vector<OdDbLinePtr> m_lines;
  int32_t m_lineCount = 0;
  OdGePoint3d m_centre, m_cursor;
  double m_radius = 0.0, m_height = 0.0;
  int32_t m_mode = 0;  // 0 radius, 1 diameter, 2 height, 3 centre of the second end
  OvString m_keywords, m_prompt, m_diameterPrompt;
  bool m_picked = false;
  int32_t m_zeroCode = 0;
  bool m_fresh = true;
};

// ---- elliptical cone and cylinder
class SOLIDCOMMANDS_API EllipticalJig : public SolidJig {
public:
  EllipticalJig(OdDbDatabase* database, bool cylinder);
  DragStatus sampler() override;
  bool update() override;
  int32_t drag();
  bool checkValue();

  OdDbEllipsePtr m_base, m_topEllipse;  // the top only for a cylinder
  std::vector<OdDbLinePtr> m_lines;
  int32_t m_lineCount = 0;
  double m_ratio = 0.0, m_height = 0.0;
  OdGeVector3d m_otherAxis, m_firstAxis, m_normal = OdGeVector3d::kZAxis;
  OdGePoint3d m_centre, m_cursor;
  double m_typedOther = 0.0;
  int32_t m_mode = 0;  // 0 other axis, 1 height, 2 apex or centre of the second end
  bool m_fresh = true, m_picked = false;
  int32_t m_zeroCode = 0;

private:
  // The ellipse (both, for a cylinder) about the normal d; false when the ratio is out of range.
  bool setEllipses(const OdGeVector3d& d);
  bool m_cylinder;
};
class SOLIDCOMMANDS_API ConeEllipticalJig : public EllipticalJig {
public:
  explicit ConeEllipticalJig(OdDbDatabase* database) : EllipticalJig(database, false) {}
};
class SOLIDCOMMANDS_API PvCylinderEllipticalJig : public EllipticalJig {
public:
  explicit PvCylinderEllipticalJig(OdDbDatabase* database) : EllipticalJig(database, true) {}
};

// ---- box (BOX)
class SOLIDCOMMANDS_API BoxJig : public SolidJig {
public:
  explicit BoxJig(OdDbDatabase* database);
  DragStatus sampler() override;
  bool update() override;
  int32_t setBasePoint(const OdGePoint3d& ucsPoint, const OdGeMatrix3d& ucsToWcs);
  int32_t dragBase();
  int32_t dragHeight();
  bool checkSize(int32_t status);
  void takeResults(int32_t mode, int32_t sign, const OdGePoint3d& current, const OdGePoint3d& raw, double length,
                   double width, double cubeSize, const OdGePoint3d corners[4]);
  OdGeMatrix3d placement() const;
  std::vector<OdGePoint3d> baseCorners() const;

  PreviewPolyline m_bottom, m_top, m_edges[4];
  OdGePoint3d m_savedBase[4], m_savedLine[2];
  bool m_saveBaseOnHeight = true, m_saveLineOnWidth = true;
  OdGePoint3d m_current, m_first, m_raw, m_twoPointStart;
  OdDbLinePtr m_heightLine;
  int32_t m_mode = 0;
  int32_t m_sign = 1;
  OdGePoint3d m_corners[8];
  OdGeMatrix3d m_ucs;
  double m_cubeSize = 0, m_length = 0, m_width = 0, m_height = 0, m_typedLength = 0, m_typedWidth = 0;
  OdGeLine3d m_lengthLine;
  bool m_picked = true, m_fresh = true;
  int32_t m_zeroCode = 0;
  bool m_centred = false;
  OrthoModeSaver m_orthoSaver;

private:
  void showCorners();
  OdGeVector3d axisX() const { return m_ucs.getCsXAxis().normal(); }
  OdGeVector3d axisY() const { return m_ucs.getCsYAxis().normal(); }
  OdGeVector3d axisZ() const { return m_ucs.getCsZAxis().normal(); }
};

// ---- wedge (WEDGE)
class SOLIDCOMMANDS_API WedgeJig : public SolidJig {
public:
  explicit WedgeJig(OdDbDatabase* database);
  DragStatus sampler() override;
  bool update() override;
  int32_t setBasePoint(const OdGePoint3d& wcsPoint);
  int32_t dragBase();
  int32_t dragHeight();
  bool checkSize(int32_t status);
  OdDb3dPolylinePtr basePolyline() const { return m_base.polyline; }

  PreviewPolyline m_base, m_face, m_slopes[2], m_heightLine;
  OdGePoint3d m_current, m_first, m_reference;
  int32_t m_mode = 0;  // 0 corner, 1 centre, 2 cube, 3 length, 4 width, 5 height, 6 2Point, 7 3D corner
  OdGePoint3d m_corners[4];
  double m_cubeSize = 0, m_length = 0, m_typedLength = 0, m_width = 0, m_height = 0, m_typedWidth = 0;
  OdGeLine3d m_lengthLine;
  OdGePoint3d m_twoPointStart;
  bool m_picked = true;
  int32_t m_zeroCode = 0;
  bool m_fresh = true, m_centred = false;
  OdGeMatrix3d m_projection;
  OrthoModeSaver m_orthoSaver;

private:
  void setBase(const OdGePoint3d& b0, const OdGePoint3d& b1, const OdGePoint3d& b2, const OdGePoint3d& b3);
  void setFace(double h, double lower);
  int32_t dragUntilAccepted();
};

// ---- pyramid (PYRAMID)
class SOLIDCOMMANDS_API PyramidJig : public SolidJig {
public:
  explicit PyramidJig(OdDbDatabase* database);
  DragStatus sampler() override;
  bool update() override;
  int32_t setBasePoint(const OdGePoint3d& wcsPoint, uint32_t sides);
  int32_t drag();
  OdGeMatrix3d placement();

  PreviewPolyline m_base, m_axis;
  OdGeMatrix3d m_frame;
  OdGePoint3d m_current, m_edgeStart, m_radiusPoint, m_raw, m_centre, m_twoPointFirst, m_twoPointSecond;
  uint32_t m_sides = 4;
  int32_t m_mode = 2;  // 12 inscribed, 13 circumscribed, 14 edge, 4/5 height, 10/11 2Point, 15 axis end
  double m_angle = 0.0, m_height = 0.0;
  bool m_fresh = true;
  OdGeVector3d m_axisDir;
  double m_radius = 0.0;
  bool m_typed = false;
  OdGePoint3d m_savedCurrent;
  double m_typedValue = 0.0;
  bool m_circumscribed = true;

private:
  void setAngleFrom(const OdGePoint3d& m);
};
