// Selection sets asked about single entities, the serial of the pick-first and previous selections, and
// single picks with their points.
#include <algorithm>
#include <functional>
#include <random>

#include "DbBlockTableRecord.h"
#include "DbHostAppServices.h"
#include "DbLine.h"
#include "DbPolygonMesh.h"
#include "OvDoc.h"
#include "OvEdPick.h"
#include "OvEdSelectionSet.h"
#include "OvHostInterfaces.h"
#include "OrvaInterfaces.h"
#include "RxObjectImpl.h"
#include "host_test_util.h"

namespace {

OdDbObjectId addLine(double y) {
  OdDbDatabase* db = oddbHostAppServices()->workingDatabase();
  OdDbBlockTableRecordPtr space = db->getModelSpaceId().safeOpenObject(OdDb::kForWrite);
  OdDbLinePtr line = OdDbLine::createObject();
  line->setStartPoint(OdGePoint3d(0, y, 0));
  line->setEndPoint(OdGePoint3d(10, y, 0));
  return space->appendOdDbEntity(line.get());
}

struct Name {
  sds_name n = {0, 0};
};

Name nameOf(const OdDbObjectId& id) {
  Name name;
  ovdbGetSdsName(name.n, id);
  return name;
}

// The set's entries by sds_ssname, in order.
std::vector<OdDbObjectId> entries(const sds_name set) {
  std::vector<OdDbObjectId> out;
  int64_t length = 0;
  if (sds_sslength(set, &length) != RTNORM) return out;
  for (int64_t i = 0; i < length; ++i) {
    sds_name e;
    OdDbObjectId id;
    if (sds_ssname(set, i, e) == RTNORM && ovdbGetObjectId(id, e) == eOk) out.push_back(id);
  }
  return out;
}

}  // namespace

// A set built, thinned and grown again one entity at a time answers as a list would: sds_ssname keeps
// the order, sds_ssadd adds an entity once, sds_ssdel takes out the first of repeats only and fails for
// what the set lacks. Checked against a plain list over many random steps, through the holes and their
// compaction.
TEST_F(HostTest, SetsAskedEntityByEntityKeepOrderAndRepeats) {
  startHost();
  std::vector<OdDbObjectId> lines;
  for (int i = 0; i < 300; ++i) lines.push_back(addLine(i));

  // Repeats kept (":D"): the picks of the prompt, one entity twice.
  const std::u16string a = lines[0].getHandle().ascii().c_str(), b = lines[1].getHandle().ascii().c_str();
  ovhost::scriptAppend(u"#" + a + u" #" + b + u" #" + a + u"\n\n");
  sds_name repeats;
  ASSERT_EQ(sds_ssget(u":D", nullptr, nullptr, nullptr, repeats), RTNORM);
  ASSERT_EQ(entries(repeats), (std::vector<OdDbObjectId>{lines[0], lines[1], lines[0]}));
  EXPECT_EQ(sds_ssdel(nameOf(lines[0]).n, repeats), RTNORM);
  EXPECT_EQ(entries(repeats), (std::vector<OdDbObjectId>{lines[1], lines[0]}));
  EXPECT_EQ(sds_ssmemb(nameOf(lines[0]).n, repeats), RTNORM);
  EXPECT_EQ(sds_ssdel(nameOf(lines[0]).n, repeats), RTNORM);
  EXPECT_EQ(sds_ssmemb(nameOf(lines[0]).n, repeats), RTERROR);
  EXPECT_EQ(sds_ssdel(nameOf(lines[0]).n, repeats), RTERROR);
  EXPECT_EQ(entries(repeats), (std::vector<OdDbObjectId>{lines[1]}));
  sds_ssfree(repeats);

  sds_name set;
  ASSERT_EQ(sds_ssadd(nullptr, nullptr, set), RTNORM);
  std::vector<OdDbObjectId> model;
  std::mt19937 random(7);
  for (int step = 0; step < 3000; ++step) {
    const OdDbObjectId id = lines[random() % lines.size()];
    const bool member = std::find(model.begin(), model.end(), id) != model.end();
    ASSERT_EQ(sds_ssmemb(nameOf(id).n, set), member ? RTNORM : RTERROR) << step;
    // Taking out more often than adding while the set is large, so that it empties and fills again.
    const bool take = random() % 100 < (model.size() > 150 ? 70 : 40);
    if (take) {
      ASSERT_EQ(sds_ssdel(nameOf(id).n, set), member ? RTNORM : RTERROR) << step;
      if (member) model.erase(std::find(model.begin(), model.end(), id));
    } else {
      sds_name same;
      ASSERT_EQ(sds_ssadd(nameOf(id).n, set, same), RTNORM) << step;
      EXPECT_EQ(same[0], set[0]);
      if (!member) model.push_back(id);
    }
    if (step % 50 == 0) ASSERT_EQ(entries(set), model) << step;
    // A place asked for between the changes.
    if (!model.empty()) {
      const size_t at = random() % model.size();
      sds_name e;
      ASSERT_EQ(sds_ssname(set, int64_t(at), e), RTNORM) << step;
      OdDbObjectId got;
      ovdbGetObjectId(got, e);
      ASSERT_EQ(got, model[at]) << step;
    }
    int64_t length = -1;
    sds_sslength(set, &length);
    ASSERT_EQ(length, int64_t(model.size())) << step;
  }
  EXPECT_EQ(entries(set), model);
  sds_name none;
  EXPECT_EQ(sds_ssname(set, int64_t(model.size()), none), RTERROR);

  // What the set holds after the steps becomes the pick-first set as it stands.
  ASSERT_EQ(sds_sssetfirst(nullptr, set), RTNORM);
  sds_resbuf *grips = nullptr, *picked = nullptr;
  ASSERT_EQ(sds_ssgetfirst(&grips, &picked), RTNORM);
  if (model.empty()) {
    EXPECT_EQ(picked, nullptr);
  } else {
    ASSERT_NE(picked, nullptr);
    sds_name first = {picked->resval.rlname[0], picked->resval.rlname[1]};
    EXPECT_EQ(entries(first), model);
    sds_ssfree(first);
    sds_relrb(picked);
  }
  sds_ssfree(set);
}

