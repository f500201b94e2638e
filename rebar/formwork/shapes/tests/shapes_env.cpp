#include "shapes_env.h"

#include "OdaKit.h"
#include "RxDictionary.h"
#include "RxDynamicLinker.h"

namespace {
OdRxModulePtr g_module;
}

void ShapesEnvironment::SetUp() {
  odInitialize(nullptr);
  g_module = odrxDynamicLinker()->loadModule(OdString(u"PvReoBase.orx"), false);
  ASSERT_FALSE(g_module.isNull());
  registerShapeClasses();
}

void ShapesEnvironment::TearDown() {
  unregisterShapeClasses();
  g_module.release();
  odrxDynamicLinker()->unloadModule(OdString(u"PvReoBase.orx"));
}

static ::testing::Environment* const g_env = ::testing::AddGlobalTestEnvironment(new ShapesEnvironment);

OdDbMemoryFilerPtr newFiler(OdDb::FilerType type) {
  OdDbMemoryFilerPtr f = OdDbMemoryFiler::createObject();
  f->setStrict(true);
  f->setFilerType(type);
  return f;
}

void rewind(OdDbMemoryFiler* f) {
  std::vector<OdUInt8> data = f->data();
  f->setData(data);
}

YlShEntityPtr blockRoundTrip(const YlShEntity* shape, OdResult* status) {
  OdDbMemoryFilerPtr f = newFiler();
  shape->grDwgOutFields(f.get());
  rewind(f.get());
  YlShEntityPtr copy = YlShEntity::cast(shape->isA()->create());
  const OdResult r = copy->grDwgInFields(f.get());
  if (status) *status = r;
  EXPECT_TRUE(f->atEnd() || r != eOk);
  return copy;
}

std::vector<OdUInt8> blockWithVersion(const YlShEntity* shape, OdInt32 marker, OdInt32 version) {
  // Rewrite field by field: the graphic block, then the frame with the given values, then the rest.
  OdDbMemoryFilerPtr in = newFiler();
  shape->grDwgOutFields(in.get());
  rewind(in.get());
  OdDbMemoryFilerPtr out = newFiler();
  out->wrInt32(in->rdInt32());
  out->wrSoftPointerId(in->rdSoftPointerId());
  out->wrDouble(in->rdDouble());
  out->wrInt16(in->rdInt16());
  out->wrInt16(in->rdInt16());
  out->wrSoftPointerId(in->rdSoftPointerId());
  in->rdInt32();
  in->rdInt32();
  out->wrInt32(marker);
  out->wrInt32(version);
  const OdUInt64 rest = in->tell();
  std::vector<OdUInt8> data = out->data();
  data.insert(data.end(), in->data().begin() + static_cast<std::ptrdiff_t>(rest), in->data().end());
  return data;
}

::testing::AssertionResult near3(const OdGePoint3d& a, const OdGePoint3d& b, double tol) {
  if (a.distanceTo(b) <= tol) return ::testing::AssertionSuccess();
  return ::testing::AssertionFailure() << "(" << a.x << ", " << a.y << ", " << a.z << ") vs (" << b.x << ", " << b.y
                                       << ", " << b.z << ")";
}

::testing::AssertionResult near3(const OdGeVector3d& a, const OdGeVector3d& b, double tol) {
  return near3(OdGePoint3d::kOrigin + a, OdGePoint3d::kOrigin + b, tol);
}
