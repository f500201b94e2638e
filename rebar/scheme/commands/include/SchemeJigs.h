// The drag jigs of the scheme commands over the host's jig.
#pragma once

#include "DbXline.h"
#include "Ge/GePoint3d.h"
#include "Ge/GeVector3d.h"
#include "OvEd.h"
#include "PvReoBarSummaryApi.h"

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
