// The import front end: reference attachments of a DGN file become xrefs of the drawing.
#include <gtest/gtest.h>
#include <sys/stat.h>
#include <unistd.h>

#include <algorithm>
#include <cmath>
#include <filesystem>
#include <fstream>

#include "DbBlockReference.h"
#include "DbFile.h"
#include "DbHostAppWarnings.h"
#include "DbSymbolTable.h"
#include "DgV7File.h"
#include "OdaKit.h"
#include "OrvaDgnImport.h"
#include "RxDynamicLinker.h"
#include "RxObjectImpl.h"
#include "RxVariant.h"

using namespace OV_DGN_IMPORT;

namespace {
// One object plays both parts: it goes to odInitialize as host services and to the importer as its
// "Services" property. Warnings collect in the order they come, so a test that imports more than
// once clears messages itself.
class CaptureServices : public OdDbHostAppServices, public OdDbHostAppWarnings {
public:
  void warning(const OdString& message) override { messages.push_back(message); }
  std::vector<OdString> messages;
};

// DGN services that count the files they read.
class CountingDgnServices : public OdDgHostAppServices {
public:
  // Counted before the call is passed on, so a read that throws counts too. The tests of
  // unreadable files rely on this when they expect exactly one read.
  OdDgDatabasePtr readFile(const OdString& path, OdDg::FileShareMode mode) override {
    ++reads;
    return OdDgHostAppServices::readFile(path, mode);
  }
  int reads = 0;
};

OdDgReferenceAttachmentHeaderPtr attachment(const OdString& fullName, const OdString& fileName = OdString()) {
  OdDgReferenceAttachmentHeaderPtr a = OdDgReferenceAttachmentHeader::createObject();
  a->setFullFileName(fullName);
  a->setFileName(fileName);
  return a;
}
}  // namespace

TEST(DgnImportNames, StrippedCharactersLeaveTheName) {
  struct Case {
    const char16_t* name;
    const char16_t* kept;
    int removed;
  } cases[] = {
      {u"plan", u"plan", 0},
      {u"<a>/b\\c\"d:e?f*g|h,i=j`k;l", u"abcdefghijkl", 13},
      {u"a;;b", u"ab", 2},
      {u"", u"", 0},
      {u"site 1.rev", u"site 1.rev", 0},
      {u"a\nb\tc\x7f\x01" u"d", u"abcd", 4},  // control characters
      {u"a\u0080b\u0085c\u009f\u00a0" u"d", u"abc\u00a0" u"d", 3},  // C1 codes; a no-break space stays
  };
  for (const Case& c : cases) {
    // A copy, because stripNameCharacters edits its argument in place and returns only how many
    // characters it took out.
    OdString name = c.name;
    EXPECT_EQ(stripNameCharacters(name), c.removed) << OdAnsiString(OdString(c.name)).c_str();
    EXPECT_EQ(name, c.kept);
  }
}

