// 3DCONVERT: solids, regions and bodies exploded; the curves of every region among the pieces go into
// the drawing and the source is erased, all in one transaction.
#include "DbRegion.h"
#include "OvEdServices.h"
#include "SolidBatch.h"
#include "SolidCommandClasses.h"

using namespace solidcmd;

_3DConvertCommand::~_3DConvertCommand() {
  m_context.release();
  m_selection.release();
}

int32_t _3DConvertCommand::selectAcisEntities(const OvString& prompt, OvEdSelectionSetPtr& set) {
  ovSetKeywords(nullptr);
  const int32_t rc = selectObjects(prompt, nullptr, u"REGION,3DSOLID,BODY", set);
  if (rc == kCancel || rc == kError) throw OdEdCancel();
  return !set.isNull() && set->numEntities() > 0 ? kNorm : kError;
}

void _3DConvertCommand::run(OdDbCommandContext* context, OdDbDatabase* database) {
  m_context = context;
  m_selection = OvEdSelectionSet::createObject(database);
  // The context belongs to the host, which may end before the module lets its command objects go.
  struct EndOfRun {
    _3DConvertCommand& c;
    ~EndOfRun() {
      c.m_selection.release();
      c.m_context.release();
    }
  } endOfRun{*this};

  const OvString prompt = solidText(4561, u"\nSelect ACIS entities to convert: ");
  for (;;) {
    if (selectAcisEntities(prompt, m_selection) != kNorm) throw OdEdCancel();
    if (m_selection->numEntities() > 0) break;
    ovPrintError(solidText(4562, u"\nNo entity was found there. Please pick again"));
  }

  database->startTransaction();
  try {
    for (const OdDbObjectId& id : idsOf(m_selection.get())) {
      OdDbEntityPtr entity = OdDbEntity::cast(id.openObject(OdDb::kForWrite));
      if (entity.isNull()) continue;
      OdRxObjectPtrArray pieces;
      bool lastExploded = entity->explode(pieces) == eOk;
      if (lastExploded) {
        for (const OdRxObjectPtr& piece : pieces) {
          // A region breaks straight into its curves: kept, or the region would go with nothing left.
          if (OdDbCurvePtr c = OdDbCurve::cast(piece); !c.isNull()) {
            ovCommitToDB(c.get(), database);
            continue;
          }
          OdDbRegionPtr region = OdDbRegion::cast(piece);
          if (region.isNull()) continue;  // curved faces leave nothing behind
          OdRxObjectPtrArray curves;
          lastExploded = region->explode(curves) == eOk;
          if (!lastExploded) continue;
          for (const OdRxObjectPtr& curve : curves)
            if (OdDbCurvePtr c = OdDbCurve::cast(curve); !c.isNull()) ovCommitToDB(c.get(), database);
        }
      }
      if (lastExploded) entity->erase();
    }
    database->endTransaction();
  } catch (...) {
    database->abortTransaction();
  }
}
