// A plug-in of the tests' concrete description, for the host program: it registers the class on top of
// the description plug-in, which must be loaded first. Its command DESCTEXTS lays out every bar
// description of model space and prints the texts of the layout, one "DESCTEXT <handle> <index> [<text>]"
// line each, then "DESCAT <handle> <x>,<y>" (its insertion point); DESCFILED prints what each files and
// DESCONBAR where its reference lines meet their bars; DIMFILED the texts each row dimension files,
// "DIMFILED <handle> <index> [<text>]"; ROWOFTWELVE makes the described row of row_of_twelve.h in the working drawing and prints
// "ROWOFTWELVE <handle of the description> view <handle of its cut view>" (the bar, cut and formwork plug-ins
// loaded too).
#include "DbBlockTableRecord.h"
#include "DbDatabase.h"
#include "DbHostAppServices.h"
#include "EdCommandStack.h"
#include "OvHost.h"
#include "RxModule.h"
#include "CBarCutScout.h"
#include "StoreGeomAndText.h"
#include "YlShBarDescription.h"
#include "YlShBarRowDimension.h"
#include "YlShRefLine.h"
#include "row_of_twelve.h"
#include "test_description.h"

namespace {

void describedTexts(OdEdCommandContext*) {
  OdDbDatabase* db = oddbHostAppServices()->workingDatabase();
  if (!db) return;
  OdDbBlockTableRecordPtr space = db->getModelSpaceId().safeOpenObject();
  for (OdDbObjectIteratorPtr it = space->newIterator(); !it->done(); it->step()) {
    YlShBarDescriptionPtr d = YlShBarDescription::cast(it->objectId().openObject(OdDb::kForWrite));
    if (d.isNull()) continue;
    StoreGeomAndText store;
    d->calculate(store, true);
    const OdString handle = d->objectId().getHandle().ascii();
    for (int i = 0; i < store.textCount(); ++i)
      ovPrintf(u"DESCTEXT %s %d [%s]\n", handle.c_str(), i, store.textAt(i) ? store.textAt(i) : u"");
    const OdGePoint3d at = d->insertPoint();
    ovPrintf(u"DESCAT %s %.3f,%.3f\n", handle.c_str(), at.x, at.y);
  }
}

// What every bar description of model space holds as it stands, laid out by nobody: its inner texts, the
// outer texts of its last layout, its attach segments, its bubble, its insertion point and text angle
// (degrees), and its reference lines (object, bar, point on it), one "DESCFILED <handle> ..." line each.
void filedTexts(OdEdCommandContext*) {
  OdDbDatabase* db = oddbHostAppServices()->workingDatabase();
  if (!db) return;
  OdDbBlockTableRecordPtr space = db->getModelSpaceId().safeOpenObject();
  for (OdDbObjectIteratorPtr it = space->newIterator(); !it->done(); it->step()) {
    YlShBarDescriptionPtr d = YlShBarDescription::cast(it->objectId().openObject());
    if (d.isNull()) continue;
    const OdString handle = d->objectId().getHandle().ascii();
    for (int i = 0; i < d->innerCount(); ++i)
      if (const OdDbText* text = d->innerText(i))
        ovPrintf(u"DESCFILED %s inner %d [%s]\n", handle.c_str(), i, text->textString().c_str());
    const StoreGeomAndText& laid = d->attachLines();
    for (int i = d->innerCount(); i < laid.textCount(); ++i)
      ovPrintf(u"DESCFILED %s outer %d [%s]\n", handle.c_str(), i, laid.textAt(i) ? laid.textAt(i) : u"");
    const OdGePoint3dArray ends = d->attachSegmentPoints();
    for (unsigned i = 0; i + 1 < ends.length(); i += 2)
      ovPrintf(u"DESCFILED %s segment %d %.3f,%.3f %.3f,%.3f\n", handle.c_str(), int(i / 2), ends[i].x, ends[i].y,
               ends[i + 1].x, ends[i + 1].y);
    ovPrintf(u"DESCFILED %s box %.3f radius %.3f\n", handle.c_str(), d->halfBoxWidth(), d->getRadius());
    const OdGePoint3d at = d->insertPoint();
    ovPrintf(u"DESCFILED %s at %.3f,%.3f angle %.3f\n", handle.c_str(), at.x, at.y, d->getTextAngle() * 180.0 / OdaPI);
    for (OdInt32 n = 0; n < d->lengthRefLineNode(); ++n)
      if (const YlShRefLineNode* node = d->refLineNode(n))
        for (OdInt32 i = 0; i < node->length(); ++i) {
          const YlShRefLine* line = node->lineAt(i);
          OdGePoint3dArray points;
          line->getPoints(points);
          const OdGePoint3d on = points.isEmpty() ? OdGePoint3d() : points[0];
          ovPrintf(u"DESCFILED %s line %d.%d to %s bar %d at %.3f,%.3f\n", handle.c_str(), int(n), int(i),
                   line->objectId().getHandle().ascii().c_str(), int(line->marker()), on.x, on.y);
        }
  }
}

// Where each reference line of every bar description meets its bar as the cut now shows it: the first point
// of the line's bar and the distance of the line's point from the bar, one "DESCONBAR <handle> line <node>.<line>
// to <object> first <x>,<y> off <distance>" line each (no first point and off -1 for a line to no bar of a cut).
void linesOnBars(OdEdCommandContext*) {
  OdDbDatabase* db = oddbHostAppServices()->workingDatabase();
  if (!db) return;
  OdDbBlockTableRecordPtr space = db->getModelSpaceId().safeOpenObject();
  for (OdDbObjectIteratorPtr it = space->newIterator(); !it->done(); it->step()) {
    YlShBarDescriptionPtr d = YlShBarDescription::cast(it->objectId().openObject());
    if (d.isNull()) continue;
    const OdString handle = d->objectId().getHandle().ascii();
    for (OdInt32 n = 0; n < d->lengthRefLineNode(); ++n)
      if (const YlShRefLineNode* node = d->refLineNode(n))
        for (OdInt32 i = 0; i < node->length(); ++i) {
          const YlShRefLine* line = node->lineAt(i);
          const OdString to = line->objectId().getHandle().ascii();
          CBarCutScout scout;
          const int bar = line->marker();
          OdGePoint3d first, nearest;
          double off = -1.0;
          if (line->numPoints() == 0 || scout.loadFromId(line->objectId()) != 0 || scout.firstPoint(first, &bar) != 0 ||
              scout.findNearest(line->pointAt(0), nearest, &off, nullptr, &bar) != 0) {
            ovPrintf(u"DESCONBAR %s line %d.%d to %s off -1\n", handle.c_str(), int(n), int(i), to.c_str());
            continue;
          }
          ovPrintf(u"DESCONBAR %s line %d.%d to %s first %.3f,%.3f off %.3f\n", handle.c_str(), int(n), int(i),
                   to.c_str(), first.x, first.y, off);
        }
  }
}

// The row dimension with its filed texts in reach.
class FiledDimension : public YlShBarRowDimension {
public:
  using YlShBarRowDimension::strings;
};

void filedDimensionTexts(OdEdCommandContext*) {
  OdDbDatabase* db = oddbHostAppServices()->workingDatabase();
  if (!db) return;
  OdDbBlockTableRecordPtr space = db->getModelSpaceId().safeOpenObject();
  for (OdDbObjectIteratorPtr it = space->newIterator(); !it->done(); it->step()) {
    YlShBarRowDimensionPtr d = YlShBarRowDimension::cast(it->objectId().openObject());
    if (d.isNull()) continue;
    const OdString handle = d->objectId().getHandle().ascii();
    const DescStringArray& texts = static_cast<const FiledDimension*>(d.get())->strings;
    for (int i = 0; i < texts.length(); ++i) {
      const char16_t* text = texts.partAt(i).getString();
      ovPrintf(u"DIMFILED %s %d [%s]\n", handle.c_str(), i, text ? text : u"");
    }
  }
}

void rowOfTwelve(OdEdCommandContext*) {
  OdDbDatabase* db = oddbHostAppServices()->workingDatabase();
  OdDbObjectId cut;
  const OdDbObjectId id = db ? MakeDescribedRowOfTwelve(db, &cut) : OdDbObjectId();
  if (id.isNull()) {
    ovPrintf(u"ROWOFTWELVE none\n");
    return;
  }
  YlRcBarCutPtr rowCut = YlRcBarCut::cast(cut.openObject());
  const OdDbObjectId view = rowCut.isNull() ? OdDbObjectId() : rowCut->getCutViewId();
  ovPrintf(u"ROWOFTWELVE %s view %s\n", id.getHandle().ascii().c_str(), view.getHandle().ascii().c_str());
}

class DescriptionTestPlugIn : public OdRxModule {
public:
  void initApp() override {
    TestDescription::rxInit();
    odedRegCmds()->addCommand(u"DESCRIPTION_TEST", u"DESCTEXTS", u"DESCTEXTS", OdEdCommand::kModal, describedTexts);
    odedRegCmds()->addCommand(u"DESCRIPTION_TEST", u"DESCFILED", u"DESCFILED", OdEdCommand::kModal, filedTexts);
    odedRegCmds()->addCommand(u"DESCRIPTION_TEST", u"DESCONBAR", u"DESCONBAR", OdEdCommand::kModal, linesOnBars);
    odedRegCmds()->addCommand(u"DESCRIPTION_TEST", u"DIMFILED", u"DIMFILED", OdEdCommand::kModal, filedDimensionTexts);
    odedRegCmds()->addCommand(u"DESCRIPTION_TEST", u"ROWOFTWELVE", u"ROWOFTWELVE", OdEdCommand::kModal, rowOfTwelve);
  }
  void uninitApp() override {
    odedRegCmds()->removeGroup(u"DESCRIPTION_TEST");
    TestDescription::rxUninit();
  }
};

}  // namespace

ODRX_DEFINE_DYNAMIC_MODULE(DescriptionTestPlugIn)
