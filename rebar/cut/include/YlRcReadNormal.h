// A plane filed as its point and normal, read back as the plane made of them.
#pragma once

#include <cstring>

#include "Ge/GePlane.h"
#include "Ge/GePoint3d.h"
#include "Ge/GeVector3d.h"

// The normal a plane's record held, and the normal the plane made of it answers (zero: none read).
// A plane made of a point and a normal answers a normal that may differ in its last bits, and one made of
// that differs again: a plane that still answers, bit for bit, the normal its read gave files the normal
// read, so that reading and filing again gives the same bytes. A plane turned since, however little,
// files the normal it answers.
struct YlRcReadNormal {
  OdGeVector3d filed, answered;
};

// The normal a plane files.
inline OdGeVector3d NormalToFile(const OdGePlane& plane, const YlRcReadNormal& read) {
  const OdGeVector3d normal = plane.normal();
  const double now[3] = {normal.x, normal.y, normal.z};
  const double was[3] = {read.answered.x, read.answered.y, read.answered.z};
  return std::memcmp(now, was, sizeof now) == 0 ? read.filed : normal;
}

// The plane made of a point and a normal as read, the normal kept with the one the plane answers. A zero
// normal makes no plane: the plane and what it keeps stay as they were.
inline void SetPlaneAsRead(OdGePlane& plane, YlRcReadNormal& read, const OdGePoint3d& origin,
                           const OdGeVector3d& normal) {
  if (normal.isZeroLength()) return;
  plane.set(origin, normal);
  read = {normal, plane.normal()};
}

// The plane as reading back what it files makes it. A plane set or moved by a command is kept so: it has
// the very bits U and REDO, or a save and an open, give it back, and what is computed on it is the same
// then. A plane already in that form stays as it is.
inline void KeepPlaneAsRead(OdGePlane& plane, YlRcReadNormal& read) {
  SetPlaneAsRead(plane, read, plane.pointOnPlane(), NormalToFile(plane, read));
}
