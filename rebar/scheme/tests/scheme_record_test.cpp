// The bar scheme's record: the layout of minor version 12 against a stream written field by field, the
// readers of the older minor versions, the refusals that leave the scheme as it was, and the members that
// are filed only under conditions (the bubble, empty marks, null layers); clone, id translation, the change
// notices, the listing and the accessors.
#include <cmath>
#include <cstdlib>
#include <filesystem>
#include <fstream>
#include <functional>
#include <iterator>
#include <map>
#include <string>
#include <tuple>

#include "DbBlockTableRecord.h"
#include "DbIdMapping.h"
#include "DbMemoryFiler.h"
#include "DwgText.h"
#include "FreeLenData.h"
#include "OvHost.h"
#include "PitchDimension.h"
#include "SchemeSubRecords.h"
#include "SpatialArcData.h"
#include "YlRcBarSummaryRing.h"
#include "YlRcBarSummarySpatial.h"
#include "YlRcBarSummarySpring.h"
#include "YlRcBarReference.h"
#include "YlRcBarVertex.h"
#include "YlShBarDescription.h"
#include "definition_env.h"
#include "scheme_probe.h"
#include "scheme_record.h"
#include "win/text.h"

namespace {

constexpr OdResult kRefused = static_cast<OdResult>(1);
constexpr OdResult kDamaged = static_cast<OdResult>(431);

OdDbMemoryFilerPtr NewFiler(OdDbDatabase* db) {
  OdDbMemoryFilerPtr f = OdDbMemoryFiler::createObject();
  f->setDatabase(db);
  return f;
}
OdDbMemoryFilerPtr StrictReader(OdDbDatabase* db, const std::vector<OdUInt8>& data) {
  OdDbMemoryFilerPtr f = NewFiler(db);
  f->setData(data);
  f->setStrict(true);
  return f;
}
template <class Record>
std::vector<OdUInt8> RecordBytes(const Record& r) {
  OdDbMemoryFilerPtr f = OdDbMemoryFiler::createObject();
  r.writeDwg(f.get());
  return f->data();
}
std::vector<OdUInt8> Written(const YlRcBarSummary& s, OdDbDatabase* db) {
  OdDbMemoryFilerPtr f = NewFiler(db);
  s.dwgOutFields(f.get());
  return f->data();
}
char16_t* NewText(const char16_t* text) {
  const size_t n = win::length(text);
  char16_t* copy = new char16_t[n + 1];
  std::copy(text, text + n + 1, copy);
  return copy;
}
arcRoundData* Mark(double shift) {
  auto* m = new arcRoundData;
  m->index = 3;
  m->lengthSet = 1;
  m->minLength = 2.5 + shift;
  m->length = 3.0 + shift;
  m->firstPoint.set(1, 2, 0);
  m->secondPoint.set(3, 4, 0);
  m->targetPoint.set(5 + shift, 6, 0);
  return m;
}
arcDiamData* DiameterMark(double radius) {
  auto* m = new arcDiamData;
  m->radius = radius;
  m->angle = 0.25;
  m->radiusRatio = 0.5;
  m->center.set(7, 8, 0);
  m->textOutside = 0;
  m->upperPoint.set(9, 9, 0);
  m->lowerPoint.set(5, 5, 0);
  m->upperLeaderEnd.set(10, 10, 0);
  m->lowerLeaderEnd.set(4, 4, 0);
  return m;
}

// What a stream of the layout carries besides the scheme's members: the flags of the minor versions
// before 7, and damage put in on purpose.
struct Layout {
  OdInt32 minor = 12;
  OdInt32 marker = 1;
  bool oldOpenStart = false;
  bool oldOpenEnd = false;
  bool legacyBlock = false;           // minor 2 and above: a free-length block that is passed over
  OdInt32 mandrelVersion = 1;
  bool brokenBubble = false;          // the bubble's own level of a later version
  std::map<std::string, OdInt32> counts;  // a count written in place of the true one, its items left out
};

// The level as the layout describes it, field by field from the scheme's members.
void WriteLevel(OdDbMemoryFiler* f, const SchemeProbe& s, const Layout& l) {
  s.YlRcEntity::dwgOutFields(f);
  f->wrInt32(l.marker);
  f->wrInt32(l.minor);
  auto count = [&](const char* name, size_t n) {
    const auto it = l.counts.find(name);
    f->wrInt32(it == l.counts.end() ? static_cast<OdInt32>(n) : it->second);
    return it == l.counts.end();
  };
  auto ids = [&](const char* name, const OdArray<OdDbObjectId>& list) {
    if (count(name, list.size()))
      for (const OdDbObjectId& id : list) f->wrSoftPointerId(id);
  };
  auto coordinates = [&](const OdGeMatrix3d& m) {
    OdGePoint3d o;
    OdGeVector3d x, y, z;
    m.getCoordSystem(o, x, y, z);
    f->wrPoint3d(o);
    f->wrVector3d(x);
    f->wrVector3d(y);
    f->wrVector3d(z);
  };
  if (count("vertices", s.vertices.size()))
    for (unsigned i = 0; i < s.vertices.size(); ++i) {
      f->wrPoint3d(s.vertices[i]);
      f->wrDouble(s.bulges[i]);
      f->wrInt32(s.vertexFlags[i]);
    }
  if (count("texts", s.texts.size()))
    for (unsigned i = 0; i < s.texts.size(); ++i) {
      f->wrPoint3d(s.textPositions[i]);
      f->wrVector3d(s.textDirections[i]);
      if (i == 0 && l.counts.count("textBytes")) {
        f->wrInt32(l.counts.at("textBytes"));
      } else {
        WriteDwgText(f, s.texts[i]);
      }
      coordinates(s.textOffsets[i] ? *s.textOffsets[i] : OdGeMatrix3d::kIdentity);
      f->wrInt32(s.textFlags[i]);
    }
  ids("references", s.references);
  ids("unused", OdArray<OdDbObjectId>());
  ids("formworks", s.formworkIds);
  for (auto [name, marks] : {std::pair{"arcMarks", &s.arcMarks}, std::pair{"bendMarks", &s.bendMarks}})
    if (count(name, marks->size()))
      for (const arcRoundData* m : *marks) {
        f->wrBool(m != nullptr);
        if (m) m->writeDwg(f);
      }
  if (count("obliqueDirections", s.obliqueDirections.size()))
    for (const ObliqueSegmentData* d : s.obliqueDirections) d->writeDwg(f);
  if (count("obliqueLines", s.obliqueLines.size()))
    for (const ObliqueTextRecord* r : s.obliqueLines) r->writeDwg(f);
  for (bool b : {s.hasEndAnchor, s.hasStartAnchor, s.describeOblique, s.drawDiameter, s.describeArcs, s.extended,
                 s.open})
    f->wrBool(b);
  if (l.minor < 7) {
    f->wrBool(l.oldOpenStart);
    f->wrBool(true);  // dropped by the reader
  }
  f->wrBool(s.drawAllSegments);
  f->wrInt16(s.textColour);
  f->wrInt32(s.creationFlag);
  f->wrInt32(static_cast<OdInt32>(s.schemeType));
  f->wrInt32(static_cast<OdInt32>(s.invalidFlags));
  for (double d : {s.barDiameter, s.minDiameter, s.textGap, s.textHeight, s.textWidthFactor, s.openStartAngle})
    f->wrDouble(d);
  f->wrVector3d(s.readingDirection);
  f->wrPoint3d(s.reservedPoint);
  f->wrHardPointerId(s.definitionId);
  f->wrSoftPointerId(s.barCutId);
  f->wrHardPointerId(s.markLinetypeId);
  f->wrHardPointerId(s.textStyleId);
  for (const char16_t* m : {s.mask, s.maskEx, s.radiusMask}) WriteDwgTextFixed(f, m, 200);
  coordinates(s.def2Scheme);
  const bool bubble = s.bubble && s.definitionId.isValid() && !s.definitionId.isErased();
  f->wrInt32(bubble ? 1 : 0);
  if (bubble && l.brokenBubble) {
    static_cast<const YlShDescription*>(s.bubble)->YlShDescription::dwgOutFields(f);
    f->wrInt32(31);
    f->wrInt32(99);
  } else if (bubble) {
    s.bubble->dwgOutFields(f);
  }
  if (l.minor >= 2) {
    double rows[16];
    for (int r = 0; r < 4; ++r)
      for (int c = 0; c < 4; ++c) rows[r * 4 + c] = s.definitionBase.entry[r][c];
    f->wrBytes(rows, sizeof rows);
    f->wrInt32(l.legacyBlock ? 1 : 0);
    if (l.legacyBlock) {
      for (int i = 0; i < 5; ++i) f->wrDouble(i);
      const unsigned char bytes[3] = {1, 2, 3};
      if (count("legacy", 3)) f->wrBytes(bytes, 3);
    }
  }
  if (l.minor >= 3) f->wrBool(s.fromBaseDefinition);
  if (l.minor >= 4) {
    if (l.minor < 7) f->wrBool(l.oldOpenEnd);
    f->wrDouble(s.openEndAngle);
  }
  if (l.minor >= 5) {
    f->wrBool(s.bubbleMain);
    f->wrBool(s.bubbleEx);
    f->wrInt32(s.arcDescriptionType);
  }
  if (l.minor >= 6 && count("mandrel", s.arcDiameterMarks.size()))
    for (const arcDiamData* m : s.arcDiameterMarks) {
      f->wrInt32(m ? 1 : 0);
      if (!m) continue;
      f->wrInt32(l.mandrelVersion);
      f->wrInt32(m->textOutside);
      for (double d : {m->radius, m->angle, m->radiusRatio}) f->wrDouble(d);
      for (const OdGePoint3d& p : {m->center, m->upperPoint, m->lowerPoint, m->upperLeaderEnd, m->lowerLeaderEnd})
        f->wrPoint3d(p);
    }
  if (l.minor >= 7) {
    f->wrInt32(s.openStartCount);
    f->wrInt32(s.openEndCount);
  }
  if (l.minor >= 8) WriteDwgTextFixed(f, s.diameterMask, 200);
  if (l.minor >= 9) ids("layers", s.elementLayerIds);
  if (l.minor >= 10) f->wrInt32(s.ringDimensionType);
  if (l.minor >= 12) {
    f->wrHardPointerId(s.obliqueTextStyleId);
    for (double d : {s.obliqueTextGap, s.obliqueTextHeight, s.obliqueWidthFactor}) f->wrDouble(d);
    f->wrInt16(s.obliqueTextColour);
    f->wrHardPointerId(s.obliqueLinetypeId);
    f->wrInt16(s.obliqueLineColour);
    f->wrInt16(static_cast<OdInt16>(s.obliqueLineWeight));
  }
}

std::vector<OdUInt8> LevelBytes(const SchemeProbe& s, const Layout& l, bool idsAsHandles = false) {
  OdDbMemoryFilerPtr f = NewFiler(s.database() ? s.database() : hostDatabase());
  if (idsAsHandles) f->setIdStorage(OdDbMemoryFiler::kIdsAsHandles);
  WriteLevel(f.get(), s, l);
  return f->data();
}

// Every persisted member, compared.
void ExpectSame(const SchemeProbe& a, const SchemeProbe& b, bool withVersion = true) {
  EXPECT_EQ(a.vertices, b.vertices);
  EXPECT_EQ(a.bulges, b.bulges);
  EXPECT_EQ(a.vertexFlags, b.vertexFlags);
  ASSERT_EQ(a.texts.size(), b.texts.size());
  for (unsigned i = 0; i < a.texts.size(); ++i) {
    EXPECT_EQ(std::u16string(a.texts[i] ? a.texts[i] : u"<none>"), std::u16string(b.texts[i] ? b.texts[i] : u"<none>"));
    EXPECT_EQ(a.textPositions[i], b.textPositions[i]);
    EXPECT_EQ(a.textDirections[i], b.textDirections[i]);
    EXPECT_TRUE((a.textOffsets[i] ? *a.textOffsets[i] : OdGeMatrix3d::kIdentity).isEqualTo(*b.textOffsets[i]));
    EXPECT_EQ(a.textFlags[i], b.textFlags[i]);
  }
  EXPECT_EQ(a.references, b.references);
  EXPECT_EQ(a.formworkIds, b.formworkIds);
  for (auto [x, y] : {std::pair{&a.arcMarks, &b.arcMarks}, std::pair{&a.bendMarks, &b.bendMarks}}) {
    ASSERT_EQ(x->size(), y->size());
    for (unsigned i = 0; i < x->size(); ++i) {
      ASSERT_EQ((*x)[i] == nullptr, (*y)[i] == nullptr) << i;
      if ((*x)[i]) {
        EXPECT_EQ(RecordBytes(*(*x)[i]), RecordBytes(*(*y)[i]));
      }
    }
  }
  ASSERT_EQ(a.obliqueDirections.size(), b.obliqueDirections.size());
  for (unsigned i = 0; i < a.obliqueDirections.size(); ++i) {
    EXPECT_EQ(a.obliqueDirections[i]->flags, b.obliqueDirections[i]->flags);
    EXPECT_EQ(a.obliqueDirections[i]->direction, b.obliqueDirections[i]->direction);
  }
  ASSERT_EQ(a.obliqueLines.size(), b.obliqueLines.size());
  for (unsigned i = 0; i < a.obliqueLines.size(); ++i) EXPECT_EQ(RecordBytes(*a.obliqueLines[i]), RecordBytes(*b.obliqueLines[i]));
  EXPECT_EQ(std::make_tuple(a.hasEndAnchor, a.hasStartAnchor, a.describeOblique, a.drawDiameter, a.describeArcs,
                            a.extended, a.open, a.drawAllSegments),
            std::make_tuple(b.hasEndAnchor, b.hasStartAnchor, b.describeOblique, b.drawDiameter, b.describeArcs,
                            b.extended, b.open, b.drawAllSegments));
  EXPECT_EQ(std::make_tuple(a.textColour, a.creationFlag, a.schemeType, a.invalidFlags),
            std::make_tuple(b.textColour, b.creationFlag, b.schemeType, b.invalidFlags));
  EXPECT_EQ(std::make_tuple(a.barDiameter, a.minDiameter, a.textGap, a.textHeight, a.textWidthFactor, a.openStartAngle),
            std::make_tuple(b.barDiameter, b.minDiameter, b.textGap, b.textHeight, b.textWidthFactor, b.openStartAngle));
  EXPECT_EQ(a.readingDirection, b.readingDirection);
  EXPECT_EQ(a.reservedPoint, b.reservedPoint);
  EXPECT_EQ(std::make_tuple(a.definitionId, a.barCutId, a.markLinetypeId, a.textStyleId),
            std::make_tuple(b.definitionId, b.barCutId, b.markLinetypeId, b.textStyleId));
  EXPECT_EQ(std::u16string(a.mask), std::u16string(b.mask));
  EXPECT_EQ(std::u16string(a.maskEx), std::u16string(b.maskEx));
  EXPECT_EQ(std::u16string(a.radiusMask), std::u16string(b.radiusMask));
  EXPECT_TRUE(a.def2Scheme.isEqualTo(b.def2Scheme, OdGeTol(1e-12)));
  EXPECT_TRUE(a.definitionBase == b.definitionBase);
  EXPECT_EQ(a.fromBaseDefinition, b.fromBaseDefinition);
  EXPECT_EQ(std::make_tuple(a.openEndAngle, a.bubbleMain, a.bubbleEx, a.arcDescriptionType, a.openStartCount,
                            a.openEndCount, a.ringDimensionType),
            std::make_tuple(b.openEndAngle, b.bubbleMain, b.bubbleEx, b.arcDescriptionType, b.openStartCount,
                            b.openEndCount, b.ringDimensionType));
  ASSERT_EQ(a.arcDiameterMarks.size(), b.arcDiameterMarks.size());
  for (unsigned i = 0; i < a.arcDiameterMarks.size(); ++i)
    EXPECT_EQ(RecordBytes(*a.arcDiameterMarks[i]), RecordBytes(*b.arcDiameterMarks[i]));
  EXPECT_EQ(std::u16string(a.diameterMask), std::u16string(b.diameterMask));
  EXPECT_EQ(a.elementLayerIds, b.elementLayerIds);
  EXPECT_EQ(std::make_tuple(a.obliqueTextStyleId, a.obliqueTextGap, a.obliqueTextHeight, a.obliqueWidthFactor,
                            a.obliqueTextColour, a.obliqueLinetypeId, a.obliqueLineColour, a.obliqueLineWeight),
            std::make_tuple(b.obliqueTextStyleId, b.obliqueTextGap, b.obliqueTextHeight, b.obliqueWidthFactor,
                            b.obliqueTextColour, b.obliqueLinetypeId, b.obliqueLineColour, b.obliqueLineWeight));
  if (withVersion) {
    EXPECT_EQ(a.versionMinor, b.versionMinor);
  }
  ASSERT_EQ(a.bubble == nullptr, b.bubble == nullptr);
}

class SchemeRecord : public ::testing::Test {
protected:
  static void SetUpTestSuite() {
    ASSERT_TRUE(startSchemePlugin());
    RegisterSchemeProbe();
  }
  void SetUp() override {
    YlRcBarDefinitionPtr bar = makeBar({{0, 0, 0}, {1, 0, 0}});
    bar->setNrItemSimple(u"12");
    ASSERT_EQ(YlRcBarItems(db()).mergeDef(bar.get(), definition), 0);
    for (double x : {0.0, 2.0}) {
      OdDbObjectPtr r(new YlRcBarReference(OdGePoint3d(x, 0, 0), OdGeVector3d::kXAxis, OdGeVector3d::kYAxis,
                                           OdGeVector3d::kZAxis, OdDbObjectId(), definition, YlRcCoverArray(), 1.0),
                      kOdRxObjAttach);
      OdDbBlockTableRecordPtr space = db()->getModelSpaceId().safeOpenObject(OdDb::kForWrite);
      bars.append(space->appendOdDbEntity(OdDbEntity::cast(r).get()));
    }
  }
  OdDbDatabase* db() const { return m_drawing.get(); }

