// Groups: the membership rules, renaming through the group dictionary, the member-wide setters, erased
// members, and groups saved, reopened strictly and read by ezdxf.
#include <gtest/gtest.h>

#include <cstdlib>
#include <fstream>

#include "DbBlockTableRecord.h"
#include "DbCmColor.h"
#include "DbDictionary.h"
#include "DbGroup.h"
#include "DbLine.h"
#include "DbMemoryFiler.h"
#include "DbSymbolTable.h"
#include "file_test_util.h"

namespace {

// Exercises drawing groups through an in-memory database that SetUp creates afresh for each test.
// The helpers add lines to model space and file groups in the group dictionary, then read a group
// back by walking its iterator, as ids or as handle text. Tests pass ids around and open objects
// briefly, releasing a group held open for write before its members are read back. The later tests
// send the same groups through drawing and DXF files, hand-written filer data and an external
// Python reader. Across databases only handles can be compared, as an id belongs to one database.
class GroupTest : public ::testing::Test {
protected:
  void SetUp() override { db = OdDbDatabase::create(); }

  // Takes the database as a parameter because one test needs a line from a second drawing. The
  // open pointers close on return, so callers can open the line again by its id.
  OdDbObjectId addLine(OdDbDatabase* d, double x) {
    OdDbBlockTableRecordPtr ms = d->getModelSpaceId().safeOpenObject(OdDb::kForWrite);
    OdDbLinePtr line = OdDbLine::createObject();
    line->setStartPoint(OdGePoint3d(x, 0, 0));
    line->setEndPoint(OdGePoint3d(x, 10, 0));
    return ms->appendOdDbEntity(line);
  }
  // Members are appended while the group is still in no database, so append has to accept them at
  // that stage too. Filing it under the name with setAt gives the group the id returned here.
  OdDbObjectId addGroup(const char16_t* name, const std::vector<OdDbObjectId>& members) {
    OdDbDictionaryPtr groups = db->getGroupDictionaryId().safeOpenObject(OdDb::kForWrite);
    OdDbGroupPtr g = OdDbGroup::createObject();
    for (const OdDbObjectId& id : members) EXPECT_EQ(g->append(id), eOk);
    return groups->setAt(OdString(name), g);
  }
  // Every call also checks that numEntities agrees with what the iterator walks, so a count that
  // includes erased members fails here.
  static std::vector<OdDbObjectId> members(const OdDbObjectId& group) {
    std::vector<OdDbObjectId> out;
    OdDbGroupPtr g = group.safeOpenObject();
    for (OdDbGroupIteratorPtr it = g->newIterator(); !it->done(); it->next()) out.push_back(it->objectId());
    EXPECT_EQ(g->numEntities(), out.size());
    return out;
  }
  // The members by handle, for comparing across databases.
  static std::vector<std::string> memberHandles(const OdDbObjectId& group) {
    std::vector<std::string> out;
    for (const OdDbObjectId& id : members(group)) out.push_back(narrowHandle(id));
    return out;
  }
  static std::string narrowHandle(const OdDbObjectId& id) {
    // The handle text is copied to a local first, because both c_str pointers must point into the
    // same living string. Its characters are plain digits and letters, so narrowing them one by
    // one loses nothing.
    const OdString h = id.getHandle().ascii();
    return std::string(h.c_str(), h.c_str() + h.getLength());
  }