class DgnImportTest : public ::testing::Test {
protected:
  void SetUp() override {
    // The services must exist before odInitialize, which gets a plain pointer to them. The module
    // is loaded after that, and if it does not load the test body is skipped.
    services = OdRxObjectImpl<CaptureServices>::createObject();
    odInitialize(nullptr, services.get());
    ASSERT_FALSE(odrxDynamicLinker()->loadModule(OdString(ORVA_BIN_DIR "/TG_Db.tx"), false).isNull());
    counting = OdRxObjectImpl<CountingDgnServices>::createObject();
    // Both pointers hold the same object: counting gives the tests access to reads, dgnServices is
    // the base type handed to the importer.
    dgnServices = counting;
    dgnServices->setQuiet(true);
    dgn = dgnServices->createDatabase(true);
    dwg = OdDbDatabase::create();
    // The process id keeps test programs that run at the same time from writing over each other's
    // file.
    path = (std::filesystem::temp_directory_path() / ("dgn_import_" + std::to_string(getpid()) + ".dgn")).string();
  }
  // The drawings are let go before the DGN services, and all of these before odUninitialize ends
  // the kit. Whatever path names at this point is deleted, so a test that points it elsewhere must
  // put it back.
  void TearDown() override {
    std::filesystem::remove(path);
    dgn.release();
    dwg.release();
    dgnServices.release();
    counting.release();
    odUninitialize();
  }
  void addReference(const OdString& fullName, const OdGePoint3d& metres, double angle, double scale) {
    OdDgReferenceAttachmentHeaderPtr a = attachment(fullName);
    // The file holds the origin in UORs, a million to the metre, so 10 metres are stored as
    // 10,000,000. The scale is given twice, as a value and within the matrix, while the angle is
    // in the matrix alone. The display flag is not set here, as shown attachments are loaded and
    // these paths name no real drawing.
    a->setMasterOrigin(OdGePoint3d(metres.x * 1e6, metres.y * 1e6, metres.z * 1e6));
    a->setScale(scale);
    a->setTransformation(OdGeMatrix3d::rotation(angle, OdGeVector3d::kZAxis) * OdGeMatrix3d::scaling(scale));
    OdDgModel::cast(dgn->getDefaultModelId().openObject().get())->addElement(a.get());
  }
  // Writes dgn afresh on each call, so attachments added between two calls add up. A test that
  // damages or replaces the file itself must call importFile instead, or its bytes would be
  // overwritten.
  int importNow(bool withServices = true) {
    odDgWriteV7File(dgn.get(), OdString(path.c_str()));
    return importFile(withServices);
  }
  // The import of the file at path as it is.
  int importFile(bool withServices = true) {
    // A new importer for each call, so no property of an earlier import carries over.
    OdSmartPtr<OrvaDgnImporter> importer = OdRxObjectImpl<OrvaDgnImporter>::createObject();
    OdRxVariantPtr p = OdRxVariant::create();
    p->setString(OdString(path.c_str()));
    importer->properties()->putAt(u"DgnPath", p.get());
    importer->properties()->putAt(u"Database", dwg.get());
    if (withServices) importer->properties()->putAt(u"Services", services.get());
    importer->properties()->putAt(u"DgnServices", dgnServices.get());
    // 0 means the file was read and worked through, even if single xrefs failed or stayed
    // unresolved; those show only as warnings. 1 means the import as a whole did not take place.
    return importer->import();
  }
  // Gives the block references in the iterator's order, skipping other entities. The tests compare
  // them by index, so they also check that xrefs are made in the order of the attachments.
  std::vector<OdDbBlockReferencePtr> references() {
    std::vector<OdDbBlockReferencePtr> found;
    OdDbBlockTableRecordPtr space = OdDbBlockTableRecord::cast(dwg->getActiveLayoutBTRId().openObject().get());
    for (OdDbObjectIteratorPtr it = space->newIterator(); !it->done(); it->step())
      if (auto r = OdDbBlockReference::cast(it->objectId().openObject().get()); !r.isNull()) found.push_back(r);
    return found;
  }
  // The reference holds only the placement; name, path and xref status are kept by the block
  // record it points to.
  OdDbBlockTableRecordPtr blockOf(const OdDbBlockReferencePtr& r) {
    return OdDbBlockTableRecord::cast(r->blockTableRecord().openObject().get());
  }

  OdSmartPtr<CaptureServices> services;
  OdSmartPtr<CountingDgnServices> counting;
  OdDgHostAppServicesPtr dgnServices;
  OdDgDatabasePtr dgn;
  OdDbDatabasePtr dwg;
  std::string path;
};

