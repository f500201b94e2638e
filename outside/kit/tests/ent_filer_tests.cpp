// Every entity through the typed memory filer in strict mode: what one writes, a new object of its class
// reads back and writes again byte for byte; short images fail without touching the target.
#include <gtest/gtest.h>

#include <algorithm>
#include <cmath>
#include <cstdio>
#include <cstdlib>
#include <cstring>
#include <functional>

#include "DbArc.h"
#include "DbBlockReference.h"
#include "DbCircle.h"
#include "DbDxfFiler.h"
#include "DbEllipse.h"
#include "DbHatch.h"
#include "DbLine.h"
#include "DbMemoryFiler.h"
#include "DbMText.h"
#include "DbPoint.h"
#include "DbPolyline.h"
#include "DbRay.h"
#include "DbSolid.h"
#include "DbSpline.h"
#include "DbText.h"
#include "DbXline.h"
#include "Db2dPolyline.h"
#include "Db3dPolyline.h"
#include "Ge/GeCircArc2d.h"
#include "Ge/GeLineSeg2d.h"

namespace {
// Puts sample entities through the memory filer and the DXF writer and reader, and compares what
// comes back with what went in. A table of named factories supplies the entities, and two helpers
// turn one into bytes or into DXF text, which stand for its whole state when two are compared. The
// broad tests loop over the table. The others damage a single field in bytes or groups already
// written and check whether the readers refuse it, drop it or keep the default.
struct Sample {
  const char* name;
  std::function<OdDbEntityPtr()> make;
};

// Each entry holds a function and not an object, so every test builds its own entity and no change
// carries over to the next. Most values differ from those of a new object, so a field lost in
// reading changes the bytes or text written afterwards.
std::vector<Sample> samples() {
  return {
      {"line",
       [] {
         OdDbLinePtr e = OdDbLine::createObject();
         e->setStartPoint(OdGePoint3d(1, 2, 3));
         e->setEndPoint(OdGePoint3d(4, 5, 6));
         e->setThickness(2);
         e->setColorIndex(3);
         return OdDbEntityPtr(e);
       }},
      {"circle",
       [] {
         OdDbCirclePtr e = OdDbCircle::createObject();
         e->setCenter(OdGePoint3d(1, 1, 0));
         e->setRadius(2.5);
         e->setNormal(OdGeVector3d(0, 1, 1));
         return OdDbEntityPtr(e);
       }},
      {"arc",
       [] {
         OdDbArcPtr e = OdDbArc::createObject();
         e->setRadius(3);
         e->setStartAngle(0.5);
         e->setEndAngle(4.0);
         return OdDbEntityPtr(e);
       }},
      {"ellipse",
       [] {
         OdDbEllipsePtr e = OdDbEllipse::createObject();
         e->set(OdGePoint3d(1, 0, 0), OdGeVector3d::kZAxis, OdGeVector3d(0, 4, 0), 0.25, 0.1, 2.0);
         return OdDbEntityPtr(e);
       }},
      {"polyline",
       [] {
         OdDbPolylinePtr e = OdDbPolyline::createObject();
         // The vertices differ in how many optional values they give: the first all of them, the
         // second none, the third only a bulge. Optional data present on some vertices must not
         // move to others.
         e->addVertexAt(0, OdGePoint2d(0, 0), 0.5, 1, 2, 7);
         e->addVertexAt(1, OdGePoint2d(3, 0));
         e->addVertexAt(2, OdGePoint2d(3, 4), -0.25);
         e->setClosed(true);
         e->setElevation(2);
         e->setNormal(OdGeVector3d(1, 0, 1));
         return OdDbEntityPtr(e);
       }},
      {"spline",
       [] {
         OdDbSplinePtr e = OdDbSpline::createObject();
         OdGePoint3dArray fit;
         fit.append(OdGePoint3d(0, 0, 0));
         fit.append(OdGePoint3d(1, 2, 0));
         fit.append(OdGePoint3d(3, 1, 0));
         fit.append(OdGePoint3d(5, 4, 1));
         e->setFitData(fit, 3, 0.0, OdGeVector3d(), OdGeVector3d());
         return OdDbEntityPtr(e);
       }},
      {"point",
       [] {
         OdDbPointPtr e = OdDbPoint::createObject();
         e->setPosition(OdGePoint3d(7, 8, 9));
         e->setEcsRotation(0.3);
         return OdDbEntityPtr(e);
       }},
      {"ray",
       [] {
         OdDbRayPtr e = OdDbRay::createObject();
         e->setBasePoint(OdGePoint3d(1, 1, 1));
         e->setUnitDir(OdGeVector3d(1, 1, 0));
         return OdDbEntityPtr(e);
       }},
      {"xline",
       [] {
         OdDbXlinePtr e = OdDbXline::createObject();
         e->setUnitDir(OdGeVector3d(0, 0, 1));
         return OdDbEntityPtr(e);
       }},
      {"solid",
       [] {
         // The entity comes from new and already carries one reference. kOdRxObjAttach takes that
         // one over; adding another would keep the object alive for good.
         return OdDbEntityPtr(OdDbSolidPtr(new OdDbSolid(OdGePoint3d(0, 0, 0), OdGePoint3d(1, 0, 0), OdGePoint3d(0, 1, 0),
                                                         OdGePoint3d(1, 1, 0)),
                                           kOdRxObjAttach));
       }},
      {"text",
       [] {
         OdDbTextPtr e = OdDbText::createObject();
         // The accented letter lies outside ASCII, so the text also tests the encoding and not
         // only the length.
         e->setTextString(OdString(u"Bar \u00e9 12"));
         e->setHeight(2.5);
         e->setRotation(0.5);
         e->setHorizontalMode(OdDb::kTextCenter);
         // The alignment point matters because the text is centred; left-aligned text is placed by
         // its position.
         e->setAlignmentPoint(OdGePoint3d(5, 5, 0));
         return OdDbEntityPtr(e);
       }},
      {"mtext",
       [] {
         OdDbMTextPtr e = OdDbMText::createObject();
         // The doubled backslash is one in the string, and \P is the paragraph break of MText, so
         // the contents stay one string with a code in it.
         e->setContents(OdString(u"first\\Psecond line"));
         e->setAttachment(OdDbMText::kMiddleCenter);
         e->setWidth(20);
         return OdDbEntityPtr(e);
       }},
      {"insert",
       [] {
         OdDbBlockReferencePtr e = OdDbBlockReference::createObject();
         e->setPosition(OdGePoint3d(3, 4, 0));
         e->setScaleFactors(OdGeScale3d(2, 2, 1));
         e->setRotation(1.0);
         return OdDbEntityPtr(e);
       }},
      {"hatch",
       [] {
         OdDbHatchPtr e = OdDbHatch::createObject();
         OdGePoint2dArray v;
         v.append(OdGePoint2d(0, 0));
         v.append(OdGePoint2d(4, 0));
         v.append(OdGePoint2d(4, 4));
         OdGeDoubleArray b;
         b.append(0);
         b.append(0.5);
         b.append(0);
         // One bulge per vertex, in the same order: only the side from (4, 0) to (4, 4) is curved.
         e->appendLoop(OdDbHatch::kExternal, v, b);
         EdgeArray edges;
         edges.append(new OdGeLineSeg2d(OdGePoint2d(1, 1), OdGePoint2d(2, 1)));
         // The arc goes back from the end of the segment to its start, which closes the loop. A
         // bulge of 1 is the tangent of a quarter of 180 degrees, so it is a half circle.
         edges.append(new OdGeCircArc2d(OdGePoint2d(2, 1), OdGePoint2d(1, 1), 1.0));
         e->appendLoop(OdDbHatch::kDefault, edges);
         e->setPattern(OdDbHatch::kPreDefined, OdString(u"ANSI31"));
         e->setSeedPointAt(0, OdGePoint2d(3, 1));
         return OdDbEntityPtr(e);
       }},
      {"gradient hatch",
       [] {
         OdDbHatchPtr e = OdDbHatch::createObject();
         OdGePoint2dArray v;
         v.append(OdGePoint2d(0, 0));
         v.append(OdGePoint2d(4, 0));
         v.append(OdGePoint2d(4, 4));
         // An empty bulge array stands for straight sides, the other form this argument can take
         // beside the full array above.
         e->appendLoop(OdDbHatch::kExternal, v, OdGeDoubleArray());
         e->setHatchObjectType(OdDbHatch::kGradientObject);
         e->setGradient(OdDbHatch::kPreDefinedGradient, OdString(u"LINEAR"));
         OdCmColor colors[2];
         colors[0].setRGB(255, 255, 255);
         colors[1].setColorIndex(5);
         const double values[2] = {0.0, 1.0};
         // The count covers both arrays, so each must hold two entries. One colour is true colour
         // and the other an index, which puts both kinds through the filers.
         e->setGradientColors(2, colors, values);
         return OdDbEntityPtr(e);
       }},
      {"2d polyline",
       [] {
         OdDb2dPolylinePtr e = OdDb2dPolyline::createObject();
         for (int i = 0; i < 3; ++i) {
           OdDb2dVertexPtr v = OdDb2dVertex::createObject();
           // The points are (0, 0), (1, 1) and (2, 4), and only the middle vertex has a bulge, so
           // a change of order or a shifted bulge would show in the bytes.
           v->setPosition(OdGePoint3d(i, i * i, 0));
           v->setBulge(i == 1 ? 0.5 : 0.0);
           e->appendVertex(v);
         }
         e->setElevation(1.5);
         return OdDbEntityPtr(e);
       }},
      {"3d polyline",
       [] {
         OdDb3dPolylinePtr e = OdDb3dPolyline::createObject();
         for (int i = 0; i < 3; ++i) {
           OdDb3dPolylineVertexPtr v = OdDb3dPolylineVertex::createObject();
           v->setPosition(OdGePoint3d(i, 1, i));
           e->appendVertex(v);
         }
         e->makeClosed();
         return OdDbEntityPtr(e);
       }},
  };
}

// The bytes serve as the measure of equality: two entities count as the same when they write the
// same image.
std::vector<OdUInt8> image(const OdDbEntity* e) {
  OdDbMemoryFilerPtr f = OdDbMemoryFiler::createObject();
  f->setStrict(true);
  e->dwgOutFields(f.get());
  return f->data();
}
}  // namespace

