// The drawing container: round trips, proxies, strict reading, damaged files, saving over a file.
#include <gtest/gtest.h>

#include <algorithm>
#include <cstring>
#include <fstream>
#include <functional>

#include "DbBlockTableRecord.h"
#include "DbDictionary.h"
#include "DbEntityTransparency.h"
#include "DbLine.h"
#include "OdError.h"
#include "DbProxy.h"
#include "DbSymbolTable.h"
#include "DwgImageEdit.h"
#include "OdStreamBuf.h"
#include "RxObjectImpl.h"
#include "file_test_util.h"
#include "write_limit.h"

namespace {

std::vector<OdUInt8> readBytes(const std::filesystem::path& p) {
  std::ifstream in(p, std::ios::binary);
  return std::vector<OdUInt8>((std::istreambuf_iterator<char>(in)), std::istreambuf_iterator<char>());
}

OdResult loadError(const std::vector<OdUInt8>& bytes, OdString* text = nullptr,
                   const OdDbFileReadOptions& options = OdDbFileReadOptions()) {
  try {
    OdDbDatabasePtr db = odDbLoadDrawing(bytes.data(), bytes.size(), options);
    return eOk;
  } catch (const OdError& e) {
    if (text) *text = e.description();
    return e.code();
  }
}

TEST(FileDwg, SaveOpenCompareObjectByObject) {
  OdDbDatabasePtr db = makeFileTestDatabase();
  std::vector<OdUInt8> bytes = odDbSaveDrawing(db);
  OdDbDatabasePtr back = odDbLoadDrawing(bytes.data(), bytes.size(), {true, nullptr});

  EXPECT_EQ(describeObjects(db), describeObjects(back));
  EXPECT_EQ(db->handseed(), back->handseed());
  EXPECT_EQ(back->getLTSCALE(), 2.5);
  EXPECT_EQ(back->getDIMLFAC(), 0.5);
  EXPECT_EQ(back->getINSBASE(), OdGePoint3d(10, 20, 30));
  EXPECT_EQ(back->getCLAYER().getHandle(), db->getCLAYER().getHandle());
  EXPECT_EQ(back->getModelSpaceId().getHandle(), db->getModelSpaceId().getHandle());
  EXPECT_EQ(back->getLayoutDictionaryId().getHandle(), db->getLayoutDictionaryId().getHandle());
  // Saving what was read gives the same bytes.
  EXPECT_EQ(odDbSaveDrawing(back), bytes);

  // Ids of the read database work: an entity's layer, the custom object's link, new handles.
  OdDbBlockTableRecordPtr ms = back->getModelSpaceId().safeOpenObject();
  int live = 0;
  for (OdDbObjectIteratorPtr it = ms->newIterator(); !it->done(); it->step()) ++live;
  EXPECT_EQ(live, 2);
  FileTestObjectPtr custom = OdDbDictionaryPtr(namedEntry(back, "ORVA_DATA").safeOpenObject())
                                 ->getAt(OdString(u"CUSTOM"), OdDb::kForRead);
  ASSERT_FALSE(custom.isNull());
  EXPECT_EQ(custom->name, OdString(u"stirrup Ø12"));
  EXPECT_EQ(custom->value, 0.1 + 0.2);
  EXPECT_EQ(custom->count, 42);
  DbTestEntityPtr linked = custom->link.safeOpenObject();
  EXPECT_EQ(linked->layer(), OdString(u"Výztuž"));
  EXPECT_EQ(addTestEntity(back, OdGePoint3d()).getHandle(), db->handseed());
}

TEST(FileDwg, EveryEntityKindRoundTrips) {
  OdDbDatabasePtr db = makeFileTestDatabase();
  std::vector<std::string> kinds = addEntityKinds(db, true);
  EXPECT_GE(kinds.size(), 10u);
  std::vector<OdUInt8> bytes = odDbSaveDrawing(db);
  OdDbDatabasePtr back = odDbLoadDrawing(bytes.data(), bytes.size(), {true, nullptr});
  EXPECT_EQ(describeObjects(back), describeObjects(db));
  EXPECT_EQ(odDbSaveDrawing(back), bytes);
}

// Transparency is kept beside the entity's fields: the drawing file, DXF (group 440) and copies carry it,
// and by layer leaves nothing behind.
TEST(FileDwg, EntityTransparencyTravelsWithTheEntity) {
  OdDbDatabasePtr db = OdDbDatabase::create();
  OdDbBlockTableRecordPtr ms = db->getModelSpaceId().safeOpenObject(OdDb::kForWrite);
  OdCmTransparency byBlock;
  byBlock.setMethod(OdCmTransparency::kByBlock);
  const OdCmTransparency wanted[] = {OdCmTransparency(100), byBlock, OdCmTransparency(0), OdCmTransparency()};
  std::vector<OdDbObjectId> ids;
  for (const OdCmTransparency& t : wanted) {
    OdDbLinePtr line = OdDbLine::createObject();
    line->setDatabaseDefaults(db);
    ids.push_back(ms->appendOdDbEntity(line.get()));
    oddbSetEntityTransparency(*line, OdCmTransparency(7));
    oddbSetEntityTransparency(*line, t);
  }
  ms.release();
  {
    OdDbEntityPtr plain = ids[3].safeOpenObject();
    EXPECT_TRUE(plain->xData(oddbLayerTransparencyApp()).isNull());
    EXPECT_TRUE(oddbEntityTransparency(*OdDbEntityPtr(OdDbEntity::cast(plain->clone().get()))).isByLayer());
    OdDbEntityPtr first = ids[0].safeOpenObject();
    EXPECT_TRUE(oddbEntityTransparency(*OdDbEntityPtr(OdDbEntity::cast(first->clone().get()))) == wanted[0]);
  }
  auto check = [&](OdDbDatabase* read, const char* how) {
    for (std::size_t i = 0; i < ids.size(); ++i) {
      OdDbEntityPtr e = read->getOdDbObjectId(ids[i].getHandle()).safeOpenObject();
      EXPECT_TRUE(oddbEntityTransparency(*e) == wanted[i]) << how << " " << i;
    }
  };
  std::vector<OdUInt8> bytes = odDbSaveDrawing(db);
  check(odDbLoadDrawing(bytes.data(), bytes.size(), {true, nullptr}), "drawing");
  const std::string dxf = odDbSaveDxf(db);
  EXPECT_NE(dxf.find("440\r\n33554532\r\n"), std::string::npos);  // by alpha 100
  EXPECT_NE(dxf.find("440\r\n16777471\r\n"), std::string::npos);  // by block
  check(odDbLoadDxf(dxf.data(), dxf.size()), "dxf");
  expectEzdxfAuditClean(db, "entity-transparency", "transparency.dxf");
}

TEST(FileDwg, VersionedStreamOfCustomClass) {
  registerFileTestClasses();
  struct Case { OdInt16 version; OdInt32 countBack; };
  for (Case c : {Case{1, 0}, Case{2, 42}}) {
    FileTestObject::s_writeVersion = c.version;
    OdDbDatabasePtr db = makeFileTestDatabase();
    std::vector<OdUInt8> bytes = odDbSaveDrawing(db);
    FileTestObject::s_writeVersion = 2;
    OdDbDatabasePtr back = odDbLoadDrawing(bytes.data(), bytes.size(), {true, nullptr});
    FileTestObjectPtr custom = OdDbDictionaryPtr(namedEntry(back, "ORVA_DATA").safeOpenObject())
                                   ->getAt(OdString(u"CUSTOM"), OdDb::kForRead);
    EXPECT_EQ(custom->count, c.countBack) << "version " << c.version;
    EXPECT_EQ(custom->point, OdGePoint3d(1e300, -0.0, 3.5));
  }
}

TEST(FileDwg, UnloadedClassSurvivesAsProxyAndSavesBackUnchanged) {
  OdDbDatabasePtr db = makeFileTestDatabase();
  std::vector<OdUInt8> bytes = odDbSaveDrawing(db);
  std::vector<OdUInt8> viaProxy;
  {
    FileTestClassUnloaded unloaded;
    std::vector<OdString> warnings;
    OdDbDatabasePtr back = odDbLoadDrawing(bytes.data(), bytes.size(), {false, &warnings});
    ASSERT_EQ(warnings.size(), 1u);
    EXPECT_NE(std::u16string(warnings[0].c_str()).find(u"FileTestObject"), std::u16string::npos);
    OdDbObjectPtr o = OdDbDictionaryPtr(namedEntry(back, "ORVA_DATA").safeOpenObject())
                          ->getAt(OdString(u"CUSTOM"), OdDb::kForRead);
    ASSERT_TRUE(o->isAProxy());
    const OdDbProxyData* proxy = odDbProxyData(o);
    ASSERT_NE(proxy, nullptr);
    EXPECT_EQ(proxy->originalClass().name, OdString(u"FileTestObject"));
    EXPECT_EQ(proxy->originalClass().dxfName, OdString(u"ORVA_FILE_TEST"));
    EXPECT_EQ(proxy->originalClass().appName, OdString(u"OrvaFileTests"));
    EXPECT_EQ(proxy->originalClass().proxyFlags, 1);
    // The proxy keeps its owner (the base fields are read).
    EXPECT_EQ(o->ownerId(), namedEntry(back, "ORVA_DATA"));
    viaProxy = odDbSaveDrawing(back);
  }
  EXPECT_EQ(viaProxy, bytes);
  OdDbDatabasePtr again = odDbLoadDrawing(viaProxy.data(), viaProxy.size(), {true, nullptr});
  EXPECT_EQ(describeObjects(again), describeObjects(db));
}

// A later version, and a stream its object finds damaged, stay as stored while the rest opens.
TEST(FileDwg, StreamOfALaterVersionOrDamagedIsKeptAsProxy) {
  registerFileTestClasses();
  struct Case { OdInt16 version; const char16_t* warning; };
  for (Case c : {Case{3, u"FileTestObject asked to be kept as a proxy"},
                 Case{0, u"(FileTestObject): kept as it was stored"}}) {
    FileTestObject::s_writeVersion = c.version;
    OdDbDatabasePtr db = makeFileTestDatabase();
    std::vector<OdUInt8> bytes = odDbSaveDrawing(db);
    FileTestObject::s_writeVersion = 2;
    std::vector<OdString> warnings;
    OdDbDatabasePtr back = odDbLoadDrawing(bytes.data(), bytes.size(), {true, &warnings});
    OdDbObjectPtr o = OdDbDictionaryPtr(namedEntry(back, "ORVA_DATA").safeOpenObject())
                          ->getAt(OdString(u"CUSTOM"), OdDb::kForRead);
    EXPECT_TRUE(o->isAProxy()) << c.version;
    EXPECT_TRUE(std::any_of(warnings.begin(), warnings.end(), [&](const OdString& w) {
      return std::u16string(w.c_str()).find(c.warning) != std::u16string::npos;
    })) << c.version;
    EXPECT_EQ(odDbSaveDrawing(back), bytes) << c.version;
  }
}

// An object of a loaded class whose stream cannot be read is kept as stored and named, and the rest of the
// drawing opens, also in strict mode: damage its reader finds (a count no writer wrote, a version none
// wrote), a stream cut short (the filer finds it), a newer version, and a base part so damaged that even the
// proxy cannot read it (then the object record places it). Saved again, its stream is as it was.
TEST(FileDwg, AnObjectThatCannotBeReadIsKeptAsStoredAndTheRestOpens) {
  registerFileTestClasses();
  OdDbDatabasePtr db = makeFileTestDatabase();
  const std::vector<OdUInt8> good = odDbSaveDrawing(db);
  const OdDbObjectId customId = OdDbDictionaryPtr(namedEntry(db, "ORVA_DATA").safeOpenObject())->getAt(u"CUSTOM");
  const OdUInt64 handle = customId.getHandle().value();
  // The value of the n-th field of a type (from the end when n is negative).
  auto field = [](std::vector<std::uint8_t>& s, std::uint8_t type, int n) -> std::uint8_t* {
    std::vector<std::size_t> at;
    for (const StreamField& f : StreamFields(s))
      if (f.type == type) at.push_back(f.value);
    const int i = n >= 0 ? n : static_cast<int>(at.size()) + n;
    return i >= 0 && i < static_cast<int>(at.size()) ? s.data() + at[static_cast<std::size_t>(i)] : nullptr;
  };
  struct Case {
    const char* what;
    std::function<void(std::vector<std::uint8_t>&)> damage;
    const char16_t* warning;
  } cases[] = {
      {"count", [&](auto& s) { std::memset(field(s, 4, -1), 0xFF, 4); }, u"kept as it was stored (its reader answered 5)"},
      {"version none wrote", [&](auto& s) { std::memset(field(s, 3, 0), 0, 2); }, u"(FileTestObject): kept as it was stored"},
      {"cut short", [](auto& s) { s.resize(s.size() - 3); }, u"kept as it was stored (Filer read past the end"},
      {"newer version", [&](auto& s) { field(s, 3, 0)[0] = 3; }, u"FileTestObject asked to be kept as a proxy"},
      {"base part", [&](auto& s) { std::memset(field(s, 4, 0), 0xFF, 4); }, u"kept as it was stored (its reader answered 5)"},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.what);
    std::vector<std::uint8_t> bad = good;
    ASSERT_TRUE(EditObjectStream(bad, handle, c.damage));
    const std::vector<std::uint8_t> stream = ObjectStream(bad, handle);
    std::vector<OdString> warnings;
    std::vector<OdDbHandle> kept;
    OdDbFileReadOptions strict{true, &warnings};
    strict.keptAsStored = &kept;
    OdDbDatabasePtr back = odDbLoadDrawing(bad.data(), bad.size(), strict);
    EXPECT_EQ(kept, std::vector<OdDbHandle>{OdDbHandle(handle)});
    EXPECT_TRUE(std::any_of(warnings.begin(), warnings.end(), [&](const OdString& w) {
      return std::u16string(w.c_str()).find(c.warning) != std::u16string::npos;
    })) << (warnings.empty() ? std::string("no warning") : narrow(warnings[0]));
    OdDbObjectPtr o = back->getOdDbObjectId(OdDbHandle(handle)).safeOpenObject();
    EXPECT_TRUE(o->isAProxy());
    EXPECT_EQ(o->ownerId(), namedEntry(back, "ORVA_DATA"));
    // Everything else reads as saved; the kept stream saves back unchanged and is kept again.
    const std::vector<OdUInt8> saved = odDbSaveDrawing(back);
    EXPECT_EQ(ObjectStream(saved, handle), stream);
    kept.clear();
    OdDbDatabasePtr again = odDbLoadDrawing(saved.data(), saved.size(), strict);
    EXPECT_EQ(kept.size(), 1u);
    EXPECT_EQ(describeObjects(again), describeObjects(back));
  }
}