TEST_F(DgnImportTest, AReferenceDescribesPathBlockNamePlacementAndLoad) {
  // The path is trimmed, and what follows the last dot of its last part gives way to .dwg: "
  // D:/x/y.rev.dgn \t" becomes D:/x/y.rev.dwg with block name y.rev. Without an extension .dwg is
  // added. The file name counts only when the full name is blank after trimming. Stripping touches
  // the block name alone, since the path must still find the file.
  struct Case {
    const char* what;
    const char16_t* fullName;
    const char16_t* fileName;
    const char16_t* path;
    const char16_t* blockName;
  } cases[] = {
      {"a file with extension", u"C:\\plans\\site.dgn", u"site.dgn", u"C:\\plans\\site.dwg", u"site"},
      {"the folder's dot is no extension", u"C:\\a.b\\plan", u"plan", u"C:\\a.b\\plan.dwg", u"plan"},
      {"spaces around the name", u"  D:/x/y.rev.dgn \t", u"", u"D:/x/y.rev.dwg", u"y.rev"},
      {"a full name of spaces only", u"   ", u"b.dgn", u"b.dwg", u"b"},
      {"stripped characters stay in the path", u"C:\\x\\we|rd=na;me.dgn", u"", u"C:\\x\\we|rd=na;me.dwg", u"werdname"},
      {"control characters leave the block name", u"C:\\x\\a\nb\x1f.dgn", u"", u"C:\\x\\a\nb\x1f.dwg", u"ab"},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.what);
    XrefDescription d;
    // The second argument is the number of UORs per drawing unit. It is 1.0 here because these
    // attachments have no origin to convert.
    describeReference(*attachment(c.fullName, c.fileName), 1.0, d);
    EXPECT_EQ(d.path, c.path);
    EXPECT_EQ(d.blockName, c.blockName);
    EXPECT_FALSE(d.overlay);
  }
  // The master origin is in UORs: a million per metre puts (10, 20) metres at (10, 20).
  struct Turn {
    // A half turn comes back as -pi, not pi. The values are compared directly here, so the sign in
    // the table matters; the tests on imported drawings compare up to a full turn.
    double angle, rotation;
  } turns[] = {{M_PI / 2, M_PI / 2}, {M_PI, -M_PI}, {-M_PI / 2, -M_PI / 2}, {0.0, 0.0}};
  for (const Turn& t : turns) {
    OdDgReferenceAttachmentHeaderPtr a = attachment(u"site.dgn");
    a->setMasterOrigin(OdGePoint3d(10e6, 20e6, 0));
    a->setScale(2.0);
    a->setDisplayFlag(true);
    // Rotation and scale share one matrix, so the angle has to come out unchanged by the factor 2.
    a->setTransformation(OdGeMatrix3d::rotation(t.angle, OdGeVector3d::kZAxis) * OdGeMatrix3d::scaling(2.0));
    XrefDescription d;
    describeReference(*a, 1e6, d);
    EXPECT_NEAR(d.rotation, t.rotation, 1e-12) << t.angle;
    EXPECT_TRUE(d.origin.isEqualTo(OdGePoint3d(10, 20, 0)));
    EXPECT_EQ(d.scale[0], 2.0);
    // The one scale of the attachment applies to the height as well as to the plane.
    EXPECT_EQ(d.scale[2], 2.0);
    EXPECT_TRUE(d.load);
  }
}

TEST_F(DgnImportTest, AttachmentsBecomeXrefsInTheCurrentLayout) {
  addReference(u"C:\\plans\\site.dgn", OdGePoint3d(10, 20, 0), M_PI / 2, 1.0);
  // The same file attached twice makes two blocks with the same path, and the second name gets a
  // number: site, then site1.
  addReference(u"C:\\plans\\site.dgn", OdGePoint3d(0, 0, 0), M_PI, 2.0);
  addReference(u"C:\\a.b\\plan", OdGePoint3d(5, 5, 0), 0.0, 1.0);
  EXPECT_EQ(importNow(), 0);
  EXPECT_TRUE(services->messages.empty());
  EXPECT_EQ(counting->reads, 1);  // the xrefs come from the kit's read
  std::vector<OdDbBlockReferencePtr> refs = references();
  ASSERT_EQ(refs.size(), 3u);
  struct Expected {
    const char16_t* name;
    const char16_t* path;
    OdGePoint3d at;
    double rotation, scale;
  } expected[] = {
      {u"site", u"C:\\plans\\site.dwg", OdGePoint3d(10, 20, 0), M_PI / 2, 1.0},
      {u"site1", u"C:\\plans\\site.dwg", OdGePoint3d(0, 0, 0), M_PI, 2.0},  // -pi, kept as the kit keeps angles
      {u"plan", u"C:\\a.b\\plan.dwg", OdGePoint3d(5, 5, 0), 0.0, 1.0},
  };
  for (size_t i = 0; i < 3; ++i) {
    SCOPED_TRACE(i);
    OdDbBlockTableRecordPtr block = blockOf(refs[i]);
    EXPECT_EQ(block->getName(), expected[i].name);
    EXPECT_EQ(block->pathName(), expected[i].path);
    EXPECT_TRUE(block->isFromExternalReference());
    EXPECT_TRUE(refs[i]->position().isEqualTo(expected[i].at));
    // Angles are compared up to a full turn. For site1 the drawing holds -pi and the table pi; the
    // difference of -2 pi has remainder 0.
    EXPECT_NEAR(std::remainder(refs[i]->rotation() - expected[i].rotation, 2 * M_PI), 0.0, 1e-9);
    EXPECT_DOUBLE_EQ(refs[i]->scaleFactors().sx, expected[i].scale);
  }
}

