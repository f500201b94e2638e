// The host's drawing service: what the drawing surface of the active window draws on the host's behalf.
#pragma once

#include "Ge/GePoint3d.h"
#include "Ge/GeVector3d.h"
#include "GiDrawable.h"
#include "OvGs.h"

// Where the host's marker glyph stands.
struct OvGsMarkerData {
  OdGePoint3d position;
};

class IOrvaDraw {
public:
  virtual void drawPath(const OvArray<OdGiDrawable*>* drawables, OvArray<OdDbObjectId> ids, bool highlight) = 0;
  virtual void drawDrawables(const OvArray<OdGiDrawable*>* drawables, int kind, bool update) = 0;
  virtual void drawDrawable(OdGiDrawable* drawable, int kind, bool update) = 0;
  virtual void drawTransientLine(const OdGePoint3d& from, const OdGePoint3d& to, int colorIndex, bool highlight) = 0;
  virtual void drawTransientArc(int colorIndex, const OdGePoint3d& center, const OdGeVector3d& normal, double radius,
                                double startAngle, double endAngle, bool highlight) = 0;
  virtual void showMarkerIcon(const OvGsMarkerData* marker, bool show) = 0;

protected:
  ~IOrvaDraw() = default;
};