  OdDbDatabasePtr db;
};

TEST_F(GroupTest, AppendAndRemoveKeepOrderAndRefuseWhatIsNoNewMember) {
  const OdDbObjectId a = addLine(db, 0), b = addLine(db, 1), c = addLine(db, 2);
  OdDbDatabasePtr other = OdDbDatabase::create();
  const OdDbObjectId stranger = addLine(other, 0);
  // Listed as c, a against the order of creation, so the final check can tell list order from
  // handle order.
  const OdDbObjectId g = addGroup(u"G", {c, a});
  OdDbGroupPtr group = g.safeOpenObject(OdDb::kForWrite);
  const struct {
    OdDbObjectId id;
    OdResult expected;
  } appends[] = {{b, eOk},
                 {a, eDuplicateKey},
                 {OdDbObjectId(), eInvalidInput},
                 {stranger, eInvalidInput},
                 {db->getLayerTableId(), eWrongObjectType},
                 {g, eWrongObjectType}};
  // The rows run in order on one group: b makes the list c, a, b, and the five after it must leave
  // it so. The layer table and the group itself are in the right drawing but are no entities,
  // hence a different code from the null id and the foreign line.
  for (const auto& t : appends) EXPECT_EQ(group->append(t.id), t.expected);
  // From c, a, b this leaves c, b, so the second removal of a finds nothing.
  EXPECT_EQ(group->remove(a), eOk);
  EXPECT_EQ(group->remove(a), eKeyNotFound);
  EXPECT_EQ(group->remove(stranger), eKeyNotFound);
  // Appended again, it goes to the end.
  EXPECT_EQ(group->append(a), eOk);
  // The group is open for write here and has to be closed before members opens it again.
  group.release();
  EXPECT_EQ(members(g), (std::vector<OdDbObjectId>{c, b, a}));
}

TEST_F(GroupTest, NameIsTheDictionaryKeyAndRenamesIt) {
  const OdDbObjectId g = addGroup(u"First", {});
  addGroup(u"Taken", {});
  OdDbGroupPtr group = g.safeOpenObject(OdDb::kForWrite);
  EXPECT_EQ(group->name(), OdString(u"First"));
  // Both refused names, one already taken and one empty, must leave the old name standing.
  EXPECT_EQ(group->setName(u"Taken"), eDuplicateKey);
  EXPECT_EQ(group->setName(OdString()), eInvalidInput);
  EXPECT_EQ(group->name(), OdString(u"First"));
  EXPECT_EQ(group->setName(u"Second"), eOk);
  EXPECT_EQ(group->name(), OdString(u"Second"));
  OdDbDictionaryPtr groups = db->getGroupDictionaryId().safeOpenObject();
  EXPECT_EQ(groups->getAt(u"Second"), g);
  // A rename moves the entry: the old key must be gone, or the group would be filed under two
  // names.
  EXPECT_TRUE(groups->getAt(u"First").isNull());
  // A group in no dictionary keeps the name it is given.
  OdDbGroupPtr loose = OdDbGroup::createObject();
  EXPECT_EQ(loose->setName(u"Loose"), eOk);
  EXPECT_EQ(loose->name(), OdString(u"Loose"));
}

TEST_F(GroupTest, SettersReachEveryMemberFromAGroupOpenForRead) {
  // The third line is in no group and shows that the setters stop at the members.
  const OdDbObjectId a = addLine(db, 0), b = addLine(db, 1), outside = addLine(db, 2);
  {
    // The block closes the layer table before the setter looks the new layer up by name.
    OdDbSymbolTablePtr layers = db->getLayerTableId().safeOpenObject(OdDb::kForWrite);
    OdDbLayerTableRecordPtr r = OdDbLayerTableRecord::createObject();
    r->setName(u"Walls");
    layers->add(r);
  }
  const OdDbObjectId g = addGroup(u"G", {a, b});
  // Open for read is enough because the setters change the member entities and not the group's own
  // data.
  OdDbGroupPtr group = g.safeOpenObject(OdDb::kForRead);
  group->setLayer(u"Walls");
  group->setVisibility(OdDb::kInvisible);
  group->setLinetypeScale(2.5);
  group->setLineweight(OdDb::kLnWt050);
  OdCmColor red;
  red.setColorIndex(1);
  group->setColor(red);
  // An unknown layer name throws, and the loop below still finds the members on Walls.
  EXPECT_THROW(group->setLayer(u"No such layer"), OdError);
  group.release();
  for (const OdDbObjectId& id : {a, b}) {
    OdDbEntityPtr e = id.safeOpenObject();
    EXPECT_EQ(e->layer(), OdString(u"Walls"));
    EXPECT_EQ(e->visibility(), OdDb::kInvisible);
    EXPECT_DOUBLE_EQ(e->linetypeScale(), 2.5);
    EXPECT_EQ(e->lineWeight(), OdDb::kLnWt050);
    EXPECT_EQ(e->colorIndex(), 1);
  }
  OdDbEntityPtr e = outside.safeOpenObject();
  EXPECT_NE(e->layer(), OdString(u"Walls"));
  EXPECT_EQ(e->visibility(), OdDb::kVisible);
}

// An erased member is not counted, walked or filed, and is back once its erase is undone.
TEST_F(GroupTest, ErasedMembersArePassedOverAndComeBackWithUndo) {
  const OdDbObjectId a = addLine(db, 0), b = addLine(db, 1);
  const OdDbObjectId g = addGroup(u"G", {a, b});
  // Drops the undo steps of the setup, so that the single undo further down goes back to the group
  // of a and b and no further.
  db->clearUndo();
  db->startUndoRecord();
  { a.safeOpenObject(OdDb::kForWrite)->erase(); }
  // A change of the group after the erase is undone with it.
  { OdDbGroupPtr(g.safeOpenObject(OdDb::kForWrite))->append(addLine(db, 2)); }
  // The id of the line appended last was not kept, so the group's own last member stands in for
  // it. What the comparison proves is that two members are left and that b is the first.
  EXPECT_EQ(members(g), (std::vector<OdDbObjectId>{b, members(g).back()}));
  const std::vector<OdUInt8> image = odDbSaveDrawing(db);
  OdDbDatabasePtr back = odDbLoadDrawing(image.data(), image.size());
  EXPECT_EQ(memberHandles(OdDbDictionaryPtr(back->getGroupDictionaryId().safeOpenObject())->getAt(u"G")).size(), 2u);
  // One undo takes back both the erase and the append. Member a returns to the first place, not to
  // the end.
  db->undo();
  EXPECT_EQ(members(g), (std::vector<OdDbObjectId>{a, b}));
}

TEST_F(GroupTest, DamagedFieldsAreRefusedAndChangeNothing) {
  const OdDbObjectId a = addLine(db, 0);
  const OdDbObjectId g = addGroup(u"G", {a});
  OdDbGroupPtr group = g.safeOpenObject(OdDb::kForWrite);
  // A version this kit has not, or a member count the data cannot hold.
  const struct {
    OdInt16 version;
    OdInt32 count;
  } cases[] = {{0, 1}, {3, 1}, {1, -1}, {1, 1000000}};
  // Versions 0 and 3 come with a fitting count of 1, so only the version can be refused. Version 1
  // comes with a negative count and with 1000000, though a single id follows.
  for (const auto& t : cases) {
    OdSmartPtr<OdDbMemoryFiler> filer = OdDbMemoryFiler::createObject();
    filer->setDatabase(db);
    // The qualified call writes only the base object's part. The group's own fields are then
    // written by hand, which lets one of them be wrong while everything before it reads well.
    group->OdDbObject::dwgOutFields(filer);
    filer->wrInt16(t.version);
    filer->wrInt32(t.count);
    filer->wrHardPointerId(a);
    filer->rewind();
    OdResult r = eOk;
    // A refusal may come as a returned code or as a thrown OdError; either one counts.
    try {
      r = group->dwgInFields(filer);
    } catch (const OdError& e) {
      r = e.code();
    }
    EXPECT_NE(r, eOk) << t.version << " " << t.count;
  }
  group.release();
  // After four refused reads the old member is still there, so a read must not clear the list
  // before the new data has proved good.
  EXPECT_EQ(members(g), (std::vector<OdDbObjectId>{a}));
}

TEST_F(GroupTest, GroupsSurviveDrawingAndDxfFilesReadStrictly) {
  const OdDbObjectId a = addLine(db, 0), b = addLine(db, 1), c = addLine(db, 2);
  // Filed in reverse order of creation, so a reader that sorted members by handle would be
  // noticed.
  addGroup(u"Pair", {b, a});
  addGroup(u"Empty", {});
  addGroup(u"Gone", {c});
  { c.safeOpenObject(OdDb::kForWrite)->erase(); }
  OdDbFileReadOptions strict;
  strict.strict = true;
  const std::vector<OdUInt8> image = odDbSaveDrawing(db);
  const std::string dxf = odDbSaveDxf(db);
  for (OdDbDatabasePtr back :
       {odDbLoadDrawing(image.data(), image.size(), strict), odDbLoadDxf(dxf.data(), dxf.size(), strict)}) {
    OdDbDictionaryPtr groups = back->getGroupDictionaryId().safeOpenObject();
    // Empty groups count as well: Empty never had a member and Gone has lost its only one, yet
    // both keep their entries.
    EXPECT_EQ(groups->numEntries(), 3u);
    EXPECT_EQ(memberHandles(groups->getAt(u"Pair")), (std::vector<std::string>{narrowHandle(b), narrowHandle(a)}));
    EXPECT_TRUE(memberHandles(groups->getAt(u"Empty")).empty());
    EXPECT_TRUE(memberHandles(groups->getAt(u"Gone")).empty());
    EXPECT_EQ(OdDbGroupPtr(groups->getAt(u"Pair", OdDb::kForRead))->name(), OdString(u"Pair"));
  }
}

namespace {
// The groups of the one GROUP of a DXF text from its description up to its first member.
std::string groupFields(const std::string& dxf) {
  // Only the first marker in the text is looked for, so the helper suits drawings with a single
  // group.
  const std::size_t at = dxf.find("AcDbGroup\r\n");
  if (at == std::string::npos) return std::string();
  // The marker is nine letters and a two-character line end, so adding 11 lands on the first field
  // after it. Without a member there is no 340 and the rest of the text is returned.
  const std::size_t from = at + 11, to = dxf.find("340\r\n", from);
  return dxf.substr(from, to == std::string::npos ? std::string::npos : to - from);
}
}  // namespace

// A group's description and its unnamed and selectable flags, as other programs give them, go through
// the drawing file and back into DXF; a group a drawing file of the kit's first form holds is named and
// selectable, without a description.
TEST_F(GroupTest, AFileGroupKeepsItsDescriptionAndFlags) {
  const OdDbObjectId a = addLine(db, 0);
  addGroup(u"G", {a});
  const std::string plain = odDbSaveDxf(db);
  const std::string kPlain = "300\r\n\r\n 70\r\n0\r\n 71\r\n1\r\n";
  // Has to stop the test on failure, since the replacement below needs this exact text to be found
  // in the file.
  ASSERT_EQ(groupFields(plain), kPlain);
  const std::string kTheirs = "300\r\nDoors of the east wall\r\n 70\r\n1\r\n 71\r\n0\r\n";
  std::string theirs = plain;
  theirs.replace(theirs.find(kPlain), kPlain.size(), kTheirs);
  OdDbFileReadOptions strict;
  strict.strict = true;
  OdDbDatabasePtr read = odDbLoadDxf(theirs.data(), theirs.size(), strict);
  EXPECT_EQ(groupFields(odDbSaveDxf(read)), kTheirs);
  const std::vector<OdUInt8> image = odDbSaveDrawing(read);
  OdDbDatabasePtr back = odDbLoadDrawing(image.data(), image.size(), strict);
  EXPECT_EQ(groupFields(odDbSaveDxf(back)), kTheirs);

  // The fields of the first form over the group just read.
  const OdDbObjectId readGroup = OdDbDictionaryPtr(read->getGroupDictionaryId().safeOpenObject())->getAt(u"G");
  // The line's id belongs to the first database; its handle finds the same line in the one read
  // from DXF.
  const OdDbObjectId readLine = read->getOdDbObjectId(a.getHandle());
  OdDbGroupPtr group = readGroup.safeOpenObject(OdDb::kForWrite);
  OdSmartPtr<OdDbMemoryFiler> filer = OdDbMemoryFiler::createObject();
  filer->setDatabase(read);
  group->OdDbObject::dwgOutFields(filer);
  // The first form is a version of 1, a count and the ids, with no description or flags after
  // them.
  filer->wrInt16(1);
  filer->wrInt32(1);
  filer->wrHardPointerId(readLine);
  filer->rewind();
  ASSERT_EQ(group->dwgInFields(filer), eOk);
  group.release();
  EXPECT_EQ(members(readGroup), (std::vector<OdDbObjectId>{readLine}));
  // The group held a description and changed flags before this read. They must fall back to the
  // plain values and not linger from the earlier state.
  EXPECT_EQ(groupFields(odDbSaveDxf(read)), kPlain);
}

TEST_F(GroupTest, EzdxfReadsTheGroups) {
  const OdDbObjectId a = addLine(db, 0), b = addLine(db, 1);
  addGroup(u"Pair", {a, b});
  expectEzdxfAuditClean(db, "groups-audit", "groups.dxf");
  const std::filesystem::path dir = fileTestFolder("groups");
  const std::filesystem::path file = dir / "groups.dxf";
  odDbWriteFile(db, OdString(file.string().c_str()), OdDb::kDxf);
  // Without Python or ezdxf the rest is skipped, while the audit call and the file writing above
  // have already run.
  if (std::system("/usr/bin/python3 -c 'import ezdxf' >/dev/null 2>&1") != 0) GTEST_SKIP() << "no ezdxf";
  const std::filesystem::path out = dir / "groups.txt";
  // The temporary stream is destroyed at the end of the statement, which flushes and closes the
  // script before it is run.
  std::ofstream(dir / "read.py") << "import ezdxf,sys\n"
                                    "d=ezdxf.readfile(sys.argv[1])\n"
                                    "rows=['%s:%s' % (n,','.join(sorted(e.dxf.handle for e in g))) for n,g in d.groups]\n"
                                    "open(sys.argv[2],'w').write('|'.join(rows))\n";
  // Paths are quoted for the shell, and error output goes to a file so that a failed run can show
  // it in the assertion message.
  const std::string cmd = "/usr/bin/python3 '" + (dir / "read.py").string() + "' '" + file.string() + "' '" +
                          out.string() + "' 2>'" + (dir / "err.txt").string() + "'";
  ASSERT_EQ(std::system(cmd.c_str()), 0) << std::ifstream(dir / "err.txt").rdbuf();
  std::ifstream in(out);
  const std::string text((std::istreambuf_iterator<char>(in)), std::istreambuf_iterator<char>());
  // ezdxf keeps the members as a set: their order is not its to tell.
  EXPECT_EQ(text, "Pair:" + narrowHandle(a) + "," + narrowHandle(b));
  // The folder is kept after a failure so that the DXF, the script and its output can be looked
  // at.
  if (!HasFailure()) std::filesystem::remove_all(dir);
}

}  // namespace