TEST_F(DgnImportTest, FilesWithoutAttachmentsOrInputsGiveTheirResult) {
  EXPECT_EQ(importNow(), 0);  // no references: nothing made
  EXPECT_TRUE(references().empty());
  // Gives the next import something it could make, so the empty drawing after it shows that the
  // missing services stopped it.
  addReference(u"site.dgn", OdGePoint3d(), 0.0, 1.0);
  EXPECT_EQ(importNow(false), 1);  // no services
  EXPECT_TRUE(references().empty());

  // A file the kit cannot read fails its import: nothing else happens.
  std::FILE* f = std::fopen(path.c_str(), "wb");
  // Replaces the readable file of the last import. The importer is set up by hand from here on
  // because the same one has to run twice.
  std::fputs("not a design file", f);
  std::fclose(f);
  OdSmartPtr<OrvaDgnImporter> importer = OdRxObjectImpl<OrvaDgnImporter>::createObject();
  OdRxVariantPtr p = OdRxVariant::create();
  p->setString(OdString(path.c_str()));
  importer->properties()->putAt(u"DgnPath", p.get());
  importer->properties()->putAt(u"Database", dwg.get());
  importer->properties()->putAt(u"Services", services.get());
  importer->properties()->putAt(u"DgnServices", dgnServices.get());
  EXPECT_EQ(importer->import(), 1);
  // The same importer and the same unreadable file, now without its DGN services: the result stays
  // 1 and the drawing stays empty.
  importer->properties()->remove(u"DgnServices");
  EXPECT_EQ(importer->import(), 1);
  EXPECT_TRUE(references().empty());
}

TEST_F(DgnImportTest, WhenEveryNameIsTakenTheReferenceIsLeftWithAWarning) {
  OdDbSymbolTablePtr blocks = OdDbSymbolTable::cast(dwg->getBlockTableId().openObject(OdDb::kForWrite).get());
  // Takes base and base1 to base998, 999 names in all. The importer gives up there and does not go
  // on to base999, which is still free.
  for (int n = 0; n < 999; ++n) {
    OdDbBlockTableRecordPtr b = OdDbBlockTableRecord::createObject();
    b->setName(n == 0 ? OdString(u"base") : OdString().format(u"base%d", n));
    blocks->add(b.get());
  }
  addReference(u"C:\\p\\base.dgn", OdGePoint3d(), 0.0, 1.0);
  addReference(u"C:\\p\\other.dgn", OdGePoint3d(), 0.0, 1.0);
  EXPECT_EQ(importNow(), 0);
  ASSERT_EQ(services->messages.size(), 1u);
  // The warning names the path of the drawing the xref would have had, with .dwg, not the attached
  // design file.
  EXPECT_EQ(services->messages[0], u"Failed to create the following xref: C:\\p\\base.dwg");
  // The next reference is still made.
  ASSERT_EQ(references().size(), 1u);
  EXPECT_EQ(blockOf(references()[0])->getName(), u"other");
}

