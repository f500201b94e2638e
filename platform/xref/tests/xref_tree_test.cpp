// The reference tree over drawings on disk: nesting, circles, names met twice, unloaded and missing files,
// and freeing long and deep trees.
#include "Fixture.h"
#include "XRefTree.h"

namespace {

struct Ref {
  const char16_t* block;
  std::string file;  // empty: the block names a file that does not exist
  bool overlay = false;
};

// Keeps the tree under test in a member, so that TearDown releases it even when an ASSERT leaves a
// test early.
class XRefTree : public XRefCommand {
protected:
  // A drawing whose block table holds these references (not loaded; opening loads them).
  void makeDrawing(const char* name, std::vector<Ref> refs) {
    OdDbDatabasePtr db = OdDbDatabase::create();
    for (const Ref& r : refs) {
      // No test here creates missing.dwg, so such a reference stays unresolved when the drawing is
      // opened.
      const std::u16string file = r.file.empty() ? path("missing.dwg") : path(r.file.c_str());
      OdDbXRefManExt::addNewXRefDefBlock(db, OdString(file), OdString(r.block), r.overlay);
    }
    odDbWriteFile(db, OdString(path(name).c_str()));
  }
  void open(const char* name) {
    start();
    ASSERT_EQ(run(u"OPEN\n" + path(name) + u"\n"), 0) << out();
  }
  OdEdCommandContext* context() {
    return getOrvaInterfaces()->getDocInternalInterface()->currentCommandContext();
  }
  // The tree as text: "name[flags]" per node, children in braces, "u" for unloaded nodes.
  static std::string shape(const XRefTreeNode* node) {
    // Siblings are walked in the loop and children by recursion: B with child A, followed by X,
    // gives "B{A},X". Null gives an empty string, which is what a drawing without references must
    // produce.
    std::string s;
    for (; node; node = node->next) {
      if (!s.empty()) s += ",";
      s += win::utf16ToUtf8(std::u16string(node->name.c_str()));
      if (node->unloaded) s += "u";
      if (node->firstChild) s += "{" + shape(node->firstChild) + "}";
    }
    return s;
  }
  void TearDown() override {
    // Null is accepted, so tests that built no tree, or already freed it, need no special case.
    freeReferenceTree(tree);
    XRefCommand::TearDown();
  }
  // Owned by the fixture: either null or a live root when TearDown runs.
  XRefTreeNode* tree = nullptr;
};

}  // namespace

TEST_F(XRefTree, ShapesOfNestedDrawings) {
  struct Case {
    const char* what;
    std::vector<std::pair<const char*, std::vector<Ref>>> drawings;  // the first is opened
    std::string shape;
  };
  // Two rules show in the expected shapes. A name already listed in one nested drawing is left out
  // of a second, even if its file differs: D under C points to d2.dwg and is still dropped. A file
  // reached by two names gets both nodes, but only the first has children: C appears below B1, not
  // B2.
  const std::vector<Case> cases = {
      {"no references", {{"a.dwg", {}}}, ""},
      // Expanding A again below B would list X there and drop it from the top.
      {"a circle ends at the current drawing",
       {{"a.dwg", {{u"B", "b.dwg"}, {u"X", "x.dwg"}}}, {"b.dwg", {{u"A", "a.dwg"}}}, {"x.dwg", {}}},
       "B{A},X"},
      {"nested to two levels",
       {{"a.dwg", {{u"B", "b.dwg"}}}, {"b.dwg", {{u"C", "c.dwg"}}}, {"c.dwg", {}}},
       "B{C}"},
      {"an equal name in a second nested drawing is not listed again",
       {{"a.dwg", {{u"B", "b.dwg"}, {u"C", "c.dwg"}}},
        {"b.dwg", {{u"D", "d.dwg"}}},
        {"c.dwg", {{u"D", "d2.dwg"}}},
        {"d.dwg", {}},
        {"d2.dwg", {}}},
       "B{D},C"},
      {"one file under two names is expanded once",
       {{"a.dwg", {{u"B1", "b.dwg"}, {u"B2", "b.dwg"}}}, {"b.dwg", {{u"C", "c.dwg"}}}, {"c.dwg", {}}},
       "B1{C},B2"},
      {"a missing file is listed without children", {{"a.dwg", {{u"GONE", ""}}}}, "GONE"},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.what);
    // Every drawing must be on disk before the first is opened, because opening loads the
    // references. Later cases write the same file names again.
    for (const auto& [file, refs] : c.drawings) makeDrawing(file, refs);
    open(c.drawings.front().first);
    tree = createReferenceTree(context());
    ASSERT_NE(tree, nullptr);
    // The root stands for the open drawing itself: it has that drawing's path but no name or block
    // id, and its references start at firstChild.
    EXPECT_EQ(tree->flags, 255u);
    EXPECT_EQ(tree->unloaded, 1);
    EXPECT_TRUE(tree->name.isEmpty());
    EXPECT_TRUE(tree->blockId.isNull());
    EXPECT_EQ(std::u16string(tree->savedPath.c_str()), path(c.drawings.front().first));
    EXPECT_EQ(tree->next, nullptr);
    EXPECT_EQ(shape(tree->firstChild), c.shape);
    freeReferenceTree(tree);
    // Without this reset TearDown would free the same tree again.
    tree = nullptr;
    // Ends the session begun by open(), which calls start() again for the next case.
    ovhost::stop();
  }
}