TEST(FileDwg, ProxyCopiesThroughTheMemoryFiler) {
  OdDbDatabasePtr db = makeFileTestDatabase();
  std::vector<OdUInt8> bytes = odDbSaveDrawing(db);
  FileTestClassUnloaded unloaded;
  OdDbDatabasePtr back = odDbLoadDrawing(bytes.data(), bytes.size());
  OdDbObjectPtr o = OdDbDictionaryPtr(namedEntry(back, "ORVA_DATA").safeOpenObject())
                        ->getAt(OdString(u"CUSTOM"), OdDb::kForRead);
  OdDbProxyObjectPtr copy = OdDbProxyObject::createObject();
  copy->copyFrom(o);
  EXPECT_EQ(copy->originalClass(), odDbProxyData(o)->originalClass());
  EXPECT_EQ(copy->originalStream(), odDbProxyData(o)->originalStream());
}

TEST(FileDwg, StrictModeCatchesMismatchedRead) {
  OdDbDatabasePtr db = makeFileTestDatabase();
  std::vector<OdUInt8> bytes = odDbSaveDrawing(db);
  FileTestObject::s_readWrongType = true;
  OdString text;
  EXPECT_EQ(loadError(bytes, &text, {true, nullptr}), eDwgObjectImproperlyRead);
  std::string t = narrow(text);
  EXPECT_NE(t.find("FileTestObject"), std::string::npos) << t;
  EXPECT_NE(t.find("read as"), std::string::npos) << t;
  // Without strict mode numbers convert.
  EXPECT_EQ(loadError(bytes, nullptr, {false, nullptr}), eOk);
  FileTestObject::s_readWrongType = false;
}

