// The editing commands of placed bars, against the stand-ins of the dialog libraries (loaded by path before
// the commands look them up by name); the description plug-in's crossing selection answers from the host
// script.
#include <gtest/gtest.h>

#include <cstring>
#include <new>
#include <string>

#include "cut_view_fixture.h"
#include "DbHostAppServices.h"
#include "EditCommandData.h"
#include "PvReoBaseExports.h"
#include "PvReoDbObjectPointer.h"
#include "RowDistRecord.h"
#include "TZBarInsert.h"
#include "YlRcBarCut.h"
#include "YlRcBarReference.h"
#include "YlRcCutView.h"
#include "YlRcFormwork.h"
#include "YlRcFormworkCut.h"
#include "YlRcFormworkCut2d.h"
#include "YlRcKeywordArray.h"
#include "edit_env.h"
#include "formwork_element.h"
#include "input_env.h"
#include "row_env.h"
#include "win/module.h"
#include "win/text.h"

namespace {

std::string Hex(const void* data, size_t size) {
  static const char digits[] = "0123456789abcdef";
  std::string out;
  const unsigned char* bytes = static_cast<const unsigned char*>(data);
  for (size_t i = 0; i < size; ++i) {
    out += digits[bytes[i] >> 4];
    out += digits[bytes[i] & 15];
  }
  return out;
}

std::string Zeros(size_t bytes) { return std::string(2 * bytes, '0'); }

std::u16string PickOf(const OdDbObjectId& id) { return u"#" + std::u16string(id.getHandle().ascii().c_str()) + u"\n"; }

class EditCommands : public ::testing::Test {
protected:
  void SetUp() override {
    LoadEditStandIns();
    UseTexts();
    UseCutViews();
    registerRecordingDefinition();
  }
  void TearDown() override { SetActualFormwork(nullptr); }
  OdDbDatabase* db() const { return hostDatabase(); }

  // An element with one cut shown in a cut view of the scale, with its 2D image there; current.
  OdDbObjectId CutViewOfScale(double scale) {
    element = appendToModel(db(), YlRcFormwork::createObject().get());
    YlRcFormworkCutPtr cut = YlRcFormworkCut::createObject();
    cut->setFormworkId(element);
    cut->setCoordSystem(OdGePoint3d::kOrigin, OdGeVector3d::kXAxis, OdGeVector3d::kYAxis, OdGeVector3d::kZAxis);
    const OdDbObjectId cutId = appendToModel(db(), cut.get());
    YlRcCutViewPtr view(new YlRcCutView(element, cutId), kOdRxObjAttach);
    view->setScaleFactor(scale);
    const OdDbObjectId viewId = appendToModel(db(), view.get());
    YlRcFormworkCut2dPtr image(new YlRcFormworkCut2d(cutId, 1.0), kOdRxObjAttach);
    image->setCutViewId(viewId);
    const OdDbObjectId imageId = appendToModel(db(), image.get());
    CutAlongItsCut(viewId, cutId, imageId);
    {
      PvReoDbObjectPointer<YlRcFormwork> e(element, OdDb::kForWrite);
      e.object()->appendCutView(viewId);
    }
    SetActualFormwork(element);
    return imageId;
  }

  OdDbObjectId element;
};

// The cut pick finds objects of the document's own drawing: these tests work there, the dimension
// variables set back first.
class Dimensioning : public EditCommands {
protected:
  void SetUp() override {
    EditCommands::SetUp();
    db()->setDIMSCALE(1.0);
    db()->setDIMLFAC(1.0);
  }
};

// The other commands work in a drawing of their own.
// Picks find only what the current document holds: the test's own.
class Mirroring : public EditCommands {
protected:
  ScratchDocument drawing;
};

}  // namespace

TEST_F(Dimensioning, TakesTheDrawingScaleAndTheViewsReciprocal) {
  const OdDbObjectId image = CutViewOfScale(2.0);
  Script(PickOf(image));
  DimMeasureByCut_cmd();
  const std::u16string out = Output();
  OdString scaleText, factorText;
  GetTextById(scaleText, 5011);
  GetTextById(factorText, 5012);
  EXPECT_NE(out.find(u"\n" + std::u16string(scaleText.c_str()) + u"50"), std::u16string::npos) << win::utf16ToUtf8(out);
  EXPECT_NE(out.find(u"\n" + std::u16string(factorText.c_str()) + u"0.5"), std::u16string::npos);
  // No settings are bound here: the drawing scale is the default 50.
  EXPECT_EQ(db()->getDIMSCALE(), 50.0);
  EXPECT_EQ(db()->getDIMLFAC(), 0.5);
}

