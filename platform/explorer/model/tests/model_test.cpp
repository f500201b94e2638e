// The explorer model: thumbnail sizes from and back to the settings, the storage cache per drawing, the
// current category and its notifications, the category and column tables with their texts and pictures,
// the free functions by category and the result buffers of host commands.
#include "BlockTableStorage.h"
#include "DbLayout.h"
#include "DbRasterImageDef.h"
#include "DbUnderlayDefinition.h"
#include "DbXRefMan.h"
#include "ExplorerCategoryTable.h"
#include "LayoutDictionaryStorage.h"
#include "OdError.h"
#include "OrvaExplorerModel.h"
#include "OvHostInterfaces.h"
#include "OvLangResources.h"
#include "ResBufUtils.h"
#include "XRefRecordsStorage.h"
#include "sds.h"
#include "storage_fixture.h"
#include "ui/gdi.h"
#include "ui/registered_messages.h"
#include "win/module.h"
#include "win/resource.h"

namespace {

// Integer variables kept in a map; what was written stays readable.
class Settings final : public IOrvaSysvarManager {
public:
  // Tests seed this map before a model is built and read it again afterwards. A name that is
  // absent here counts as an unknown variable in getInt.
  std::map<std::u16string, int32_t> ints;
  int32_t getVar(const char16_t*, sds_resbuf*) override { return RTERROR; }
  // Only a short is accepted. A value written with another type is refused and the old entry
  // stays, so a test that compares the map afterwards would notice.
  int32_t setVar(const char16_t* name, const sds_resbuf* value) override {
    if (!value || value->restype != RTSHORT) return RTERROR;
    ints[name] = value->resval.rint;
    return RTNORM;
  }
  // On an unknown name the caller's value is left untouched, so the caller has to look at the
  // return code before using it.
  int32_t getInt(const char16_t* name, int32_t& value, const OdDbDatabase*) override {
    auto it = ints.find(name);
    if (it == ints.end()) return RTERROR;
    value = it->second;
    return RTNORM;
  }
  // From here on each getter or setter of another kind refuses, so integers are the one kind of
  // setting a model can get from this manager.
  int32_t getReal(const char16_t*, double&, const OdDbDatabase*) override { return RTERROR; }
  int32_t getPoint2d(const char16_t*, OdGePoint2d&, const OdDbDatabase*) override { return RTERROR; }
  int32_t getPoint3d(const char16_t*, OdGePoint3d&, const OdDbDatabase*) override { return RTERROR; }
  int32_t getVector3d(const char16_t*, OdGeVector3d&, const OdDbDatabase*) override { return RTERROR; }
  int32_t getObjectId(const char16_t*, OdDbObjectId&, const OdDbDatabase*) override { return RTERROR; }
  int32_t getString(const char16_t*, std::u16string&, const OdDbDatabase*) override { return RTERROR; }
  int32_t setPoint3d(const char16_t*, const OdGePoint3d&, bool) override { return RTERROR; }
};

// Several logs can write into one vector, which records the order between reactors as well as the
// calls. The vector is held by reference and has to outlive them.
class Log final : public IOrvaExplorerModelReactor {
public:
  explicit Log(std::vector<std::string>& to, std::string name) : events(to), name(std::move(name)) {}
  void currentChanged(bool force) override { events.push_back(name + " current " + (force ? "1" : "0")); }
  // The argument is dropped, so going busy and going idle leave the same text in the log.
  void idleChanged(int) override { events.push_back(name + " idle"); }
  void blocksDisplayChanged(bool size) override { events.push_back(name + " blocks " + (size ? "1" : "0")); }
  void referencesDisplayChanged(bool size) override { events.push_back(name + " refs " + (size ? "1" : "0")); }
  void layoutsDisplayChanged(bool) override { events.push_back(name + " layouts"); }
  void recordsChanged() override { events.push_back(name + " records"); }
  std::vector<std::string>& events;
  std::string name;
};

class Model : public StorageTest {};

TEST_F(Model, ThumbnailSizesComeFromTheSettingsWithinRange) {
  struct Case {
    int stored, blocks;
  };
  // Stored 2 and 3 are kept. 4 lies above the range and -1 below it, and both fall back to 0.
  for (const Case& c : {Case{2, 2}, Case{3, 3}, Case{4, 0}, Case{-1, 0}}) {
    SCOPED_TRACE(c.stored);
    Settings settings;
    settings.ints[u"EXPBLOCKSIMAGESIZE"] = c.stored;
    settings.ints[u"EXPXREFSIMAGESIZE"] = 1;
    {
      // The model lives in a block of its own because the sizes reach the map only when it goes;
      // checked inside the block, a stored 4 would still read 4.
      COrvaExplorerModel model(nullptr, &settings, nullptr);
      EXPECT_EQ(model.blocksSizeIndex(), c.blocks);
      EXPECT_EQ(model.referencesSizeIndex(), 1);
      // The map names no display mode, so 1 for references and 0 for blocks are what a new model
      // starts with.
      EXPECT_EQ(model.referencesDisplayMode(), 1);
      EXPECT_EQ(model.blocksDisplayMode(), 0);
    }
    EXPECT_EQ(settings.ints[u"EXPBLOCKSIMAGESIZE"], c.blocks);  // written back at the end
    EXPECT_EQ(settings.ints[u"EXPXREFSIMAGESIZE"], 1);
  }
  COrvaExplorerModel without(nullptr, nullptr, nullptr);  // no settings: nothing read or written
  EXPECT_EQ(without.blocksSizeIndex(), 0);
  EXPECT_EQ(COrvaExplorerModel::thumbnailPixels(3), 144);
}

TEST_F(Model, KeepsTheStoragesOfOneDrawing) {
  COrvaExplorerModel model(nullptr, nullptr, nullptr);
  // A null drawing and category -1 stand for the current ones, and neither is set yet.
  EXPECT_EQ(model.getStorage(nullptr, -1), nullptr);  // no current drawing or category
  OrvaRecordsStorage* first = model.getStorage(a, 0);
  ASSERT_NE(first, nullptr);
  EXPECT_EQ(model.getStorage(a, 0), first);
  // Categories 5, 6 and 8 have storage classes of their own. The casts are checked for all ten
  // categories, so an external reference storage must not pass as a block table storage either.
  for (int c = 0; c < 10; ++c) {
    OrvaRecordsStorage* storage = model.getStorage(a, c);
    EXPECT_EQ(storage->getCategory(), c);
    EXPECT_EQ(storage->getDatabase().get(), a.get());
    EXPECT_EQ(dynamic_cast<LayoutDictionaryStorage*>(storage) != nullptr, c == 5) << c;
    EXPECT_EQ(dynamic_cast<BlockTableStorage*>(storage) != nullptr, c == 6) << c;
    EXPECT_EQ(dynamic_cast<XRefRecordsStorage*>(storage) != nullptr, c == 8) << c;
  }
  // Asking for another drawing replaces the set kept for the first, so the pointer in first is not
  // used from here on.
  EXPECT_EQ(model.getStorage(b, 0)->getDatabase().get(), b.get());
  EXPECT_EQ(model.getStorage(b, 0), model.getStorage(b, 0));
  EXPECT_EQ(model.getStorage(a, 1)->getDatabase().get(), a.get());  // a third set, for A again
  EXPECT_EQ(model.getStorage(a, 10), nullptr);
  // The same call that gave null at the start now resolves to drawing b and category 4.
  model.setCategoryAndDatabase(4, b);
  EXPECT_EQ(model.getStorage(nullptr, -1)->getDatabase().get(), b.get());
  EXPECT_EQ(model.getStorage(nullptr, -1)->getCategory(), 4);
}

TEST_F(Model, TellsItsReactorsOfChangesOnly) {
  std::vector<std::string> events;
  Log tree(events, "tree"), view(events, "view");
  COrvaExplorerModel model(nullptr, nullptr, nullptr);
  model.addReactor(&tree);
  model.addReactor(&view);
  model.setCategoryAndDatabase(0, a);
  // Repeating the pair, and then its category alone, changes nothing and logs nothing. The second
  // "current" round in the expected list comes from setCategory(3).
  model.setCategoryAndDatabase(0, a);
  model.setCategory(0);
  model.setCategory(3);
  model.notifyUcsReactors();
  // Two begins and one end give only two idle rounds in the log, so one of these three calls is
  // silent.
  model.beginHostCommand();
  model.beginHostCommand();
  EXPECT_FALSE(model.isIdle());
  model.endHostCommand();
  model.removeReactor(&tree);
  // The flag tells whether the size changed: 0 to 2 logs "blocks 1", the change of mode alone logs
  // "blocks 0", and the repeated call logs nothing.
  model.setBlocksDisplay(0, 2);
  model.setBlocksDisplay(1, 2);
  model.setBlocksDisplay(1, 2);
  // References start in mode 1 with size 0, so only the mode changes here and the flag is 0.
  model.setReferencesDisplay(0, 0);
  EXPECT_EQ(events, (std::vector<std::string>{"tree current 0", "view current 0", "tree current 0", "view current 0",
                                              "tree records", "view records", "tree idle", "view idle", "tree idle",
                                              "view idle", "view blocks 1", "view blocks 0", "view refs 0"}));
}

TEST_F(Model, CategoriesOfObjectsAndTheirVariables) {
  // An external reference is also a block table record, yet it must come out as 8 and not as 6
  // like the plain block below.
  const OdDbObjectId plan = OdDbXRefManExt::addNewXRefDefBlock(a, u"plan.dwg", u"PLAN", false)->objectId();
  const OdDbObjectId door = addBlock(a, u"DOOR");
  // These objects are never added to a drawing, so their class alone has to decide the category.
  OdDbRasterImageDefPtr image = OdDbRasterImageDef::createObject();
  OdDbPdfDefinitionPtr pdf = OdDbPdfDefinition::createObject();
  OdDbLayoutPtr layout = OdDbLayout::createObject();
  EXPECT_EQ(CategoryOfObjectId(plan), 8);
  EXPECT_EQ(CategoryOfObjectId(door), 6);
  EXPECT_EQ(CategoryOfObjectId(a->getLayerZeroId()), 0);
  EXPECT_EQ(CategoryOfObjectId(a->getLinetypeContinuousId()), 1);
  EXPECT_EQ(CategoryOfObjectId(a->getTextStyleStandardId()), 2);
  EXPECT_EQ(CategoryOfObjectId(a->getDimStyleStandardId()), 7);
  EXPECT_EQ(CategoryOfObject(image.get()), 8);
  EXPECT_EQ(CategoryOfObject(pdf.get()), 8);
  EXPECT_EQ(CategoryOfObject(layout.get()), -1);
  // The temporary pointer closes the record at the end of this statement. The id that gave 6 above
  // must give -1 once its record is erased.
  door.safeOpenObject(OdDb::kForWrite)->erase(true);
  EXPECT_EQ(CategoryOfObjectId(door), -1);

  const std::pair<int, const char16_t*> variables[] = {{0, u"CLAYER"}, {9, u"CLAYER"}, {1, u"CELTYPE"},
                                                       {2, u"TEXTSTYLE"}, {3, u"UCSNAME"}, {5, u"CTAB"},
                                                       {7, u"DIMSTYLE"}, {4, u""}, {6, u""}, {8, u""}, {10, u""}};
  for (const auto& [category, name] : variables) EXPECT_EQ(CategorySystemVariable(category), OvString(name)) << category;

  EXPECT_EQ(GetCategoryContainerId(0, a), a->getLayerTableId());
  EXPECT_EQ(GetCategoryContainerId(8, a), a->getBlockTableId());
  EXPECT_FALSE(GetCategoryContainerId(5, a).isNull());
  EXPECT_TRUE(GetCategoryContainerId(10, a).isNull());
  EXPECT_TRUE(GetCategoryContainerId(0, nullptr).isNull());
  EXPECT_FALSE(OdDbUCSTableRecord::cast(CreateCategoryRecord(3)).isNull());
  // Two kinds of refusal: category 5 exists but its class does not fit, which throws, while an
  // invalid category quietly gives a null pointer.
  EXPECT_THROW(CreateCategoryRecord(5), OdError_NotThatKindOfClass);  // a layout is no table record
  EXPECT_TRUE(CreateCategoryRecord(-1).isNull());
}

TEST_F(Model, TablesTextsAndPictures) {
  EXPECT_EQ(GetCategoryColumnId(9, 17), 17);
  EXPECT_EQ(GetCategoryColumnId(0, 12), 12);
  // Column 12 is the last of category 0, so 13 fails. A bad category and a bad column give the
  // same -5001.
  for (const auto& [category, column] : {std::pair{0, 13}, {10, 0}, {-1, 0}, {0, -1}, {7, 2}})
    EXPECT_EQ(GetCategoryColumnId(category, column), -5001) << category << "," << column;
  // A column's id equals its position in the table, so the two can be used interchangeably.
  for (int c = 0; c < kExplorerCategoryCount; ++c)
    for (int i = 0; i < ExplorerCategoryTable[c].columnCount; ++i) EXPECT_EQ(ExplorerCategoryTable[c].columns[i].columnId, i);
  EXPECT_EQ(ExplorerCategoryTable[2].columns[6].englishTitle, OvString(u"Language"));
  EXPECT_EQ(StandardUcsTable[4].defaultName, OvString(u"      *BACK*"));
  EXPECT_EQ(StandardViewTable[9].nameStringId, 10164);
  EXPECT_EQ(StandardViewTable[9].bitmapId, 0);

  HINSTANCE library = OvLoadAppLangResourceDLL(GetModuleHandleW(nullptr), u"OrvaExplorerRes.dll", nullptr, nullptr);
  ASSERT_NE(library, nullptr);
  COrvaExplorerModel model(library, nullptr, nullptr);
  EXPECT_EQ(model.getCategoryName(5), OvString(u"Layouts"));
  EXPECT_EQ(model.getCategoryName(8), OvString(u"External References"));
  EXPECT_EQ(model.getColumnHeader(2, 6), OvString(u"Language"));
  EXPECT_EQ(model.getColumnHeader(9, 16), OvString(u"VP Print Style"));
  EXPECT_EQ(model.getNewRecordBaseName(7), OvString(u"NewDimstyle"));
  EXPECT_EQ(model.getCategoryName(10), OvString());
  EXPECT_EQ(model.getColumnHeader(1, 3), OvString());
  EXPECT_EQ(model.getCategoryImageId(5), 10024);
  EXPECT_EQ(model.getCategoryAltImageId(5), 10023);
  EXPECT_EQ(model.getCategoryImageId(-1), -5001);
  // The ids in the table are only numbers; loading each one proves that the library really holds a
  // bitmap under it.
  for (int c = 0; c < kExplorerCategoryCount; ++c) {
    HBITMAP picture = LoadBitmapW(library, MAKEINTRESOURCEW(model.getCategoryImageId(c)));
    EXPECT_NE(picture, nullptr) << c;
  }
  int index = 3;
  // The model keeps the address and not the 3 behind it, as the comparison below shows. Slot 12 is
  // out of range and ignored.
  model.setTreeImageSlot(4, &index);
  model.setTreeImageSlot(12, &index);
  EXPECT_EQ(model.getTreeImageSlot(4), &index);
  EXPECT_EQ(model.getTreeImageSlot(12), nullptr);
  // index is destroyed before model, so the slot is emptied while its pointer is still valid.
  model.setTreeImageSlot(4, nullptr);
}

TEST_F(Model, MessagesAndResultBuffers) {
  const unsigned messages[] = {WM_BLOCKSELCHANGE, WM_XREFSELCHANGE, WM_LAYOUTSELCHANGE, WM_ORVAEXPLREFRESH};
  // RegisterWindowMessage hands out numbers from 0xC000 up, and 0 on failure, so this also catches
  // a failed registration.
  for (unsigned m : messages) EXPECT_GE(m, 0xC000u);
  EXPECT_EQ(std::set<unsigned>(std::begin(messages), std::end(messages)).size(), 4u);
  // Registered names ignore case, so the lower-case spelling yields the same number.
  EXPECT_EQ(RegisterWindowMessageW(u"wm_blockselchange"), WM_BLOCKSELCHANGE);

  OdResBufPtr id = NewObjectIdResBuf(a->getLayerZeroId());
  EXPECT_EQ(id->restype(), 5006);
  EXPECT_EQ(id->getObjectId(a), a->getLayerZeroId());
  OdResBufPtr flag = NewBoolResBuf(true);
  EXPECT_EQ(flag->restype(), 290);
  EXPECT_TRUE(flag->getBool());
}

}  // namespace