TEST(FileDwg, DamagedFilesGiveClearErrors) {
  OdDbDatabasePtr db = makeFileTestDatabase();
  const std::vector<OdUInt8> good = odDbSaveDrawing(db);
  const std::size_t n = good.size();
  struct Case { const char* what; std::size_t keep; long flipAt; OdResult code; };
  const Case cases[] = {
      {"empty", 0, -1, eBadDwgHeader},
      {"half the header", 20, -1, eBadDwgHeader},
      {"header only", 40, -1, eDwgObjectImproperlyRead},
      {"half", n / 2, -1, eDwgObjectImproperlyRead},
      {"last byte missing", n - 1, -1, eDwgObjectImproperlyRead},
      {"magic", n, 0, eBadDwgHeader},
      {"container version", n, 8, eBadDwgHeader},
      {"body length", n, 17, eBadDwgHeader},
      {"header checksum", n, 38, eBadDwgHeader},
      {"first packed byte", n, 40, eDwgObjectImproperlyRead},
      {"middle", n, static_cast<long>(n / 2), eDwgObjectImproperlyRead},
      {"last byte", n, static_cast<long>(n - 1), eDwgObjectImproperlyRead},
  };
  for (const Case& c : cases) {
    std::vector<OdUInt8> bad(good.begin(), good.begin() + static_cast<long>(c.keep));
    if (c.flipAt >= 0) bad[static_cast<std::size_t>(c.flipAt)] ^= 0x10;
    OdString text;
    EXPECT_EQ(loadError(bad, &text), c.code) << c.what;
    EXPECT_FALSE(text.isEmpty()) << c.what;
  }
}

