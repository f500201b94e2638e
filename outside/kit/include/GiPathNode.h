// OdGiPathNode: one link of the path to a drawable inside the nesting of a drawing (a block, then the
// entities nested in it), each link pointing to the one that encloses it.
#pragma once

#include "Gi.h"

class OdGiDrawable;

class ORVA_KIT_API OdGiPathNode {
public:
  virtual ~OdGiPathNode() = default;
  // The enclosing link; null for the outermost.
  virtual const OdGiPathNode* parent() const = 0;
  // The database object the link stands for (null for a drawable that is none).
  virtual OdDbStub* persistentDrawableId() const = 0;
  // The drawable itself when it has no database object (no reference added).
  virtual const OdGiDrawable* transientDrawable() const = 0;
  virtual OdGsMarker selectionMarker() const = 0;
};
