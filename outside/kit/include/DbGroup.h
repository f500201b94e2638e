// Groups (GROUP): named, ordered sets of entities of one drawing, kept in the database's group
// dictionary under their names. A group points at its members (it does not own them); a member that is
// erased, or no longer there, is passed over by everything below and is not filed, and comes back with
// its entity when an undo brings that back.
#pragma once

#include "DbObject.h"

#include <map>

class OdCmColor;

// The members of a group in the order they were appended.
class ORVA_KIT_API OdDbGroupIterator : public OdRxObject {
  ODRX_DECLARE_MEMBERS(OdDbGroupIterator);

public:
  virtual OdDbObjectId objectId() const = 0;
  virtual OdDbObjectPtr getObject(OdDb::OpenMode mode = OdDb::kForRead) = 0;
  virtual bool done() const = 0;
  virtual bool next() = 0;
};
typedef OdSmartPtr<OdDbGroupIterator> OdDbGroupIteratorPtr;

class ORVA_KIT_API OdDbGroup : public OdDbObject {
  ODRX_DECLARE_MEMBERS(OdDbGroup);

public:
  OdDbGroup();
  ~OdDbGroup() override;

  // The key under which the group stands in its owner dictionary; a group in no dictionary answers the
  // name it was last given.
  OdString name() const;
  // Renames the dictionary entry too. A name another entry of the owner uses is eDuplicateKey, an empty
  // one eInvalidInput; both leave the group as it was.
  OdResult setName(const OdString& name);

  OdDbGroupIteratorPtr newIterator() const;
  OdUInt32 numEntities() const;

  // A null id, or an entity of another drawing than the group's, is eInvalidInput; an object that is no
  // entity eWrongObjectType; a member already there eDuplicateKey. Nothing changes on any of them.
  OdResult append(const OdDbObjectId& id);
  // An id that is no member is eKeyNotFound.
  OdResult remove(const OdDbObjectId& id);

  // Set on every member, each opened for write in turn (the kit's rules for names no table holds).
  void setColor(const OdCmColor& color);
  void setLayer(const OdString& layerName);
  void setLinetype(const OdString& linetypeName);
  void setLinetypeScale(double scale);
  void setVisibility(OdDb::Visibility visibility);
  void setPlotStyleName(const OdString& name);
  void setLineweight(OdDb::LineWeight lineWeight);

  OdResult dwgInFields(OdDbDwgFiler* filer) override;
  void dwgOutFields(OdDbDwgFiler* filer) const override;
  OdResult dxfInFields(OdDbDxfFiler* filer) override;
  void dxfOutFields(OdDbDxfFiler* filer) const override;

private:
  // The members the walks and the files see, in order.
  std::vector<OdDbObjectId> liveMembers() const;
  template <class F>
  void forEachMember(F&& f);

  // Members by the order they came in, and the place of each: appending, removing and testing one stay
  // cheap in large groups.
  std::map<OdUInt64, OdDbObjectId> m_order;
  std::map<OdDbObjectId, OdUInt64> m_place;
  OdUInt64 m_next = 0;
  OdString m_name;  // only while in no dictionary
  // As files give them: the description, whether it is unnamed (DXF 70) and selectable (71).
  OdString m_description;
  bool m_unnamed = false;
  bool m_selectable = true;
};
typedef OdSmartPtr<OdDbGroup> OdDbGroupPtr;
