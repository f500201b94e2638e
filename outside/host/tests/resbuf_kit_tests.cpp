// Host result buffers turned into the kit's: each value kind keeps its group and value.
#include <gtest/gtest.h>

#include "OvResbuf.h"

// Builds host chains with sds_buildlist, converts them with ConvertResbufSDSToOd and walks the
// result node by node in the order the pairs were written; the second test also converts that
// result back with ConvertResbufOdToSDS and walks it again. The source chain is released right
// after the conversion, so the checks that follow also show that the kit chain does not lean on
// its memory. In both directions a null input gives a null result.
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
  // Group 60 holds 16 bits, so the 70000 put in comes out as 70000 - 65536 = 4464.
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
  // The handle text is read as hexadecimal: "1F" becomes 0x1F, which is 31.
  EXPECT_EQ(rb->getHandle(), OdDbHandle(OdUInt64(0x1F)));
  rb = rb->next();
  EXPECT_EQ(rb->restype(), RTSHORT);
  EXPECT_EQ(rb->getInt16(), 4);
  EXPECT_TRUE(rb->next().isNull());
  EXPECT_TRUE(ConvertResbufSDSToOd(nullptr).isNull());
}

// And back: a host chain from the kit's keeps every group and value (handles as their texts).
TEST(ResbufToKit, KitChainsComeBackAsHostChains) {
  const sds_point p = {1, 2, 3};
  const char bytes[] = {7, 8};
  const sds_binary chunk = {2, const_cast<char*>(bytes)};
  sds_resbuf* chain = sds_buildlist(60, 7, 1, u"text", 40, 2.5, 10, p, 90, 123456, 290, 1, 310, &chunk, 1005,
                                    u"1F", 1071, -5, 1070, 3, 0);
  const OdResBufPtr kit = ConvertResbufSDSToOd(chain, nullptr);
  sds_relrb(chain);
  sds_resbuf* back = ConvertResbufOdToSDS(kit.get());
  const sds_resbuf* rb = back;
  ASSERT_NE(rb, nullptr);
  EXPECT_EQ(rb->restype, 60);
  EXPECT_EQ(rb->resval.rint, 7);
  rb = rb->rbnext;
  EXPECT_EQ(std::u16string(rb->resval.rstring), u"text");
  rb = rb->rbnext;
  EXPECT_DOUBLE_EQ(rb->resval.rreal, 2.5);
  rb = rb->rbnext;
  EXPECT_EQ(rb->resval.rpoint[2], 3.0);
  rb = rb->rbnext;
  EXPECT_EQ(rb->resval.rlong, 123456);
  rb = rb->rbnext;
  // The flag of group 290, a bool on the kit's side, comes back in the integer member, true as 1.
  EXPECT_EQ(rb->resval.rint, 1);
  rb = rb->rbnext;
  ASSERT_EQ(rb->resval.rbinary.clen, 2);
  EXPECT_EQ(rb->resval.rbinary.buf[1], 8);
  rb = rb->rbnext;
  EXPECT_EQ(rb->restype, 1005);
  EXPECT_EQ(std::u16string(rb->resval.rstring), u"1F");
  rb = rb->rbnext;
  EXPECT_EQ(rb->restype, 1071);
  EXPECT_EQ(rb->resval.rlong, -5);
  rb = rb->rbnext;
  EXPECT_EQ(rb->restype, 1070);
  EXPECT_EQ(rb->resval.rint, 3);
  EXPECT_EQ(rb->rbnext, nullptr);
  // The chain from the back conversion belongs to the caller and needs its own release; kit is a
  // smart pointer and lets go by itself.
  sds_relrb(back);
  EXPECT_EQ(ConvertResbufOdToSDS(nullptr), nullptr);
}
