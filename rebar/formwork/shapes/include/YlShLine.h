// YlShLine: a straight segment with a normal used for drawing and exploding.
#pragma once

#include "YlShShapeApi.h"

class OdDbLine;

// Five reads of the segment go through two ends and a normal kept apart from them; moving an end
// leaves the normal as it was.
class PVREOFORMWORK_API YlShLine : public YlShEntity {
  ODRX_DECLARE_MEMBERS(YlShLine);

 public:
  // The default argument makes this the default constructor as well, and explicit keeps a kit line
  // pointer from turning into a shape unasked.
  explicit YlShLine(const OdDbLine* line = nullptr);
  YlShLine(const OdGePoint3d& start, const OdGePoint3d& end);
  ~YlShLine() override;

  YLSH_SHAPE_PROTOCOL
  YLSH_SHAPE_INTERSECT

  const OdGePoint3d& startPoint() const { return m_points[0]; }
  const OdGePoint3d& endPoint() const { return m_points[1]; }
  void setStartPoint(const OdGePoint3d& point);
  void setEndPoint(const OdGePoint3d& point);
  OdGeVector3d normal() const { return m_normal; }
  // Stored as given, without normalising.
  void setNormal(const OdGeVector3d& normal) { m_normal = normal; }
  OdInt32 classVersion() const { return m_classVersion; }

 private:
  OdInt32 m_classVersion = kYlShClassVersion;
  // Index 0 is the start, 1 the end.
  OdGePoint3d m_points[2];
  OdGeVector3d m_normal = OdGeVector3d::kZAxis;
};
typedef OdSmartPtr<YlShLine> YlShLinePtr;