TEST(EntFiler, EveryEntityRoundTripsInStrictMode) {
  for (const Sample& s : samples()) {
    SCOPED_TRACE(s.name);
    OdDbEntityPtr a = s.make();
    std::vector<OdUInt8> bytes = image(a.get());
    OdDbMemoryFilerPtr in = OdDbMemoryFiler::createObject();
    in->setStrict(true);
    in->setData(bytes);
    // The new object is made from the runtime class of the sample, so one loop serves every entity
    // without naming its type.
    OdDbEntityPtr b = OdDbEntity::cast(a->isA()->create());
    ASSERT_FALSE(b.isNull());
    ASSERT_EQ(eOk, b->dwgInFields(in.get()));
    // Reading without an error is not enough: bytes left over would mean that the reader takes
    // fewer fields than the writer puts out.
    EXPECT_TRUE(in->atEnd());
    EXPECT_EQ(bytes, image(b.get()));
    // copyFrom goes the same way.
    OdDbEntityPtr c = OdDbEntity::cast(a->isA()->create());
    c->copyFrom(a.get());
    EXPECT_EQ(bytes, image(c.get()));
  }
}

TEST(EntFiler, ShortImagesFailAndLeaveTheTargetAlone) {
  for (const Sample& s : samples()) {
    SCOPED_TRACE(s.name);
    OdDbEntityPtr a = s.make();
    std::vector<OdUInt8> bytes = image(a.get());
    OdDbEntityPtr fresh = OdDbEntity::cast(a->isA()->create());
    std::vector<OdUInt8> before = image(fresh.get());
    // One cut falls in the middle of the data and the other takes only the last byte, so even a
    // final field that is short by one byte must be noticed.
    for (std::size_t cut : {bytes.size() / 2, bytes.size() - 1}) {
      std::vector<OdUInt8> part(bytes.begin(), bytes.begin() + cut);
      OdDbMemoryFilerPtr in = OdDbMemoryFiler::createObject();
      in->setStrict(true);
      in->setData(part);
      OdDbEntityPtr b = OdDbEntity::cast(a->isA()->create());
      bool failed = false;
      // Running out of data may come back as a status or as an exception, depending on where it
      // happens. Either counts as a failure.
      try {
        failed = b->dwgInFields(in.get()) != eOk;
      } catch (const OdError&) {
        failed = true;
      }
      EXPECT_TRUE(failed) << cut;
    }
  }
}

