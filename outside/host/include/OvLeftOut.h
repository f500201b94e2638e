// What a copy of a drawing's model space into a block of another drawing (INSERT, the bind of a
// reference) left out, by class name: entities whose class gives no copy into another drawing (bar cuts,
// cut views), and copies that went again within the clone. The copy itself succeeds and tells nothing.
#pragma once

#include <map>
#include <utility>
#include <vector>

#include "DbObjectId.h"
#include "OdString.h"
#include "OvHost.h"

class OdDbBlockTableRecord;
class OdDbDatabase;

class ORVA_HOST_API OvLeftOutCount {
public:
  // Before the copy: the source's model space counted by class, and the end of the block noted, so that
  // only what the copy appends is counted after it. A placement of an overlay counts for nothing unless
  // `overlaysCopied`: a bind carries none, by design, while INSERT copies them (and a copy may place the
  // target's overlay of the same name, so the placements are counted alike on both sides).
  OvLeftOutCount(OdDbDatabase* source, const OdDbBlockTableRecord* block, bool overlaysCopied = false);
  // After the copy into the same block: each class of which the source held more than came, with the
  // number missing, by class name. Costs what the copy appended, not the block.
  std::vector<std::pair<OdString, int>> leftOut(const OdDbBlockTableRecord* block) const;

private:
  std::map<OdString, int> m_source;
  bool m_overlaysCopied = false;
  OdDbObjectId m_last;  // the block's last entity before the copy, erased ones included; null: none
};
