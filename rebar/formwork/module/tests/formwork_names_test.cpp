// The drawing's formwork names: registration, the name patterns, pruning against model space and the
// cut-name lookup; the names a formwork takes when it is made, renamed, erased and unerased.
#include <climits>
#include <cstdlib>
#include <string>

#include "DbDictionary.h"
#include "DbIdMapping.h"
#include "DbXrecord.h"
#include "FormworkCloneList.h"
#include "OvHost.h"
#include "TZStringArray.h"
#include "YlRcFormworkCut.h"
#include "YlTzException.h"
#include "formwork_env.h"
#include "win/msgbox.h"

namespace {

std::vector<std::u16string> listedNames() {
  OdArray<void*> names;
  YlRcFormwork::getNames(names);
  std::vector<std::u16string> out;
  for (void* p : names) {
    out.emplace_back(static_cast<char16_t*>(p));
    std::free(p);
  }
  return out;
}

std::u16string nextName(const char16_t* name) {
  char16_t* out = nullptr;
  YlRcFormwork::getNextName(name, &out);
  std::u16string text = out ? out : u"<null>";
  std::free(out);
  return text;
}

OdDbObjectId addFormwork(OdDbDatabase* db, const char16_t* name) {
  return appendToModelSpace(db, YlRcFormworkPtr(new YlRcFormwork(0.3, name), kOdRxObjAttach).get());
}

// The list of that drawing, current or not.
std::vector<std::u16string> namesOf(OdDbDatabase* db) {
  OdDbDictionaryPtr nod = db->getNamedObjectsDictionaryId().safeOpenObject();
  TZStringArrayPtr list = TZStringArray::cast(nod->getAt(OdString(YLRC_FORMWORK_NAMES_KEY), OdDb::kForRead));
  std::vector<std::u16string> out;
  for (int i = 0; !list.isNull() && i < list->numStrings(); ++i) out.emplace_back(list->stringAt(static_cast<unsigned>(i)));
  return out;
}

TEST(FormworkNames, RegisteredOnceAndRemovedOnlyAsWritten) {
  ScratchDrawing scratch;
  EXPECT_TRUE(YlRcFormwork::appendName(u"W1"));
  EXPECT_TRUE(YlRcFormwork::appendName(u"W1"));
  EXPECT_TRUE(YlRcFormwork::appendName(u"w1"));
  EXPECT_EQ(listedNames(), (std::vector<std::u16string>{u"W1", u"w1"}));
  EXPECT_FALSE(YlRcFormwork::deleteName(u"W2"));
  EXPECT_TRUE(YlRcFormwork::deleteName(u"w1"));
  EXPECT_EQ(listedNames(), (std::vector<std::u16string>{u"W1"}));
  EXPECT_FALSE(YlRcFormwork::deleteName(nullptr));
  // A list of another class takes no names, and a formwork cannot be made or renamed with one.
  spoilNameList(scratch.get());
  EXPECT_FALSE(YlRcFormwork::appendName(u"W3"));
  try {
    YlRcFormwork refused(1.0, u"W3");
    ADD_FAILURE() << "made without its name registered";
  } catch (const YlRcException& e) {
    EXPECT_EQ(e.textId(), 15002);
  }
  YlRcFormworkPtr f(new YlRcFormwork(1.0, nullptr), kOdRxObjAttach);
  EXPECT_THROW(f->setName(u"W4"), YlRcException);
  EXPECT_EQ(f->getName(), nullptr);
  EXPECT_TRUE(listedNames().empty());
}

TEST(FormworkNames, NextNameIsTheFirstFreeOfThePattern) {
  ScratchDrawing scratch;
  EXPECT_EQ(nextName(u"W1"), u"<null>");  // no list yet
  for (const char16_t* name : {u"W1", u"W2", u"W4", u"Slab"}) YlRcFormwork::appendName(name);
  const std::pair<const char16_t*, const char16_t*> cases[] = {
      {u"W2", u"W3"}, {u"w1", u"w3"}, {u"W7", u"W7"}, {u"Slab", u"Slab1"}, {u"W0", u"W0"},
  };
  for (const auto& c : cases) EXPECT_EQ(nextName(c.first), c.second) << std::string(c.first, c.first + 2);
  EXPECT_EQ(nextName(nullptr), u"<null>");
  // Every candidate up to 9998 taken: the name itself.
  YlRcFormwork::appendName(u"X");
  {
    OdDbDictionaryPtr nod = scratch.get()->getNamedObjectsDictionaryId().safeOpenObject();
    TZStringArrayPtr list = TZStringArray::cast(nod->getAt(OdString(YLRC_FORMWORK_NAMES_KEY), OdDb::kForWrite));
    for (int i = 1; i <= 9998; ++i) {
      const std::string n = "X" + std::to_string(i);
      list->appendString(std::u16string(n.begin(), n.end()).c_str());
    }
  }
  EXPECT_EQ(nextName(u"X"), u"X");
  EXPECT_EQ(nextName(u"X9997"), u"X9997");
}

TEST(FormworkNames, NewNameRaisesTheTrailingNumber) {
  for (auto row : {std::make_pair(u"C9", u"C10"), std::make_pair(u"Beam", u"Beam1"), std::make_pair(u"B007", u"B8"),
                   std::make_pair(u"X2147483647", u"X1"), std::make_pair(u"", u"1"), std::make_pair(u"12", u"13")}) {
    char16_t* out = nullptr;
    YlRcFormwork::getNewName(row.first, &out);
    ASSERT_NE(out, nullptr);
    EXPECT_EQ(std::u16string(out), std::u16string(row.second));
    std::free(out);
  }
}

// Never before the text: an empty text is 0, digits alone are their value with an empty base.
TEST(FormworkNames, TrailingNumberSplitsOffInPlace) {
  const struct {
    std::u16string text;
    int number;
    std::u16string base;
  } cases[] = {
      {u"W12", 12, u"W"},      {u"Beam", 0, u"Beam"}, {u"A1B2", 2, u"A1B"}, {u"Wall007", 7, u"Wall"},
      {u"", 0, u""},           {u"123", 123, u""},    {u"X99999999999", INT_MAX, u"X"},
  };
  for (const auto& c : cases) {
    std::u16string text = c.text;
    EXPECT_EQ(SplitTrailingNumber(&text[0]), c.number);
    EXPECT_EQ(std::u16string(text.c_str()), c.base);
  }
  EXPECT_EQ(SplitTrailingNumber(nullptr), 0);
}

TEST(FormworkNames, PruningKeepsTheNamesModelSpaceBears) {
  ScratchDrawing scratch;
  OdDbDatabase* db = scratch.get();
  addFormwork(db, u"W1");
  addFormwork(db, nullptr);  // no name: adds nothing, breaks nothing
  addFormwork(db, u"W3");
  YlRcFormwork::appendName(u"W2");
  YlRcFormwork::appendName(u"1");  // a name counts only as a whole entry
  OdArray<OdDbObjectId> ids;
  char16_t* joined = CollectModelSpaceFormworks(ids, true);
  ASSERT_NE(joined, nullptr);
  EXPECT_EQ(std::u16string(joined), u"W1\nW3\n");
  delete[] joined;
  EXPECT_EQ(ids.size(), 3u);
  EXPECT_EQ(CollectModelSpaceFormworks(ids, false), nullptr);

  EXPECT_FALSE(YlRcFormwork::findName(u"W2"));
  EXPECT_FALSE(YlRcFormwork::findName(u"1"));
  EXPECT_TRUE(YlRcFormwork::findName(u"W3"));
  EXPECT_FALSE(YlRcFormwork::findName(u"w3"));
  EXPECT_EQ(listedNames(), (std::vector<std::u16string>{u"W1", u"W3"}));

  // Renamed, the old name stays until the next pruning.
  {
    YlRcFormworkPtr f = openAs<YlRcFormwork>(ids[0], OdDb::kForWrite);
    f->setName(u"W5");
  }
  EXPECT_EQ(listedNames(), (std::vector<std::u16string>{u"W1", u"W3", u"W5"}));
  EXPECT_TRUE(YlRcFormwork::findName(u"W5"));
  EXPECT_EQ(listedNames(), (std::vector<std::u16string>{u"W3", u"W5"}));

  // An empty model space leaves no name.
  ScratchDrawing empty;
  YlRcFormwork::appendName(u"W9");
  EXPECT_FALSE(YlRcFormwork::findName(u"W9"));
  EXPECT_TRUE(listedNames().empty());
}

// Erased (by any command) the name is free; unerased it is registered again, and when it cannot be the
// formwork comes back all the same, the user told by text 15002.
TEST(FormworkNames, EraseFreesTheNameUneraseTakesItBack) {
  ScratchDrawing scratch;
  OdDbDatabase* db = scratch.get();
  const OdDbObjectId id = addFormwork(db, u"W1");
  ASSERT_TRUE(runAs(u"TESTERASE", [&] { openAs<YlRcFormwork>(id, OdDb::kForWrite)->erase(true); }));
  EXPECT_TRUE(listedNames().empty());
  openAs<YlRcFormwork>(id, OdDb::kForWrite)->erase(false);
  EXPECT_EQ(listedNames(), (std::vector<std::u16string>{u"W1"}));
  openAs<YlRcFormwork>(id, OdDb::kForWrite)->erase(true);
  spoilNameList(db);
  win::msgBoxClear();
  openAs<YlRcFormwork>(id, OdDb::kForWrite)->erase(false);
  ASSERT_EQ(win::msgBoxLog().size(), 1u);
  EXPECT_EQ(win::msgBoxLog()[0].text, YlRcException(nullptr, 0, nullptr, nullptr, 15002).messageText());
  YlRcFormworkPtr back = openAs<YlRcFormwork>(id);
  EXPECT_FALSE(back->isErased());
  EXPECT_EQ(OdString(back->getName()), OdString(u"W1"));
}

// Elements erased one by one or together and brought back (OOPS) in any order: each name takes its place in
// the list again, between the names of the elements still there, before a name listed meanwhile.
TEST(FormworkNames, NamesOfElementsBroughtBackTakeTheirPlaces) {
  const std::vector<std::u16string> all = {u"B1", u"W1", u"C1"};
  const struct {
    std::vector<int> erased, back;
  } cases[] = {{{0}, {0}},       {{1}, {1}},       {{2}, {2}},         {{0, 1}, {0, 1}},
               {{0, 1}, {1, 0}}, {{2, 0}, {0, 2}}, {{1, 2, 0}, {2, 0, 1}}};
  for (const auto& c : cases) {
    ScratchDrawing scratch;
    OdDbDatabase* db = scratch.get();
    std::vector<OdDbObjectId> ids;
    for (const std::u16string& name : all) ids.push_back(addFormwork(db, name.c_str()));
    std::vector<bool> away(all.size(), false);
    auto expected = [&] {
      std::vector<std::u16string> names;
      for (size_t i = 0; i < all.size(); ++i)
        if (!away[i]) names.push_back(all[i]);
      return names;
    };
    for (int i : c.erased) {
      ASSERT_TRUE(runAs(u"ERASE", [&] { openAs<YlRcFormwork>(ids[i], OdDb::kForWrite)->erase(true); }));
      away[i] = true;
    }
    ASSERT_EQ(listedNames(), expected());
    for (int i : c.back) {
      SCOPED_TRACE(testing::Message() << "erased " << testing::PrintToString(c.erased) << ", back "
                                      << testing::PrintToString(c.back) << ", now " << i);
      ASSERT_TRUE(runAs(u"OOPS", [&] { openAs<YlRcFormwork>(ids[i], OdDb::kForWrite)->erase(false); }));
      away[i] = false;
      EXPECT_EQ(listedNames(), expected());
    }
  }
  // A name listed while the element is away comes after it.
  ScratchDrawing scratch;
  OdDbDatabase* db = scratch.get();
  const OdDbObjectId first = addFormwork(db, u"B1");
  addFormwork(db, u"W1");
  ASSERT_TRUE(runAs(u"ERASE", [&] { openAs<YlRcFormwork>(first, OdDb::kForWrite)->erase(true); }));
  addFormwork(db, u"N1");
  ASSERT_TRUE(runAs(u"OOPS", [&] { openAs<YlRcFormwork>(first, OdDb::kForWrite)->erase(false); }));
  EXPECT_EQ(listedNames(), (std::vector<std::u16string>{u"B1", u"W1", u"N1"}));
}

// Names pruned while others are away (their elements renamed, so that no element bears them): the names
// brought back take their places among those that stayed, before the names listed meanwhile.
TEST(FormworkNames, PruningKeepsThePlacesOfNamesAway) {
  const std::vector<std::u16string> all = {u"A1", u"B1", u"C1", u"D1"};
  const struct {
    std::vector<int> erased, renamed, back;
  } cases[] = {{{2}, {0}, {2}}, {{1, 3}, {0, 2}, {3, 1}}, {{3}, {0, 1, 2}, {3}}, {{0}, {3}, {0}}, {{1}, {0, 2}, {1}}};
  for (const auto& c : cases) {
    ScratchDrawing scratch;
    OdDbDatabase* db = scratch.get();
    std::vector<OdDbObjectId> ids;
    for (const std::u16string& name : all) ids.push_back(addFormwork(db, name.c_str()));
    for (int i : c.erased)
      ASSERT_TRUE(runAs(u"ERASE", [&] { openAs<YlRcFormwork>(ids[i], OdDb::kForWrite)->erase(true); }));
    std::vector<std::u16string> renames;
    for (int i : c.renamed) {
      renames.push_back(u"R" + all[i]);
      openAs<YlRcFormwork>(ids[i], OdDb::kForWrite)->setName(renames.back().c_str());
    }
    YlRcFormwork::findName(u"A1");  // prunes the names given up
    std::vector<bool> away(all.size(), false), renamed(all.size(), false);
    for (int i : c.erased) away[i] = true;
    for (int i : c.renamed) renamed[i] = true;
    for (int i : c.back) {
      SCOPED_TRACE(testing::Message() << "erased " << testing::PrintToString(c.erased) << ", renamed "
                                      << testing::PrintToString(c.renamed) << ", back " << i);
      ASSERT_TRUE(runAs(u"OOPS", [&] { openAs<YlRcFormwork>(ids[i], OdDb::kForWrite)->erase(false); }));
      away[i] = false;
      std::vector<std::u16string> expected;
      for (size_t k = 0; k < all.size(); ++k)
        if (!away[k] && !renamed[k]) expected.push_back(all[k]);
      expected.insert(expected.end(), renames.begin(), renames.end());
      EXPECT_EQ(listedNames(), expected);
    }
  }
}

// An element of a drawing that is not the working one (erased, copied, renamed and brought back there by
// automation) edits its own drawing's list and leaves the working drawing's as it was.
TEST(FormworkNames, AnElementEditsTheListOfItsOwnDrawing) {
  ScratchDrawing element;
  OdDbDatabase* own = element.get();
  const OdDbObjectId w1 = addFormwork(own, u"W1");
  const OdDbObjectId w2 = addFormwork(own, u"W2");
  ScratchDrawing working;
  OdDbDatabase* current = working.get();
  addFormwork(current, u"W1");
  using Names = std::vector<std::u16string>;
  const Names currentNames = {u"W1"};

  ASSERT_TRUE(runAs(u"ERASE", [&] { openAs<YlRcFormwork>(w1, OdDb::kForWrite)->erase(true); }));
  EXPECT_EQ(namesOf(own), (Names{u"W2"}));
  EXPECT_EQ(namesOf(current), currentNames);

  // The copy's name is the next free one of its own drawing; the copy leaves the current one's clones alone
  // (a command running there may still need them).
  const OdDbObjectId cloned = addFormwork(current, u"C1");
  AddIdOnce(CloneList(current), cloned);
  OdDbObjectId copied;
  ASSERT_TRUE(runAs(u"COPY", [&] {
    OdDbIdMapping map(OdDb::kDcCopy);
    own->deepCloneObjects(OdDbObjectIdArray({w2}), own->getModelSpaceId(), map);
    OdDbIdPair pair(w2);
    if (map.compute(pair)) copied = pair.value();
    EXPECT_EQ(CloneList(current), OdArray<OdDbObjectId>(OdDbObjectIdArray({cloned})));
  }));
  ASSERT_FALSE(copied.isNull());
  EXPECT_EQ(OdString(openAs<YlRcFormwork>(copied)->getName()), OdString(u"W3"));
  EXPECT_EQ(namesOf(own), (Names{u"W2", u"W3"}));
  EXPECT_EQ(namesOf(current), (Names{u"W1", u"C1"}));

  ASSERT_TRUE(runAs(u"OOPS", [&] { openAs<YlRcFormwork>(w1, OdDb::kForWrite)->erase(false); }));
  openAs<YlRcFormwork>(copied, OdDb::kForWrite)->setName(u"S1");
  EXPECT_EQ(namesOf(own), (Names{u"W1", u"W2", u"W3", u"S1"}));
  EXPECT_EQ(namesOf(current), (Names{u"W1", u"C1"}));
}

// U and REDO between the erase and the return: each name is still where it stood, the list read back by the
// undo steps brings the places kept with it. After every step the list holds the names of the elements
// there, in the order they were made. "E1" erases element 1, "O1" brings it back, "U" and "R" undo and redo.
TEST(FormworkNames, NamesKeepTheirPlacesThroughUndoAndRedo) {
  const std::vector<std::u16string> all = {u"B1", u"W1", u"C1"};
  const std::vector<std::vector<const char*>> sequences = {
      {"E0", "U", "R", "O0"},        {"E1", "U", "R", "O1"},       {"E0", "U", "R", "U", "R", "O0"},
      {"E0", "O0", "U", "R"},        {"E0", "O0", "U", "U", "R", "R"}, {"E0", "E2", "U", "R", "O2", "O0"},
      {"E0", "E2", "U", "U", "R", "R", "O0", "O2"}, {"E1", "U", "R", "O1", "U", "U", "R", "R"}};
  for (const auto& steps : sequences) {
    // A drawing of the host's, whose commands are undo steps.
    ASSERT_TRUE(ovhost::runCommand(u"NEW"));
    OdDbDatabase* db = hostDatabase();
    std::vector<OdDbObjectId> ids;
    for (const std::u16string& name : all) ids.push_back(addFormwork(db, name.c_str()));
    std::string done;
    for (const char* step : steps) {
      done += std::string(done.empty() ? "" : " ") + step;
      SCOPED_TRACE(done);
      const std::string s(step);
      if (s == "U" || s == "R") {
        ASSERT_TRUE(ovhost::runCommand(s == "U" ? u"U" : u"REDO"));
      } else {
        const bool erasing = s[0] == 'E';
        const OdDbObjectId id = ids[s[1] - '0'];
        ASSERT_TRUE(runAs(erasing ? u"ERASE" : u"OOPS", [&] { openAs<YlRcFormwork>(id, OdDb::kForWrite)->erase(erasing); }));
      }
      std::vector<std::u16string> expected;
      for (size_t i = 0; i < all.size(); ++i)
        if (!openAs<YlRcFormwork>(ids[i])->isErased()) expected.push_back(all[i]);
      EXPECT_EQ(listedNames(), expected);
    }
    ASSERT_TRUE(ovhost::runCommand(u"CLOSE"));
  }
}

// Case does not count, erased cuts do, and cuts without a name are passed over.
TEST(FormworkNames, CutNamesAreFoundWithoutRegardToCase) {
  ScratchDrawing scratch;
  OdDbDatabase* db = scratch.get();
  PlanElement element(db);
  YlRcFormworkCutPtr unnamed = YlRcFormworkCut::createObject();
  OdDbObjectId unnamedId = appendToModelSpace(db, unnamed.get());
  unnamed.release();
  {
    YlRcFormworkCutPtr cut = openAs<YlRcFormworkCut>(element.cut, OdDb::kForWrite);
    cut->setName(u"Plan A");
    cut->erase(true);
  }
  YlRcFormworkPtr f = openAs<YlRcFormwork>(element.id, OdDb::kForWrite);
  // The erased cut left the list of a formwork it told; a record can still hold it.
  f->appendFormworkCut(unnamedId, false);
  FormworkRows rows;
  rows.cuts.append(element.cut);
  rows.cuts.append(unnamedId);
  ASSERT_EQ(readRows(rows, f.get(), db), eOk);
  struct Probe : YlRcFormwork {
    static bool find(const YlRcFormwork* f, const char16_t* name) {
      return static_cast<const Probe*>(f)->findCutName(name);
    }
  };
  EXPECT_TRUE(Probe::find(f.get(), u"plan a"));
  EXPECT_FALSE(Probe::find(f.get(), u"plan"));
  EXPECT_FALSE(Probe::find(f.get(), nullptr));
}

}  // namespace
