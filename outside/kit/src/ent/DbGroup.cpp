// Groups: their members, the member-wide setters and their filing.
#include "DbGroup.h"

#include "DbCmColor.h"
#include "DbDictionary.h"
#include "DbEntity.h"
#include "DbFiler.h"
#include "EntCommon.h"
#include "RxObjectImpl.h"
#include "../db/DbInternal.h"

using kitent::writeVersion;

namespace {
// A member the walks see: there, not erased, an entity.
bool isLive(const OdDbObjectId& id) {
  const OdDbStub* s = id.stub();
  return s && s->database && s->object && !s->erased && s->object->isKindOf(OdDbEntity::desc());
}

// Walks its own copy of the member ids, filled by newIterator(), so appending to or removing from
// the group during a walk does not disturb it. A pos equal to ids.size() is the end: objectId()
// and getObject() then give null, as they do from the start for a group with no live members.
class GroupIterator : public OdDbGroupIterator {
public:
  std::vector<OdDbObjectId> ids;
  std::size_t pos = 0;
  OdDbObjectId objectId() const override { return done() ? OdDbObjectId() : ids[pos]; }
  OdDbObjectPtr getObject(OdDb::OpenMode mode) override {
    return done() ? OdDbObjectPtr() : ids[pos].openObject(mode);
  }
  bool done() const override { return pos >= ids.size(); }
  // Tells whether a member is left after the step. With two ids the first call moves to pos 1 and
  // gives true, the second moves to pos 2 and gives false, and further calls stay there.
  bool next() override {
    if (!done()) ++pos;
    return !done();
  }
};

// Null both for a group without an owner and for one whose owner is not a dictionary. Callers take
// either as "not filed" and use m_name.
OdDbDictionaryPtr ownerDictionary(const OdDbObject* group, OdDb::OpenMode mode) {
  const OdDbObjectId owner = group->ownerId();
  return owner.isNull() ? OdDbDictionaryPtr() : OdDbDictionary::cast(owner.openObject(mode));
}
}  // namespace

OdDbGroup::OdDbGroup() = default;
OdDbGroup::~OdDbGroup() = default;

// Once the group lies in a dictionary its entry's key is the name, and m_name is no longer looked
// at.
OdString OdDbGroup::name() const {
  assertReadEnabled();
  OdDbDictionaryPtr owner = ownerDictionary(this, OdDb::kForRead);
  return owner.isNull() ? m_name : owner->nameAt(objectId());
}

OdResult OdDbGroup::setName(const OdString& name) {
  if (name.isEmpty()) return eInvalidInput;
  assertWriteEnabled();
  OdDbDictionaryPtr owner = ownerDictionary(this, OdDb::kForRead);
  if (owner.isNull()) {
    m_name = name;
    return eOk;
  }
  const OdString old = owner->nameAt(objectId());
  // Tested before has(), which would find the group's own entry and report the unchanged name as a
  // duplicate.
  if (old == name) return eOk;
  if (owner->has(name)) return eDuplicateKey;
  // Opened for reading so far; raised to writing only once the new name is known to differ and its
  // key to be free.
  owner->upgradeOpen();
  return owner->setName(old, name) ? eOk : eInvalidInput;
}

// m_order is keyed by sequence number, so the ids come out in the order they were appended or
// read.
std::vector<OdDbObjectId> OdDbGroup::liveMembers() const {
  std::vector<OdDbObjectId> ids;
  ids.reserve(m_order.size());
  for (const auto& [seq, id] : m_order)
    if (isLive(id)) ids.push_back(id);
  return ids;
}

OdDbGroupIteratorPtr OdDbGroup::newIterator() const {
  assertReadEnabled();
  auto it = OdRxObjectImpl<GroupIterator>::createObject();
  it->ids = liveMembers();
  return OdDbGroupIteratorPtr(it.get());
}

// Counted by a walk, as m_order.size() would include members erased since they were appended.
OdUInt32 OdDbGroup::numEntities() const {
  assertReadEnabled();
  OdUInt32 n = 0;
  for (const auto& [seq, id] : m_order)
    if (isLive(id)) ++n;
  return n;
}

OdResult OdDbGroup::append(const OdDbObjectId& id) {
  // The null test has to come first, since the tests after it go through the id's stub.
  if (id.isNull() || !id.stub()->object || id.isErased()) return eInvalidInput;
  if (!id.stub()->object->isKindOf(OdDbEntity::desc())) return eWrongObjectType;
  // A group that is in no database yet takes entities of any database; later only those of its
  // own.
  if (database() && id.database() != database()) return eInvalidInput;
  if (m_place.count(id)) return eDuplicateKey;
  assertWriteEnabled();
  // m_place (id to number) and m_order (number to id) mirror each other and must change together.
  // A removed member's number is not reused: append A, B, C as 0, 1, 2, remove B, append D, and D
  // gets 3, so the order is A, C, D.
  m_place[id] = m_next;
  m_order[m_next++] = id;
  kitdb::entriesChanged();
  return eOk;
}

OdResult OdDbGroup::remove(const OdDbObjectId& id) {
  auto at = m_place.find(id);
  if (at == m_place.end()) return eKeyNotFound;
  assertWriteEnabled();
  // m_order goes first, because its key is read through the iterator that the next erase makes
  // invalid.
  m_order.erase(at->second);
  m_place.erase(at);
  kitdb::entriesChanged();
  return eOk;
}

template <class F>
void OdDbGroup::forEachMember(F&& f) {
  assertReadEnabled();
  // The loop runs over the returned list and not over m_order, so a setter that leads back to the
  // group cannot upset the walk.
  for (const OdDbObjectId& id : liveMembers()) {
    OdDbEntityPtr e = OdDbEntity::cast(id.openObject(OdDb::kForWrite));
    if (!e.isNull()) f(e.get());
  }
}

