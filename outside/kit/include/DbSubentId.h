// Sub-entities: a face, an edge or a vertex of an entity, named by its type and an index, and the full
// path to it through the ids of the entity and the block references that hold it.
#pragma once

#include "DbObjectId.h"
#include "OdArray.h"
#include "OdaCommon.h"

typedef OdIntPtr OdGsMarkerIndex;

namespace OdDb {
enum SubentType { kNullSubentType = 0, kFaceSubentType = 1, kEdgeSubentType = 2, kVertexSubentType = 3 };
}  // namespace OdDb

class OdDbSubentId {
public:
  OdDbSubentId() = default;
  OdDbSubentId(OdDb::SubentType type, OdGsMarkerIndex index) : m_type(type), m_index(index) {}
  OdDb::SubentType type() const { return m_type; }
  void setType(OdDb::SubentType type) { m_type = type; }
  OdGsMarkerIndex index() const { return m_index; }
  void setIndex(OdGsMarkerIndex index) { m_index = index; }
  bool operator==(const OdDbSubentId& other) const { return m_type == other.m_type && m_index == other.m_index; }

private:
  OdDb::SubentType m_type = OdDb::kNullSubentType;
  OdGsMarkerIndex m_index = 0;
};

// The ids run from the outermost block reference to the entity itself.
class OdDbFullSubentPath {
public:
  OdDbFullSubentPath() = default;
  OdDbFullSubentPath(OdDb::SubentType type, OdGsMarkerIndex index) : m_subentId(type, index) {}
  OdDbFullSubentPath(const OdDbObjectId& entity, OdDb::SubentType type, OdGsMarkerIndex index)
      : m_subentId(type, index) {
    m_objectIds.append(entity);
  }
  OdDbFullSubentPath(const OdDbObjectId& entity, const OdDbSubentId& subentId) : m_subentId(subentId) {
    m_objectIds.append(entity);
  }
  OdDbObjectIdArray& objectIds() { return m_objectIds; }
  const OdDbObjectIdArray& objectIds() const { return m_objectIds; }
  OdDbSubentId& subentId() { return m_subentId; }
  const OdDbSubentId& subentId() const { return m_subentId; }
  bool operator==(const OdDbFullSubentPath& other) const {
    return m_subentId == other.m_subentId && m_objectIds == other.m_objectIds;
  }

private:
  OdDbObjectIdArray m_objectIds;
  OdDbSubentId m_subentId;
};