TEST_F(DgnImportTest, AnAttachmentThatCannotBePlacedLeavesNothingBehind) {
  // A zero scale is refused by the reference: its warning, and neither block nor reference of it.
  addReference(u"C:\\p\\flat.dgn", OdGePoint3d(1, 2, 0), 0.0, 0.0);
  // Stands between two that fail, to show that a failure does not stop the attachments after it.
  addReference(u"C:\\p\\kept.dgn", OdGePoint3d(3, 4, 0), 0.0, 1.0);
  addReference(u"C:\\p\\flat.dgn", OdGePoint3d(5, 6, 0), 0.0, 0.0);
  EXPECT_EQ(importNow(), 0);
  ASSERT_EQ(services->messages.size(), 2u);
  EXPECT_EQ(services->messages[0], u"Failed to create the following xref: C:\\p\\flat.dwg");
  std::vector<OdDbBlockReferencePtr> refs = references();
  ASSERT_EQ(refs.size(), 1u);
  EXPECT_EQ(blockOf(refs[0])->getName(), u"kept");
  EXPECT_TRUE(refs[0]->position().isEqualTo(OdGePoint3d(3, 4, 0)));
  OdDbSymbolTablePtr blocks = OdDbSymbolTable::cast(dwg->getBlockTableId().openObject().get());
  // Both names are checked: had the first failure left its block behind, the second attachment
  // would have moved on to flat1.
  for (const char16_t* name : {u"flat", u"flat1"}) EXPECT_FALSE(blocks->has(name)) << OdAnsiString(OdString(name)).c_str();
}

namespace {
// Throws once, as the first object of a class is appended to the drawing or opened to be changed: a
// failure after the xref's block record is made.
class FailingReactor : public OdDbDatabaseReactor {
public:
  // Set this before the reactor is attached, because fail compares objects of the drawing with it.
  OdRxClass* cls = nullptr;
  // Picks the event that fails: true for the append of an object, false for the opening of one to
  // change it.
  bool onAppend = true;
  bool thrown = false;
  void objectAppended(const OdDbDatabase*, const OdDbObject* object) override {
    if (onAppend) fail(object);
  }
  void objectOpenedForModify(const OdDbDatabase*, const OdDbObject* object) override {
    if (!onAppend) fail(object);
  }

private:
  void fail(const OdDbObject* object) {
    if (thrown || !object->isKindOf(cls)) return;
    // Set before the throw, so that neither the clean-up of the broken xref nor the next
    // attachment is hit again. The test also reads it to be sure that the failure really took
    // place.
    thrown = true;
    throw OdError(eInvalidInput);
  }
};
}  // namespace

TEST_F(DgnImportTest, AnXrefThatFailsHalfMadeIsTakenBackWhole) {
  addReference(u"C:\\p\\broken.dgn", OdGePoint3d(1, 2, 0), 0.0, 1.0);
  addReference(u"C:\\p\\kept.dgn", OdGePoint3d(3, 4, 0), 0.0, 1.0);
  // Written once; the cases all import this same file and differ only in where the failure
  // strikes.
  odDgWriteV7File(dgn.get(), OdString(path.c_str()));
  struct Case {
    const char* what;
    OdRxClass* cls;
    bool onAppend;
  } cases[] = {
      {"the reference's append", OdDbBlockReference::desc(), true},
      {"the block record's append", OdDbBlockTableRecord::desc(), true},
      {"the reference's placement", OdDbBlockReference::desc(), false},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.what);
    // Each case needs a drawing of its own: references left by the case before would spoil the
    // count, and its blocks would change the names.
    dwg = OdDbDatabase::create();
    services->messages.clear();
    OdSmartPtr<FailingReactor> reactor = OdRxObjectImpl<FailingReactor>::createObject();
    reactor->cls = c.cls;
    reactor->onAppend = c.onAppend;
    // Attached only after the drawing is created, so its own block records do not set off the
    // throw; the first record appended from here on is that of broken.
    dwg->addReactor(reactor.get());
    EXPECT_EQ(importFile(), 0);
    // Taken off while the smart pointer still holds it, since the drawing outlives this turn of
    // the loop.
    dwg->removeReactor(reactor.get());
    EXPECT_TRUE(reactor->thrown);
    ASSERT_EQ(services->messages.size(), 1u);
    EXPECT_EQ(services->messages[0], u"Failed to create the following xref: C:\\p\\broken.dwg");
    std::vector<OdDbBlockReferencePtr> refs = references();
    ASSERT_EQ(refs.size(), 1u);
    EXPECT_EQ(blockOf(refs[0])->getName(), u"kept");
    OdDbSymbolTablePtr blocks = OdDbSymbolTable::cast(dwg->getBlockTableId().openObject().get());
    EXPECT_FALSE(blocks->has(u"broken"));
  }
}