  // A scheme with every kind of member filled: two texts (the first two of the oblique line), an arc mark
  // and an empty one, a bend mark, two oblique records, one oblique line, a mandrel mark, an element layer
  // and a bubble.
  SchemeProbePtr fullScheme() {
    SchemeProbePtr s = NewProbe();
    s->vertices = {OdGePoint3d(0, 0, 0), OdGePoint3d(10, 0, 0), OdGePoint3d(10, 10, 0)};
    s->bulges = {0.0, 0.4142, 0.0};
    s->vertexFlags = {1, 2, 32};
    s->textPositions = {OdGePoint3d(1, 2, 0), OdGePoint3d(5, 6, 0)};
    s->textDirections = {OdGeVector3d(1, 0, 0), OdGeVector3d(0, 1, 0)};
    s->texts = {NewText(u"250"), nullptr};
    s->textOffsets = {new OdGeMatrix3d(OdGeMatrix3d::translation(OdGeVector3d(3, 4, 0))), new OdGeMatrix3d};
    s->textFlags = {0, 1};
    s->references = bars;
    s->formworkIds = {db()->getNamedObjectsDictionaryId()};
    s->arcMarks = {Mark(0.0), nullptr};
    s->bendMarks = {Mark(1.0)};
    for (auto [flags, dir] : {std::pair{1, OdGeVector3d(0, 1, 0)}, std::pair{0, OdGeVector3d(1, 0, 0)}}) {
      auto* d = new ObliqueSegmentData;
      d->flags = flags;
      d->direction = dir;
      s->obliqueDirections.append(d);
    }
    auto* line = new ObliqueTextRecord;
    line->startPoint.set(0, 0, 0);
    line->cornerPoint.set(10, 0, 0);
    line->endPoint.set(10, 10, 0);
    line->firstText = 0;
    line->secondText = 1;
    s->obliqueLines = {line};
    s->hasEndAnchor = true;
    s->describeOblique = true;
    s->drawDiameter = true;
    s->extended = true;
    s->open = true;
    s->drawAllSegments = false;
    s->textColour = 3;
    s->creationFlag = 1;
    s->schemeType = 0x21;
    s->invalidFlags = 5;
    s->barDiameter = 0.012;
    s->minDiameter = 0.032;
    s->textGap = 0.8;
    s->textHeight = 2.0;
    s->textWidthFactor = 0.9;
    s->openStartAngle = 0.3;
    s->readingDirection.set(0, 1, 0);
    s->definitionId = definition;
    s->barCutId = bars[1];
    s->markLinetypeId = db()->getLinetypeContinuousId();
    s->textStyleId = db()->getTextStyleStandardId();
    SetSchemeMask(s->mask, u"&N&P&S&D1/&L1 - &T ks");
    SetSchemeMask(s->maskEx, u"&N&P");
    SetSchemeMask(s->radiusMask, u"R=&R1");
    s->def2Scheme = OdGeMatrix3d::translation(OdGeVector3d(5, 7, 0)) * OdGeMatrix3d::rotation(0.5, OdGeVector3d::kZAxis) *
                    OdGeMatrix3d::scaling(2.0);
    YlShBarDescriptionPtr bubble = YlShBarDescription::createObject();
    bubble->setInsertPoint(OdGePoint3d(3, 3, 0));
    s->bubble = bubble.detach();
    s->definitionBase = OdGeMatrix3d::translation(OdGeVector3d(1, 2, 3));
    s->fromBaseDefinition = true;
    s->openEndAngle = 0.7;
    s->bubbleMain = false;
    s->arcDescriptionType = 1;
    s->arcDiameterMarks = {DiameterMark(4.0)};
    s->openStartCount = 2;
    s->openEndCount = 1;
    SetSchemeMask(s->diameterMask, u"dbr=&D1");
    s->elementLayerIds = {db()->getLayerZeroId()};
    s->ringDimensionType = 4;
    s->obliqueTextStyleId = db()->getTextStyleStandardId();
    s->obliqueTextGap = 0.5;
    s->obliqueTextHeight = 1.5;
    s->obliqueWidthFactor = 0.8;
    s->obliqueTextColour = 5;
    s->obliqueLinetypeId = db()->getLinetypeContinuousId();
    s->obliqueLineColour = 6;
    s->obliqueLineWeight = 25;
    return s;
  }
  // The stream read strictly into a new probe; the result of the read.
  OdResult readInto(const std::vector<OdUInt8>& data, SchemeProbe& s) {
    OdDbMemoryFilerPtr f = StrictReader(db(), data);
    return s.dwgInFields(f.get());
  }

