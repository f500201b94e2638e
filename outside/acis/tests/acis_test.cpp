#include <gtest/gtest.h>

#include "acis.h"
#include "acis_test.h"

TEST(Acis, BlockFaces) {
  BODY* b = nullptr;
  ASSERT_TRUE(api_solid_block(SPAposition(0, 0, 0), SPAposition(2, 2, 2), b).ok());
  ENTITY_LIST f, e, v;
  api_get_faces(b, f);
  api_get_edges(b, e);
  api_get_vertices(b, v);
  EXPECT_EQ(6, f.count());
  EXPECT_EQ(12, e.count());
  EXPECT_EQ(8, v.count());
  api_del_entity(b);
}