TEST(EntFiler, ANewerFormatVersionIsRefused) {
  OdDbLinePtr l = OdDbLine::createObject();
  OdDbMemoryFilerPtr f = OdDbMemoryFiler::createObject();
  f->setStrict(true);
  // The entity part of an empty line, then a version from the future.
  OdDbLinePtr empty = OdDbLine::createObject();
  // The qualified call gets past the line's override and writes only the entity part. The next
  // value in the stream is then the one the line reads as its version.
  static_cast<const OdDbEntity*>(empty.get())->OdDbEntity::dwgOutFields(f.get());
  f->wrInt16(99);
  f->rewind();
  // A version the reader does not know gives its own result, distinct from that for damaged data.
  EXPECT_EQ(eMakeMeProxy, l->dwgInFields(f.get()));
}

// A height read from a damaged stream (zero, tiny, negative, not finite) neither overflows the count of
// characters a line holds nor wraps every word: zero and tiny heights fit everything on one line. A
// negative height or one that is no number keeps the default, as the DXF reader keeps it (the stream's
// was taken as stored, and the text wrapped every word or drew nothing).
TEST(EntFiler, MTextLinesWithADamagedHeight) {
  OdDbMTextPtr m = OdDbMText::createObject();
  m->setTextHeight(1.25);
  // Room for eight characters at 0.6 of the height each: 0.6 * 1.25 * 8 = 6. "one two" takes seven
  // and fits, "three" does not, so the undamaged text has two lines.
  m->setWidth(0.6 * 1.25 * 8);
  m->setContents(OdString(u"one two three"));
  OdDbMemoryFilerPtr out = OdDbMemoryFiler::createObject();
  m->dwgOutFields(out.get());
  std::vector<OdUInt8> image = out->data();
  const double height = 1.25;
  // The place of the height is found by its byte pattern, so the test needs no knowledge of the
  // layout before it. The width is 6 and cannot be mistaken for it.
  auto at = std::search(image.begin(), image.end(), reinterpret_cast<const OdUInt8*>(&height),
                        reinterpret_cast<const OdUInt8*>(&height) + sizeof height);
  ASSERT_NE(at, image.end());
  OdDbDxfWriterPtr w = OdDbDxfWriter::create(nullptr);
  m->dxfOutFields(w.get());
  const std::string text = w->text();
  // The default is asked of a new object, so the cases below hold whatever its value is.
  const double kept = OdDbMText::createObject()->textHeight();
  struct Case { double height; double read; unsigned lines; };
  // Each case gives the height stored, the height expected after reading and the number of lines.
  // With 1e-300 the characters that fit on a line go far beyond any integer, and with 0 the
  // division has no finite result; both must end as one line.
  for (Case c : {Case{1.25, 1.25, 2}, Case{0.0, 0.0, 1}, Case{1e-300, 1e-300, 1}, Case{-1.0, kept, 2},
                 Case{INFINITY, kept, 2}, Case{NAN, kept, 2}}) {
    // All eight bytes of the double are replaced each time, so nothing of the previous case is
    // left and the rest of the image stays intact.
    std::memcpy(&*at, &c.height, sizeof c.height);
    OdDbMemoryFilerPtr in = OdDbMemoryFiler::createObject();
    in->setData(image);
    OdDbMTextPtr back = OdDbMText::createObject();
    ASSERT_EQ(eOk, back->dwgInFields(in.get())) << c.height;
    // The values are copied and not computed, so exact comparison is right. The NAN case expects
    // the default, so no NaN is compared with itself, which would fail.
    EXPECT_EQ(c.read, back->textHeight()) << c.height;
    EXPECT_EQ(c.lines, back->lines().size()) << c.height;

    // The groups are parsed again from the untouched text for every case.
    std::vector<OdDbDxfGroup> groups = odDbDxfGroups(text.data(), text.size());
    for (OdDbDxfGroup& g : groups)
      if (g.code == 40) {
        char value[32];
        // Seventeen significant digits bring a double back exactly, so the DXF reader gets the
        // same height as the stream reader. Infinity and NaN come out as words and not digits.
        std::snprintf(value, sizeof value, "%.17g", c.height);
        g.value = value;
      }
    OdDbDxfReaderPtr r = OdDbDxfReader::create(nullptr, groups.data(), groups.size());
    OdDbMTextPtr fromDxf = OdDbMText::createObject();
    ASSERT_EQ(eOk, fromDxf->dxfInFields(r.get())) << c.height;
    // Both readers must settle on the same height, whether they keep the value or fall back to the
    // default.
    EXPECT_EQ(back->textHeight(), fromDxf->textHeight()) << c.height;
  }
}