TEST_F(DgnImportTest, AFileThatDoesNotReadIsNamedWithWhatIsWrong) {
  addReference(u"C:\\p\\site.dgn", OdGePoint3d(), 0.0, 1.0);
  odDgWriteV7File(dgn.get(), OdString(path.c_str()));
  std::vector<OdUInt8> written;
  {
    std::ifstream in(path, std::ios::binary);
    written.assign(std::istreambuf_iterator<char>(in), std::istreambuf_iterator<char>());
  }
  // The last case cuts 20 bytes off the end, which needs a file longer than that.
  ASSERT_GT(written.size(), 40u);
  const std::string text = "not a design file";
  struct Case {
    const char* what;
    std::vector<OdUInt8> bytes;  // none: no file
    const char16_t* words;       // what the warning says after the path
  } cases[] = {
      {"no file", {}, nullptr},
      {"another kind of file", std::vector<OdUInt8>(text.begin(), text.end()), u": Not a v7 design file: no control block"},
      {"cut short in the attachment", std::vector<OdUInt8>(written.begin(), written.end() - 20),
       u": Not a v7 design file: an element cut short at byte"},
  };
  const OdString file(path.c_str());
  for (const Case& c : cases) {
    SCOPED_TRACE(c.what);
    // The file of the case before, or the one written above, must go first, or the case without a
    // file would still find one.
    std::filesystem::remove(path);
    // The stream is a temporary, closed at the end of this statement, so the bytes are on disk
    // before the import reads them.
    if (!c.bytes.empty()) std::ofstream(path, std::ios::binary).write(reinterpret_cast<const char*>(c.bytes.data()), std::streamsize(c.bytes.size()));
    services->messages.clear();
    counting->reads = 0;
    EXPECT_EQ(importFile(), 1);
    EXPECT_EQ(counting->reads, 1);  // the warning comes from the kit's read
    ASSERT_EQ(services->messages.size(), 1u);
    const OdString expected = c.words ? u"Cannot read the DGN file " + file + c.words : u"Cannot open the DGN file " + file;
    // Only the start is compared, because the reader's text goes on after the expected words, for
    // instance with the byte position of the cut.
    EXPECT_EQ(services->messages[0].left(expected.getLength()), expected) << OdAnsiString(services->messages[0]).c_str();
    EXPECT_TRUE(references().empty());
  }
}

TEST_F(DgnImportTest, APathThatIsNoRegularFileIsRefusedWithTheReadersError) {
  // A folder, a pipe and a device have no size to read: each is named, not a failed allocation (a
  // folder's stream claims 2^63 - 1 bytes) nor a read that waits for a writer.
  const std::filesystem::path dir = std::filesystem::temp_directory_path() / ("dgn_import_dir_" + std::to_string(getpid()));
  std::filesystem::remove_all(dir);
  std::filesystem::create_directories(dir / "folder.dgn");
  ASSERT_EQ(mkfifo((dir / "pipe.dgn").c_str(), 0600), 0);
  // importFile reads whatever path names, so the loop points it at each odd file. It is put back
  // before the end because TearDown deletes path, which would otherwise be /dev/zero.
  const std::string kept = path;
  for (const std::string& odd : {(dir / "folder.dgn").string(), (dir / "pipe.dgn").string(), std::string("/dev/zero")}) {
    SCOPED_TRACE(odd);
    path = odd;
    services->messages.clear();
    EXPECT_EQ(importFile(), 1);
    ASSERT_EQ(services->messages.size(), 1u);
    const OdString file(odd.c_str());
    // The path comes twice: once from the importer's own words and once from the reader's error
    // that follows them.
    EXPECT_EQ(services->messages[0], u"Cannot read the DGN file " + file + u": Not a regular file: " + file)
        << OdAnsiString(services->messages[0]).c_str();
    EXPECT_TRUE(references().empty());
  }
  path = kept;
  std::filesystem::remove_all(dir);
}

