// The cut line mark's record: every field read and written back as it was, versions 0 to 2 alike, a newer
// one left to a proxy, a damaged one refused without touching the mark.
#include <gtest/gtest.h>

#include <vector>

#include "DbFile.h"
#include "DbMemoryFiler.h"
#include "RxDynamicLinker.h"
#include "YlRcCutViewMark.h"
#include "row_env.h"

namespace {

// A whole mark record, each field a value of its own, with the given version, cut view and label.
std::vector<OdUInt8> markRecord(OdInt32 version, const OdDbObjectId& cut, const OdString& text) {
  OdDbMemoryFilerPtr f = OdDbMemoryFiler::createObject();
  YlRcCutViewMark::createObject()->YlRcEntity::dwgOutFields(f.get());
  f->wrInt32(31);
  f->wrInt32(version);
  f->wrSoftPointerId(OdDbObjectId());  // owner
  f->wrSoftPointerId(cut);
  f->wrBool(true);
  for (double x : {1.0, 2.0, 3.0, 4.0}) f->wrPoint3d(OdGePoint3d(x, -x, 0));
  f->wrDouble(0.5);
  f->wrDouble(7.0);
  f->wrString(OdString(u"DASHED"));
  f->wrVector3d(OdGeVector3d(1, 0, 0));
  f->wrHardPointerId(OdDbObjectId());
  f->wrBool(true);
  f->wrInt16(5);
  f->wrDouble(2.5);
  f->wrBool(true);
  f->wrString(text);
  f->wrString(OdString(u"Standard"));
  f->wrVector3d(OdGeVector3d(0, 1, 0));
  f->wrDouble(3.5);
  f->wrDouble(0.8);
  f->wrInt16(2);
  f->wrBool(true);
  f->wrVector3d(OdGeVector3d(0, -40, 0));
  f->wrDouble(1.5);
  return f->data();
}

OdResult readMark(YlRcCutViewMark* mark, const std::vector<OdUInt8>& bytes) {
  OdDbMemoryFilerPtr filer = OdDbMemoryFiler::createObject();
  filer->setStrict(true);
  filer->setData(bytes);
  return mark->dwgInFields(filer.get());
}

std::vector<OdUInt8> written(const YlRcCutViewMark* mark) {
  OdDbMemoryFilerPtr filer = OdDbMemoryFiler::createObject();
  mark->dwgOutFields(filer.get());
  return filer->data();
}

class CutViewMark : public ::testing::Test {
protected:
  void SetUp() override { odrxDynamicLinker()->loadModule(OdString(u"PvReoCutView.orx"), false); }
  ScratchDrawing drawing;
};

}  // namespace

TEST_F(CutViewMark, EveryVersionUpToTwoReadsAlikeAndFilesAsTwo) {
  YlRcCutViewMarkPtr probe = YlRcCutViewMark::createObject();
  const OdDbObjectId cut = drawing.get()->addOdDbObject(probe.get());
  const std::vector<OdUInt8> current = markRecord(2, cut, OdString(u"A-A"));
  for (OdInt32 version : {0, 1, 2}) {
    SCOPED_TRACE(version);
    YlRcCutViewMarkPtr mark = YlRcCutViewMark::createObject();
    ASSERT_EQ(readMark(mark.get(), markRecord(version, cut, OdString(u"A-A"))), eOk);
    EXPECT_EQ(mark->getMarkCutId(), cut);
    EXPECT_EQ(written(mark.get()), current);
  }
}

TEST_F(CutViewMark, ANewerOrDamagedRecordLeavesTheMarkAsItWas) {
  YlRcCutViewMarkPtr probe = YlRcCutViewMark::createObject();
  const OdDbObjectId cut = drawing.get()->addOdDbObject(probe.get());
  YlRcCutViewMarkPtr mark = YlRcCutViewMark::createObject();
  ASSERT_EQ(readMark(mark.get(), markRecord(2, cut, OdString(u"A-A"))), eOk);
  const std::vector<OdUInt8> before = written(mark.get());
  std::vector<OdUInt8> cutShort = markRecord(2, OdDbObjectId(), OdString(u"B-B"));
  cutShort.resize(cutShort.size() - 6);
  struct Case {
    const char* what;
    std::vector<OdUInt8> bytes;
    OdResult expected;
  };
  for (const Case& c : {Case{"version 3", markRecord(3, OdDbObjectId(), OdString(u"B-B")), eMakeMeProxy},
                        Case{"version -1, above 2 unsigned", markRecord(-1, OdDbObjectId(), OdString(u"B-B")), eMakeMeProxy},
                        Case{"ends early", cutShort, eDwgObjectImproperlyRead}}) {
    SCOPED_TRACE(c.what);
    EXPECT_EQ(readMark(mark.get(), c.bytes), c.expected);
    EXPECT_EQ(mark->getMarkCutId(), cut);
    EXPECT_EQ(written(mark.get()), before);
  }
}

TEST_F(CutViewMark, ALabelLongerThanItsBufferIsCutAtItsEnd) {
  const OdString longText(std::u16string(1500, u'x').c_str());
  const OdString kept(std::u16string(YlRcCutViewMark::kTextCapacity - 1, u'x').c_str());
  YlRcCutViewMarkPtr mark = YlRcCutViewMark::createObject();
  ASSERT_EQ(readMark(mark.get(), markRecord(2, OdDbObjectId(), longText)), eOk);
  EXPECT_EQ(written(mark.get()), markRecord(2, OdDbObjectId(), kept));
}