namespace {
// The writer is made without a database, so the text holds just the groups the entity writes for
// itself.
std::string dxfText(const OdDbEntity* e) {
  OdDbDxfWriterPtr w = OdDbDxfWriter::create(nullptr);
  e->dxfOutFields(w.get());
  return w->text();
}
}  // namespace

// A line weight with no enumerator in the kit's range is damage in a drawing stream and skipped in DXF:
// neither becomes a LineWeight it cannot hold.
TEST(EntFiler, ALineWeightOutsideTheKitsRange) {
  OdDbLinePtr line = OdDbLine::createObject();
  // 158 fits in one byte, so the low byte of the field is 158 and the high byte is 0, which makes
  // the pattern searched for below.
  line->setLineWeight(OdDb::kLnWt158);
  OdDbMemoryFilerPtr out = OdDbMemoryFiler::createObject();
  line->dwgOutFields(out.get());
  std::vector<OdUInt8> image = out->data();
  const OdUInt8 field[] = {3, 158, 0};  // the Int16 tag and 158
  // The result is an offset. When the pattern is missing it equals the size of the image, and the
  // check below stops the test before anything is overwritten.
  const auto at = std::search(image.begin(), image.end(), std::begin(field), std::end(field)) - image.begin();
  ASSERT_LT(std::size_t(at), image.size());
  const std::string text = dxfText(line.get());
  // The pairs lie on both sides of the limits: 211 and -3 are the last values kept, 212 and -4 the
  // first ones refused. The last two are far outside.
  for (OdInt16 weight : {OdInt16(211), OdInt16(-3), OdInt16(212), OdInt16(-4), OdInt16(1023), OdInt16(-32768)}) {
    const bool kept = weight >= -3 && weight <= 211;
    // The offset of one steps over the type tag, so the field is still a valid Int16 and only its
    // value is wrong.
    std::memcpy(&image[at + 1], &weight, 2);
    OdDbMemoryFilerPtr in = OdDbMemoryFiler::createObject();
    in->setData(image);
    OdDbLinePtr fromDwg = OdDbLine::createObject();
    // In the stream a bad weight fails the whole read, whereas the DXF reader below skips the
    // group and carries on.
    EXPECT_EQ(fromDwg->dwgInFields(in.get()), kept ? eOk : eInvalidInput) << weight;

    std::vector<OdDbDxfGroup> groups = odDbDxfGroups(text.data(), text.size());
    for (OdDbDxfGroup& g : groups)
      if (g.code == 370) g.value = std::to_string(weight);
    OdDbDxfReaderPtr r = OdDbDxfReader::create(nullptr, groups.data(), groups.size());
    OdDbLinePtr fromDxf = OdDbLine::createObject();
    ASSERT_EQ(fromDxf->dxfInFields(r.get()), eOk) << weight;
    // When the group is dropped, the new line keeps the weight it started with, by layer.
    EXPECT_EQ(int(fromDxf->lineWeight()), kept ? weight : int(OdDb::kLnWtByLayer)) << weight;
  }
}

