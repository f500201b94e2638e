// Gi paths the graphics system builds to address an entity inside its block (for highlighting).
#pragma once

#include "DbEntity.h"
#include "GiPathNode.h"
#include "OvGsExport.h"

class OVGS_API OvDbGsPath {
public:
  struct OVGS_API Node : public OdGiPathNode {
    Node* m_parent = nullptr;
    OdDbStub* m_persistentId = nullptr;
    OdGiDrawablePtr m_transientDrawable;
    OdInt64 m_selectionMarker = 0;

    const OdGiPathNode* parent() const override;
    OdDbStub* persistentDrawableId() const override;
    const OdGiDrawable* transientDrawable() const override;
    OdGsMarker selectionMarker() const override;
  };

  // A new node under parent (null: the outermost), for the id; the drawable is held (null: none).
  static Node* addNode(Node* parent, OdDbStub* id, OdGiDrawable* transient);
  // Frees the chain from the innermost node outwards; head becomes null.
  static void freeChain(Node*& head);
  // The two-node chain of an entity in its block: the block's record, then the entity (held itself when
  // it is not in a database).
  static Node* entityPath(const OdDbObjectId& blockId, OdDbEntity* entity);
};
