// The storage of the block category: the blocks a user would insert (no external references, no layout
// blocks, no anonymous blocks but dynamic ones), dynamic blocks under their true name; and the two block
// routines of the lists, the shown name and the preview bitmap.
#pragma once

#include "DbBlockTableRecord.h"
#include "Ge/GePoint2d.h"
#include "OrvaRecordsStorage.h"
#include "OvString.h"
#include "ui/afx.h"

class BlockTableStorage : public SymbolTableStorage {
public:
  BlockTableStorage(OdDbDatabasePtr database, int categoryIndex, const OdDbObjectId& blockTableId);

  OdDbObjectId getRecordId(const OdString& name) override;
  OdString getRecordName(OdDbObjectPtr record) override;
  int getRecordIds(OdDbObjectIdArray& ids) override;
  bool hasRecordName(const OdString& name) override;
  bool hasRecord(const OdDbObjectId& id) override;
  int getRecordCount() override;
  void renameRecord(const OdDbObjectId& id, const OdString& name) override;
  void purgeRecords() override;
};

// Shown in the lists: a record that is no reference, no layout block, and named or dynamic.
bool IsListableBlock(const OdDbBlockTableRecord* record);
// The dynamic blocks among ids, in order, into dynamicIds (emptied first).
void CollectDynamicBlocks(const OdDbObjectIdArray& ids, OdDbObjectIdArray& dynamicIds);
// Drops from ids every block that has a block reference of its own.
void DropReferencedDynamicBlocks(OdDbObjectIdArray& ids);

// A block other than `except` whose own name, or true name when dynamic, is `name` without regard to
// case, as the table compares: a block taking a dynamic block's name in other letters would be found in
// its place. Null when there is none.
OdDbObjectId FindOtherBlockNamed(OdDbSymbolTable* blocks, const OdString& name, const OdDbObjectId& except);

// A dynamic block's true name, else the record's name; empty for a null or erased id.
OvString GetBlockDisplayName(const OdDbObjectId& blockId);

// Draws a block table record into a rectangle of a device context, given by two corners.
class BlockPreviewRenderer {
public:
  virtual ~BlockPreviewRenderer() = default;
  virtual void draw(HDC dc, const OdGePoint2d& from, const OdGePoint2d& to, OdDbBlockTableRecord* record,
                    int flag) = 0;
};

// A new bitmap of width by height, black, with the record drawn in by the renderer with y growing upward;
// null without a renderer or context, or when no bitmap can be made. The caller owns the bitmap.
CBitmap* RenderBlockPreviewBitmap(CDC* dc, OdDbBlockTableRecordPtr record, int width, int height,
                                  BlockPreviewRenderer* renderer);
