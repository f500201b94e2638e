// What the meshes made from curves of the drawing share: the curve sampling, the picks, the angle prompts
// and what a run holds.
#pragma once

#include <cstdint>
#include <tuple>
#include <vector>

#include "DbCurve.h"
#include "MeshCommands.h"
#include "OvEdSelectionSet.h"

namespace curvemesh {
inline bool same(const OdGePoint3d& a, const OdGePoint3d& b) { return a.isEqualTo(b, OdGeContext::gTol); }

// An integer drawing setting (SURFTAB1, SURFTAB2), 0 when it cannot be read.
int32_t setting(const OdChar* name, OdDbDatabase* database);

// The first entity of a selection, or null.
OdDbObjectId firstOf(const OvEdSelectionSet* set);

// `count` points, the first at the start parameter (backward: the end), each next one a step of
// (end - start) / divisions on, never past the far end. False when a parameter or point cannot be had.
bool sampleCurve(const OdDbCurve* curve, int32_t divisions, int32_t count, bool forward,
                 std::vector<OdGePoint3d>& points);

// The host's text of the angle at AUNITS and AUPREC.
OvString angleText(double angle, OdDbDatabase* database);
// An angle prompt: its status; Enter keeps the angle; an error raises OdEdCancel.
int32_t askAngle(const OvString& prompt, double& angle);

// Turns the points `m` times, row i by start + i * (sweep / divisions) about the axis, each appended as a
// simple vertex; the meter above 1,000 vertices, shown in steps of at least 5 %.
void appendTurnedRows(OdDbPolygonMesh* mesh, OdDbDatabase* database, const std::vector<OdGePoint3d>& points,
                      int32_t m, double start, double sweep, int32_t divisions, const OdGeVector3d& axis,
                      const OdGePoint3d& axisPoint, bool meter);

// What a run holds is let go on every way out of it: the context belongs to the host, which may end
// before the module lets its command objects go.
template <class... Held>
struct ReleasedAtEnd {
  std::tuple<Held&...> held;
  explicit ReleasedAtEnd(Held&... h) : held(h...) {}
  ~ReleasedAtEnd() {
    std::apply([](auto&... h) { (h.release(), ...); }, held);
  }
};
}  // namespace curvemesh