void OdDbGroup::setColor(const OdCmColor& color) { forEachMember([&](OdDbEntity* e) { e->setColor(color); }); }
void OdDbGroup::setLayer(const OdString& layerName) { forEachMember([&](OdDbEntity* e) { e->setLayer(layerName); }); }
void OdDbGroup::setLinetype(const OdString& linetypeName) {
  forEachMember([&](OdDbEntity* e) { e->setLinetype(linetypeName); });
}
void OdDbGroup::setLinetypeScale(double scale) { forEachMember([&](OdDbEntity* e) { e->setLinetypeScale(scale); }); }
void OdDbGroup::setVisibility(OdDb::Visibility visibility) {
  forEachMember([&](OdDbEntity* e) { e->setVisibility(visibility); });
}
void OdDbGroup::setPlotStyleName(const OdString& name) {
  forEachMember([&](OdDbEntity* e) { e->setPlotStyleName(name); });
}
void OdDbGroup::setLineweight(OdDb::LineWeight lineWeight) {
  forEachMember([&](OdDbEntity* e) { e->setLineWeight(lineWeight); });
}

// Fields: version 1: the member count, then each member; version 2: the description, the unnamed and
// selectable flags, then as version 1. A file holds the live members; copies and undo keep the erased
// ones too, so that an undone erase finds its entity still in the group.
OdResult OdDbGroup::dwgInFields(OdDbDwgFiler* filer) {
  OdResult r = OdDbObject::dwgInFields(filer);
  if (r != eOk) return r;
  const OdInt16 version = filer->rdInt16();
  if (version < 1 || version > 2) return eMakeMeProxy;
  OdString description;
  bool unnamed = false, selectable = true;
  if (version >= 2) {
    description = filer->rdString();
    unnamed = filer->rdBool();
    selectable = filer->rdBool();
  }
  const OdInt32 n = filer->rdInt32();
  if (n < 0) return eInvalidInput;
  // The members are gathered in locals and moved in only once the filer's status is good, so a
  // read that fails part way leaves the old members in place.
  std::map<OdUInt64, OdDbObjectId> order;
  std::map<OdDbObjectId, OdUInt64> place;
  OdUInt64 next = 0;
  // Each member takes bytes of the data, so a count larger than the data ends in the filer's error.
  for (OdInt32 i = 0; i < n && filer->filerStatus() == eOk; ++i) {
    const OdDbObjectId id = filer->rdHardPointerId();
    // A null or repeated id uses up no number: A, null, A, B ends as A at 0 and B at 1. This keeps
    // the two maps one to one.
    if (id.isNull() || place.count(id)) continue;
    place[id] = next;
    order[next++] = id;
  }
  if (filer->filerStatus() != eOk) return filer->filerStatus();
  m_order = std::move(order);
  m_place = std::move(place);
  m_next = next;
  m_description = description;
  m_unnamed = unnamed;
  m_selectable = selectable;
  kitdb::entriesChanged();
  return eOk;
}

void OdDbGroup::dwgOutFields(OdDbDwgFiler* filer) const {
  OdDbObject::dwgOutFields(filer);
  writeVersion(filer, 2);
  filer->wrString(m_description);
  filer->wrBool(m_unnamed);
  filer->wrBool(m_selectable);
  std::vector<OdDbObjectId> ids;
  if (filer->filerType() == OdDb::kFileFiler) {
    ids = liveMembers();
  } else {
    for (const auto& [seq, id] : m_order) ids.push_back(id);
  }
  // The count comes from the chosen list and not from m_order, as the reader goes on to take that
  // many ids.
  filer->wrInt32(static_cast<OdInt32>(ids.size()));
  for (const OdDbObjectId& id : ids) filer->wrHardPointerId(id);
}

void OdDbGroup::dxfOutFields(OdDbDxfFiler* filer) const {
  OdDbObject::dxfOutFields(filer);
  filer->wrSubclassMarker(OdString(u"AcDbGroup"));
  filer->wrString(300, m_description);
  filer->wrInt16(70, m_unnamed ? 1 : 0);
  filer->wrInt16(71, m_selectable ? 1 : 0);
  for (const OdDbObjectId& id : liveMembers()) filer->wrObjectId(340, id);
}

OdResult OdDbGroup::dxfInFields(OdDbDxfFiler* filer) {
  OdResult r = OdDbObject::dxfInFields(filer);
  if (r != eOk) return r;
  if (!filer->atSubclassData(OdString(u"AcDbGroup"))) return eBadDxfSequence;
  std::map<OdUInt64, OdDbObjectId> order;
  std::map<OdDbObjectId, OdUInt64> place;
  OdUInt64 next = 0;
  OdString description;
  bool unnamed = false, selectable = true;
  while (!filer->atEOF()) {
    const int code = filer->nextItem();
    if (code == 300) description = filer->rdString();
    else if (code == 70) unnamed = filer->rdInt16() != 0;
    else if (code == 71) selectable = filer->rdInt16() != 0;
    // Codes other than 340 end their turn here, whether their value was taken above or not.
    if (code != 340) continue;
    const OdDbObjectId id = filer->rdObjectId();
    if (id.isNull() || place.count(id)) continue;
    place[id] = next;
    order[next++] = id;
  }
  m_order = std::move(order);
  m_place = std::move(place);
  m_next = next;
  m_description = description;
  m_unnamed = unnamed;
  m_selectable = selectable;
  kitdb::entriesChanged();
  return eOk;
}