TEST_F(Dimensioning, RefusesAViewWithoutAPositiveScale) {
  for (double scale : {0.0, -2.0}) {
    const OdDbObjectId image = CutViewOfScale(scale);
    Script(PickOf(image));
    DimMeasureByCut_cmd();
    EXPECT_EQ(db()->getDIMSCALE(), 1.0) << scale;
    EXPECT_EQ(db()->getDIMLFAC(), 1.0) << scale;
  }
  // A cancelled pick leaves the drawing as well.
  CutViewOfScale(2.0);
  Script(u"\n");
  DimMeasureByCut_cmd();
  EXPECT_EQ(db()->getDIMLFAC(), 1.0);
}

TEST_F(Mirroring, TurnsTheRowOverAndBackAgain) {
  const OdDbObjectId definition = addStraightBar(db());
  const OdDbObjectId row = appendToModel(db(), makeRow(definition, {{0, 0}, {0, 3000}}, 0, {{2, 1000}}, 0).get());
  YlRcBarRowCutPtr rowCut(new YlRcBarRowCut, kOdRxObjAttach);
  rowCut->setRefId(row);
  const OdDbObjectId cut = appendToModel(db(), rowCut.get());
  const OdDbObjectId single = appendToModel(
      db(), new YlRcBarReference(OdGePoint3d(0, -5000, 0), OdGeVector3d::kXAxis, OdGeVector3d::kYAxis,
                                 OdGeVector3d::kZAxis, OdDbObjectId(), definition, YlRcCoverArray({0.0, 0.0}), 1.0));
  auto direction = [&] {
    YlRcBarRowReferencePtr r = row.safeOpenObject();
    return r->refDirection;
  };
  const OdGeVector3d start = direction();
  // The row itself picked, then its cut (which draws nothing yet, so that no pick finds it) handed over:
  // twice turned over is as before.
  Script(PickOn(row));
  MirrorRowRef_cmd();
  EXPECT_EQ(direction(), -start);
  MirrorPickedRow(cut);
  EXPECT_EQ(direction(), start);
  // A single bar, picked (it is no row: the pick is asked again) or handed over, and a cancelled selection:
  // nothing changes.
  auto placement = [&] {
    YlRcBarReferencePtr bar = single.safeOpenObject();
    OdGeVector3d x, y, z;
    bar->getCoordSystem(x, y, z, -1);
    return x;
  };
  const OdGeVector3d singleAxis = placement();
  Script(PickOn(single));
  MirrorRowRef_cmd();
  MirrorPickedRow(single);
  Script(u"<ESC>\n");
  MirrorRowRef_cmd();
  EXPECT_EQ(direction(), start);
  EXPECT_EQ(placement(), singleAxis);
}

TEST(EditRecords, FreshRecordsHaveTheirDefaults) {
  // Built in zeroed storage, so that the padding reads as zero.
  alignas(EditCommandData) unsigned char storage[sizeof(EditCommandData)] = {};
  const EditCommandData& edit = *new (storage) EditCommandData;
  EXPECT_EQ(edit.maxBars, -1);
  EXPECT_EQ(edit.distanceKind, 1);
  EXPECT_EQ(edit.pickScale, 1.0);
  // sourceMark .. freeItemValue2, maxBars -1 at 16; the layer name; distanceKind 1 at 244; the doubles
  // with pickScale 1.0 at 312; the trailing fields zero.
  const std::string editHex = Zeros(16) + "ffffffff" + Zeros(24) + Zeros(200) + "01000000" + Zeros(8) +
                              Zeros(56) + "000000000000f03f" + Zeros(8) + Zeros(8);
  EXPECT_EQ(Hex(&edit, sizeof edit), editHex);
  EXPECT_EQ(editHex.size(), 2 * sizeof edit);
  RowDistRecord dist;
  EXPECT_EQ(Hex(&dist, sizeof dist), Zeros(96));
}