TEST_F(DgnImportTest, EightBitAttachmentNamesKeepTheirLettersAndLoseTheirControlCodes) {
  // Names of other programs are 8-bit Windows-1252, not broken UTF-8; what is left of a control code
  // (C1 too) leaves the block name, and a name with nothing left is numbered.
  addReference(u"C:\\p\\@@@@.dgn", OdGePoint3d(), 0.0, 1.0);
  odDgWriteV7File(dgn.get(), OdString(path.c_str()));
  std::vector<char> written;
  {
    std::ifstream in(path, std::ios::binary);
    written.assign(std::istreambuf_iterator<char>(in), std::istreambuf_iterator<char>());
  }
  const std::string placeholder = "@@@@";
  // The name is patched in the written bytes, four for four, so no length stored in the file
  // changes. If it is not found, at equals the file's size and the assertion below stops the test.
  const auto at = std::search(written.begin(), written.end(), placeholder.begin(), placeholder.end()) - written.begin();
  ASSERT_LT(size_t(at), written.size());
  // Bytes that are valid UTF-8 are read as such: c2 85 is the one character U+0085. Others are
  // read as Windows-1252: 96 becomes U+2013 and 9a U+0161, while 81, which that code page leaves
  // free, stays U+0081. The path keeps such codes and the block name drops them.
  struct Case {
    const char* what;
    // Room for four bytes and the terminator, which is not copied into the file.
    const char bytes[5];  // four bytes in place of the name
    const char16_t* block;
    const char16_t* name;  // the file name in the path
  } cases[] = {
      {"Latin-1 umlauts", "M\xe4\xfcl", u"M\u00e4\u00fcl", u"M\u00e4\u00fcl"},
      {"a dash and s caron", "a\x96\x9a" "b", u"a\u2013\u0161" u"b", u"a\u2013\u0161" u"b"},
      {"a byte Windows-1252 leaves free", "ab\x81" "c", u"abc", u"ab\u0081" u"c"},
      {"a C1 code in UTF-8", "\xc2\x85" "ab", u"ab", u"\u0085" u"ab"},
      {"nothing left", "\x81\x8d\x8f\x90", u"DGN1", u"\u0081\u008d\u008f\u0090"},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.what);
    std::vector<char> bytes = written;
    std::copy_n(c.bytes, 4, bytes.begin() + at);
    std::ofstream(path, std::ios::binary | std::ios::trunc).write(bytes.data(), std::streamsize(bytes.size()));
    // A new drawing each time, so that one reference is expected and DGN1 is still free in the
    // last case.
    dwg = OdDbDatabase::create();
    services->messages.clear();
    EXPECT_EQ(importFile(), 0);
    EXPECT_TRUE(services->messages.empty());
    ASSERT_EQ(references().size(), 1u);
    OdDbBlockTableRecordPtr block = blockOf(references()[0]);
    EXPECT_EQ(block->getName(), c.block);
    EXPECT_EQ(block->pathName(), u"C:\\p\\" + OdString(c.name) + u".dwg");
  }
}

