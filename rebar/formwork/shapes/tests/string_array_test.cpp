#include <algorithm>
#include <random>
#include <string>
#include <vector>

#include "DbDictionary.h"
#include "DbFile.h"
#include "DbXrecord.h"
#include "shapes_env.h"

namespace {

// The object's stream after the YlRcObject part (the named list), through a strict filer.
OdDbMemoryFilerPtr streamWith(OdInt32 count, std::initializer_list<const char16_t*> strings) {
  TZStringArrayPtr a = TZStringArray::createObject();
  OdDbMemoryFilerPtr f = newFiler();
  a->YlRcObject::dwgOutFields(f.get());
  f->wrInt32(count);
  for (const char16_t* s : strings) f->wrString(OdString(s));
  rewind(f.get());
  return f;
}

}  // namespace

TEST(StringArray, NewObjectIsEmpty) {
  TZStringArrayPtr a = TZStringArray::createObject();
  EXPECT_EQ(a->numStrings(), 0);
  EXPECT_EQ(a->stringAt(0), nullptr);
  const char16_t* s = nullptr;
  EXPECT_FALSE(a->getStringAt(0, s));
  unsigned idx = 0;
  EXPECT_FALSE(a->findString(u"A", &idx, true));
  EXPECT_FALSE(a->appendString(nullptr));
  EXPECT_FALSE(a->appendString(u""));
  OdDbMemoryFilerPtr f = newFiler();
  a->dwgOutFields(f.get());
  TZStringArrayPtr b = TZStringArray::createObject();
  rewind(f.get());
  ASSERT_EQ(b->dwgInFields(f.get()), eOk);
  EXPECT_FALSE(b->hasList());
}

TEST(StringArray, FindAndRemoveByCaseRule) {
  TZStringArrayPtr a = TZStringArray::createObject();
  ASSERT_TRUE(a->appendString(u"A"));
  ASSERT_TRUE(a->appendString(u"b"));
  ASSERT_TRUE(a->appendString(u"A"));
  unsigned idx = 99;
  EXPECT_TRUE(a->findString(u"a", &idx, false));
  EXPECT_EQ(idx, 0u);
  EXPECT_FALSE(a->findString(u"a", &idx, true));
  EXPECT_TRUE(a->removeString(u"A", true));
  ASSERT_EQ(a->numStrings(), 2);
  EXPECT_EQ(OdString(a->stringAt(0)), OdString(u"b"));
  EXPECT_EQ(OdString(a->stringAt(1)), OdString(u"A"));
  EXPECT_FALSE(a->removeStringAt(2));
  EXPECT_THROW(a->stringAt(5), OdError);
  EXPECT_TRUE(a->removeStringAt(1));
  EXPECT_TRUE(a->removeStringAt(0));
  EXPECT_TRUE(a->hasList());  // emptied, not dropped
  EXPECT_EQ(a->numStrings(), 0);
  EXPECT_TRUE(a->appendString(u"C"));
  EXPECT_EQ(a->numStrings(), 1);
}

// Nothing to remove (none asked, or none there) leaves the list unchanged and not marked changed: a look
// at a drawing's names must not make it one to save.
TEST(StringArray, RemovingNothingChangesNothing) {
  OdDbDatabasePtr db = OdDbDatabase::create();
  OdDbObjectId id;
  {
    TZStringArrayPtr list = TZStringArray::createObject();
    list->appendString(u"A");
    id = db->addOdDbObject(list.get());
  }
  for (const std::vector<unsigned>& removed : {std::vector<unsigned>{}, std::vector<unsigned>{5}}) {
    TZStringArrayPtr list = TZStringArray::cast(id.openObject(OdDb::kForWrite));
    ASSERT_FALSE(list.isNull());
    list->removeStringsAt(removed);
    EXPECT_EQ(list->numStrings(), 1);
    EXPECT_FALSE(list->isModified());
  }
}

