// The catalogue of object types and properties, and the filter that builds the result set.
#include <algorithm>

#include "Fixture.h"
#include "OvDbEntityPE.h"
#include "QuickSelectManager.h"

using namespace qselect;

namespace {

std::vector<std::u16string> keys(const TypeSetMap& m) {
  std::vector<std::u16string> out;
  for (const auto& [k, v] : m) out.push_back(k);
  return out;
}

std::vector<std::u16string> keys(const TypePropertyMap& m) {
  std::vector<std::u16string> out;
  for (const auto& [k, v] : m) out.push_back(k);
  return out;
}

std::vector<std::u16string> strings(const OdResBuf* chain) {
  std::vector<std::u16string> out;
  for (; chain; chain = chain->next().get())
    if (chain->restype() == OdResBufType::kRtString) out.push_back(chain->getString().c_str());
  return out;
}

bool has(const OdStringArray& names, const char16_t* name) {
  return std::find(names.begin(), names.end(), OdString(name)) != names.end();
}

PvQuickSelectQuery query(std::u16string type, const char16_t* property, uint32_t op, OdResBufPtr value,
                         uint32_t scope = kWholeDrawing) {
  PvQuickSelectQuery q;
  q.objectType = std::move(type);
  q.propertyName = property;
  q.op = op;
  q.scope = scope;
  q.value = value;
  return q;
}

OdResBufPtr textValue(const char16_t* s) { return OdResBuf::newRb(OdResBufType::kRtString, OdString(s)); }
OdResBufPtr realValue(double d) { return OdResBuf::newRb(OdResBufType::kRtReal, d); }
OdResBufPtr colorValue(OdUInt16 index) {
  OdResBufPtr rb = OdResBuf::newRb(5011);
  OdCmColor c;
  c.setColorIndex(index);
  rb->setColor(c);
  return rb;
}
OdResBufPtr trueColorValue(OdUInt8 r, OdUInt8 g, OdUInt8 b) {
  OdResBufPtr rb = OdResBuf::newRb(5011);
  OdCmColor c;
  c.setRGB(r, g, b);
  rb->setColor(c);
  return rb;
}

}  // namespace

// Five lines and one circle with two lines selected: the drawing's types get counts and the all-entry,
// the selection's single type neither; the type-property map holds the keys of both passes; "All objects"
// offers the properties every type has; a listed property lists the values of every type.
TEST_F(QuickSelectTest, CatalogueOfFiveLinesAndACircle) {
  startHost();
  std::vector<OdDbObjectId> lines;
  for (const char16_t* layer : {u"Walls", u"Walls", u"Doors", u"0", u"Walls"}) lines.push_back(line(layer));
  circle(u"Axes");
  PvQuickSelectManager manager;
  manager.prepare(setOf({lines[0], lines[2]}), all(), nullptr);

  EXPECT_EQ(keys(manager.drawingTypes()), (std::vector<std::u16string>{u"All objects", u"Circle", u"Line (5)"}));
  EXPECT_EQ(manager.drawingTypes().at(u"Line (5)")->numEntities(), 5);
  EXPECT_EQ(manager.drawingTypes().at(u"All objects")->numEntities(), 6);
  EXPECT_EQ(keys(manager.selectionTypes()), (std::vector<std::u16string>{u"Line"}));
  EXPECT_EQ(keys(manager.typeProperties()),
            (std::vector<std::u16string>{u"All objects", u"Circle", u"Line", u"Line (5)"}));

  const OdStringArray& common = manager.typeProperties().at(u"All objects");
  EXPECT_TRUE(has(common, u"General:Layer"));
  EXPECT_TRUE(has(common, u"General:Color"));
  EXPECT_FALSE(has(common, u"Geometry:Radius"));  // lines lack it
  EXPECT_FALSE(has(common, u"Geometry:Start"));   // circles lack it
  EXPECT_TRUE(has(manager.typeProperties().at(u"Line (5)"), u"Geometry:Start"));

  // The sample value comes first, then the distinct values of every type that lists the property.
  const std::vector<std::u16string> layers = strings(manager.propertyValues().at(u"General:Layer"));
  ASSERT_FALSE(layers.empty());
  EXPECT_EQ(layers.front(), u"Walls");
  for (const char16_t* layer : {u"Walls", u"Doors", u"0", u"Axes"})
    EXPECT_NE(std::find(layers.begin() + 1, layers.end(), layer), layers.end()) << win::utf16ToUtf8(layer);
  // A property read, not listed, has its sample value alone.
  EXPECT_EQ(manager.propertyValues().at(u"Geometry:Radius")->next().get(), nullptr);
}