TEST_F(XRefTree, NodesCarryTheBlocksState) {
  makeDrawing("a.dwg", {{u"B", "b.dwg"}, {u"LAY", "c.dwg", true}, {u"GONE", ""}});
  makeDrawing("b.dwg", {{u"C", "c.dwg"}});
  makeDrawing("c.dwg", {});
  open("a.dwg");
  {
    // The inner scope releases the record opened for writing before the tree is built from the
    // block table.
    OdDbBlockTableRecordPtr b = block(u"B")->objectId().safeOpenObject(OdDb::kForWrite);
    ASSERT_EQ(OdDbXRefMan::unload(b.get()), eOk);
  }
  tree = createReferenceTree(context());
  ASSERT_NE(tree, nullptr);
  // Nodes follow the order in which makeDrawing added the blocks. C is absent below B because an
  // unloaded reference is not expanded, and GONE has no "u": a missing file is not an unloaded
  // one.
  EXPECT_EQ(shape(tree->firstChild), "Bu,LAY,GONE");

  const XRefTreeNode* b = tree->firstChild;
  // Unloaded: its path and block kept, nothing below it.
  EXPECT_EQ(b->unloaded, 1);
  EXPECT_EQ(std::u16string(b->savedPath.c_str()), path("b.dwg"));
  EXPECT_EQ(b->blockId, block(u"B")->objectId());
  EXPECT_EQ(b->firstChild, nullptr);
  // Masking leaves other bits out of the comparison; the overlay bit must be clear.
  EXPECT_EQ(b->flags & (kXrNodeXref | kXrNodeOverlay), uint32_t(kXrNodeXref));

  const XRefTreeNode* overlay = b->next;
  // An overlay carries its own bit in addition to the reference bit, not instead of it.
  EXPECT_EQ(overlay->flags & (kXrNodeXref | kXrNodeOverlay | kXrNodeResolved),
            uint32_t(kXrNodeXref | kXrNodeOverlay | kXrNodeResolved));
  EXPECT_EQ(overlay->unloaded, 0);

  const XRefTreeNode* gone = overlay->next;
  EXPECT_EQ(gone->unloaded, 0);
  // Together with unloaded being 0, the clear resolved bit is what marks a file that was not
  // found.
  EXPECT_EQ(gone->flags & kXrNodeResolved, 0u);
  EXPECT_EQ(std::u16string(gone->savedPath.c_str()), path("missing.dwg"));
  for (const XRefTreeNode* n = tree->firstChild; n; n = n->next) {
    EXPECT_EQ(n->status, 0);
    EXPECT_EQ(n->dialogWord3, -1);
  }

  OvString found;
  EXPECT_TRUE(getNodePath(gone, found));
  EXPECT_EQ(std::u16string(found.c_str()), path("missing.dwg"));
  XRefTreeNode bare;
  // found still holds the path from the call above, so the next check proves that failure empties
  // it.
  EXPECT_FALSE(getNodePath(&bare, found));
  EXPECT_TRUE(found.isEmpty());

  EXPECT_FALSE(getSavedPathByName(nullptr, b, found));
  // The lookup goes by the node's name in the given database and works for an unloaded block too;
  // without a database, or for an unknown name, it returns false.
  EXPECT_TRUE(getSavedPathByName(db(), b, found));
  EXPECT_EQ(std::u16string(found.c_str()), path("b.dwg"));
  bare.name = u"NOSUCH";
  EXPECT_FALSE(getSavedPathByName(db(), &bare, found));

  OdArray<OvString> names;
  names.append(OvString(u"B"));
  names.append(OvString(u"b"));
  int index = -1;
  EXPECT_TRUE(findName(names, OvString(u"b"), index));
  // Case counts: a search from the front that ignored it would stop at "B" with index 0.
  EXPECT_EQ(index, 1);
  EXPECT_FALSE(findName(names, OvString(u"C"), index));
}

TEST_F(XRefTree, OtherMasksListWithoutReferenceState) {
  makeDrawing("a.dwg", {{u"B", "b.dwg"}});
  makeDrawing("b.dwg", {});
  open("a.dwg");
  // Bit 1 (anonymous) meets none of the blocks; 255 meets the reference, without its path or state.
  EXPECT_EQ(collectReferences(context(), kXrNodeAnonymous, 0), nullptr);
  XRefTreeNode* all = collectReferences(context(), kXrNodeResolved, 0);
  ASSERT_NE(all, nullptr);
  EXPECT_EQ(std::u16string(all->name.c_str()), u"B");
  EXPECT_EQ(all->unloaded, 1);
  EXPECT_TRUE(all->savedPath.isEmpty());
  EXPECT_TRUE(all->blockId.isNull());
  // This list is held in a local, not in the fixture's member, so it is freed here.
  freeReferenceTree(all);
  EXPECT_EQ(collectReferences(nullptr, kXrNodeXref, 0), nullptr);
  // Unlike collectReferences, which returns null without a context, this still returns a root,
  // only without children; TearDown frees it.
  tree = createReferenceTree(nullptr);
  EXPECT_EQ(tree->firstChild, nullptr);
}

TEST(XRefTreeFree, LongChainsAndDeepNestingFreeWithoutRecursion) {
  // Far deeper than a recursive free could go on the stack.
  XRefTreeNode* root = new XRefTreeNode;
  // Both chains start at the root, one through firstChild and one through next, 300000 nodes each,
  // so freeing has to cope with depth and length at once.
  XRefTreeNode* down = root;
  XRefTreeNode* across = root;
  for (int i = 0; i < 300000; ++i) {
    down->firstChild = new XRefTreeNode;
    down = down->firstChild;
    across->next = new XRefTreeNode;
    across = across->next;
    across->name = u"SIBLING";
  }
  // The root's own siblings are freed with it, not just the nodes below.
  freeReferenceTree(root);
  freeReferenceTree(nullptr);
}
