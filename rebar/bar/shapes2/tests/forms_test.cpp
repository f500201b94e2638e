// The stirrups as definitions through TypeForms: each type gives one definition that a drawing keeps, and
// the pair 56 gives two that name each other.
#include <string>
#include <vector>

#include "BarDialogParams.h"
#include "Ge/GeVector3dArray.h"
#include "GlobalStruct.h"
#include "ShapeDefinitions.h"
#include "YlRcBarDefinition.h"
#include "YlRcBarItems.h"
#include "definition_env.h"
#include "stirrup_cases.h"

namespace {

YlRcBarDefinitionPtr DefinitionOf(int32_t mark, OdDbDatabase* db) {
  OdDbObjectId id;
  if (GetBarDefinitionIdInDatabase(OdString().format(u"%d", mark).c_str(), id, db) != 0)
    return YlRcBarDefinitionPtr();
  return YlRcBarDefinition::cast(id.openObject(OdDb::kForRead));
}

BarDialogParams FormRecord(int32_t type, int32_t mark) {
  BarDialogParams r = RecordOf({.what = "", .type = type, .row = 0, .sizes = {300, 700, 150, 100, 640, 640, 150},
                                .covers = {25, 25, 25, 25, 25}, .diameter = 10, .mark = mark});
  const char16_t grade[] = u"B500B";
  for (int i = 0; grade[i]; ++i) r.barMaterial[i] = grade[i];
  return r;
}

}  // namespace

TEST(StirrupForms, EachTypeMakesADefinitionThatADrawingKeeps) {
  ScratchDrawing drawing;
  const int32_t types[] = {50, 51, 52, 53, 54, 55, 57, 58, 59, 60, 61, 62, 63, 64, 65, 68, 69};
  int32_t mark = 1;
  std::vector<int32_t> marks;
  for (int32_t type : types) {
    PickPoints({{0, 0}, {1000, 0}, {100, 600}, {900, 500}, {1000, 300}});
    TheGlobalStruct().pickedBarValue1 = 20;
    BarDialogParams r = FormRecord(type, mark);
    r.diameter = 6 + mark;  // 51 is 50 under another code: equal bars would share one definition
    if (type == 53) {
      // A closed stirrup whose ends overlap along the top.
      r.sideLengths[0] = 600;
      r.sideLengths[3] = 500;
    }
    ASSERT_EQ(TypeForms(&r), 1) << type;
    marks.push_back(r.marks[0]);
    ++mark;
  }
  std::vector<OdString> warnings;
  OdDbDatabasePtr back = saveAndReadStrictly(drawing.get(), warnings);
  ASSERT_FALSE(back.isNull());
  EXPECT_TRUE(warnings.empty());
  for (size_t k = 0; k < marks.size(); ++k) {
    SCOPED_TRACE(testing::Message() << "type " << types[k]);
    YlRcBarDefinitionPtr made = DefinitionOf(marks[k], drawing.get());
    YlRcBarDefinitionPtr kept = DefinitionOf(marks[k], back.get());
    ASSERT_FALSE(made.isNull());
    ASSERT_FALSE(kept.isNull());
    EXPECT_EQ(std::u16string(kept->getName()), std::u16string(made->getName()));
    YlRcBarVertexArray a, b;
    made->getVertices(a, nullptr, nullptr, nullptr, nullptr, nullptr);
    kept->getVertices(b, nullptr, nullptr, nullptr, nullptr, nullptr);
    ASSERT_GE(a.length(), 2);
    ASSERT_EQ(a.length(), b.length());
    for (int i = 0; i < a.length(); ++i) {
      EXPECT_TRUE(a.getAt(i)->point.isEqualTo(b.getAt(i)->point)) << i;
      EXPECT_TRUE(a.getAt(i)->coverVector.isEqualTo(b.getAt(i)->coverVector)) << i;
      EXPECT_EQ(a.getAt(i)->cover, b.getAt(i)->cover) << i;
      EXPECT_EQ(a.getAt(i)->arcStart, b.getAt(i)->arcStart) << i;
    }
  }
}

TEST(StirrupForms, ThePairNamesBothMarks) {
  ScratchDrawing drawing;
  PickPoints({{0, 0}, {400, 0}, {130, 600}});
  BarDialogParams r = FormRecord(56, 1);
  ASSERT_EQ(TypeForms(&r), 1);
  ASSERT_EQ(r.marks[1], 2);
  for (int32_t mark : {1, 2}) {
    YlRcBarDefinitionPtr d = DefinitionOf(mark, drawing.get());
    ASSERT_FALSE(d.isNull()) << mark;
    EXPECT_EQ(std::u16string(d->getName()), u"TT2;1,2") << mark;
    YlRcBarVertexArray v;
    d->getVertices(v, nullptr, nullptr, nullptr, nullptr, nullptr);
    EXPECT_EQ(v.length(), 4) << mark;
  }
}
