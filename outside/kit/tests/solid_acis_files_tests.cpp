// SAT files of modeler entities through Modeler.dll (found in the kit's own folder): a solid and a region
// out and back with a face colour, and what is refused before the modeler is asked.
#include <gtest/gtest.h>

#include <unistd.h>

#include <filesystem>

#include "Db3dSolid.h"
#include "DbBody.h"
#include "DbCmColor.h"
#include "DbLine.h"

namespace fs = std::filesystem;

TEST(SolidAcisFiles, SolidAndRegionOutAndBackWithAFaceColour) {
  const fs::path dir = fs::temp_directory_path() / ("orva-kit-sat-" + std::to_string(::getpid()));
  fs::create_directories(dir);
  const OdString file((dir / "two.sat").string().c_str());
  OdDb3dSolidPtr box = OdDb3dSolid::createObject();
  ASSERT_EQ(box->createBox(2, 3, 4), eOk);
  OdCmColor red;
  red.setColorIndex(1);
  ASSERT_EQ(box->setSubentColor(OdDbSubentId(OdDb::kFaceSubentType, 2), red), eOk);
  OdRxObjectPtrArray sides, regions;
  const OdGePoint3d corners[] = {{0, 0, 0}, {1, 0, 0}, {0, 1, 0}};
  for (int i = 0; i < 3; ++i) {
    OdDbLinePtr side = OdDbLine::createObject();
    side->setStartPoint(corners[i]);
    side->setEndPoint(corners[(i + 1) % 3]);
    sides.push_back(side);
  }
  ASSERT_EQ(OdDbRegion::createFromCurves(sides, regions), eOk);
  OdDbEntityPtrArray out;
  out.append(box);
  out.append(OdDbEntity::cast(regions[0]));
  ASSERT_EQ(OdDbBody::acisOut(file, out, 0x1000000 + 700), eOk);

  OdDbEntityPtrArray back;
  ASSERT_EQ(OdDbBody::acisIn(file, back), eOk);
  ASSERT_EQ(back.size(), 2u);
  OdDb3dSolidPtr solid = OdDb3dSolid::cast(back[0]);
  ASSERT_FALSE(solid.isNull());
  double volume = 0;
  ASSERT_EQ(solid->getVolume(volume), eOk);
  EXPECT_NEAR(volume, 24, 1e-9);
  OdCmColor colour;
  ASSERT_EQ(solid->getSubentColor(OdDbSubentId(OdDb::kFaceSubentType, 2), colour), eOk);
  EXPECT_EQ(colour.colorIndex(), 1);
  OdDbRegionPtr region = OdDbRegion::cast(back[1]);
  ASSERT_FALSE(region.isNull());
  double area = 0;
  ASSERT_EQ(region->getArea(area), eOk);
  EXPECT_NEAR(area, 0.5, 1e-9);

  // Refused: an entity of another kind, no SAT-text bit, a version outside the table's, no file name.
  OdDbEntityPtrArray withLine = out;
  withLine.append(OdDbEntity::cast(sides[0]));
  const OdString other((dir / "other.sat").string().c_str());
  EXPECT_EQ(OdDbBody::acisOut(other, withLine, 0x1000000 + 700), eInvalidInput);
  EXPECT_EQ(OdDbBody::acisOut(other, out, 700), eInvalidInput);
  EXPECT_EQ(OdDbBody::acisOut(other, out, 0x1000000 + 7000), eInvalidInput);
  EXPECT_EQ(OdDbBody::acisOut(OdString(), out, 0x1000000 + 700), eInvalidInput);
  EXPECT_FALSE(fs::exists(dir / "other.sat"));
  EXPECT_EQ(OdDbBody::acisIn(other, back), eInvalidInput);
  EXPECT_TRUE(back.isEmpty());
  fs::remove_all(dir);
}