// A drawing of one type has no count and no all-entry; a type of one entity keeps its bare name while
// others get counts; selections of two types get the "All selected objects" entry with the common
// properties.
TEST_F(QuickSelectTest, CountsAndAllEntriesOnlyWithSeveralTypes) {
  startHost();
  const OdDbObjectId a = line(), b = line();
  {
    PvQuickSelectManager manager;
    manager.prepare(setOf({}), all(), nullptr);
    EXPECT_EQ(keys(manager.drawingTypes()), (std::vector<std::u16string>{u"Line"}));
    EXPECT_TRUE(manager.selectionTypes().empty());
  }
  const OdDbObjectId c = circle();
  text(u"note");
  text(u"other");
  PvQuickSelectManager manager;
  manager.prepare(setOf({a, b, c}), all(), nullptr);
  EXPECT_EQ(keys(manager.drawingTypes()),
            (std::vector<std::u16string>{u"All objects", u"Circle", u"Line (2)", u"Text (2)"}));
  EXPECT_EQ(keys(manager.selectionTypes()), (std::vector<std::u16string>{u"All selected objects", u"Circle", u"Line (2)"}));
  EXPECT_EQ(manager.selectionTypes().at(u"All selected objects")->numEntities(), 3);
  EXPECT_TRUE(has(manager.typeProperties().at(u"All selected objects"), u"General:Linetype"));
  EXPECT_FALSE(has(manager.typeProperties().at(u"All selected objects"), u"Text:Contents"));
}

// Raw names through the object type table: exact rows, a class differing only in case, a class that only
// begins with a listed name (it keeps its extra characters), and names the table lacks.
TEST_F(QuickSelectTest, ObjectTypeNamesByTheTable) {
  startHost();
  const struct {
    const char16_t* raw;
    const char16_t* name;
  } cases[] = {
      {u"AcDbLine", u"Line"},
      {u"AcDbWipeOut", u"Wipeout"},
      {u"ACDBCIRCLE", u"Circle"},
      {u"AcDbArcAlignedText", u"ArcAlignedText"},
      {u"AcDbPolylineX", u"PolylineX"},
      {u"YlRcBarReference", u"YlRcBarReference"},
      {u"AcDbWipeout", u"Wipeout"},
  };
  for (const auto& c : cases) EXPECT_EQ(typeNameOfRaw(c.raw), c.name) << win::utf16ToUtf8(c.raw);

  // The kit's classes go by their drawing-file names.
  OdDbLinePtr l = OdDbLine::createObject();
  OdDbCirclePtr ci = OdDbCircle::createObject();
  EXPECT_EQ(PvQuickSelectManager::objectTypeName(l), u"Line");
  EXPECT_EQ(PvQuickSelectManager::objectTypeName(ci), u"Circle");
}

// A reference to a block from an external drawing and one to an ordinary block land under their own
// names.
TEST_F(QuickSelectTest, ExternalAndOrdinaryBlockReferences) {
  startHost();
  auto block = [&](const char16_t* name, const char16_t* path) {
    OdDbBlockTablePtr blocks = db()->getBlockTableId().safeOpenObject(OdDb::kForWrite);
    OdDbBlockTableRecordPtr record = OdDbBlockTableRecord::createObject();
    record->setName(OdString(name));
    if (path) record->setPathName(OdString(path));
    return blocks->add(record);
  };
  const OdDbObjectId plain = block(u"Door", nullptr), external = block(u"Site", u"C:\\site.dwg");
  OdDbBlockReferencePtr a = OdDbBlockReference::createObject(), b = OdDbBlockReference::createObject();
  a->setBlockTableRecord(plain);
  b->setBlockTableRecord(external);
  append(a, u"0", 256);
  append(b, u"0", 256);
  PvQuickSelectManager manager;
  manager.prepare(setOf({}), all(), nullptr);
  EXPECT_EQ(keys(manager.drawingTypes()),
            (std::vector<std::u16string>{u"All objects", u"Block Reference", u"External Reference"}));
}

