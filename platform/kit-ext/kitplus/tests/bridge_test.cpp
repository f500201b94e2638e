// The modeler geometry bridge with a storage of its own, as the host gives one: bodies created from a
// stream land in the storage, are written out from it and leave the module empty between calls; the
// registration of the two classes, the version answers and the failures.
#include <gtest/gtest.h>

#include <string>

#include "Db3dSolid.h"
#include "KitPlus.h"
#include "OdError.h"
#include "OvModelerGeometry.h"
#include "RxObjectImpl.h"

namespace {

std::string textOf(OdStreamBuf* stream) {
  std::string text(std::size_t(stream->length()), '\0');
  stream->rewind();
  if (!text.empty()) stream->getBytes(text.data(), OdUInt32(text.size()));
  return text;
}

OdMemoryStreamPtr streamOf(const std::string& text) {
  OdMemoryStreamPtr stream = OdMemoryStream::createNew();
  if (!text.empty()) stream->putBytes(text.data(), OdUInt32(text.size()));
  stream->rewind();
  return stream;
}

// The host's geometry: the body stream kept as text.
struct StoredGeometry : OvModelerGeometry {
  std::string stored;
  int storedTypeVer = -1;
  mutable int loads = 0;
  void storeBodyStream(OdStreamBuf* stream, int typeVer) override {
    stored = textOf(stream);
    storedTypeVer = typeVer;
  }
  void loadBodyStream(OdStreamBufPtr& stream, int reserved) const override {
    EXPECT_EQ(reserved, 0);
    ++loads;
    stream = streamOf(stored);
  }
  int storedBodyStreamVersion() const override { return 77; }
};

struct Creator : OvModelerGeometryCreator {
  bool give = true;
  void createModelerGeometry(OdModelerGeometryPtr& geometry) override {
    if (give) geometry = OdRxObjectImpl<StoredGeometry>::createObject();
  }
};

class Bridge : public ::testing::Test {
protected:
  void SetUp() override { KitPlus::initialize(); }
  void TearDown() override { KitPlus::uninitialize(); }
  OdStaticRxObject<Creator> creator;