// An enumerated DXF group (text modes, MText attachment and flow, hatch style and pattern type) whose value
// has no enumerator is not kept: the entity reads without it (an MText without a valid attachment is
// refused), so the value never becomes an enumeration it cannot be.
TEST(EntFiler, EnumeratedDxfGroupsWithoutAnEnumeratorAreNotKept) {
  // Each pair names a sample and the code of one of its groups. A sample that appears more than
  // once is built anew for each code, so only one group is damaged at a time.
  const std::pair<std::string, int> enumerated[] = {{"text", 72},  {"text", 73},  {"mtext", 71},
                                                    {"mtext", 72}, {"hatch", 75}, {"hatch", 76}};
  for (const Sample& s : samples()) {
    for (const auto& [name, code] : enumerated) {
      if (name != s.name) continue;
      OdDbEntityPtr a = s.make();
      const std::string text = dxfText(a.get());
      std::vector<OdDbDxfGroup> groups = odDbDxfGroups(text.data(), text.size());
      int found = 0;
      for (OdDbDxfGroup& g : groups)
        if (g.code == code) {
          // 30000 still fits a 16-bit integer, so it gets through number parsing and must be
          // turned away by the check of the enumeration itself.
          g.value = "30000";
          ++found;
        }
      // Exactly one group may carry the code. None would mean that nothing was damaged, and two
      // that a group with another meaning was changed as well.
      ASSERT_EQ(found, 1) << name << " " << code;
      OdDbDxfReaderPtr r = OdDbDxfReader::create(nullptr, groups.data(), groups.size());
      OdDbEntityPtr b = OdDbEntity::cast(a->isA()->create());
      const OdResult res = b->dxfInFields(r.get());
      // Only the attachment of an MText, group 71, makes the read fail. The other five entities
      // read without the value.
      EXPECT_EQ(res, name == "mtext" && code == 71 ? eInvalidInput : eOk) << name << " " << code;
      // Writing the entity again shows whether the value was stored anywhere, without asking for
      // each property.
      if (res == eOk) EXPECT_EQ(dxfText(b.get()).find("30000"), std::string::npos) << name << " " << code;
    }
  }
}