// The serial changes with what a plug-in reads as the pick-first or previous selection (and with the
// document they belong to, and an object that comes back), and only then: reading, asking and erasing
// leave it.
TEST_F(HostTest, SelectionSerialFollowsThePickfirstAndPreviousSets) {
  startHost();
  const OdDbObjectId a = addLine(0), b = addLine(5);
  sds_name all = {0, 0}, read = {0, 0};
  struct Step {
    const char* what;
    std::function<void()> act;
    bool changes;
  } steps[] = {
      {"a selection", [&] { ASSERT_EQ(sds_ssget(u"_X", nullptr, nullptr, nullptr, all), RTNORM); }, true},
      {"its reading", [&] { (void)entries(all); sds_ssmemb(nameOf(a).n, all); }, false},
      {"the pick-first read", [&] {
         sds_resbuf *g = nullptr, *p = nullptr;
         sds_ssgetfirst(&g, &p);
         if (p) sds_relrb(p);
       }, false},
      {"a set of its own changed", [&] { sds_ssdel(nameOf(b).n, all); }, false},
      {"the pick-first set", [&] { ASSERT_EQ(sds_sssetfirst(nullptr, all), RTNORM); }, true},
      {"an erase", [&] { OdDbEntityPtr(a.safeOpenObject(OdDb::kForWrite))->erase(); }, false},
      {"an unerase", [&] { OdDbEntityPtr(a.openObject(OdDb::kForWrite, true))->erase(false); }, true},
      {"ERASE", [&] { ASSERT_EQ(run(u"ERASE\n#" + std::u16string(b.getHandle().ascii().c_str()) + u"\n\n"), 0); }, true},
      {"U", [&] { ASSERT_EQ(run(u"U\n"), 0); }, true},
      {"the previous set read again", [&] { ASSERT_EQ(sds_ssget(u"_P", nullptr, nullptr, nullptr, read), RTNORM); }, true},
      {"another drawing", [&] { ASSERT_EQ(run(u"NEW\n"), 0); }, true},
  };
  for (const Step& s : steps) {
    const uint64_t before = ovedSelectionSerial();
    s.act();
    EXPECT_EQ(ovedSelectionSerial() != before, s.changes) << s.what;
  }
  EXPECT_FALSE(b.isErased());
  sds_ssfree(all);
  sds_ssfree(read);
}