// Damage inside the packed body, with every length and checksum of the container right, is found while the
// body inflates: in a small drawing, and in one large enough that its body inflates on a thread of its own
// while the objects are read (docs/drawing-file.md 1.6). Neither answers anything but a clear error.
TEST(FileDwg, DamageInsideThePackedBodyIsFoundSmallOrLarge) {
  OdDbDatabasePtr small = makeFileTestDatabase(), large = makeFileTestDatabase();
  {
    OdDbBlockTableRecordPtr ms = large->getModelSpaceId().safeOpenObject(OdDb::kForWrite);
    for (int i = 0; i < 40000; ++i) {
      OdDbLinePtr line = OdDbLine::createObject();
      line->setStartPoint(OdGePoint3d(i, 0, 0));
      line->setEndPoint(OdGePoint3d(i, 10, 0));
      ms->appendOdDbEntity(line);
    }
  }
  struct Damage {
    const char* what;
    std::function<void(std::vector<OdUInt8>& packed, OdUInt64& bodyLength)> apply;
    OdResult code;
  };
  const Damage damages[] = {
      {"none (the container made again)", [](std::vector<OdUInt8>&, OdUInt64&) {}, eOk},
      {"a byte in the middle", [](std::vector<OdUInt8>& p, OdUInt64&) { p[p.size() / 2] ^= 0x5A; },
       eDwgObjectImproperlyRead},
      {"the stream's own checksum", [](std::vector<OdUInt8>& p, OdUInt64&) { p.back() ^= 1; },
       eDwgObjectImproperlyRead},
      {"the stream cut short", [](std::vector<OdUInt8>& p, OdUInt64&) { p.resize(p.size() - p.size() / 3); },
       eDwgObjectImproperlyRead},
      {"a body length above what inflates", [](std::vector<OdUInt8>&, OdUInt64& n) { n += 1000; },
       eDwgObjectImproperlyRead},
      {"a body length below what inflates", [](std::vector<OdUInt8>&, OdUInt64& n) { n -= 1000; },
       eDwgObjectImproperlyRead},
  };
  for (OdDbDatabase* db : {small.get(), large.get()}) {
    const std::vector<OdUInt8> good = odDbSaveDrawing(db);
    OdDbFileHeader h;
    std::memcpy(&h, good.data(), sizeof h);
    for (const Damage& d : damages) {
      SCOPED_TRACE(std::string(d.what) + ", body of " + std::to_string(h.bodyLength) + " bytes");
      std::vector<OdUInt8> packed(good.begin() + sizeof h, good.end());
      OdUInt64 bodyLength = h.bodyLength;
      d.apply(packed, bodyLength);
      std::vector<OdUInt8> bad = good;
      ASSERT_TRUE(ReplacePackedBody(bad, packed, bodyLength));
      OdString text;
      EXPECT_EQ(loadError(bad, &text), d.code) << narrow(text);
      if (d.code == eOk) EXPECT_EQ(bad, good);
      else EXPECT_FALSE(text.isEmpty());
    }
  }
}

