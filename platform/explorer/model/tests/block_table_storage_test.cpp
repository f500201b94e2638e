// The block storage: which records it lists, dynamic blocks by their true name (lookup, display and
// rename), purging with dynamic blocks, and the preview bitmap's background and orientation.
#include "BlockTableStorage.h"
#include "DbXRefMan.h"
#include "storage_fixture.h"
#include "ui/bitmap.h"
#include "ui/mapping.h"

namespace {

// Builds small drawings in memory and checks the block storage against them. Every storage comes
// from storageOf; names() turns its id list into the names it reports, while ownName reads the
// table name straight from the record, so a test can set what is shown against what is stored. The
// tests change records through the storage and then look at the drawing again. The preview test
// passes a small renderer to the bitmap function and reads the pixels back.
class Blocks : public StorageTest {
protected:
  BlockTableStorage storageOf(OdDbDatabase* db) { return BlockTableStorage(db, 6, db->getBlockTableId()); }
  static std::vector<std::u16string> names(BlockTableStorage& storage) {
    OdDbObjectIdArray ids;
    storage.getRecordIds(ids);
    std::vector<std::u16string> out;
    for (const OdDbObjectId& id : ids) out.push_back(storage.getRecordName(id.safeOpenObject()).c_str());
    return out;
  }
  static OdString ownName(const OdDbObjectId& id) {
    OdDbBlockTableRecordPtr record = id.safeOpenObject();
    return record->getName();
  }
};

TEST_F(Blocks, ListsNamedAndDynamicBlocksOnly) {
  const OdDbObjectId door = addBlock(a, u"DOOR");
  const OdDbObjectId gate = addBlock(a, u"*U1", true, u"GATE");
  addBlock(a, u"*U2");
  OdDbXRefManExt::addNewXRefDefBlock(a, u"plan.dwg", u"PLAN", false);
  BlockTableStorage storage = storageOf(a);

  // The comparison is ordered, so DOOR has to come before GATE. It also fails on one extra entry,
  // such as *U2, the reference PLAN or a layout's block.
  EXPECT_EQ(names(storage), (std::vector<std::u16string>{u"DOOR", u"GATE"}));
  EXPECT_EQ(storage.getRecordCount(), 2);
  EXPECT_EQ(storage.getRecordId(u"GATE"), gate);
  EXPECT_EQ(storage.getRecordId(u"DOOR"), door);
  EXPECT_TRUE(storage.getRecordId(u"PLAN").isNull());
  EXPECT_FALSE(storage.hasRecordName(u"PLAN"));
  EXPECT_FALSE(storage.hasRecordName(u"*U2"));
  EXPECT_FALSE(storage.hasRecordName(u"*Model_Space"));
  EXPECT_TRUE(storage.hasRecord(gate));
  // Paper space is a record of the block table and still has to be turned down, layer 0 belongs to
  // another table, and a null id has to answer false instead of throwing.
  EXPECT_FALSE(storage.hasRecord(a->getPaperSpaceId()));
  EXPECT_FALSE(storage.hasRecord(a->getLayerZeroId()));
  EXPECT_FALSE(storage.hasRecord(OdDbObjectId()));
}

TEST_F(Blocks, RenamesTheTrueNameOfADynamicBlock) {
  struct Case {
    const char16_t* app;
    const char16_t* shownAfter;
  };
  // Matched whatever the case of the application name; the second application is another name.
  const Case cases[] = {{u"AcDbDynamicBlockTrueName", u"Gate2"},
                        {u"acdbdynamicblocktruename", u"Gate2"},
                        {u"AcDbDynamicBlockTrueName2", u"Gate"}};
  int n = 0;
  for (const Case& c : cases) {
    SCOPED_TRACE(n);
    OdDbDatabasePtr db = OdDbDatabase::create();
    // The number in the name follows the pass: n is 0, 1 and 2, which gives *U1, *U2 and *U3. The
    // n++ here is also what moves the trace number of the next pass.
    const std::u16string own = u"*U" + std::u16string(1, char16_t(u'1' + n++));
    const OdDbObjectId gate = addBlock(db, own.c_str(), true, u"Gate", c.app);
    BlockTableStorage storage = storageOf(db);
    EXPECT_EQ(GetBlockDisplayName(gate), OdString(u"Gate"));
    storage.renameRecord(gate, u"Gate2");
    // The rename has to leave the table name alone: *U1 stays *U1 while the shown name goes from
    // Gate to Gate2.
    EXPECT_EQ(ownName(gate), OdString(own.c_str()));
    EXPECT_EQ(GetBlockDisplayName(gate), OdString(c.shownAfter));
  }
  const OdDbObjectId door = addBlock(a, u"DOOR");
  storageOf(a).renameRecordByName(u"DOOR", u"PORTAL");
  EXPECT_EQ(ownName(door), OdString(u"PORTAL"));
  EXPECT_EQ(GetBlockDisplayName(OdDbObjectId()), OdString());
}

// A dynamic block's true name is no table name, so the table alone lets two blocks show one name.
TEST_F(Blocks, RenamesRefuseANameAnotherBlockShows) {
  const OdDbObjectId door = addBlock(a, u"DOOR");
  const OdDbObjectId gate = addBlock(a, u"*U1", true, u"GATE");
  const OdDbObjectId fence = addBlock(a, u"*U2", true, u"FENCE");
  struct Case {
    OdDbObjectId block;
    const char16_t* name;
    bool refused;
  };
  // Table names and true names alike without case: "gate" beside GATE would be found for it.
  const Case cases[] = {{gate, u"door", true},   {gate, u"FENCE", true},   {door, u"GATE", true},
                        {door, u"gate", true},   {gate, u"gate", false},   {door, u"Gate", true},
                        {door, u"PORTAL", false}, {fence, u"GATE2", false}};
  BlockTableStorage storage = storageOf(a);
  // The cases share one drawing, so an accepted rename changes what later ones meet. After gate
  // has become "gate" in lower case, door asking for "Gate" must still be refused. A block taking
  // its own name in another case doesn't clash with itself, and GATE2 passes because whole names
  // are compared.
  for (const Case& c : cases) {
    SCOPED_TRACE(win::utf16ToUtf8(c.name));
    const OdString before = GetBlockDisplayName(c.block);
    // Stays 0 unless the rename throws, so one comparison below covers both the accepted and the
    // refused cases.
    int code = 0;
    try {
      storage.renameRecord(c.block, c.name);
    } catch (const OdError& error) {
      code = error.code();
    }
    EXPECT_EQ(code, c.refused ? int(eDuplicateKey) : 0);
    EXPECT_EQ(GetBlockDisplayName(c.block), c.refused ? before : OdString(c.name));
  }
  EXPECT_EQ(ownName(gate), OdString(u"*U1"));
  EXPECT_EQ(storage.getRecordId(u"gate"), gate);
}

TEST_F(Blocks, PurgeKeepsInsertedBlocksAndErasesDynamicBlocksWithoutInserts) {
  const OdDbObjectId used = addBlock(a, u"USED");
  const OdDbObjectId unused = addBlock(a, u"UNUSED");
  const OdDbObjectId first = addBlock(a, u"*U1", true, u"FIRST");
  const OdDbObjectId second = addBlock(a, u"*U2", true, u"SECOND");
  const OdDbObjectId lonely = addBlock(a, u"*U3", true, u"LONELY");
  insert(a, used);
  insert(a, first);
  insert(a, second);
  BlockTableStorage storage = storageOf(a);
  {
    OdDbObjectIdArray listed, dynamic;
    storage.getRecordIds(listed);
    CollectDynamicBlocks(listed, dynamic);
    EXPECT_EQ(dynamic.size(), 3u);
    // Shortens the array in place: of the three dynamic blocks FIRST and SECOND have inserts and
    // drop out, which leaves LONELY.
    DropReferencedDynamicBlocks(dynamic);
    ASSERT_EQ(dynamic.size(), 1u);
    EXPECT_EQ(dynamic[0], lonely);
  }
  storage.purgeRecords();
  EXPECT_FALSE(used.isErased());
  EXPECT_FALSE(first.isErased());
  EXPECT_FALSE(second.isErased());
  EXPECT_TRUE(unused.isErased());
  EXPECT_TRUE(lonely.isErased());

}

// Paints a 4 by 4 square at the rectangle's lower left corner, through the context's mapping.
class CornerRenderer : public BlockPreviewRenderer {
public:
  void draw(HDC dc, const OdGePoint2d& from, const OdGePoint2d& to, OdDbBlockTableRecord* record, int flag) override {
    seen = record;
    size = to - from;
    flags = flag;
    POINT corners[2] = {{int(from.x), int(from.y)}, {int(from.x) + 4, int(from.y) + 4}};
    LPtoDP(dc, corners, 2);
    // A mapping with y pointing up can return the first corner with the larger y, so min and max
    // put the box in order before it is filled.
    RECT box{std::min(corners[0].x, corners[1].x), std::min(corners[0].y, corners[1].y),
             std::max(corners[0].x, corners[1].x), std::max(corners[0].y, corners[1].y)};
    HBRUSH brush = CreateSolidBrush(RGB(255, 255, 255));
    FillRect(dc, &box, brush);
    DeleteObject(brush);
  }
  OdDbBlockTableRecord* seen = nullptr;
  OdGeVector2d size;
  // Starts at a value the test doesn't expect, so the 0 checked later shows that draw really ran.
  int flags = -1;
};

TEST_F(Blocks, PreviewIsBlackWithTheBlockUpright) {
  const OdDbObjectId door = addBlock(a, u"DOOR");
  OdDbBlockTableRecordPtr record = door.safeOpenObject();
  CDC screen;
  ASSERT_TRUE(screen.Attach(::CreateCompatibleDC(nullptr)));
  CornerRenderer renderer;
  std::unique_ptr<CBitmap> bitmap(RenderBlockPreviewBitmap(&screen, record, 64, 48, &renderer));
  ASSERT_TRUE(bitmap);
  EXPECT_EQ(renderer.seen, record.get());
  EXPECT_EQ(renderer.size, OdGeVector2d(64, 48));
  EXPECT_EQ(renderer.flags, 0);

  BITMAPINFO info{};
  info.bmiHeader.biSize = sizeof(BITMAPINFOHEADER);
  info.bmiHeader.biWidth = 64;
  info.bmiHeader.biHeight = -48;  // rows from the top
  info.bmiHeader.biPlanes = 1;
  info.bmiHeader.biBitCount = 32;
  std::vector<uint32_t> pixels(64 * 48);
  ASSERT_EQ(GetDIBits(screen.m_hDC, *bitmap, 0, 48, pixels.data(), &info, DIB_RGB_COLORS), 48);
  // Rows of 32-bit pixels have no padding, so (1, 46) is element 46 * 64 + 1 = 2945. The mask
  // drops the top byte, which carries no colour.
  auto at = [&](int x, int y) { return pixels[size_t(y) * 64 + size_t(x)] & 0xFFFFFFu; };
  EXPECT_EQ(at(32, 10), 0u);
  EXPECT_EQ(at(1, 1), 0u);       // the top left corner stays black
  EXPECT_EQ(at(1, 46), 0xFFFFFFu);  // (0, 0) of the block is at the bottom
  // The mapping used for the preview must not stay behind on the caller's context.
  EXPECT_EQ(GetMapMode(screen.m_hDC), MM_TEXT);

  // Without a renderer or without a context the answer is a null pointer, not an empty bitmap.
  EXPECT_EQ(RenderBlockPreviewBitmap(&screen, record, 64, 48, nullptr), nullptr);
  EXPECT_EQ(RenderBlockPreviewBitmap(nullptr, record, 64, 48, &renderer), nullptr);
}

}  // namespace
