// What describes a row cut passes to the single cuts its explode makes.
#include <vector>

#include "DescriptionExports.h"
#include "PvReoDbObjectPointer.h"
#include "YlRcBarCut.h"
#include "YlShBarDescription.h"
#include "YlShBarRowDimension.h"
#include "YlShRefLine.h"

namespace {

// Lines to bar k of the row cut lead to piece k; the described object and the pieces' lists follow. False
// when nothing of it led to the row cut.
bool passDescription(const OdDbObjectId& id, const OdDbObjectId& rowCut, const std::vector<OdDbObjectId>& pieces) {
  PvReoDbObjectPointer<YlShBarDescription> description(id, OdDb::kForWrite);
  if (description.openStatus() != eOk) return false;
  YlShBarDescription* d = description.object();
  std::vector<OdDbObjectId> reached;
  // Keeps each piece once and in the order met, so a piece is told of the description one time and
  // the front is the first one a line reached.
  const auto reach = [&reached](const OdDbObjectId& piece) {
    for (const OdDbObjectId& r : reached)
      if (r == piece) return;
    reached.push_back(piece);
  };
  for (OdInt32 n = 0; n < d->lengthRefLineNode(); ++n) {
    YlShRefLineNode* node = d->refLineNode(n);
    for (OdInt32 i = 0; node && i < node->length(); ++i) {
      YlShRefLine* line = node->lineAt(i);
      if (!line || line->objectId() != rowCut) continue;
      const OdInt32 bar = line->marker();
      // Pieces are indexed by bar, so marker 2 leads to pieces[2]. A line whose bar has no piece
      // keeps pointing at the row cut.
      if (bar < 0 || static_cast<size_t>(bar) >= pieces.size() || pieces[static_cast<size_t>(bar)].isNull()) continue;
      line->setObjectId(pieces[static_cast<size_t>(bar)]);
      line->setMarker(-1);  // a single cut has one bar
      line->resetObjectVector();
      reach(pieces[static_cast<size_t>(bar)]);
    }
  }
  if (d->getDescObjectId() == rowCut) {
    // The described object becomes the first piece a line reached, or else the first piece that
    // exists, which covers a description without lines to the row cut.
    OdDbObjectId first = reached.empty() ? OdDbObjectId() : reached.front();
    for (size_t k = 0; first.isNull() && k < pieces.size(); ++k) first = pieces[k];
    if (!first.isNull()) d->setDescObjectId(first), reach(first);
  }
  for (const OdDbObjectId& piece : reached) {
    PvReoDbObjectPointer<YlRcBarCut> cut(piece, OdDb::kForWrite);
    if (cut.openStatus() == eOk) cut.object()->appendBarDescId(id);
  }
  return !reached.empty();
}

// A dimension over bars first..last of the row cut measures the pieces of those bars.
bool passDimension(const OdDbObjectId& id, const OdDbObjectId& rowCut, const std::vector<OdDbObjectId>& pieces) {
  PvReoDbObjectPointer<YlShBarRowDimension> dimension(id, OdDb::kForWrite);
  if (dimension.openStatus() != eOk) return false;
  YlShBarRowDimension* d = dimension.object();
  OdDbObjectIdArray measured;
  d->getDescribedBars(measured);
  // A dimension over several objects or over another cut is left unchanged.
  if (!d->getIsARow() || measured.length() != 1 || measured[0] != rowCut) return false;
  const OdInt32 first = d->getFirstDescribedBar() < 0 ? 0 : d->getFirstDescribedBar();
  const OdInt32 last = d->getLastDescribedBar();
  OdDbObjectIdArray bars;
  // With bars 1 to 3, five pieces and no piece for bar 2, bars holds pieces 1 and 3, and the new
  // range below runs from 0 to 1.
  for (OdInt32 k = first; k <= last && static_cast<size_t>(k) < pieces.size(); ++k)
    if (!pieces[static_cast<size_t>(k)].isNull()) bars.append(pieces[static_cast<size_t>(k)]);
  if (bars.isEmpty()) return false;
  d->setDimBars(false, d->getIsRegular(), bars, 0, static_cast<OdInt32>(bars.length()) - 1, 0);
  d->notifyObjects();
  return true;
}

}  // namespace

// Returns 0 when the row cut can't be opened for read and 1 otherwise, even if nothing was passed
// on. pieces[k] must be the single cut made from bar k, with a null id where there is none.
uint8_t PassRowCutDescriptions(OdDbObjectId rowCut, const OdDbObjectId* pieces, int32_t count) {
  std::vector<OdDbObjectId> shown;
  // Null ids are kept so that the index stays the bar number.
  for (int32_t k = 0; pieces && k < count; ++k) shown.push_back(pieces[k]);
  OdArray<OdDbObjectId> descriptions, dimensions;
  {
    // The id lists are copied and the cut closed here, because it is opened again for write below
    // once the descriptions and dimensions are done.
    PvReoDbObjectPointer<YlRcBarCut> cut(rowCut, OdDb::kForRead);
    if (cut.openStatus() != eOk) return 0;
    if (cut.object()->getDescIdArr()) descriptions = *cut.object()->getDescIdArr();
    if (cut.object()->getDimIdArr()) dimensions = *cut.object()->getDimIdArr();
  }
  OdArray<OdDbObjectId> passedDescriptions, passedDimensions;
  for (const OdDbObjectId& id : descriptions)
    if (passDescription(id, rowCut, shown)) passedDescriptions.append(id);
  for (const OdDbObjectId& id : dimensions)
    if (passDimension(id, rowCut, shown)) passedDimensions.append(id);
  PvReoDbObjectPointer<YlRcBarCut> cut(rowCut, OdDb::kForWrite);
  if (cut.openStatus() != eOk) return 1;
  // Those not passed on stay in the row cut's lists.
  for (const OdDbObjectId& id : passedDescriptions) cut.object()->removeBarDescId(id);
  for (const OdDbObjectId& id : passedDimensions) cut.object()->removeBarDimId(id);
  return 1;
}