namespace {
struct CountingReactor : OdDbDatabaseReactor {
  int appended = 0;
  void objectAppended(const OdDbDatabase*, const OdDbObject*) override { ++appended; }
};
}  // namespace

// A database reads a drawing from a stream in place of what it held, in either format, keeping its
// reactors; a stream that is no drawing, or a database with an object held open, leaves it as it was.
TEST(FileDwg, ADatabaseReadsADrawingFromAStreamInPlace) {
  OdDbDatabasePtr source = makeFileTestDatabase();
  const std::vector<OdUInt8> image = odDbSaveDrawing(source);
  const std::string dxf = odDbSaveDxf(source);
  for (bool asDxf : {false, true}) {
    SCOPED_TRACE(asDxf ? "DXF" : "drawing file");
    OdDbDatabasePtr db = OdDbDatabase::create(false);
    OdRxObjectImpl<CountingReactor> reactor;
    db->addReactor(&reactor);
    OdMemoryStreamPtr stream = OdMemoryStream::createNew();
    if (asDxf) stream->putBytes(dxf.data(), static_cast<OdUInt32>(dxf.size()));
    else stream->putBytes(image.data(), static_cast<OdUInt32>(image.size()));
    stream->rewind();
    db->readFile(stream.get());
    EXPECT_EQ(describeObjects(db), describeObjects(OdDbDatabasePtr(asDxf ? odDbLoadDxf(dxf.data(), dxf.size())
                                                                         : odDbLoadDrawing(image.data(), image.size()))));
    // Its objects are this database's, and it goes on as any database: the reactor hears the next append.
    OdDbBlockTableRecordPtr space = db->getModelSpaceId().safeOpenObject(OdDb::kForWrite);
    EXPECT_EQ(space->database(), db.get());
    EXPECT_EQ(OdDbObjectId(space->objectId()).database(), db.get());
    space.release();
    addTestEntity(db, OdGePoint3d(1, 2, 3));
    EXPECT_EQ(reactor.appended, 1);
    db->removeReactor(&reactor);
  }
  // Refusals: the database keeps every object it had.
  OdDbDatabasePtr db = makeFileTestDatabase();
  const auto before = describeObjects(db);
  OdMemoryStreamPtr junk = OdMemoryStream::createNew();
  junk->putBytes("not a drawing", 13);
  junk->rewind();
  EXPECT_THROW(db->readFile(junk.get()), OdError);
  EXPECT_EQ(describeObjects(db), before);
  OdMemoryStreamPtr good = OdMemoryStream::createNew();
  good->putBytes(image.data(), static_cast<OdUInt32>(image.size()));
  good->rewind();
  {
    OdDbObjectPtr held = db->getModelSpaceId().safeOpenObject();
    try {
      db->readFile(good.get());
      ADD_FAILURE() << "read while an object was held open";
    } catch (const OdError& e) {
      EXPECT_EQ(e.code(), eWasOpenForWrite);
    }
  }
  EXPECT_EQ(describeObjects(db), before);
  EXPECT_THROW(db->readFile(nullptr), OdError);
}

