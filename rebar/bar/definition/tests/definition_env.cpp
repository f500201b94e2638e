/*
 * Runs the drawing host for the whole test program and hands the bar tests their drawings,
 * scripted picks, bars and lookups. A global test environment loads the plug-ins before the first
 * test, and the rest relies on that. The scratch types swap state shared by the whole program, the
 * host's working drawing or current document, and restore it on destruction, so they have to nest
 * as scopes do. Tests build a bar from plain points, file it in a drawing, then ask the lookups by
 * object id what was filed.
 */
#include "definition_env.h"

#include "DbDictionary.h"
#include "DbEntity.h"
#include "DbFile.h"
#include "Ge/GeExtents3d.h"
#include "DbHostAppServices.h"
#include "OvEd.h"
#include "OvHost.h"
#include "sds.h"
#include "win/text.h"
#include "YlRcBarBaseDefinition.h"

namespace {

class DefinitionEnvironment : public ::testing::Environment {
public:
  void SetUp() override {
    ovhost::Options o;
    o.nologo = true;
    // The formwork plug-in first, as the loader does: bars are placed in its cuts.
    o.modules = {win::utf8ToUtf16(std::string(ORVA_BIN_DIR) + "/PvReoFormwork.orx"),
                 win::utf8ToUtf16(std::string(ORVA_BIN_DIR) + "/PvReoBar.orx")};
    ASSERT_TRUE(ovhost::start(o)) << win::utf16ToUtf8(ovhost::lastFailure());
  }
  void TearDown() override { ovhost::stop(); }
};

// Registered during static initialisation, so before main runs the tests; googletest owns the
// object and deletes it.
const auto* const g_environment = ::testing::AddGlobalTestEnvironment(new DefinitionEnvironment);

}  // namespace

OdDbDatabase* hostDatabase() { return oddbHostAppServices()->workingDatabase(); }

OdDbDatabasePtr ReadDxfWithoutWarnings(const std::string& dxf) {
  std::vector<OdString> told;
  OdDbFileReadOptions options;
  options.warnings = &told;
  OdDbDatabasePtr db = odDbLoadDxf(dxf.data(), dxf.size(), options);
  for (const OdString& w : told) ADD_FAILURE() << win::utf16ToUtf8(w.c_str());
  return db;
}

ScratchDrawing::ScratchDrawing() : m_db(OdDbDatabase::create()), m_previous(hostDatabase()) {
  oddbHostAppServices()->setWorkingDatabase(m_db.get());
}
// The body runs before the members are destroyed, so the host is pointed away from the scratch
// drawing before m_db lets go of it.
ScratchDrawing::~ScratchDrawing() { oddbHostAppServices()->setWorkingDatabase(m_previous); }

bool OpenAtAddress(std::optional<ScratchDrawing>& drawing, std::uintptr_t closed) {
  for (int tries = 0; tries < 200; ++tries) {
    drawing.emplace();
    if (reinterpret_cast<std::uintptr_t>(drawing->get()) == closed) return true;
    // Frees the address for the next try and leaves the optional empty after the last one.
    drawing.reset();
  }
  return false;
}

ScratchDocument::ScratchDocument() : m_previous(curDoc()) {
  // On failure m_document stays null: get() then answers null and the destructor closes nothing.
  if (ovDocManagerPtr()->appContextNewDocument(nullptr) == eOk) m_document = curDoc();
}

ScratchDocument::~ScratchDocument() {
  if (m_document) ovDocManagerPtr()->closeDocument(m_document);
  if (m_previous) ovDocManagerPtr()->setCurDocument(m_previous);
}

OdDbDatabase* ScratchDocument::get() const { return m_document ? m_document->database() : nullptr; }

