#include <gtest/gtest.h>

#include "MdModeler.h"

TEST(Modeler, Box) {
  IModeler* m = createModeler();
  ASSERT_NE(nullptr, m);
  ENTITY* box = nullptr;
  EXPECT_EQ(1, m->createBox(SPAposition(0, 0, 0), OdGePoint3d(2, 2, 2), nullptr, 256, box));
  m->deleteEntity(box);
}
