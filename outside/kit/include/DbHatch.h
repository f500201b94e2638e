// OdDbHatch: a filled or patterned area bounded by loops in the plane of the normal at the elevation.
// A loop is either a polyline (2D vertices with bulges, closed) or a chain of 2D edges (line segments,
// circular and elliptical arcs, NURBS curves) given as geometry curves that the hatch then owns.
#pragma once

#include <cmath>
#include <memory>
#include <utility>
#include <vector>

#include "DbCmColor.h"
#include "DbEntity.h"
#include "Ge/GeDoubleArray.h"
#include "Ge/GePoint2dArray.h"
#include "Ge/GeVector2d.h"

class OdGeCurve2d;
class OdGeMatrix3d;

typedef OdArray<OdGeCurve2d*> EdgeArray;


class ORVA_KIT_API OdDbHatch : public OdDbEntity {
  ODRX_DECLARE_MEMBERS(OdDbHatch);

public:
  enum HatchLoopType {
    kDefault = 0, kExternal = 1, kPolyline = 2, kDerived = 4, kTextbox = 8, kOutermost = 0x10,
    kNotClosed = 0x20, kSelfIntersecting = 0x40, kTextIsland = 0x80, kDuplicate = 0x100,
  };
  enum HatchPatternType { kUserDefined = 0, kPreDefined = 1, kCustomDefined = 2 };
  enum HatchStyle { kNormal = 0, kOuter = 1, kIgnore = 2 };
  enum HatchEdgeType { kLine = 1, kCirArc = 2, kEllArc = 3, kSpline = 4 };
  enum HatchObjectType { kHatchObject = 0, kGradientObject = 1 };
  enum GradientPatternType { kPreDefinedGradient = 0, kUserDefinedGradient = 1 };

  OdDbHatch();
  ~OdDbHatch() override;

  double elevation() const;
  void setElevation(double elevation);
  OdGeVector3d normal() const;
  void setNormal(const OdGeVector3d& normal);
  bool associative() const;
  void setAssociative(bool associative);
  HatchStyle hatchStyle() const;
  void setHatchStyle(HatchStyle style);

  OdString patternName() const;
  HatchPatternType patternType() const;
  // "SOLID" makes a solid fill.
  void setPattern(HatchPatternType type, const OdString& name);
  bool isSolidFill() const;
  double patternAngle() const;
  void setPatternAngle(double angle);
  double patternScale() const;
  void setPatternScale(double scale);
  double patternSpace() const;
  void setPatternSpace(double space);
  bool patternDouble() const;
  void setPatternDouble(bool isDouble);

  HatchObjectType hatchObjectType() const;
  void setHatchObjectType(HatchObjectType type);
  bool isGradient() const { return hatchObjectType() == kGradientObject; }
  GradientPatternType gradientType() const;
  OdString gradientName() const;
  void setGradient(GradientPatternType type, const OdString& name);
  // count colours with their positions (0 .. 1); a null array with a count gives eInvalidInput.
  void setGradientColors(unsigned int count, const OdCmColor* colors, const double* values);
  void setGradientColors(unsigned int count, const OdCmColor* colors, const float* values);
  void getGradientColors(OdArray<OdCmColor>& colors, OdArray<double>& values) const;
  // The fill's angle (radians), its shift of the centre (0 .. 1) and the tint of a one-colour fill
  // (0 .. 1); values that are not finite give eInvalidInput.
  double gradientAngle() const;
  void setGradientAngle(double angle);
  double gradientShift() const;
  void setGradientShift(double shift);
  double shadeTintValue() const;
  void setShadeTintValue(double tint);

  // Seed points in the plane; setSeedPointAt at numSeedPoints() appends, beyond throws eInvalidIndex.
  int numSeedPoints() const;
  OdGePoint2d getSeedPointAt(int index) const;
  void setSeedPointAt(int index, const OdGePoint2d& point);
  void removeSeedPointAt(int index);

  // The lines of the pattern: angle, base point, offset from one line to the next and dashes (none:
  // continuous). A user-defined pattern has one line at the pattern angle spaced by the pattern space, two
  // crossed when doubled; a solid fill has none. A predefined or custom pattern has the lines the file it
  // was read from gave (the kit has no pattern library: one made here, or renamed, has none); they turn
  // and scale with the pattern's angle and scale and with the hatch. Index checks: OdError(eInvalidIndex).
  int numPatternDefinitions() const;
  void getPatternDefinitionAt(int index, double& angle, double& baseX, double& baseY, double& offsetX,
                              double& offsetY, OdGeDoubleArray& dashes) const;
  // The boundary objects of an associative hatch. Held in memory only: the drawing file and the filers
  // do not carry them.
  void getAssocObjIds(OdDbObjectIdArray& ids) const {
    assertReadEnabled();
    ids = m_assocIds;
  }
  void appendAssocObjIds(const OdDbObjectIdArray& ids) {
    assertWriteEnabled();
    m_assocIds.append(ids);
  }
  void removeAssocObjIds() {
    assertWriteEnabled();
    m_assocIds.clear();
  }