  // The SAT of boxes of the sizes, as one stream.
  std::string boxes(std::initializer_list<double> sizes) {
    OdArray<OdDbEntityPtr> solids;
    for (double size : sizes) {
      OdDb3dSolidPtr solid = OdDb3dSolid::createObject();
      EXPECT_EQ(solid->createBox(size, size, size), eOk);
      solid->transformBy(OdGeMatrix3d::translation(OdGeVector3d(3 * size, 0, 0)));
      solids.push_back(OdDbEntityPtr(solid.get()));
    }
    OdMemoryStreamPtr sat = OdMemoryStream::createNew();
    EXPECT_EQ(creator.createSat(solids, sat.get(), 700), eOk);
    return textOf(sat.get());
  }
};

TEST_F(Bridge, BodiesLandInTheStorageAndAreWrittenFromIt) {
  const std::string sat = boxes({1.0, 2.0});
  ASSERT_FALSE(sat.empty());
  OdArray<OdModelerGeometryPtr> models;
  ASSERT_EQ(creator.createModeler(models, streamOf(sat).get()), eOk);
  ASSERT_EQ(models.size(), 2u);
  for (const OdModelerGeometryPtr& model : models) {
    StoredGeometry* g = static_cast<StoredGeometry*>(model.get());
    EXPECT_FALSE(g->stored.empty());
    EXPECT_EQ(g->storedTypeVer, 0x20002BC);
    EXPECT_TRUE(g->modeler()->hasNoBody()) << "the module holds no body between calls";
    EXPECT_EQ(g->modeler()->owner(), g);
    EXPECT_EQ(g->getStoredStreamVersion(), 77) << "an empty module object cannot tell: the storage answers";

    OdMemoryStreamPtr written = OdMemoryStream::createNew();
    ASSERT_EQ(g->out(written.get(), 700), eOk);
    EXPECT_EQ(g->loads, 1);
    EXPECT_TRUE(g->modeler()->hasNoBody()) << "loaded for the call only";
    // What was written is a body the module reads again.
    OdRxObjectImpl<OdModelerGeometryNRImpl> back;
    written->rewind();
    int version = 0;
    EXPECT_EQ(back.in(written.get(), &version), eOk);
    EXPECT_FALSE(back.hasNoBody());
    EXPECT_EQ(version, 700);
  }
  // Both bodies written as one again, and read as two.
  OdMemoryStreamPtr together = OdMemoryStream::createNew();
  ASSERT_EQ(creator.createSat(models, together.get(), 700), eOk);
  OdArray<OdModelerGeometryPtr> again;
  together->rewind();
  ASSERT_EQ(creator.createModeler(again, together.get()), eOk);
  EXPECT_EQ(again.size(), 2u);

  // A body read straight into the geometry's module object tells its own version.
  StoredGeometry* first = static_cast<StoredGeometry*>(models[0].get());
  ASSERT_EQ(first->in(streamOf(sat).get()), eOk);
  EXPECT_EQ(first->getStoredStreamVersion(), 700);
}

TEST_F(Bridge, FailuresWriteNothingAndAddNothing) {
  OdRxObjectImpl<StoredGeometry> broken;
  broken.stored = "not a body";
  OdMemoryStreamPtr target = OdMemoryStream::createNew();
  EXPECT_NE(broken.out(target.get(), 700), eOk);
  EXPECT_EQ(target->length(), 0u);
  EXPECT_TRUE(broken.modeler()->hasNoBody());

  OdArray<OdModelerGeometryPtr> models;
  EXPECT_NE(creator.createModeler(models, streamOf("garbage\n").get()), eOk);
  EXPECT_TRUE(models.isEmpty());
  creator.give = false;
  EXPECT_EQ(creator.createModeler(models, streamOf(boxes({1.0})).get()), eOk);
  EXPECT_TRUE(models.isEmpty()) << "no geometry from the host: nothing added";
  OdArray<OdModelerGeometryPtr> none;
  EXPECT_NE(creator.createSat(none, target.get(), 700), eOk);
}

TEST_F(Bridge, TheModuleObjectCountsItsOwnReferences) {
  OdRxObjectImpl<StoredGeometry> g;
  OvModelerGeometryImpl* impl = g.modeler();
  EXPECT_EQ(impl->numRefs(), 1);
  impl->addRef();
  EXPECT_EQ(impl->numRefs(), 2);
  impl->release();
  EXPECT_EQ(impl->numRefs(), 1);
  EXPECT_EQ(creator.modeler()->numRefs(), 1);
  creator.modeler()->release();  // the creator's own is not counted
  EXPECT_EQ(creator.modeler()->owner(), &creator);
}

TEST(KitPlusBridge, RegistrationAndTheBinaryFormThreshold) {
  EXPECT_EQ(OvModelerGeometry::desc(), nullptr);
  try {
    OvModelerGeometry::createObject();
    ADD_FAILURE() << "no class, no object";
  } catch (const OdError& e) {
    EXPECT_EQ(e.code(), 255);
  }
  KitPlus::initialize();
  ASSERT_NE(OvModelerGeometry::desc(), nullptr);
  EXPECT_EQ(OvModelerGeometry::desc()->name(), OdString(u"OvModelerGeometry"));
  EXPECT_EQ(OvModelerGeometry::desc()->myParent(), OdModelerGeometry::desc());
  EXPECT_EQ(OvModelerGeometryCreator::desc()->myParent(), OdModelerGeometryCreator::desc());
  EXPECT_TRUE(OvModelerGeometry::createObject().isNull()) << "registered without a constructor";
  try {
    KitPlus::initialize();
    ADD_FAILURE() << "registered twice";
  } catch (const OdError& e) {
    EXPECT_EQ(e.code(), 313);
  }
  KitPlus::uninitialize();
  EXPECT_EQ(OvModelerGeometry::desc(), nullptr);
  EXPECT_EQ(OvModelerGeometryCreator::desc(), nullptr);
  try {
    KitPlus::uninitialize();
    ADD_FAILURE() << "taken off twice";
  } catch (const OdError& e) {
    EXPECT_EQ(e.code(), 255);
  }

  const struct {
    int typeVer;
    bool flag, needed;
  } cases[] = {{20799, true, false}, {20800, true, true}, {0, false, true}, {0, true, false},
               {0x1000000 | 20799, true, false}, {0x20002BC, true, false}, {20799, false, true}};
  for (const auto& c : cases)
    EXPECT_EQ(OvModelerGeometryCreator::isABNeeded(c.typeVer, c.flag), c.needed) << std::hex << c.typeVer << ' ' << c.flag;
}

}  // namespace