void SelectPickfirst(std::initializer_list<OdDbObjectId> ids) {
  sds_name set = {0, 0}, entity;
  bool first = true;
  for (const OdDbObjectId& id : ids) {
    ASSERT_EQ(ovdbGetSdsName(entity, id), eOk);
    // With a null set sds_ssadd creates one, otherwise it adds to the set given: for ids {a, b}
    // the first call makes the set with a and the second puts b in the same set.
    ASSERT_EQ(sds_ssadd(entity, first ? nullptr : set, set), RTNORM);
    first = false;
  }
  ASSERT_EQ(sds_sssetfirst(nullptr, first ? nullptr : set), RTNORM);
  if (!first) sds_ssfree(set);
}

std::u16string PickAt(const OdGePoint3d& point) {
  return win::format(u"%.9g,%.9g,%.9g\n", point.x, point.y, point.z);
}

std::u16string PickOn(const OdDbObjectId& id) {
  OdDbEntityPtr entity = OdDbEntity::cast(id.openObject());
  OdGeExtents3d box;
  // An entity that cannot be opened or has no extents gives a bare newline, an empty reply at the
  // prompt. A box from (0,0,0) to (2,4,0) gives the pick 1,2,0.
  if (entity.isNull() || entity->getGeomExtents(box) != eOk) return u"\n";
  return PickAt(box.minPoint() + 0.5 * (box.maxPoint() - box.minPoint()));
}

YlRcBarVertexArray vertexArray(std::initializer_list<V> points) {
  YlRcBarVertexArray a;
  for (const V& p : points) a.append(new YlRcBarVertex(OdGePoint3d(p.x, p.y, p.z), OdGeVector3d(), 0.0, p.arc));
  return a;
}

YlRcBarDefinitionPtr makeBar(std::initializer_list<V> points, double d, double step, int32_t closeStatus,
                             int32_t typeShape) {
  YlRcBarVertexArray a = vertexArray(points);
  // Attaching takes over the reference the new object starts with; adding a second one would keep
  // the bar alive after the last pointer is gone.
  return YlRcBarDefinitionPtr(
      new YlRcBarDefinition(&a, OdGeMatrix3d::kIdentity, OdGePoint3d(0, 1, 0), OdGeVector3d(), OdGeVector3d(),
                            nullptr, nullptr, 0.0, 0.0, d, u"B500B", step, step, step, u"1", typeShape, closeStatus,
                            true, -1, 0, u"21;x", -1.0, -1.0),
      kOdRxObjAttach);
}

int32_t YardCountOf(const OdDbObjectId& baseId, const OdDbObjectId& yardId) {
  YlRcBarBaseDefinitionPtr base = YlRcBarBaseDefinition::cast(baseId.openObject());
  for (const YlRcDefToYard& member : base->getMembers())
    if (member.yardId == yardId) return member.count;
  // -1 sets an unlisted yard definition apart from one listed with a count of 0.
  return -1;
}

double BaseMetresOf(const OdDbObjectId& baseId) {
  YlRcBarBaseDefinitionPtr base = YlRcBarBaseDefinition::cast(baseId.openObject(OdDb::kForRead, true));
  return base->getLength(true, true, false, 0);
}

std::vector<int32_t> ListedMarks(const YlRcBarItems& list) {
  const OdArray<int32_t> marks = list.items();
  return std::vector<int32_t>(marks.begin(), marks.end());
}

std::string YardKeyOf(OdDbDatabase* db, const OdDbObjectId& id) {
  OdDbDictionaryPtr named = db->getNamedObjectsDictionaryId().safeOpenObject();
  OdDbDictionaryPtr yards =
      OdDbDictionary::cast(named->getAt(OdString(YlRcBarDefinition::m_barYardDefDictName), OdDb::kForRead));
  return yards.isNull() ? std::string() : win::utf16ToUtf8(yards->nameAt(id).c_str());
}

OdDbDatabasePtr saveAndReadStrictly(OdDbDatabase* db, std::vector<OdString>& warnings) {
  const std::vector<OdUInt8> saved = odDbSaveDrawing(db);
  OdDbFileReadOptions strict;
  strict.strict = true;
  strict.warnings = &warnings;
  return odDbLoadDrawing(saved.data(), saved.size(), strict);
}