// A custom entity that has no drawing-file form, as a plug-in's may lack one.
class DwgFailingEntity : public OdDbEntity {
  ODRX_DECLARE_MEMBERS(DwgFailingEntity);

public:
  void dwgOutFields(OdDbDwgFiler* filer) const override {
    OdDbEntity::dwgOutFields(filer);
    if (filer->filerType() == OdDb::kFileFiler) throw OdError(eNotApplicable, OdString(u"no drawing file form"));
  }
};
ODRX_DXF_DEFINE_MEMBERS(DwgFailingEntity, OdDbEntity, DBOBJECT_CONSTR, OdDb::kDHL_CURRENT, OdDb::kMRelease0, 1,
                        u"ORVA_DWG_FAILING", u"OrvaDwgTests")

// An entity that cannot be written stops the save and is named; once erased it is left out and the save
// goes through (it is erased, nothing shown goes), while an erased entity that can be written is kept,
// for its unerase after the drawing is read again (the erased one stopped every save).
TEST(FileDwg, AnErasedEntityThatCannotBeWrittenIsLeftOut) {
  if (!DwgFailingEntity::desc()) DwgFailingEntity::rxInit();
  OdDbDatabasePtr db = OdDbDatabase::create();
  OdDbObjectId failing, erasedLine, line;
  {
    OdDbBlockTableRecordPtr ms = db->getModelSpaceId().safeOpenObject(OdDb::kForWrite);
    OdDbEntityPtr e = DwgFailingEntity::createObject();
    e->setDatabaseDefaults(db);
    failing = ms->appendOdDbEntity(e);
    e->createExtensionDictionary();
    for (OdDbObjectId* id : {&erasedLine, &line}) {
      OdDbLinePtr l = OdDbLine::createObject();
      l->setDatabaseDefaults(db);
      l->setEndPoint(OdGePoint3d(id == &line ? 2 : 1, 0, 0));
      *id = ms->appendOdDbEntity(l);
    }
  }
  const std::string handle = narrow(failing.getHandle().ascii());
  try {
    odDbSaveDrawing(db);
    ADD_FAILURE() << "written without a word";
  } catch (const OdError& e) {
    EXPECT_EQ(e.code(), eNotApplicable);
    EXPECT_NE(narrow(e.description()).find("Entity " + handle + " (ORVA_DWG_FAILING) could not be written"),
              std::string::npos) << narrow(e.description());
  }
  for (const OdDbObjectId& id : {failing, erasedLine}) OdDbEntityPtr(id.safeOpenObject(OdDb::kForWrite))->erase();
  db->clearUndo();
  std::vector<OdUInt8> bytes;
  ASSERT_NO_THROW(bytes = odDbSaveDrawing(db));
  OdDbDatabasePtr back = odDbLoadDrawing(bytes.data(), bytes.size(), {true, nullptr});
  EXPECT_TRUE(back->getOdDbObjectId(failing.getHandle()).isNull());
  // The model space lists the two lines, the erased one when asked for, and it comes back.
  std::vector<OdDbHandle> listed;
  OdDbBlockTableRecordPtr ms = back->getModelSpaceId().safeOpenObject();
  for (OdDbObjectIteratorPtr it = ms->newIterator(true, false); !it->done(); it->step())
    listed.push_back(it->objectId().getHandle());
  EXPECT_EQ(listed, (std::vector<OdDbHandle>{erasedLine.getHandle(), line.getHandle()}));
  const OdDbObjectId again = back->getOdDbObjectId(erasedLine.getHandle());
  ASSERT_TRUE(again.isErased());
  OdDbEntityPtr(again.safeOpenObject(OdDb::kForWrite, true))->erase(false);
  EXPECT_EQ(OdDbLinePtr(again.safeOpenObject())->endPoint(), OdGePoint3d(1, 0, 0));
  // What was read saves and reads again.
  const std::vector<OdUInt8> twice = odDbSaveDrawing(back);
  EXPECT_FALSE(odDbLoadDrawing(twice.data(), twice.size(), {true, nullptr}).isNull());
}