// A drawing destroyed outside any document leaves neither the pick-first set nor a set: a drawing made
// after it (perhaps at the same addresses) is not selected (ASan: nothing reads the destroyed one).
TEST_F(HostTest, ADrawingDestroyedOutsideADocumentLeavesTheSelections) {
  startHost();
  const OdDbObjectId kept = addLine(1);
  sds_name set = {0, 0};
  {
    OdDbDatabasePtr loose = OdDbDatabase::create();
    OdDbLinePtr line = OdDbLine::createObject();
    line->setEndPoint(OdGePoint3d(1e5, 2e4, 0));
    const OdDbObjectId id =
        OdDbBlockTableRecordPtr(loose->getModelSpaceId().safeOpenObject(OdDb::kForWrite))->appendOdDbEntity(line);
    line.release();
    ASSERT_EQ(sds_ssadd(nameOf(id).n, nullptr, set), RTNORM);
    ASSERT_EQ(sds_ssadd(nameOf(kept).n, set, set), RTNORM);
    ASSERT_EQ(sds_sssetfirst(nullptr, set), RTNORM);
  }
  OdDbDatabasePtr next = OdDbDatabase::create();
  OdDbLinePtr again = OdDbLine::createObject();
  OdDbBlockTableRecordPtr(next->getModelSpaceId().safeOpenObject(OdDb::kForWrite))->appendOdDbEntity(again);
  EXPECT_EQ(entries(set), std::vector<OdDbObjectId>{kept});
  sds_resbuf *grips = nullptr, *picked = nullptr;
  ASSERT_EQ(sds_ssgetfirst(&grips, &picked), RTNORM);
  ASSERT_NE(picked, nullptr);
  sds_name first = {picked->resval.rlname[0], picked->resval.rlname[1]};
  EXPECT_EQ(entries(first), std::vector<OdDbObjectId>{kept});
  sds_ssfree(first);
  sds_relrb(picked);
  sds_ssfree(set);
}

// A drawing that goes takes its entities out of every document's previous set, with the selection serial
// changing: a later "P", or a plug-in's copy of the previous selection, no longer gives them. Here the
// closed document's drawing is still held, so its entities would still open.
TEST_F(HostTest, ADrawingThatGoesLeavesThePreviousSets) {
  startHost();
  OvApDocManager* docs = ovDocManagerPtr();
  OvApDocument* mine = docs->curDocument();
  const OdDbObjectId kept = addLine(1);
  // A line in another drawing, and this document's previous set holding it beside a line of its own.
  const auto handOver = [&](const OdDbObjectId& foreign) {
    OvEdSelectionSetPtr set = OvEdSelectionSet::createObject(mine->database());
    set->append(foreign);
    set->append(kept);
    CastToOrvaDoc(mine)->setPreviousSelectionSet(set.get());
  };
  const auto previous = [] {
    sds_name set = {0, 0};
    std::vector<OdDbObjectId> ids;
    if (sds_ssget(u"_P", nullptr, nullptr, nullptr, set) == RTNORM) ids = entries(set);
    sds_ssfree(set);
    return ids;
  };
  {
    SCOPED_TRACE("a closed document");
    ASSERT_EQ(docs->appContextNewDocument(nullptr), eOk);
    OvApDocument* other = docs->curDocument();
    ASSERT_NE(other, mine);
    OdDbDatabasePtr held = other->database();
    const OdDbObjectId foreign = addLine(2);
    handOver(foreign);
    ASSERT_EQ(docs->closeDocument(other), eOk);
    docs->setCurDocument(mine);
    ASSERT_EQ(docs->curDocument(), mine);
    EXPECT_FALSE(foreign.isErased());
    EXPECT_EQ(previous(), std::vector<OdDbObjectId>{kept});
  }
  {
    SCOPED_TRACE("a drawing destroyed outside any document");
    uint64_t serial = 0;
    {
      OdDbDatabasePtr loose = OdDbDatabase::create();
      OdDbLinePtr line = OdDbLine::createObject();
      handOver(OdDbBlockTableRecordPtr(loose->getModelSpaceId().safeOpenObject(OdDb::kForWrite))->appendOdDbEntity(line));
      line.release();
      serial = ovedSelectionSerial();
    }
    EXPECT_NE(ovedSelectionSerial(), serial);
    OdDbDatabasePtr next = OdDbDatabase::create();
    OdDbLinePtr again = OdDbLine::createObject();
    OdDbBlockTableRecordPtr(next->getModelSpaceId().safeOpenObject(OdDb::kForWrite))->appendOdDbEntity(again);
    EXPECT_EQ(previous(), std::vector<OdDbObjectId>{kept});
  }
}

