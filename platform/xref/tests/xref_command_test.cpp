// -XREF in the host with Tolvane.orx loaded: attach with typed answers and with answers handed over,
// bind, detach, unload, rename, path and the listing, and the drawing's modified mark.
#include "Fixture.h"


TEST_F(XRefCommand, AttachTypedPlacesTheReferenceThroughTheJigs) {
  makePlan("plan.dwg");
  start();
  ovedSetVar(u"RFILEDIA", 0);
  ASSERT_EQ(run(u"-XREF\n\n" + path("plan") + u"\n100,50\n2\n\n90\n"), 0) << out();
  OdDbBlockTableRecordPtr plan = block(u"plan");
  ASSERT_FALSE(plan.isNull()) << out();
  EXPECT_TRUE(plan->isFromExternalReference());
  EXPECT_FALSE(plan->isFromOverlayReference());
  EXPECT_TRUE(plan->isResolved());
  EXPECT_TRUE(hasLayer(u"plan|WALLS"));
  OdDbBlockReferencePtr insert = onlyInsertOf(u"plan");
  ASSERT_FALSE(insert.isNull());
  EXPECT_TRUE(insert->position().isEqualTo(OdGePoint3d(100, 50, 0)));
  EXPECT_NEAR(insert->scaleFactors().sx, 2.0, 1e-9);
  EXPECT_NEAR(insert->scaleFactors().sy, 2.0, 1e-9);
  EXPECT_NEAR(insert->scaleFactors().sz, 1.0, 1e-9);
  EXPECT_NEAR(insert->rotation(), M_PI / 2, 1e-9);
  EXPECT_EQ(dbmod(), 1);
  std::u16string saved;
  getSysvarManagerInterface(nullptr)->getString(u"XREFSAVEPATH", saved);
  EXPECT_EQ(saved, path("") );

  // A second attach of the same file reuses the block and adds a second reference.
  attach("plan.dwg", OdGePoint3d(5, 5, 0));
  EXPECT_NE(out().find("already been defined"), std::string::npos);
  OdDbObjectIdArray ids;
  block(u"plan")->getBlockReferenceIds(ids);
  EXPECT_EQ(ids.size(), 2u);
  // The attach hands back the block and the new reference.
  OdResBufPtr back = OdResBuf::cast(
      getOrvaInterfaces()->getDocInternalInterface()->currentCommandContext()->arbitraryData(u"XREFPARAMSOUT"));
  ASSERT_FALSE(back.isNull());
  EXPECT_EQ(back->getObjectId(db()), block(u"plan")->objectId());
  EXPECT_EQ(back->next()->getObjectId(db()), ids[1]);
}

TEST_F(XRefCommand, CancelledJigLeavesNoBlock) {
  makePlan("plan.dwg");
  start();
  ovedSetVar(u"RFILEDIA", 0);
  run(u"-XREF\nATTACH\n" + path("plan") + u"\n^C\n");
  EXPECT_TRUE(block(u"plan").isNull()) << out();
  EXPECT_EQ(dbmod(), 0);
  const auto attach = noticesOf(u"attach");
  ASSERT_FALSE(attach.empty());
  EXPECT_EQ(attach.back().substr(0, 9), u"attach 6 ");
}

TEST_F(XRefCommand, HandedOverAnswersPlaceWithoutJigsAndUnknownCodeDoesNothing) {
  makePlan("plan.dwg");
  makePlan("site.dwg");
  start();
  handOver(chain({code(1), text(path("plan.dwg")), OdResBuf::newRb(OdResBufType::kRt3dPoint, OdGePoint3d(3, 4, 0)),
                  OdResBuf::newRb(OdResBufType::kRt3dPoint, OdGePoint3d(2, 3, 4)),
                  OdResBuf::newRb(OdResBufType::kRtReal, 0.5)}));
  OdDbBlockReferencePtr insert = onlyInsertOf(u"plan");
  ASSERT_FALSE(insert.isNull()) << out();
  EXPECT_TRUE(insert->position().isEqualTo(OdGePoint3d(3, 4, 0)));
  EXPECT_NEAR(insert->scaleFactors().sz, 4.0, 1e-9);
  EXPECT_NEAR(insert->rotation(), 0.5, 1e-9);

  handOver(chain({code(99), text(path("site.dwg"))}));
  EXPECT_TRUE(block(u"site").isNull());
  EXPECT_TRUE(getOrvaInterfaces()->getDocInternalInterface()->currentCommandContext()->arbitraryData(u"XREFPARAMS")
                  .isNull());
  int32_t highlight = 0;
  ovedGetVar(u"MOUSEOVERHIGHLIGHT", highlight);
  EXPECT_EQ(highlight, 1);
}