// Strings removed together (the names a pruning gives up) leave the list, and the places kept for the
// strings taken off, as removing each in turn does: strings put back afterwards, in any order, come back
// at the same places in both. Lists with strings away before, between and after those removed.
TEST(StringArray, RemovingManyTogetherIsRemovingEachInTurn) {
  OdDbDatabasePtr db = OdDbDatabase::create();
  const unsigned n = 40;
  std::vector<OdDbObjectId> bearers;
  for (unsigned i = 0; i < n; ++i) bearers.push_back(db->addOdDbObject(OdDbXrecord::createObject().get()));
  std::mt19937 random(7);
  for (int round = 0; round < 40; ++round) {
    SCOPED_TRACE(round);
    TZStringArrayPtr together = TZStringArray::createObject(), inTurn = TZStringArray::createObject();
    std::vector<std::u16string> texts;
    for (unsigned i = 0; i < n; ++i) {
      texts.push_back(u"S" + std::u16string(1, char16_t(u'A' + i % 26)) + std::u16string(1, char16_t(u'0' + i / 26)));
      together->appendString(texts.back().c_str());
      inTurn->appendString(texts.back().c_str());
    }
    // Some taken off for their bearers, some of them in one pass.
    std::vector<unsigned> taken;
    for (unsigned i = 0; i < n; ++i)
      if (random() % 3 == 0) taken.push_back(i);
    std::shuffle(taken.begin(), taken.end(), random);
    for (const unsigned i : taken) {
      ASSERT_TRUE(together->takeString(texts[i].c_str(), bearers[i]));
      ASSERT_TRUE(inTurn->takeString(texts[i].c_str(), bearers[i]));
    }
    std::vector<unsigned> removed;
    for (unsigned i = 0; i < unsigned(together->numStrings()); ++i)
      if (random() % 2 == 0) removed.push_back(i);
    if (round % 4 == 0) removed.push_back(unsigned(together->numStrings()) + 3);  // outside: passed over
    together->removeStringsAt(removed);
    for (unsigned k = 0; k < removed.size(); ++k) inTurn->removeStringAt(removed[k] - k);
    const auto listOf = [](const TZStringArray* a) {
      std::vector<std::u16string> out;
      for (int i = 0; i < a->numStrings(); ++i) out.emplace_back(a->stringAt(unsigned(i)));
      return out;
    };
    ASSERT_EQ(listOf(together.get()), listOf(inTurn.get()));
    std::shuffle(taken.begin(), taken.end(), random);
    for (const unsigned i : taken) {
      ASSERT_TRUE(together->putBackString(texts[i].c_str(), bearers[i]));
      ASSERT_TRUE(inTurn->putBackString(texts[i].c_str(), bearers[i]));
      ASSERT_EQ(listOf(together.get()), listOf(inTurn.get())) << "after putting back " << i;
    }
  }
}

TEST(StringArray, ReadingDropsEmptyStringsAndRefusesCountsBeyondTheData) {
  TZStringArrayPtr a = TZStringArray::createObject();
  OdDbMemoryFilerPtr f = streamWith(3, {u"W1", u"", u"W2"});
  ASSERT_EQ(a->dwgInFields(f.get()), eOk);
  ASSERT_EQ(a->numStrings(), 2);
  EXPECT_EQ(OdString(a->stringAt(1)), OdString(u"W2"));

  // A count beyond the stream is damage: refused, the list kept.
  OdDbMemoryFilerPtr g = streamWith(50, {u"X"});
  EXPECT_EQ(a->dwgInFields(g.get()), eInvalidInput);
  EXPECT_EQ(a->numStrings(), 2);

  // A stored count of -1 means no list.
  OdDbMemoryFilerPtr none = streamWith(-1, {});
  EXPECT_EQ(a->dwgInFields(none.get()), eOk);
  EXPECT_FALSE(a->hasList());
  EXPECT_EQ(a->numStrings(), 0);
}

TEST(StringArray, SurvivesADrawingButNotDxf) {
  OdDbDatabasePtr db = OdDbDatabase::create();
  {
    OdDbDictionaryPtr nod = db->getNamedObjectsDictionaryId().safeOpenObject(OdDb::kForWrite);
    TZStringArrayPtr names = TZStringArray::createObject();
    names->appendString(u"Wall 1");
    names->appendString(u"Slab");
    nod->setAt(OdString(YLRC_FORMWORK_NAMES_KEY), names);
  }
  const std::vector<OdUInt8> image = odDbSaveDrawing(db.get());
  OdDbFileReadOptions strict;
  strict.strict = true;
  OdDbDatabasePtr back = odDbLoadDrawing(image.data(), image.size(), strict);
  OdDbDictionaryPtr nod = back->getNamedObjectsDictionaryId().safeOpenObject();
  TZStringArrayPtr names = TZStringArray::cast(nod->getAt(OdString(YLRC_FORMWORK_NAMES_KEY), OdDb::kForRead));
  ASSERT_FALSE(names.isNull());
  ASSERT_EQ(names->numStrings(), 2);
  EXPECT_EQ(OdString(names->stringAt(0)), OdString(u"Wall 1"));
  EXPECT_EQ(names->isA()->dxfName(), OdString(u"TZSTRINGARRAY"));

  const std::string dxf = odDbSaveDxf(db.get());
  OdDbDatabasePtr fromDxf = odDbLoadDxf(dxf.data(), dxf.size());
  OdDbDictionaryPtr nod2 = fromDxf->getNamedObjectsDictionaryId().safeOpenObject();
  TZStringArrayPtr dxfNames = TZStringArray::cast(nod2->getAt(OdString(YLRC_FORMWORK_NAMES_KEY), OdDb::kForRead));
  ASSERT_FALSE(dxfNames.isNull());
  EXPECT_EQ(dxfNames->numStrings(), 0);
}