namespace {
// Erases another entity along with the one it watches, as a linked object does.
class TakesAlong : public OdDbObjectReactor {
 public:
  OdDbObjectId m_other;
  void erased(const OdDbObject*, bool erasing) override {
    OdDbObjectPtr other = m_other.openObject(OdDb::kForWrite, true);
    if (!other.isNull()) other->erase(erasing);
  }
};
}  // namespace

// A line that refuses to be erased, as a linked object may.
class Stubborn : public OdDbLine {
 protected:
  OdResult subErase(bool) override { return eNotApplicable; }
};

// ERASE erases everything it selected: what a linked object took along stays erased, and what cannot go is
// named on the command line.
TEST_F(HostTest, EraseTakesEverythingItSelected) {
  startHost();
  const OdDbObjectId a = addLine(0), b = addLine(5), c = addLine(10);
  {
    OdDbObjectPtr watched = a.safeOpenObject(OdDb::kForWrite);
    auto along = OdRxObjectImpl<TakesAlong>::createObject();
    along->m_other = b;
    watched->addReactor(along.get());
  }
  const auto handle = [](const OdDbObjectId& id) { return u"#" + std::u16string(id.getHandle().ascii().c_str()); };
  ASSERT_EQ(run(u"ERASE\n" + handle(a) + u"\n" + handle(b) + u"\n" + handle(c) + u"\n\n"), 0) << out();
  EXPECT_TRUE(a.isErased());
  EXPECT_TRUE(b.isErased()) << "erased along with the first, then brought back by its own turn";
  EXPECT_TRUE(c.isErased());
  ASSERT_EQ(run(u"OOPS\n"), 0);
  EXPECT_FALSE(a.isErased());
  EXPECT_FALSE(c.isErased());

  // One that refuses cannot go: it is named, the rest goes.
  OdDbObjectId stubborn;
  {
    OdDbBlockTableRecordPtr space =
        oddbHostAppServices()->workingDatabase()->getModelSpaceId().safeOpenObject(OdDb::kForWrite);
    OdDbLinePtr line(new Stubborn, kOdRxObjAttach);
    line->setEndPoint(OdGePoint3d(10, 20, 0));
    stubborn = space->appendOdDbEntity(line.get());
  }
  ASSERT_EQ(run(u"ERASE\n" + handle(stubborn) + u"\n" + handle(c) + u"\n\n"), 0) << out();
  EXPECT_TRUE(c.isErased());
  EXPECT_FALSE(stubborn.isErased());
  EXPECT_NE(out().find("1 could not be erased: LINE " + win::utf16ToUtf8(stubborn.getHandle().ascii().c_str())),
            std::string::npos)
      << out();
}


// The working drawing keeps the name of the file it was opened from (and saved to): what plug-ins show
// as the drawing's name.
TEST_F(HostTest, TheWorkingDrawingKnowsItsFile) {
  startHost();
  const std::u16string file = path("beam.dwg");
  ASSERT_EQ(run(u"LINE\n0,0\n1,1\n\nSAVEAS\n" + file + u"\nNEW\n"), 0) << out();
  ASSERT_EQ(run(u"OPEN\n" + file + u"\n"), 0) << out();
  const std::u16string name = oddbHostAppServices()->workingDatabase()->getFilename().c_str();
  ASSERT_GE(name.size(), 8u);
  EXPECT_EQ(name.substr(name.size() - 8), u"beam.dwg") << win::utf16ToUtf8(name);
}