TEST(FileDwg, WriteFileReplacesOnlyWhenComplete) {
  std::filesystem::path dir = fileTestFolder("write");
  OdDbDatabasePtr db = makeFileTestDatabase();
  std::string p = (dir / "Plan 1.dwg").string();
  OdString name(p.c_str());
  odDbWriteFile(db, name);
  std::vector<OdUInt8> first = readBytes(dir / "Plan 1.dwg");
  EXPECT_EQ(first, odDbSaveDrawing(db));
  EXPECT_FALSE(std::filesystem::exists(dir / "Plan 1.dwg.tmp"));
  OdDbDatabasePtr back = odDbReadFile(name);
  EXPECT_EQ(describeObjects(back), describeObjects(db));
  // The same name written as DXF reads back as DXF.
  OdString dxfName((dir / "Plan 1.dxf").string().c_str());
  odDbWriteFile(db, dxfName, OdDb::kDxf);
  EXPECT_EQ(OdDbLayerTableRecordPtr(odDbReadFile(dxfName)->getCLAYER().safeOpenObject())->getName(),
            OdString(u"Výztuž"));

  // A link planted where a fixed temporary name would be takes nothing: its target keeps its bytes.
  {
    std::ofstream(dir / "victim") << "keep me";
    std::filesystem::create_symlink(dir / "victim", dir / "Plan 1.dwg.tmp");
    addTestEntity(db, OdGePoint3d(5, 5, 5));
    odDbWriteFile(db, name);
    EXPECT_EQ(readBytes(dir / "Plan 1.dwg"), odDbSaveDrawing(db));
    std::ifstream victim(dir / "victim");
    EXPECT_EQ(std::string((std::istreambuf_iterator<char>(victim)), std::istreambuf_iterator<char>()), "keep me");
    first = readBytes(dir / "Plan 1.dwg");
  }
  // A write that fails (a full disk): the error comes and the old drawing stays whole.
  {
    WriteLimit full(first.size() / 2);
    addTestEntity(db, OdGePoint3d(6, 6, 6));
    EXPECT_THROW(odDbWriteFile(db, name), OdError);
  }
  EXPECT_EQ(readBytes(dir / "Plan 1.dwg"), first);

  try {
    odDbReadFile(OdString((dir / "missing.dwg").string().c_str()));
    ADD_FAILURE() << "no error";
  } catch (const OdError& e) {
    EXPECT_EQ(e.code(), eCantOpenFile);
  }
  std::filesystem::remove_all(dir);
}
}  // namespace