// Each operator over each value class the filter knows, one entity value against one query value.
TEST_F(QuickSelectTest, MatchValueByClassAndOperator) {
  auto point = [](double x) { return OdResBuf::newRb(OdResBufType::kRt3dPoint, OdGePoint3d(x, 0, 0)); };
  auto boolean = [](bool b) {
    OdResBufPtr rb = OdResBuf::newRb(290);
    rb->setBool(b);
    return rb;
  };
  auto int16 = [](OdInt16 v) {
    OdResBufPtr rb = OdResBuf::newRb(70);
    rb->setInt16(v);
    return rb;
  };
  struct Case {
    const char* what;
    OdResBufPtr entity, query;
    bool equal, notEqual, less, greater;
  };
  const Case cases[] = {
      {"colour index 1 against 3", colorValue(1), colorValue(3), false, true, true, false},
      {"colour index 5 against 5", colorValue(5), colorValue(5), true, false, false, false},
      {"colour by layer (256) against 7", colorValue(256), colorValue(7), false, true, false, true},
      // A true colour a step off red looks up to index 1, yet is neither red nor any other index colour.
      {"true colour 254,0,0 against index 1", trueColorValue(254, 0, 0), colorValue(1), false, true, false,
       false},
      {"index 1 against true colour 254,0,0", colorValue(1), trueColorValue(254, 0, 0), false, true, false,
       false},
      {"true colour 254,0,0 against itself", trueColorValue(254, 0, 0), trueColorValue(254, 0, 0), true,
       false, false, false},
      {"true colour 254,0,0 against 253,0,0", trueColorValue(254, 0, 0), trueColorValue(253, 0, 0), false,
       true, false, false},
      {"text layer1 against LAYER1", textValue(u"layer1"), textValue(u"LAYER1"), true, false, false, false},
      {"text Doors against Walls", textValue(u"Doors"), textValue(u"Walls"), false, true, true, false},
      {"boolean false against true", boolean(false), boolean(true), false, true, true, false},
      {"integer -3 against 2", int16(-3), int16(2), false, true, true, false},
      {"real 10.000001 against 10", realValue(10.000001), realValue(10.0), true, false, false, true},
      {"real 9.5 against 10", realValue(9.5), realValue(10.0), false, true, true, false},
      {"point against the same point", point(1), point(1), true, false, false, false},
      {"point against another point", point(1), point(2), false, true, false, false},
      {"text against a number of another code", textValue(u"10"), realValue(10.0), false, false, false, false},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.what);
    EXPECT_EQ(PvQuickSelectManager::matchValue(c.entity, c.query, kEqual, nullptr), c.equal);
    EXPECT_EQ(PvQuickSelectManager::matchValue(c.entity, c.query, kNotEqual, nullptr), c.notEqual);
    EXPECT_EQ(PvQuickSelectManager::matchValue(c.entity, c.query, kLess, nullptr), c.less);
    EXPECT_EQ(PvQuickSelectManager::matchValue(c.entity, c.query, kGreater, nullptr), c.greater);
    // Select all takes every value of the query's type code, and nothing of another.
    EXPECT_EQ(PvQuickSelectManager::matchValue(c.entity, c.query, kSelectAll, nullptr),
              c.entity->restype() == c.query->restype());
  }
  EXPECT_FALSE(PvQuickSelectManager::matchValue(nullptr, realValue(1), kSelectAll, nullptr));
  EXPECT_FALSE(PvQuickSelectManager::matchValue(realValue(1), nullptr, kSelectAll, nullptr));
}