TEST_F(XRefCommand, BindAllReportsUnloadedOnesAndBindsTheOthers) {
  makePlan("a.dwg");
  makePlan("b.dwg");
  makePlan("c.dwg");
  start();
  attach("a.dwg");
  attach("b.dwg");
  attach("c.dwg");
  ASSERT_EQ(run(u"-XREF\nUNLOAD\nb\n"), 0) << out();
  ovhost::clearOutput();
  ASSERT_EQ(run(u"-XREF\nBIND\n\n"), 0) << out();
  const std::string o = out();
  EXPECT_EQ(count(o, "Cannot bind unloaded"), 1u) << o;
  EXPECT_EQ(count(o, "Xref b is unloaded"), 1u) << o;
  EXPECT_NE(o.find("2 xref references bound"), std::string::npos) << o;
  EXPECT_FALSE(block(u"a")->isFromExternalReference());
  EXPECT_TRUE(hasLayer(u"a$0$WALLS"));
  EXPECT_TRUE(block(u"b")->isUnloaded());
}

TEST_F(XRefCommand, StopsPartWayKeepTheChangesMarked) {
  makePlan("a.dwg");
  makePlan("b.dwg");
  start();
  attach("a.dwg");
  attach("b.dwg");
  ASSERT_EQ(run(u"-XREF\nUNLOAD\nb\n"), 0) << out();
  // A name that names no block after one that was detached.
  setDbmod(0);
  ovhost::clearXRefNotices();
  run(u"-XREF\nDETACH\na, nosuch\n");
  EXPECT_TRUE(block(u"a").isNull());
  EXPECT_EQ(dbmod(), 1);
  EXPECT_EQ(noticesOf(u"detach").back(), u"detach 6 0");
  EXPECT_NE(out().find("No matching block names found"), std::string::npos);

  // Bind meeting a named unloaded reference stops there as a failure; nothing was bound before it.
  setDbmod(0);
  ovhost::clearXRefNotices();
  ovhost::clearOutput();
  run(u"-XREF\nBIND\nb\n");
  EXPECT_TRUE(block(u"b")->isFromExternalReference());
  EXPECT_EQ(dbmod(), 0);
  EXPECT_EQ(noticesOf(u"bind").back().substr(0, 7), u"bind 6 ");
  EXPECT_EQ(out().find("bound"), std::string::npos) << out();
}

TEST_F(XRefCommand, QuotedNamesDetachAllAndUnloadNotices) {
  makePlan("my plan.dwg");
  makePlan("b.dwg");
  makePlan("c.dwg");
  start();
  attach("my plan.dwg");
  attach("b.dwg");
  attach("c.dwg");
  ovhost::clearXRefNotices();
  ASSERT_EQ(run(u"-XREF\nUNLOAD\n*\n"), 0) << out();
  EXPECT_EQ(noticesOf(u"unload"), (std::vector<std::u16string>{u"unload 0 0", u"unload 4 0"}));
  EXPECT_TRUE(block(u"c")->isUnloaded());
  ASSERT_EQ(run(u"-XREF\nRELOAD\n\" my plan \"\n"), 0) << out();
  EXPECT_TRUE(block(u"my plan")->isResolved());
  ovhost::clearOutput();
  ASSERT_EQ(run(u"-XREF\nDETACH\n*\n"), 0) << out();
  EXPECT_NE(out().find("3 xref references detached"), std::string::npos) << out();
  EXPECT_TRUE(block(u"b").isNull());
  EXPECT_FALSE(hasLayer(u"b|WALLS"));
}

