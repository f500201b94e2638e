// The kit started once per test program with PvReoBase.orx loaded through the dynamic linker and the
// shape classes registered as the formwork plug-in registers them; an owner entity that files shapes the
// way the formwork owners do.
#pragma once

#include <gtest/gtest.h>

#include "DbDatabase.h"
#include "DbMemoryFiler.h"
#include "TZStringArray.h"
#include "YlShArc.h"
#include "YlShCircle.h"
#include "YlShEllipse.h"
#include "YlShLine.h"
#include "YlShPoint.h"
#include "YlShPolyline.h"
#include "test_owner.h"

class ShapesEnvironment : public ::testing::Environment {
 public:
  void SetUp() override;
  void TearDown() override;
};

// A strict memory filer of the given type.
OdDbMemoryFilerPtr newFiler(OdDb::FilerType type = OdDb::kFileFiler);
// Rewinds a written filer for reading.
void rewind(OdDbMemoryFiler* f);
// Writes the shape's block and reads it into a new default instance of its class.
YlShEntityPtr blockRoundTrip(const YlShEntity* shape, OdResult* status = nullptr);
// A block of the shape with its class version (third Int32 after the graphic block) replaced.
std::vector<OdUInt8> blockWithVersion(const YlShEntity* shape, OdInt32 marker, OdInt32 version);

// Gtest printers and comparisons.
::testing::AssertionResult near3(const OdGePoint3d& a, const OdGePoint3d& b, double tol = 1e-9);
::testing::AssertionResult near3(const OdGeVector3d& a, const OdGeVector3d& b, double tol = 1e-9);
