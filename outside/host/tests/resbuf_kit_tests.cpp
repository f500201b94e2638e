// Host result buffers turned into the kit's: each value kind keeps its group and value.
#include <gtest/gtest.h>

#include "OvResbuf.h"

TEST(ResbufToKit, KindsKeepTheirValues) {
  const sds_point p = {1, 2, 3};
  const char bytes[] = {7, 8};
  const sds_binary chunk = {2, const_cast<char*>(bytes)};
  sds_resbuf* chain = sds_buildlist(60, 70000, 1, u"text", 40, 2.5, 10, p, 90, 123456, 290, 1, 310, &chunk,
                                    5, u"1F", RTSHORT, 4, 0);
  const OdResBufPtr kit = ConvertResbufSDSToOd(chain, nullptr);
  sds_relrb(chain);
  OdResBufPtr rb = kit;
  ASSERT_FALSE(rb.isNull());
  EXPECT_EQ(rb->restype(), 60);
  EXPECT_EQ(rb->getInt16(), static_cast<OdInt16>(70000));
  rb = rb->next();
  EXPECT_EQ(rb->getString(), OdString(u"text"));
  rb = rb->next();
  EXPECT_DOUBLE_EQ(rb->getDouble(), 2.5);
  rb = rb->next();
  EXPECT_EQ(rb->getPoint3d(), OdGePoint3d(1, 2, 3));
  rb = rb->next();
  EXPECT_EQ(rb->getInt32(), 123456);
  rb = rb->next();
  EXPECT_TRUE(rb->getBool());
  rb = rb->next();
  ASSERT_EQ(rb->getBinaryChunk().length(), 2u);
  EXPECT_EQ(rb->getBinaryChunk()[1], 8);
  rb = rb->next();
  EXPECT_EQ(rb->getHandle(), OdDbHandle(OdUInt64(0x1F)));
  rb = rb->next();
  EXPECT_EQ(rb->restype(), RTSHORT);
  EXPECT_EQ(rb->getInt16(), 4);
  EXPECT_TRUE(rb->next().isNull());
  EXPECT_TRUE(ConvertResbufSDSToOd(nullptr).isNull());
}