TEST_F(XRefCommand, RenameOnlyWithHandedOverAnswers) {
  makePlan("a.dwg");
  makePlan("b.dwg");
  start();
  attach("a.dwg");
  attach("b.dwg");
  const struct {
    std::vector<std::u16string> names;
    bool renamed;
  } cases[] = {
      {{u"a", u"plan"}, true},
      {{u"nosuch", u"other"}, false},   // names no block: nothing changes, no error leaves the command
      {{u"b", u"plan"}, false},         // taken
      {{u"b", u"bad|name"}, false},     // refused by the table
      {{u"b"}, false},                  // no second answer
  };
  for (const auto& c : cases) {
    OdResBufPtr items = code(7);
    OdResBufPtr tail = items;
    for (const auto& n : c.names) {
      OdResBufPtr next = text(n);
      tail->setNext(next);
      tail = next;
    }
    handOver(items);
  }
  EXPECT_FALSE(block(u"plan").isNull());
  EXPECT_TRUE(block(u"a").isNull());
  EXPECT_FALSE(block(u"b").isNull());
  EXPECT_TRUE(block(u"other").isNull());
  // The renamed reference's layers went with it, and its reload finds them: no "a|" record is left behind.
  EXPECT_TRUE(hasLayer(u"plan|WALLS"));
  EXPECT_FALSE(hasLayer(u"a|WALLS"));
  EXPECT_TRUE(hasLayer(u"b|WALLS"));
  ASSERT_EQ(run(u"-XREF\nRELOAD\nplan\n"), 0) << out();
  EXPECT_TRUE(hasLayer(u"plan|WALLS"));
  EXPECT_FALSE(hasLayer(u"a|WALLS"));
  // Typed at the prompt, RENAME does nothing.
  ASSERT_EQ(run(u"-XREF\nRENAME\n"), 0) << out();
  EXPECT_FALSE(block(u"b").isNull());
}

TEST_F(XRefCommand, ListLinesAndPathChange) {
  makePlan("pq.dwg");
  makePlan("copy.dwg", 20.0);
  start();
  attach("pq.dwg");
  attach("pq.dwg", OdGePoint3d(0, 0, 0), 1);
  ovhost::clearOutput();
  ASSERT_EQ(run(u"-XREF\n?\n\n"), 0) << out();
  const std::string line = std::string("pq") + std::string(30, ' ') + "Attach  " + win::utf16ToUtf8(path("pq.dwg"));
  EXPECT_NE(out().find(line), std::string::npos) << out();
  ovhost::clearOutput();
  ASSERT_EQ(run(u"-XREF\nLIST\nZZ*\n"), 0) << out();
  EXPECT_NE(out().find("No xrefs found"), std::string::npos) << out();

  setDbmod(0);
  ovhost::clearOutput();
  ASSERT_EQ(run(u"-XREF\nPATH\nPQ\n" + path("copy.dwg") + u"\n"), 0) << out();
  EXPECT_EQ(std::u16string(block(u"pq")->pathName().c_str()), path("copy.dwg"));
  EXPECT_NE(out().find("1 xref path changed"), std::string::npos) << out();
  EXPECT_EQ(dbmod(), 1);
  // A path that cannot be found changes nothing and prints no count.
  ovhost::clearOutput();
  run(u"-XREF\nPATH\n*\n" + path("nowhere.dwg") + u"\n");
  EXPECT_NE(out().find("Path not found"), std::string::npos) << out();
  EXPECT_EQ(out().find("changed"), std::string::npos) << out();
  EXPECT_EQ(std::u16string(block(u"pq")->pathName().c_str()), path("copy.dwg"));
}

// A listing longer than a page waits after it; stopping there keeps what was printed.
TEST_F(XRefCommand, ListingPagesAndStops) {
  start();
  for (int i = 0; i < 25; ++i)
    OdDbXRefManExt::addNewXRefDefBlock(db(), OdString(win::utf8ToUtf16("r" + std::to_string(i) + ".dwg")),
                                       OdString(win::utf8ToUtf16("R" + std::to_string(100 + i))), false);
  ovhost::clearOutput();
  run(u"-XREF\n?\n*\n^C\n");
  const std::string o = out();
  // 24 lines a page less the three heading lines.
  EXPECT_NE(o.find("R120 "), std::string::npos) << o;
  EXPECT_EQ(o.find("R121 "), std::string::npos) << o;
  EXPECT_NE(o.find("Press ENTER to continue"), std::string::npos) << o;
  ovhost::clearOutput();
  // The pattern is taken in capitals.
  run(u"-XREF\n?\nr1*\n\n");
  EXPECT_NE(out().find("R124 "), std::string::npos) << out();
}

