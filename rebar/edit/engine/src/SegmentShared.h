// What the segment steps share inside the plug-in: unit conversion of points, the prompts' texts, the user
// coordinate system and the stretch of a placed bar's vertices.
#pragma once

#include <string>

#include "EditEngine.h"

class YlRcBarReference;

namespace segsteps {

OdGePoint3d ToDrawing(const OdGePoint3d& stored);
OdGeVector3d ToDrawing(const OdGeVector3d& stored);
std::u16string TextOf(int32_t id);
OdGePoint3d ToUcs(const OdGePoint3d& world);
OdGePoint3d ToWorld(const double ucs[3]);
void CallRefresh(const SegmentEditContext& data);
// The vertices of the edited bar's definition as stored now; false when there is none or it does not open.
bool ReadEditedVertices(const SegmentEditContext& data, YlRcBarVertexArray& vertices);
// The stretch of the listed vertices by a world vector, kept in the bar plane; false when it failed (the
// stretch normal is cleared all the same).
bool Stretch(YlRcBarReference* reference, const OdArray<int32_t>& indices, const OdGeVector3d& move,
             const OdGeVector3d& planeNormal);

}  // namespace segsteps