// The single-pick modes "#", "?" and "@" take one pick with the prompt; the pick's point comes back as
// given, also as pick information described by a chain whose second element is the point.
TEST_F(HostTest, SinglePicksGiveTheirPickPoint) {
  startHost();
  const OdDbObjectId a = addLine(0), b = addLine(5);
  const std::u16string ha = a.getHandle().ascii().c_str(), hb = b.getHandle().ascii().c_str();
  for (const char16_t* mode : {u"#", u"?", u"@"}) {
    // One pick only: the second line of the script is left for the next prompt.
    ovhost::scriptAppend(u"#" + ha + u" 2,0.1\n#" + hb + u"\n");
    OvEdSelectionSetPtr set;
    OdGePoint3d at;
    bool picked = false;
    ASSERT_EQ(ovedSSGet(u"Pick: ", mode, nullptr, set, at, picked), RTNORM);
    ASSERT_EQ(set->numEntities(), 1);
    EXPECT_EQ(set->newIterator()->objectId(), a);
    ASSERT_TRUE(picked);
    EXPECT_NEAR(at.distanceTo(OdGePoint3d(2, 0.1, 0)), 0.0, 1e-12);
    // By handle alone there is no pick point, and no pick information.
    OvEdPickInformation* information = reinterpret_cast<OvEdPickInformation*>(1);
    ASSERT_EQ(ovedSSGet(u"Pick: ", mode, nullptr, set, information), RTNORM);
    EXPECT_EQ(set->newIterator()->objectId(), b);
    EXPECT_EQ(information, nullptr);
  }
  ovhost::scriptAppend(u"#" + hb + u" 7,5\n");
  OvEdSelectionSetPtr set;
  OvEdPickInformation* information = nullptr;
  ASSERT_EQ(ovedSSGet(u"Pick: ", u"#", nullptr, set, information), RTNORM);
  ASSERT_NE(information, nullptr);
  sds_resbuf* chain = ovedDescribePickInformation(information);
  ovedReleasePickInformation(information);
  ASSERT_TRUE(chain && chain->rbnext && chain->rbnext->rbnext);
  EXPECT_EQ(chain->restype, RTSHORT);
  EXPECT_EQ(chain->resval.rint, 1);
  ASSERT_EQ(chain->rbnext->restype, RT3DPOINT);
  EXPECT_EQ(chain->rbnext->resval.rpoint[0], 7.0);
  EXPECT_EQ(chain->rbnext->resval.rpoint[1], 5.0);
  sds_relrb(chain);
  EXPECT_EQ(ovedDescribePickInformation(nullptr), nullptr);
  // The host's services give the same list and release the pick information.
  ovhost::scriptAppend(u"#" + hb + u" 3,4\n");
  ASSERT_EQ(ovedSSGet(u"Pick: ", u"#", nullptr, set, information), RTNORM);
  IOrvaServicesManager* services = getOrvaInterfaces()->getServicesManagerInterface();
  ASSERT_NE(services, nullptr);
  chain = services->pickInformationToList(information);
  ASSERT_TRUE(chain && chain->rbnext);
  ASSERT_EQ(chain->rbnext->restype, RT3DPOINT);
  EXPECT_EQ(chain->rbnext->resval.rpoint[0], 3.0);
  EXPECT_EQ(chain->rbnext->resval.rpoint[1], 4.0);
  sds_relrb(chain);
  EXPECT_EQ(services->pickInformationToList(nullptr), nullptr);
  // A cancel is the status, with no set.
  ovhost::scriptAppend(u"^C\n");
  OdGePoint3d at;
  bool picked = true;
  EXPECT_EQ(ovedSSGet(u"Pick: ", u"@", nullptr, set, at, picked), RTCAN);
  EXPECT_FALSE(picked);
}

// The last entity is the last one put into a space: the vertices a mesh files when it is first used
// there come after it and are no "last".
TEST_F(HostTest, LastEntityIsNoMeshVertex) {
  startHost();
  OdDbDatabase* db = oddbHostAppServices()->workingDatabase();
  OdDbPolygonMeshPtr mesh = OdDbPolygonMesh::createObject();
  mesh->setMSize(2);
  mesh->setNSize(2);
  for (int i = 0; i < 4; ++i) {
    OdDbPolygonMeshVertexPtr v = OdDbPolygonMeshVertex::createObject();
    v->setPosition(OdGePoint3d(i % 2, i / 2, 0));
    mesh->appendVertex(v.get());
  }
  {
    OdDbBlockTableRecordPtr space = db->getModelSpaceId().safeOpenObject(OdDb::kForWrite);
    space->appendOdDbEntity(mesh.get());
  }
  const OdDbObjectId line = addLine(3);
  // The mesh's vertices go into the drawing as it is walked.
  int vertices = 0;
  for (OdDbObjectIteratorPtr it = mesh->vertexIterator(); !it->done(); it->step()) ++vertices;
  EXPECT_EQ(vertices, 4);
  sds_name last;
  ASSERT_EQ(sds_entlast(last), RTNORM);
  OdDbObjectId id;
  ASSERT_EQ(ovdbGetObjectId(id, last), eOk);
  EXPECT_EQ(id, line);
}