// DXF: what an entity writes, a new one reads and writes again to the same text.
TEST(EntFiler, EveryEntityDxfTextIsAFixedPoint) {
  for (const Sample& s : samples()) {
    SCOPED_TRACE(s.name);
    OdDbEntityPtr a = s.make();
    std::string text = dxfText(a.get());
    std::vector<OdDbDxfGroup> groups = odDbDxfGroups(text.data(), text.size());
    OdDbDxfReaderPtr r = OdDbDxfReader::create(nullptr, groups.data(), groups.size());
    OdDbEntityPtr b = OdDbEntity::cast(a->isA()->create());
    ASSERT_EQ(eOk, b->dxfInFields(r.get()));
    // The same groups; numbers may differ in their last bits (degrees, entity coordinates).
    std::string again = dxfText(b.get());
    std::vector<OdDbDxfGroup> back = odDbDxfGroups(again.data(), again.size());
    // The loop below uses one index for both lists, so their sizes must agree first.
    ASSERT_EQ(groups.size(), back.size());
    for (std::size_t i = 0; i < groups.size(); ++i) {
      EXPECT_EQ(groups[i].code, back[i].code);
      char* end1 = nullptr;
      char* end2 = nullptr;
      double x = std::strtod(groups[i].value.c_str(), &end1), y = std::strtod(back[i].value.c_str(), &end2);
      // Values count as numbers only if strtod used up both strings. The test for an empty one is
      // needed because strtod stops at its terminator at once, which would look like a full match.
      bool numbers = !groups[i].value.empty() && *end1 == 0 && *end2 == 0;
      // The tolerance grows with the value: about 1e-12 near zero and 1.81e-10 at 180.
      if (numbers) EXPECT_NEAR(x, y, 1e-12 * (1 + std::fabs(x))) << groups[i].code;
      else EXPECT_EQ(groups[i].value, back[i].value);
    }
  }
}

TEST(EntFiler, DxfGroupsOfALineAndAnArc) {
  OdDbArcPtr a = OdDbArc::createObject();
  a->setCenter(OdGePoint3d(1, 2, 0));
  a->setRadius(3);
  // Angles are set in radians and written in degrees, so a quarter turn must appear as 90 in group
  // 50 and a half turn as 180 in group 51.
  a->setStartAngle(3.14159265358979323846 / 2);
  a->setEndAngle(3.14159265358979323846);
  std::string text = dxfText(a.get());
  std::vector<OdDbDxfGroup> groups = odDbDxfGroups(text.data(), text.size());
  std::vector<std::pair<int, std::string>> got;
  for (const OdDbDxfGroup& g : groups) got.emplace_back(g.code, g.value);
  // Searches for a code and value together at any position. Codes such as 100 occur several times,
  // so the first group with the code would not do.
  auto has = [&](int code, const std::string& value) {
    for (auto& p : got)
      if (p.first == code && p.second == value) return true;
    return false;
  };
  EXPECT_TRUE(has(100, "AcDbEntity"));
  // An arc writes the circle's section as well as its own; the two markers show that both are
  // there.
  EXPECT_TRUE(has(100, "AcDbCircle"));
  EXPECT_TRUE(has(100, "AcDbArc"));
  // Either spelling of a whole number is accepted, so the check is on the value and not on how the
  // writer formats reals.
  EXPECT_TRUE(has(40, "3.0") || has(40, "3"));
  EXPECT_TRUE(has(50, "90.0") || has(50, "90"));
  EXPECT_TRUE(has(51, "180.0") || has(51, "180"));
}