namespace {
// A drawing placing the drawing `nested` under that block name.
void makeNestingPlan(const std::u16string& file, const char16_t* nested, const char16_t* name) {
  OdDbDatabasePtr b = OdDbDatabase::create();
  b->setFilename(OdString(file.c_str()));
  OdDbBlockTableRecordPtr c = OdDbXRefManExt::addNewXRefDefBlock(b, nested, name, false);
  OdDbBlockTableRecordPtr ms = b->getModelSpaceId().safeOpenObject(OdDb::kForWrite);
  OdDbBlockReferencePtr placed = OdDbBlockReference::createObject();
  placed->setBlockTableRecord(c->objectId());
  ms->appendOdDbEntity(placed);
  odDbWriteFile(b, OdString(file.c_str()));
}
}  // namespace

// b places c, d places e (whose file is missing). Bind * binds b and d alone: c stays attached to the
// drawing, loaded, its layer c|WALLS; e stays a reference that was not found.
TEST_F(XRefCommand, BindOfAReferenceWithANestedOneMakesThatOneTheDrawingsOwn) {
  makePlan("c.dwg");
  makeNestingPlan(path("b.dwg"), u"c.dwg", u"c");
  makeNestingPlan(path("d.dwg"), u"e.dwg", u"e");
  start();
  attach("b.dwg");
  attach("d.dwg");
  ovhost::clearOutput();
  ASSERT_EQ(run(u"-XREF\nBIND\n*\n"), 0) << out();
  EXPECT_NE(out().find("2 xref references bound"), std::string::npos) << out();
  // The nested reference whose file is missing is named; the one found is not.
  EXPECT_NE(out().find("\nXref e was not found."), std::string::npos) << out();
  EXPECT_EQ(out().find("Xref c was not found"), std::string::npos) << out();
  EXPECT_FALSE(block(u"b")->isFromExternalReference());
  EXPECT_FALSE(block(u"d")->isFromExternalReference());
  OdDbBlockTableRecordPtr c = block(u"c");
  OdDbBlockTableRecordPtr e = block(u"e");
  ASSERT_FALSE(c.isNull());
  ASSERT_FALSE(e.isNull());
  EXPECT_TRUE(c->isFromExternalReference());
  EXPECT_TRUE(c->isResolved());
  EXPECT_TRUE(hasLayer(u"c|WALLS"));
  EXPECT_FALSE(hasLayer(u"b$0$c|WALLS"));
  EXPECT_TRUE(e->isFromExternalReference());
  EXPECT_EQ(e->xrefStatus(), OdDb::kXrfFileNotFound);
}

// A reference not found further down than the bound drawing's own is named as one of the first level is:
// b places c, which places d (missing); f places g, g places h, h places i (missing).
TEST_F(XRefCommand, BindNamesAReferenceNotFoundAtAnyDepth) {
  struct Chain {
    std::vector<std::string> names;  // the first is attached; the last has no file
  };
  const Chain chains[] = {{{"b", "c", "d"}}, {{"f", "g", "h", "i"}}};
  for (const Chain& chain : chains)
    for (std::size_t i = 0; i + 1 < chain.names.size(); ++i)
      makeNestingPlan(path((chain.names[i] + ".dwg").c_str()), win::utf8ToUtf16(chain.names[i + 1] + ".dwg").c_str(),
                      win::utf8ToUtf16(chain.names[i + 1]).c_str());
  start();
  for (const Chain& chain : chains) attach((chain.names[0] + ".dwg").c_str());
  ovhost::clearOutput();
  ASSERT_EQ(run(u"-XREF\nBIND\n*\n"), 0) << out();
  const std::string o = out();
  for (const Chain& chain : chains)
    for (std::size_t i = 1; i < chain.names.size(); ++i) {
      const std::string line = "Xref " + chain.names[i] + " was not found.";
      const std::size_t at = o.find(line);
      if (i + 1 == chain.names.size()) {
        EXPECT_NE(at, std::string::npos) << line << "\n" << o;
        if (at != std::string::npos) EXPECT_EQ(o.find(line, at + 1), std::string::npos) << "named once: " << line;
      } else {
        EXPECT_EQ(at, std::string::npos) << line << "\n" << o;
      }
    }
}