  ScratchDrawing m_drawing;
  OdDbObjectId definition;
  OdArray<OdDbObjectId> bars;
};

TEST_F(SchemeRecord, MinorTwelveIsTheLayoutFieldByField) {
  SchemeProbePtr s = fullScheme();
  const std::vector<OdUInt8> golden = LevelBytes(*s, Layout());
  EXPECT_EQ(Written(*s, db()), golden);
  SchemeProbePtr back = NewProbe();
  ASSERT_EQ(readInto(golden, *back), eOk);
  ExpectSame(*s, *back);
  // The empty arc mark stays an empty entry, a text without a string comes back without one.
  EXPECT_EQ(back->arcMarks[1], nullptr);
  EXPECT_EQ(back->texts[1], nullptr);
  // The texts of the oblique line take the oblique look.
  ASSERT_EQ(back->textColours.size(), 2u);
  EXPECT_EQ(back->textColours[0], 5);
  EXPECT_EQ(back->textStyles[1], &back->obliqueTextStyle);
  EXPECT_EQ(back->textStyle.textSize(), 2.0);
  EXPECT_EQ(back->obliqueTextStyle.xScale(), 0.8);
  // The bubble's own fields come back.
  std::vector<OdUInt8> bubble, again;
  for (auto [from, to] : {std::pair{s->bubble, &bubble}, std::pair{back->bubble, &again}}) {
    OdDbMemoryFilerPtr f = NewFiler(db());
    from->dwgOutFields(f.get());
    *to = f->data();
  }
  EXPECT_EQ(again, bubble);
  EXPECT_EQ(Written(*back, db()), golden);
}

// The older minor versions read through their gates and are written again in the layout of 12.
TEST_F(SchemeRecord, OlderMinorVersionsReadAndAreWrittenAsTwelve) {
  // Each minor version with the opening flags of the versions before 7: opened with the start flag clear
  // (before 4 the end is then the opened one), with the start flag set, and not opened at all.
  struct Flags {
    bool open, oldStart, oldEnd;
  } flags[] = {{true, false, false}, {true, true, false}, {false, true, true}};
  for (OdInt32 minor = 1; minor <= 11; ++minor) {
    for (const Flags& c : flags) {
      SCOPED_TRACE(testing::Message() << "minor " << minor << " open " << c.open << " start " << c.oldStart);
      SchemeProbePtr s = fullScheme();
      s->open = c.open;
      Layout l;
      l.minor = minor;
      l.oldOpenStart = c.oldStart;
      l.oldOpenEnd = c.oldEnd;
      l.legacyBlock = minor == 6;
      const OdInt32 startCount = minor >= 7 ? 2 : c.oldStart ? 1 : 0;
      const OdInt32 endCount = minor >= 7 ? 1 : minor >= 4 ? (c.oldEnd ? 1 : 0) : (c.open && !c.oldStart ? 1 : 0);
      const SchemeProbePtr fresh = NewProbe();
      SchemeProbePtr back = NewProbe();
      ASSERT_EQ(readInto(LevelBytes(*s, l), *back), eOk);
      EXPECT_EQ(back->versionMinor, minor);
      EXPECT_EQ(back->openStartCount, startCount);
      EXPECT_EQ(back->openEndCount, endCount);
      EXPECT_EQ(back->openEndAngle, minor >= 4 ? 0.7 : 0.3);
      EXPECT_TRUE(back->definitionBase == (minor >= 2 ? s->definitionBase : fresh->definitionBase));
      EXPECT_EQ(back->fromBaseDefinition, minor >= 3);
      EXPECT_EQ(back->bubbleMain, minor < 5);
      EXPECT_EQ(back->arcDiameterMarks.size(), minor >= 6 ? 1u : 0u);
      EXPECT_EQ(std::u16string(back->diameterMask),
                std::u16string(minor >= 8 ? s->diameterMask : fresh->diameterMask));
      EXPECT_EQ(back->elementLayerIds.size(), minor >= 9 ? 1u : 0u);
      EXPECT_EQ(back->ringDimensionType, minor >= 10 ? 4 : 0);
      // Before 12 the oblique marks look like the segment texts, without a linetype, by layer.
      EXPECT_EQ(back->obliqueTextGap, 0.8);
      EXPECT_EQ(back->obliqueTextHeight, 2.0);
      EXPECT_EQ(back->obliqueWidthFactor, 0.9);
      EXPECT_EQ(back->obliqueTextColour, 3);
      EXPECT_EQ(back->obliqueLineColour, 3);
      EXPECT_EQ(back->obliqueTextStyleId, s->textStyleId);
      EXPECT_TRUE(back->obliqueLinetypeId.isNull());
      EXPECT_EQ(back->obliqueLineWeight, -1);
      EXPECT_EQ(back->textColours[0], 3);  // the texts of an older layout all look alike
      EXPECT_EQ(back->textStyles[0], &back->textStyle);

      // Written as 12, the stream is the layout of 12 of what was read.
      const std::vector<OdUInt8> written = Written(*back, db());
      EXPECT_EQ(written, LevelBytes(*back, Layout()));
      SchemeProbePtr twelve = NewProbe();
      ASSERT_EQ(readInto(written, *twelve), eOk);
      EXPECT_EQ(twelve->versionMinor, 12);
      ExpectSame(*back, *twelve, false);
    }
  }
}

// The fuzz seeds of the record reader are these streams, one per gate of the minor versions and a few
// refused ones, renewed when asked.
TEST_F(SchemeRecord, FuzzSeeds) {
  if (!std::getenv("ORVA_WRITE_EXAMPLES")) GTEST_SKIP() << "seeds are renewed with ORVA_WRITE_EXAMPLES";
  const std::string corpus = std::string(ORVA_SOURCE_DIR) + "/rebar/scheme/fuzz/corpus/bar_summary/";
  std::filesystem::remove_all(corpus);
  std::filesystem::create_directories(corpus);
  auto seed = [&](const std::string& name, const std::vector<OdUInt8>& data) {
    std::ofstream out(corpus + name, std::ios::binary);
    out.write(reinterpret_cast<const char*>(data.data()), static_cast<std::streamsize>(data.size()));
  };
  for (OdInt32 minor : {1, 2, 3, 4, 5, 6, 7, 8, 9, 10, 12}) {
    Layout l;
    l.minor = minor;
    l.oldOpenStart = true;
    l.legacyBlock = minor == 2;
    seed("minor_" + std::to_string(minor), LevelBytes(*fullScheme(), l, true));
  }
  Layout mandrel;
  mandrel.mandrelVersion = 2;
  seed("mandrel_later_version", LevelBytes(*fullScheme(), mandrel, true));
  Layout counts;
  counts.counts["texts"] = 1000000;
  seed("oversized_count", LevelBytes(*fullScheme(), counts, true));
  Layout later;
  later.minor = 13;
  seed("later_minor", LevelBytes(*fullScheme(), later, true));
  // The scheme of a cut: its level after the scheme's.
  YlRcBarSummaryCutPtr cut(new YlRcBarSummaryCut(nullptr, definition, OdGeMatrix3d::kIdentity), kOdRxObjAttach);
  cut->setRowCt(2);
  OdDbMemoryFilerPtr f = NewFiler(db());
  f->setIdStorage(OdDbMemoryFiler::kIdsAsHandles);
  cut->dwgOutFields(f.get());
  seed("scheme_of_a_cut", f->data());
  // A ring and a spatial scheme with an arc, and one whose arc count the record cannot hold.
  auto filedAs = [&](const YlRcBarSummary& s) {
    OdDbMemoryFilerPtr out = NewFiler(db());
    out->setIdStorage(OdDbMemoryFiler::kIdsAsHandles);
    s.dwgOutFields(out.get());
    return out->data();
  };
  seed("ring_scheme", filedAs(*YlRcBarSummaryRingPtr(new YlRcBarSummaryRing(definition), kOdRxObjAttach)));
  YlRcBarSummarySpatialPtr spatial = YlRcBarSummarySpatial::createObject();
  {
    for (const OdInt32 count : {1, 400}) {
      OdDbMemoryFilerPtr one = NewFiler(db());
      one->setIdStorage(OdDbMemoryFiler::kIdsAsHandles);
      spatial->YlRcBarSummary::dwgOutFields(one.get());
      one->wrInt32(count);
      SpatialArcData().writeDwg(one.get());
      for (double v : {1.0, 0.5}) one->wrDouble(v);
      one->wrPoint3d(OdGePoint3d::kOrigin);
      for (const OdGeVector3d& axis : {OdGeVector3d::kXAxis, OdGeVector3d::kYAxis, OdGeVector3d::kZAxis})
        one->wrVector3d(axis);
      seed(count == 1 ? "spatial_scheme_one_arc" : "spatial_scheme_oversized_arcs", one->data());
    }
  }
  // A spring of two sections with two pitch dimensions, and one whose record count the record cannot hold.
  YlRcBarSummarySpringPtr spring(new YlRcBarSummarySpring(definition), kOdRxObjAttach);
  for (const OdInt32 count : {2, 1000000}) {
    OdDbMemoryFilerPtr out = NewFiler(db());
    out->setIdStorage(OdDbMemoryFiler::kIdsAsHandles);
    spring->YlRcBarSummaryRing::dwgOutFields(out.get());
    for (double v : {0.3, 0.1, 0.2, 0.05, 0.0, 0.0}) out->wrDouble(v);
    out->wrInt32(count);
    PitchDimension({0, 0, 0}, {0.5, 0, 0}, {0.5, -0.1, 0}).writeDwg(out.get());
    PitchDimension({0, 0.1, 0}, {0.1, 0.1, 0}, {0.1, 0.2, 0}).writeDwg(out.get());
    seed(count == 2 ? "spring_scheme" : "spring_scheme_oversized_records", out->data());
  }
}

// A refused stream leaves the scheme as it was: what it files is what it filed before.
TEST_F(SchemeRecord, RefusedStreamsLeaveTheSchemeAsItWas) {
  SchemeProbePtr target = fullScheme();
  const std::vector<OdUInt8> before = Written(*target, db());
  auto refuses = [&](const std::vector<OdUInt8>& data, OdResult expected, const std::string& what) {
    SCOPED_TRACE(what);
    EXPECT_EQ(readInto(data, *target), expected);
    EXPECT_EQ(Written(*target, db()), before);
  };
  // Another marker or a later minor version: nothing after the two Int32 is read.
  for (auto [marker, minor] : {std::pair{2, 12}, std::pair{1, 13}, std::pair{1, -1}}) {
    Layout l;
    l.marker = marker;
    l.minor = minor;
    const std::vector<OdUInt8> data = LevelBytes(*fullScheme(), l);
    OdDbMemoryFilerPtr f = StrictReader(db(), data);
    EXPECT_EQ(target->dwgInFields(f.get()), kRefused) << marker << " " << minor;
    OdDbMemoryFilerPtr head = NewFiler(db());
    target->YlRcEntity::dwgOutFields(head.get());
    EXPECT_EQ(f->tell(), head->length() + 10u);  // two tagged Int32
    EXPECT_EQ(Written(*target, db()), before);
  }
  // Counts below 0 or beyond the record, before anything is made of them.
  for (const char* count : {"vertices", "texts", "textBytes", "references", "unused", "formworks", "arcMarks",
                            "bendMarks", "obliqueDirections", "obliqueLines", "legacy", "mandrel", "layers"})
    for (OdInt32 value : {-1, 1000000}) {
      Layout l;
      l.counts[count] = value;
      l.legacyBlock = std::string(count) == "legacy";
      refuses(LevelBytes(*fullScheme(), l), kDamaged, std::string(count) + " " + std::to_string(value));
    }
  // A truncated record.
  const std::vector<OdUInt8> whole = LevelBytes(*fullScheme(), Layout());
  OdDbMemoryFilerPtr entityPart = NewFiler(db());
  target->YlRcEntity::dwgOutFields(entityPart.get());
  const size_t head = entityPart->length() + 10, level = whole.size() - head;
  for (size_t cut : {head + level / 4, head + level / 2, whole.size() - 30, whole.size() - 1}) {
    SCOPED_TRACE(cut);
    EXPECT_NE(readInto(std::vector<OdUInt8>(whole.begin(), whole.begin() + cut), *target), eOk);
    EXPECT_EQ(Written(*target, db()), before);
  }
  // A bubble whose own level cannot be read: the scheme's read ends with the bubble's answer.
  Layout broken;
  broken.brokenBubble = true;
  refuses(LevelBytes(*fullScheme(), broken), eMakeMeProxy, "bubble");
  // A mandrel mark of a later version cannot be passed over: refused as a newer scheme is.
  Layout mandrel;
  mandrel.mandrelVersion = 2;
  refuses(LevelBytes(*fullScheme(), mandrel), kRefused, "mandrel version");
}

// What is filed only under conditions.
TEST_F(SchemeRecord, ConditionalMembers) {
  // A mark written as absent is no entry at all; null layers are passed over.
  SchemeProbePtr s = fullScheme();
  s->arcDiameterMarks = {DiameterMark(1.0), nullptr, DiameterMark(2.0)};
  s->elementLayerIds = {OdDbObjectId(), db()->getLayerZeroId()};
  SchemeProbePtr back = NewProbe();
  ASSERT_EQ(readInto(Written(*s, db()), *back), eOk);
  ASSERT_EQ(back->arcDiameterMarks.size(), 2u);
  EXPECT_EQ(back->arcDiameterMarks[1]->radius, 2.0);
  EXPECT_EQ(back->elementLayerIds, OdArray<OdDbObjectId>({db()->getLayerZeroId()}));
  // Per-text lists shorter than the texts (no offset, no flags) go out as the identity and 0.
  SchemeProbePtr partial = fullScheme();
  delete partial->textOffsets[1];
  partial->textOffsets[1] = nullptr;
  partial->textFlags.clear();
  partial->bulges.removeLast();
  SchemeProbePtr filled = NewProbe();
  ASSERT_EQ(readInto(Written(*partial, db()), *filled), eOk);
  EXPECT_EQ(filled->textFlags, OdArray<OdInt32>({0, 0}));
  EXPECT_TRUE(filled->textOffsets[1]->isEqualTo(OdGeMatrix3d::kIdentity));
  EXPECT_EQ(filled->bulges.size(), 3u);
  // A text style id that names another kind of record (a damaged drawing) reads without its style.
  SchemeProbePtr odd = fullScheme();
  odd->textStyleId = db()->getLayerZeroId();
  SchemeProbePtr oddBack = NewProbe();
  EXPECT_EQ(readInto(Written(*odd, db()), *oddBack), eOk);

  // The bubble goes only with a definition that is there.
  OdDbObjectId id;
  {
    OdDbBlockTableRecordPtr space = db()->getModelSpaceId().safeOpenObject(OdDb::kForWrite);
    id = space->appendOdDbEntity(s.get());
  }
  definition.safeOpenObject(OdDb::kForWrite)->erase();
  SchemeProbePtr gone = NewProbe();
  ASSERT_EQ(readInto(Written(*s, db()), *gone), eOk);
  EXPECT_EQ(gone->bubble, nullptr);
  EXPECT_NE(s->bubble, nullptr);
}

// A copy goes only into a block, once per id map, and joins the definition; the copy's ids follow the map.
TEST_F(SchemeRecord, DeepCloneAndIdTranslation) {
  SchemeProbePtr s = fullScheme();
  OdDbObjectId id;
  {
    OdDbBlockTableRecordPtr space = db()->getModelSpaceId().safeOpenObject(OdDb::kForWrite);
    id = space->appendOdDbEntity(s.get());
  }
  s.release();
  OdDbIdMapping map(OdDb::kDcCopy);
  map.setDestDb(db());
  map.setOrigDb(db());
  SchemeProbePtr source = SchemeProbe::cast(id.openObject());
  {
    OdDbObjectPtr dictionary = db()->getNamedObjectsDictionaryId().openObject(OdDb::kForWrite);
    EXPECT_TRUE(source->deepClone(map, dictionary.get()).isNull());
  }
  OdDbObjectId copyId;
  {
    OdDbBlockTableRecordPtr space = db()->getModelSpaceId().safeOpenObject(OdDb::kForWrite);
    OdDbObjectPtr copy = source->deepClone(map, space.get());
    ASSERT_FALSE(copy.isNull());
    copyId = copy->objectId();
    EXPECT_TRUE(copy->isOdDbObjectIdsInFlux());
    EXPECT_TRUE(source->deepClone(map, space.get()).isNull());
  }
  source.release();
  OdDbIdPair pair(id);
  ASSERT_TRUE(map.compute(pair));
  EXPECT_EQ(pair.value(), copyId);
  EXPECT_TRUE(pair.isCloned());
  const OdArray<OdDbObjectId>* listed = YlRcBarDefinition::cast(definition.openObject())->getBarSummary();
  ASSERT_NE(listed, nullptr);
  EXPECT_TRUE(listed->contains(copyId));

  // Translation: the references, formworks and bar cut that were copied take their copies' ids.
  OdDbIdMapping copies(OdDb::kDcCopy);
  copies.assign(OdDbIdPair(bars[0], bars[1], true));
  copies.assign(OdDbIdPair(bars[1], db()->getLayerZeroId(), false));
  copies.assign(OdDbIdPair(definition, db()->getLayerZeroId(), true));
  SchemeProbePtr copy = SchemeProbe::cast(copyId.openObject(OdDb::kForWrite));
  copy->xlateCopyAll(copies);
  EXPECT_EQ(copy->references, OdArray<OdDbObjectId>({bars[1], bars[1]}));
  EXPECT_EQ(copy->barCutId, bars[1]);        // not cloned: kept
  EXPECT_EQ(copy->definitionId, definition);  // never translated
}

// The definition's change notices: a transform stores its matrix, a move keeps the scheme where it is.
TEST_F(SchemeRecord, ChangeNotices) {
  SchemeProbePtr s = fullScheme();
  s->invalidFlags = 0;
  const OdGeMatrix3d placing = s->def2Scheme;
  YlRcBarDefinitionPtr def = YlRcBarDefinition::cast(definition.openObject());
  OdInt32 code = 2;
  OdGeVector3d moved(5, 3, 7);
  OdArray<void*> data;
  data.append(&code);
  data.append(&moved);
  s->notifyChange(def.get(), &data);
  EXPECT_EQ(s->invalidFlags, 3u);
  EXPECT_TRUE(s->def2Scheme.isEqualTo(placing * OdGeMatrix3d::translation(OdGeVector3d(-5, -3, 0))));
  // Code 1 hands over the definition's turn, which the references are followed with at once: they stayed
  // with the definition, so the scheme stays where it is and the pending turn is released.
  code = 1;
  s->invalidFlags = 0;
  const OdGeMatrix3d before = s->def2Scheme;
  const OdGeMatrix3d turn = OdGeMatrix3d::rotation(1.0, OdGeVector3d::kZAxis);
  data[1] = const_cast<OdGeMatrix3d*>(&turn);
  s->notifyChange(nullptr, &data);
  EXPECT_EQ(s->invalidFlags, 3u);
  EXPECT_EQ(s->def2Def, nullptr);
  EXPECT_TRUE(s->def2Scheme.isEqualTo(before));
  EXPECT_EQ(s->getBarDefId(), definition);
  // Another object, too few entries, no code or another code: nothing.
  s->invalidFlags = 0;
  OdArray<void*> one;
  one.append(&code);
  code = 3;
  for (const OdArray<void*>* d : std::initializer_list<const OdArray<void*>*>{&data, &one, nullptr})
    s->notifyChange(def.get(), d);
  code = 1;
  s->notifyChange(YlRcBarReference::cast(bars[0].openObject()).get(), &data);
  EXPECT_EQ(s->invalidFlags, 0u);
}

// The listing of a scheme: the definition's item, name, diameter and length, as two lines.
TEST_F(SchemeRecord, ListsItsDefinition) {
  const std::filesystem::path log =
      std::filesystem::temp_directory_path() / ("orva-scheme-list-" + std::to_string(::getpid()) + ".txt");
  ovhost::setLogFile(log.string());
  SchemeProbePtr s = fullScheme();
  s->list();
  s->definitionId = OdDbObjectId();
  s->list();  // nothing without a definition
  ovhost::setLogFile("");
  std::ifstream in(log);
  const std::string printed((std::istreambuf_iterator<char>(in)), std::istreambuf_iterator<char>());
  std::filesystem::remove(log);
  const double length = YlRcBarDefinition::cast(definition.openObject())->getLength(true, true, false, 0);
  char expected[200];
  std::snprintf(expected, sizeof expected,
                "\n%14s Item : 12     Name : 21;x\n%14s Diameter : 0.0100     Length : %.4f\n", "", "", length);
  EXPECT_EQ(printed, expected);
}

TEST_F(SchemeRecord, Accessors) {
  SchemeProbePtr s = NewProbe();
  EXPECT_TRUE(s->getBarDefId().isNull());
  EXPECT_EQ(s->getSchemeType(), 1u);
  EXPECT_EQ(s->versionMinor, 12);
  EXPECT_EQ(s->openStartAngle, 0.5235987755983);
  EXPECT_EQ(s->obliqueLineWeight, -1);
  EXPECT_EQ(s->windingSense, 2);
  // The bubble as the scheme is main or extended.
  struct Case {
    bool extended, main, ex, shown;
  } cases[] = {{true, true, false, false}, {false, true, false, true}, {true, false, true, true}};
  for (const Case& c : cases) {
    s->extended = c.extended;
    s->bubbleMain = c.main;
    s->bubbleEx = c.ex;
    EXPECT_EQ(s->drawBubble(), c.shown);
    EXPECT_EQ(s->getExtended(), c.extended);
  }
  EXPECT_TRUE(YlRcBarSummary::cast(nullptr).isNull());
  EXPECT_FALSE(YlRcBarSummary::cast(s.get()).isNull());
  EXPECT_TRUE(YlRcBarSummary::cast(YlRcBarDefinition::cast(definition.openObject()).get()).isNull());
  // A new temporary definition asks for a new geometry; the same one again does not.
  YlRcBarDefinitionPtr temp = makeBar({{0, 0, 0}, {1, 0, 0}});
  for (YlRcBarDefinition* d : {temp.get(), temp.get(), static_cast<YlRcBarDefinition*>(nullptr)}) {
    const bool changes = d != s->getTempDef();
    s->invalidFlags = 0;
    s->setTempDef(d);
    EXPECT_EQ(s->invalidFlags, changes ? 2u : 0u);
    EXPECT_EQ(s->getTempDef(), d);
  }
  // Type bits set and cleared again.
  s->schemeType = 0x11;
  s->appendSchemeType(0x20);
  EXPECT_EQ(s->getSchemeType(), 0x31u);
  s->removeSchemeType(0x20);
  EXPECT_EQ(s->getSchemeType(), 0x11u);
  // The definition with its base matrix.
  s->setBarDefId(definition);
  EXPECT_EQ(s->getBarDefId(), definition);
  EXPECT_TRUE(s->definitionBase == YlRcBarDefinition::cast(definition.openObject())->getBaseMatrix());
  OdGeMatrix3d m;
  s->def2Scheme = OdGeMatrix3d::translation(OdGeVector3d(1, 1, 0));
  s->getDef2Scheme(m);
  EXPECT_EQ(m, s->def2Scheme);
  EXPECT_EQ(s->getBubblePtr(), nullptr);
}

// The scheme command's constructor: the look of the settings, the placing's definition, cut and references,
// everything to be built.
TEST_F(SchemeRecord, MadeFromTheCommandsRecords) {
  SchemeSettings settings;
  settings.Height = 0.003;
  settings.GapFactor = 0.5;
  settings.ColACAD = 4;
  settings.DescArc = true;
  settings.ArcDescType = 1;
  settings.ElemFilter = {db()->getNamedObjectsDictionaryId()};
  SchemeLineSettings lines;
  lines.LWEIGHT = 30;
  lines.LColACAD = 7;
  const SchemePlacement placing(12, definition, bars[1], {bars[1], bars[0]}, {bars[0]});
  const OdGeMatrix3d at = OdGeMatrix3d::translation(OdGeVector3d(4, 0, 0));
  SchemeProbePtr s(new SchemeProbe(&settings, &lines, &placing, at, db()->getTextStyleStandardId(),
                                   db()->getLinetypeContinuousId(), OdDbObjectId(), OdDbObjectId()),
                   kOdRxObjAttach);
  EXPECT_EQ(s->definitionId, definition);
  EXPECT_EQ(s->barCutId, bars[1]);
  EXPECT_EQ(s->references, OdArray<OdDbObjectId>({bars[0]}));
  EXPECT_EQ(s->def2Scheme, at);
  EXPECT_EQ(s->invalidFlags, ~0u);
  EXPECT_EQ(s->creationFlag, 1);
  EXPECT_TRUE(s->describeArcs);
  EXPECT_EQ(s->arcDescriptionType, 1);
  EXPECT_EQ(s->textColour, 4);
  EXPECT_NEAR(s->textGap, 0.5 * s->textHeight, 1e-12);
  EXPECT_GT(s->textHeight, 0.0);
  EXPECT_EQ(s->obliqueLineWeight, 30);
  EXPECT_EQ(s->obliqueLineColour, 7);
  EXPECT_EQ(s->formworkIds, settings.ElemFilter);
  EXPECT_EQ(std::u16string(s->diameterMask), u"dbr=&D1");
  EXPECT_EQ(s->readingDirection, OdGeVector3d::kXAxis);  // the world UCS
  EXPECT_FALSE(s->open);  // a straight bar does not open
  EXPECT_EQ(s->textStyle.textSize(), s->textHeight);
}

}  // namespace
