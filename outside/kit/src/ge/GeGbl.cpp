#include "Ge/GeGbl.h"
#include "Ge/GeMatrix2d.h"
#include "Ge/GeMatrix3d.h"

OdGeTol OdGeContext::gTol;

const OdGeVector2d OdGeVector2d::kIdentity(0.0, 0.0);
const OdGeVector2d OdGeVector2d::kXAxis(1.0, 0.0);
const OdGeVector2d OdGeVector2d::kYAxis(0.0, 1.0);
const OdGePoint2d OdGePoint2d::kOrigin(0.0, 0.0);

const OdGeVector3d OdGeVector3d::kIdentity(0.0, 0.0, 0.0);
const OdGeVector3d OdGeVector3d::kXAxis(1.0, 0.0, 0.0);
const OdGeVector3d OdGeVector3d::kYAxis(0.0, 1.0, 0.0);
const OdGeVector3d OdGeVector3d::kZAxis(0.0, 0.0, 1.0);
const OdGePoint3d OdGePoint3d::kOrigin(0.0, 0.0, 0.0);

const OdGeScale3d OdGeScale3d::kIdentity(1.0, 1.0, 1.0);
const OdGeMatrix2d OdGeMatrix2d::kIdentity;
const OdGeMatrix3d OdGeMatrix3d::kIdentity;