  int numLoops() const;
  OdInt32 loopTypeAt(int index) const;
  // A polyline loop: vertices and one bulge per vertex (or none); fewer than two vertices give
  // OdError(eInvalidInput). loopType gets kPolyline.
  void appendLoop(OdInt32 loopType, const OdGePoint2dArray& vertices, const OdGeDoubleArray& bulges);
  // An edge loop; the hatch takes the curves (made with new). An empty loop throws eInvalidInput.
  void appendLoop(OdInt32 loopType, const EdgeArray& edges);
  // Index checks: OdError(eInvalidIndex). getLoopAt of the other form of loop throws eInvalidInput.
  void getLoopAt(int index, OdInt32& loopType, OdGePoint2dArray& vertices, OdGeDoubleArray& bulges) const;
  // The hatch keeps owning the curves handed out.
  void getLoopAt(int index, OdInt32& loopType, EdgeArray& edges) const;
  void removeLoopAt(int index);
  // Area of the loops: the external ones counted positive, the others subtracted.
  OdResult getArea(double& area) const;

  OdResult subTransformBy(const OdGeMatrix3d& xform) override;
  OdResult subGetGeomExtents(OdGeExtents3d& extents) const override;
  bool subWorldDraw(OdGiWorldDraw* worldDraw) const override;

  OdResult dwgInFields(OdDbDwgFiler* filer) override;
  void dwgOutFields(OdDbDwgFiler* filer) const override;
  OdResult dxfInFields(OdDbDxfFiler* filer) override;
  void dxfOutFields(OdDbDxfFiler* filer) const override;

  struct Loop;

private:
  OdGeVector3d m_normal = OdGeVector3d(0.0, 0.0, 1.0);
  double m_elevation = 0.0;
  bool m_associative = false;
  HatchStyle m_style = kNormal;
  HatchPatternType m_patternType = kPreDefined;
  OdString m_patternName = OdString(u"SOLID");
  double m_patternAngle = 0.0;
  double m_patternScale = 1.0;
  double m_patternSpace = 1.0;
  bool m_patternDouble = false;
  std::vector<std::shared_ptr<Loop>> m_loops;
  struct PatternLine {
    double angle = 0.0;
    OdGePoint2d base;
    OdGeVector2d offset;
    OdGeDoubleArray dashes;
  };
  std::vector<PatternLine> m_patternLines;  // a predefined or custom pattern's, as its file gave them
  HatchObjectType m_objectType = kHatchObject;
  GradientPatternType m_gradientType = kPreDefinedGradient;
  OdString m_gradientName;
  OdArray<OdCmColor> m_gradientColors;
  OdArray<double> m_gradientValues;
  double m_gradientAngle = 0.0;
  double m_gradientShift = 0.0;
  double m_gradientTint = 0.0;
  OdGePoint2dArray m_seedPoints;
  OdDbObjectIdArray m_assocIds;
};
typedef OdSmartPtr<OdDbHatch> OdDbHatchPtr;

// The lines a picture draws for a pattern, one family per definition line: a user-defined pattern's lines
// at its angle, its space apart, crossed when doubled; a predefined or custom one's lines as its file gave
// them. A pattern with no definition lines (a predefined or custom one made here) shows parallel lines at 45 degrees to the pattern angle, an eighth of an inch
// apart at scale 1, one of them through the origin of the hatch's plane. They are laid out in that plane
// (so a hatch facing -Z shows them mirrored, as other programs draw it), then taken through toOutput (from
// the world to the picture) with Z dropped: one line passes through `through`, runs along the unit
// `direction`, and the next lies `step` across. Dashes are not drawn: every line is continuous.
struct OdDbHatchShownLines {
  OdGePoint2d through;
  OdGeVector2d direction;
  double step = 0.0;
  OdGeVector2d across() const { return OdGeVector2d(-direction.y, direction.x); }
};
// The lines of a family, `every` apart (its step, or wider where a picture keeps them apart), that cross
// the box from lo to hi, each cut to the box. At most `most` of them: a family denser than that across
// the box is drawn that many lines across it, further apart.
ORVA_KIT_API void odDbHatchLinesInBox(const OdDbHatchShownLines& family, const OdGePoint2d& lo,
                                      const OdGePoint2d& hi, double every, int most,
                                      std::vector<std::pair<OdGePoint2d, OdGePoint2d>>& lines);
// The families that show; none when the hatch's plane is seen edge on (false).
ORVA_KIT_API bool odDbHatchShownLines(const OdDbHatch* hatch, const OdGeMatrix3d& toOutput,
                                      std::vector<OdDbHatchShownLines>& families);