TEST_F(DgnImportTest, NamesWithNothingLeftAreNumberedAsAClashIs) {
  addReference(u"C:\\p\\;;.dgn", OdGePoint3d(), 0.0, 1.0);
  addReference(u"C:\\p\\\x01\x1f.dgn", OdGePoint3d(), 0.0, 1.0);
  addReference(u"C:\\p\\DGN1.dgn", OdGePoint3d(), 0.0, 1.0);
  addReference(u"C:\\p\\ \t.dgn", OdGePoint3d(), 0.0, 1.0);  // spaces only: trimmed away
  EXPECT_EQ(importNow(), 0);
  EXPECT_TRUE(services->messages.empty());
  std::vector<OdDbBlockReferencePtr> refs = references();
  ASSERT_EQ(refs.size(), 4u);
  // Names left empty share one series: DGN1, DGN2 and, for the fourth, DGN3. The third attachment
  // is really called DGN1, which is taken by then, so it gets a number like any clash: DGN1 and 1
  // make DGN11.
  const char16_t* names[] = {u"DGN1", u"DGN2", u"DGN11", u"DGN3"};
  for (size_t i = 0; i < 4; ++i) EXPECT_EQ(blockOf(refs[i])->getName(), names[i]) << i;
  EXPECT_EQ(blockOf(refs[0])->pathName(), u"C:\\p\\;;.dwg");
}

// Attachments shown are loaded: one whose drawing is there resolves; one whose file is not found, or is no
// drawing, stays attached, unresolved, and is named so; one of the drawing made itself is circular, and is
// named so only (it is readable).
TEST_F(DgnImportTest, ShownAttachmentsThatDoNotResolveAreToldAndKept) {
  const std::filesystem::path dir = std::filesystem::temp_directory_path() / ("dgn_import_refs_" + std::to_string(getpid()));
  std::filesystem::remove_all(dir);
  std::filesystem::create_directories(dir);
  {
    OdDbDatabasePtr site = OdDbDatabase::create();
    odDbWriteFile(site.get(), OdString((dir / "site.dwg").c_str()));
  }
  std::ofstream(dir / "junk.dwg") << "not a drawing";
  odDbWriteFile(OdDbDatabase::create().get(), OdString((dir / "self.dwg").c_str()));
  // Gives the open drawing the path of self.dwg, which is what makes the attachment of that file
  // circular. The file exists and can be read, so no other warning applies.
  dwg->setFilename(OdString((dir / "self.dwg").c_str()));
  struct Case {
    const char* file;
    OdDb::XrefStatus status;
    const char16_t* told;  // the warning's start, none when resolved
  } cases[] = {
      {"site.dgn", OdDb::kXrfResolved, nullptr},
      {"gone.dgn", OdDb::kXrfFileNotFound, u"The following xref was not found and is left unresolved: "},
      {"junk.dgn", OdDb::kXrfUnresolved, u"The following xref could not be read and is left unresolved: "},
      {"self.dgn", OdDb::kXrfUnresolved, u"The following xref is circular and is left unresolved: "},  // told last
  };
  for (const Case& c : cases) {
    OdDgReferenceAttachmentHeaderPtr a = attachment(OdString((dir / c.file).c_str()));
    // Shown attachments are the ones loaded, and only a load can find out that a file is missing,
    // unreadable or circular. addReference does not set this flag.
    a->setDisplayFlag(true);
    OdDgModel::cast(dgn->getDefaultModelId().openObject().get())->addElement(a.get());
  }
  EXPECT_EQ(importNow(), 0);
  // Built in the order of the table and compared whole, so the order of the warnings counts. The
  // circular case must stay the last row, as its warning comes after the others.
  std::vector<OdString> expected;
  for (const Case& c : cases)
    if (c.told)
      expected.push_back(OdString(c.told) + OdString((dir / c.file).replace_extension(".dwg").c_str()));
  EXPECT_EQ(services->messages, expected);
  std::vector<OdDbBlockReferencePtr> refs = references();
  ASSERT_EQ(refs.size(), std::size(cases));
  for (size_t i = 0; i < refs.size(); ++i) EXPECT_EQ(blockOf(refs[i])->xrefStatus(), cases[i].status) << cases[i].file;
  std::filesystem::remove_all(dir);
}
