// The drag jigs of the scheme commands over the host's jig.
#pragma once

#include "DbXline.h"
#include "Ge/GePoint3d.h"
#include "Ge/GeVector3d.h"
#include "OvEd.h"
#include "PvReoBarSummaryApi.h"

class YlRcBarSummary;
class YlShBarDescription;
class TZDataItemingBar;
struct SchemePlacement;
struct SchemeSettings;
struct SchemeLineSettings;

// A new scheme dragged to its place (target 0), then its bubble to its place and angle (target 1); input 0
// asks a point, 1 an angle. "DBOX" ends any of its drags with the first keyword. Neither the scheme nor
// the bubble is the jig's.
class PVREOBARSUMMARY_API TZDragScheme : public OvEdJig {
public:
  TZDragScheme();
  void setup(SchemePlacement* placement, SchemeSettings* settings, SchemeLineSettings* lines,
             TZDataItemingBar* itemSettings);
  void setHeadAtStart(bool atStart) { m_headAtStart = atStart; }
  YlRcBarSummary* scheme() const { return m_scheme; }
  void setAngles(double angle) { m_angle = m_defaultAngle = angle; }
  // The scheme moved so that its head (or, at a cut in orthogonal mode, its head base point snapped onto the
  // cut's lines) follows the scheme point.
  void moveScheme();

  DragStatus sampler() override;
  bool update() override;
  OdDbEntity* entity() const override;

  bool m_headAtStart = true;
  int32_t m_target = 0;
  int32_t m_input = 0;
  YlRcBarSummary* m_scheme = nullptr;
  YlShBarDescription* m_bubble = nullptr;
  OdGePoint3d m_schemePoint, m_bubblePoint;
  double m_angle = 0.0, m_defaultAngle = 0.0;
  SchemePlacement* m_placement = nullptr;
  SchemeSettings* m_settings = nullptr;
  SchemeLineSettings* m_lines = nullptr;
  TZDataItemingBar* m_itemSettings = nullptr;
  bool m_atCut = false;
  OdGePoint3d m_cutPoint;
  OdGeVector3d m_snap1 = OdGeVector3d::kXAxis, m_snap2 = OdGeVector3d::kYAxis;
};

// A construction line of fixed direction dragged through the cursor; the picked point.
class PVREOBARSUMMARY_API TZXlineJig : public OvEdJig {
public:
  // At most 299 characters of the prompt are kept.
  TZXlineJig(const OdGeVector3d& direction, const char16_t* prompt);
  // True when the drag ended normally.
  bool run();
  const OdGePoint3d& point() const { return m_point; }

  DragStatus sampler() override;
  bool update() override;
  OdDbEntity* entity() const override;

private:
  char16_t m_prompt[300] = {};
  OdDbXlinePtr m_line;  // only while run() drags
  OdGePoint3d m_point;
  OdGeVector3d m_direction;
};

// The dialog library's direction pick: an xline at the angle (UCS X based; the world's when the UCS stands
// upright) dragged until a point is picked. The point (z 0, the origin when cancelled at once); 1 picked.
extern "C" PVREOBARSUMMARY_API int32_t dragXline(double angle, const char16_t* prompt, double point[3]);