// Include, exclude and append over a drawing of lines and circles on layers.
TEST_F(QuickSelectTest, ApplyIncludesExcludesAndAppends) {
  startHost();
  const OdDbObjectId wall1 = line(u"Walls", 1), wall2 = line(u"walls", 3), door = line(u"Doors", 1);
  const OdDbObjectId ring = circle(u"Walls", 1);
  auto prepared = [&](std::vector<OdDbObjectId> selected) {
    auto m = std::make_unique<PvQuickSelectManager>();
    m->prepare(setOf(selected), all(), nullptr);
    return m;
  };
  auto sorted = [](std::vector<OdDbObjectId> v) {
    std::sort(v.begin(), v.end());
    return v;
  };
  {
    // Layer = Walls ignores case.
    auto m = prepared({});
    ASSERT_TRUE(m->apply(query(u"Line (3)", u"General:Layer", kEqual, textValue(u"Walls"))));
    EXPECT_EQ(ids(m->result()), (std::vector<OdDbObjectId>{wall1, wall2}));
  }
  {
    // Colour not equal 1: every line whose index differs.
    auto m = prepared({});
    ASSERT_TRUE(m->apply(query(u"Line (3)", u"General:Color", kNotEqual, colorValue(1))));
    EXPECT_EQ(ids(m->result()), (std::vector<OdDbObjectId>{wall2}));
  }
  {
    // Exclude: the whole scope less the matching lines; the circle on Walls stays.
    auto m = prepared({});
    PvQuickSelectQuery q = query(u"Line (3)", u"General:Layer", kEqual, textValue(u"Walls"));
    q.include = false;
    q.exclude = true;
    ASSERT_TRUE(m->apply(q));
    EXPECT_EQ(sorted(ids(m->result())), sorted({door, ring}));
  }
  {
    // Append: the matches and every entity of the current selection.
    auto m = prepared({door, ring});
    PvQuickSelectQuery q = query(u"Line (3)", u"General:Color", kEqual, colorValue(3));
    q.append = true;
    ASSERT_TRUE(m->apply(q));
    EXPECT_EQ(sorted(ids(m->result())), sorted({wall2, door, ring}));
  }
  {
    // Select all over the current selection's one type.
    auto m = prepared({wall1, door});
    ASSERT_TRUE(m->apply(query(u"Line", u"General:Layer", kSelectAll, textValue(u""), kCurrentSelection)));
    EXPECT_EQ(ids(m->result()), (std::vector<OdDbObjectId>{wall1, door}));
  }
  {
    // A type the scope lacks changes nothing and leaves no result.
    auto m = prepared({});
    EXPECT_FALSE(m->apply(query(u"Line", u"General:Layer", kEqual, textValue(u"Walls"), kCurrentSelection)));
    EXPECT_TRUE(m->result().isNull());
  }
  {
    // A property no entity has matches nothing.
    auto m = prepared({});
    ASSERT_TRUE(m->apply(query(u"Circle", u"", kSelectAll, textValue(u"x"))));
    EXPECT_EQ(m->result()->numEntities(), 0);
  }
}

// The host's selection set appends and removes by an index and walks in order over removals.
TEST_F(QuickSelectTest, SelectionSetIndexAndWalk) {
  startHost();
  std::vector<OdDbObjectId> lines;
  for (int i = 0; i < 6; ++i) lines.push_back(line());
  OvEdSelectionSetPtr set = all();
  EXPECT_EQ(set->numEntities(), 6);
  EXPECT_FALSE(set->append(lines[0]));
  EXPECT_TRUE(set->remove(lines[1]));
  EXPECT_TRUE(set->remove(lines[4]));
  EXPECT_FALSE(set->remove(lines[4]));
  std::vector<OdDbObjectId> walked;
  for (OvEdSelectionSetIteratorPtr it = set->newIterator(); !it->done(); it->next()) walked.push_back(it->objectId());
  EXPECT_EQ(walked, (std::vector<OdDbObjectId>{lines[0], lines[2], lines[3], lines[5]}));
  EXPECT_EQ(ids(set), walked);
  EXPECT_TRUE(set->append(lines[1]));
  EXPECT_EQ(ids(set).back(), lines[1]);
  OvEdSelectionSetPtr copy = OvEdSelectionSet::createObject(db());
  copy->takeOver(set);
  EXPECT_EQ(ids(copy), ids(set));
  copy->takeOver(nullptr);
  EXPECT_EQ(copy->numEntities(), 0);
}
