// Plot settings, layouts, the layout manager and the plot-settings validator.
#include "DbLayout.h"

#include <algorithm>
#include <cmath>

#include "../db/DbInternal.h"
#include "DbBlockTableRecord.h"
#include "DbDatabase.h"
#include "DbDictionary.h"
#include "DbFiler.h"
#include "DbHostAppServices.h"
#include "DbIdMapping.h"
#include "DbPlotSettingsValidator.h"
#include "DbSymbolTable.h"
#include "DbViewport.h"
#include "EntCommon.h"
#include "Gs.h"
#include "OdError.h"
#include "RxObjectImpl.h"

using namespace kitent;

// ---------------------------------------------------------------- plot settings

OdDbPlotSettings::OdDbPlotSettings() = default;
OdDbPlotSettings::~OdDbPlotSettings() = default;

// Each plain getter asserts that the object is open for reading, and each setter that it is open
// for writing, before it touches m_ps. An accessor added here needs the same first step, because
// the dwg and dxf methods and the validator all work on that one struct.
OdString OdDbPlotSettings::getPlotSettingsName() const { assertReadEnabled(); return m_ps.settingsName; }
void OdDbPlotSettings::setPlotSettingsName(const OdString& name) {
  assertWriteEnabled();
  m_ps.settingsName = name;
}
OdString OdDbPlotSettings::getPlotCfgName() const { assertReadEnabled(); return m_ps.cfgName; }
OdString OdDbPlotSettings::getCanonicalMediaName() const { assertReadEnabled(); return m_ps.mediaName; }
OdString OdDbPlotSettings::getPlotViewName() const { assertReadEnabled(); return m_ps.viewName; }
OdString OdDbPlotSettings::getCurrentStyleSheet() const { assertReadEnabled(); return m_ps.styleSheet; }
void OdDbPlotSettings::getPlotPaperSize(double& width, double& height) const {
  assertReadEnabled();
  width = m_ps.width;
  height = m_ps.height;
}
void OdDbPlotSettings::getPlotPaperMargins(double& left, double& bottom, double& right, double& top) const {
  assertReadEnabled();
  left = m_ps.left;
  bottom = m_ps.bottom;
  right = m_ps.right;
  top = m_ps.top;
}
OdDbPlotSettings::PlotPaperUnits OdDbPlotSettings::plotPaperUnits() const {
  assertReadEnabled();
  // The record is kept in the 16-bit integers the filers read and write, so the enum exists only
  // at this boundary. saneFields holds units, rotation and type to their ranges on every load,
  // which keeps these casts within known values.
  return PlotPaperUnits(m_ps.units);
}
OdDbPlotSettings::PlotRotation OdDbPlotSettings::plotRotation() const {
  assertReadEnabled();
  return PlotRotation(m_ps.rotation);
}
OdDbPlotSettings::PlotType OdDbPlotSettings::plotType() const { assertReadEnabled(); return PlotType(m_ps.type); }
OdDbPlotSettings::StdScaleType OdDbPlotSettings::stdScaleType() const {
  assertReadEnabled();
  return StdScaleType(m_ps.scaleType);
}
bool OdDbPlotSettings::useStandardScale() const { assertReadEnabled(); return m_ps.flags & kUseStandardScale; }
bool OdDbPlotSettings::plotCentered() const { assertReadEnabled(); return m_ps.flags & kPlotCentered; }
bool OdDbPlotSettings::modelType() const { assertReadEnabled(); return m_ps.flags & kModelType; }
void OdDbPlotSettings::setModelType(bool modelType) {
  assertWriteEnabled();
  m_ps.flags = OdInt16(modelType ? (m_ps.flags | kModelType) : (m_ps.flags & ~kModelType));
}
int OdDbPlotSettings::plotFlags() const { assertReadEnabled(); return m_ps.flags; }
void OdDbPlotSettings::getPlotOrigin(double& x, double& y) const {
  assertReadEnabled();
  x = m_ps.origin.x;
  y = m_ps.origin.y;
}
void OdDbPlotSettings::getStdScale(double& scale) const {
  assertReadEnabled();
  scale = m_ps.scaleFactor;
}
void OdDbPlotSettings::getCustomPrintScale(double& numerator, double& denominator) const {
  assertReadEnabled();
  numerator = m_ps.numerator;
  denominator = m_ps.denominator;
}

void OdDbPlotSettings::getPlotWindowArea(double& xMin, double& yMin, double& xMax, double& yMax) const {
  assertReadEnabled();
  xMin = m_ps.windowMin.x;
  yMin = m_ps.windowMin.y;
  xMax = m_ps.windowMax.x;
  yMax = m_ps.windowMax.y;
}

// Shared by the one-line flag setters below. Other bits survive: switching plotHidden off clears
// kPlotHidden alone and leaves, say, kPrintLineweights as it was. The bitwise operators work in
// int, hence the cast back to OdInt16.
void OdDbPlotSettings::setFlag(int flag, bool on) {
  assertWriteEnabled();
  m_ps.flags = OdInt16(on ? (m_ps.flags | flag) : (m_ps.flags & ~flag));
}
bool OdDbPlotSettings::plotViewportBorders() const { assertReadEnabled(); return m_ps.flags & kPlotViewportBorders; }
void OdDbPlotSettings::setPlotViewportBorders(bool on) { setFlag(kPlotViewportBorders, on); }
bool OdDbPlotSettings::showPlotStyles() const { assertReadEnabled(); return m_ps.flags & kShowPlotStyles; }
void OdDbPlotSettings::setShowPlotStyles(bool on) { setFlag(kShowPlotStyles, on); }
bool OdDbPlotSettings::plotHidden() const { assertReadEnabled(); return m_ps.flags & kPlotHidden; }
void OdDbPlotSettings::setPlotHidden(bool on) { setFlag(kPlotHidden, on); }
bool OdDbPlotSettings::scaleLineweights() const { assertReadEnabled(); return m_ps.flags & kScaleLineweights; }
void OdDbPlotSettings::setScaleLineweights(bool on) { setFlag(kScaleLineweights, on); }
bool OdDbPlotSettings::printLineweights() const { assertReadEnabled(); return m_ps.flags & kPrintLineweights; }
void OdDbPlotSettings::setPrintLineweights(bool on) { setFlag(kPrintLineweights, on); }
bool OdDbPlotSettings::drawViewportsFirst() const { assertReadEnabled(); return m_ps.flags & kDrawViewportsFirst; }
void OdDbPlotSettings::setDrawViewportsFirst(bool on) { setFlag(kDrawViewportsFirst, on); }

// Between objects of one class the whole object, as every object copies (a clone of a layout is that
// layout).
void OdDbPlotSettings::copyFrom(const OdRxObject* source) {
  const OdDbPlotSettings* src = dynamic_cast<const OdDbPlotSettings*>(source);
  // The test is for the exact class, not for a common base. Layout to layout goes to the base
  // copy, while a layout copied onto plain plot settings, or the reverse, passes on the plot
  // settings alone. A source that is no plot settings at all also goes to the base, which decides
  // what to do with it.
  if (!src || src->isA() == isA()) {
    OdDbObject::copyFrom(source);
    return;
  }
  copyPlotSettings(src);
}

// Whether the settings are the model's stays the target's own: a model page setup copied onto a sheet
// leaves it a sheet.
void OdDbPlotSettings::copyPlotSettings(const OdDbPlotSettings* src) {
  // Copying onto itself or from null changes nothing and needs no write access, since the return
  // comes before the asserts.
  if (!src || src == this) return;
  src->assertReadEnabled();
  assertWriteEnabled();
  // The bit has to be read before the struct assignment, which overwrites flags along with
  // everything else. Example: a sheet (bit clear) taking a model page setup (bit set) gets all the
  // source's flags and then has kModelType cleared again. cloneLayout relies on this to make a
  // sheet even from the model layout.
  const bool model = (m_ps.flags & kModelType) != 0;
  m_ps = src->m_ps;
  m_ps.flags = OdInt16(model ? (m_ps.flags | kModelType) : (m_ps.flags & ~kModelType));
}

// Settings that are not resident in a database have no owner to ask, so they answer with the
// pointer given to setDatabase. Once the object is resident, that pointer is ignored here and
// setDatabase no longer changes it.
OdDbDatabase* OdDbPlotSettings::database() const { return isDBRO() ? OdDbObject::database() : m_ownDb; }
void OdDbPlotSettings::setDatabase(OdDbDatabase* database) {
  if (!isDBRO()) m_ownDb = database;
}

namespace {
// Paper numbers are finite and not negative; anything else is a broken record.
bool saneFields(const OdDbPlotSettings::Fields& f) {
  // The finite test comes first because a NaN compares false with everything, so "v < 0.0" alone
  // would let it through. Zero is accepted, so a record without any paper size still loads.
  for (double v : {f.left, f.bottom, f.right, f.top, f.width, f.height})
    if (!std::isfinite(v) || v < 0.0) return false;
  // These ranges equal the ones the validator's setPlotPaperUnits, setPlotRotation and setPlotType
  // accept. Widening one side alone would let a value be set that the next load refuses, or the
  // other way round.
  return f.units >= 0 && f.units <= 2 && f.rotation >= 0 && f.rotation <= 3 && f.type >= 0 && f.type <= 5;
}
}  // namespace

// Fields: version 2; names (settings, device, medium, view, style sheet), margins (left, bottom, right,
// top), paper size, origin, flags, units, rotation, type, scale type, scale factor, custom scale, window
// corners (version 1 has no window).
OdResult OdDbPlotSettings::dwgInFields(OdDbDwgFiler* filer) {
  // The base class's data comes first in the stream, and the reads that follow must keep exactly
  // the order of the writes in dwgOutFields, since the binary form carries no tags to tell the
  // fields apart.
  OdResult r = OdDbObject::dwgInFields(filer);
  if (r != eOk) return r;
  const OdInt16 version = filer->rdInt16();
  // An unknown version is refused before any field is read, because its layout in the stream
  // cannot be known.
  if (version < 1 || version > 2) return eMakeMeProxy;
  // Everything is read into a local record and assigned to m_ps only at the end, so a failed or
  // refused read leaves the plot settings as they were.
  Fields f;
  f.settingsName = filer->rdString();
  f.cfgName = filer->rdString();
  f.mediaName = filer->rdString();
  f.viewName = filer->rdString();
  f.styleSheet = filer->rdString();
  f.left = filer->rdDouble();
  f.bottom = filer->rdDouble();
  f.right = filer->rdDouble();
  f.top = filer->rdDouble();
  f.width = filer->rdDouble();
  f.height = filer->rdDouble();
  f.origin = filer->rdPoint2d();
  f.flags = filer->rdInt16();
  f.units = filer->rdInt16();
  f.rotation = filer->rdInt16();
  f.type = filer->rdInt16();
  f.scaleType = filer->rdInt16();
  f.scaleFactor = filer->rdDouble();
  f.numerator = filer->rdDouble();
  f.denominator = filer->rdDouble();
  // A version 1 record leaves both corners at the defaults of Fields. A field added later needs a
  // higher version, a test like this one and a place after the existing reads.
  if (version >= 2) {
    f.windowMin = filer->rdPoint2d();
    f.windowMax = filer->rdPoint2d();
  }
  // The filer's status is looked at once, after all reads. It goes before saneFields so that a
  // stream that failed part way reports the filer's own error, not eInvalidInput for whatever
  // values came out.
  if (filer->filerStatus() != eOk) return filer->filerStatus();
  if (!saneFields(f)) return eInvalidInput;
  m_ps = f;
  return eOk;
}
void OdDbPlotSettings::dwgOutFields(OdDbDwgFiler* filer) const {
  OdDbObject::dwgOutFields(filer);
  // This is the number dwgInFields branches on. Writing always uses the newest form, so a version
  // 1 record becomes version 2 when it is saved again.
  writeVersion(filer, 2);
  const Fields& f = m_ps;
  filer->wrString(f.settingsName);
  filer->wrString(f.cfgName);
  filer->wrString(f.mediaName);
  filer->wrString(f.viewName);
  filer->wrString(f.styleSheet);
  filer->wrDouble(f.left);
  filer->wrDouble(f.bottom);
  filer->wrDouble(f.right);
  filer->wrDouble(f.top);
  filer->wrDouble(f.width);
  filer->wrDouble(f.height);
  filer->wrPoint2d(f.origin);
  filer->wrInt16(f.flags);
  filer->wrInt16(f.units);
  filer->wrInt16(f.rotation);
  filer->wrInt16(f.type);
  filer->wrInt16(f.scaleType);
  filer->wrDouble(f.scaleFactor);
  filer->wrDouble(f.numerator);
  filer->wrDouble(f.denominator);
  filer->wrPoint2d(f.windowMin);
  filer->wrPoint2d(f.windowMax);
}

void OdDbPlotSettings::dxfOutFields(OdDbDxfFiler* filer) const {
  OdDbObject::dxfOutFields(filer);
  const Fields& f = m_ps;
  // The marker separates this section from that of a derived class. OdDbLayout reuses codes: group
  // 1 is the settings name here and the layout name after its own marker, and 70 and 76 occur in
  // both sections.
  filer->wrSubclassMarker(OdString(u"AcDbPlotSettings"));
  filer->wrString(1, f.settingsName);
  filer->wrString(2, f.cfgName);
  filer->wrString(4, f.mediaName);
  filer->wrString(6, f.viewName);
  filer->wrDouble(40, f.left);
  filer->wrDouble(41, f.bottom);
  filer->wrDouble(42, f.right);
  filer->wrDouble(43, f.top);
  filer->wrDouble(44, f.width);
  filer->wrDouble(45, f.height);
  filer->wrDouble(46, f.origin.x);
  filer->wrDouble(47, f.origin.y);
  filer->wrDouble(48, f.windowMin.x);
  filer->wrDouble(49, f.windowMin.y);
  filer->wrDouble(140, f.windowMax.x);
  filer->wrDouble(141, f.windowMax.y);
  filer->wrDouble(142, f.numerator);
  filer->wrDouble(143, f.denominator);
  filer->wrInt16(70, f.flags);
  filer->wrInt16(72, f.units);
  filer->wrInt16(73, f.rotation);
  filer->wrInt16(74, f.type);
  // The order differs from the binary form, which costs nothing: dxfInFields picks each value by
  // its group code and not by its position.
  filer->wrString(7, f.styleSheet);
  filer->wrInt16(75, f.scaleType);
  // Groups 76, 77, 78, 148 and 149 go out as constants because the class keeps no values for them.
  // Reading drops them, so what another program stored there does not survive a load and save.
  filer->wrInt16(76, 0);
  filer->wrInt16(77, 2);
  filer->wrInt16(78, 300);
  filer->wrDouble(147, f.scaleFactor);
  filer->wrDouble(148, 0.0);
  filer->wrDouble(149, 0.0);
}

OdResult OdDbPlotSettings::dxfInFields(OdDbDxfFiler* filer) {
  OdResult r = OdDbObject::dxfInFields(filer);
  if (r != eOk) return r;
  if (!filer->atSubclassData(OdString(u"AcDbPlotSettings"))) return eBadDxfSequence;
  // A group that is missing from the file leaves the default of Fields in place, so an absent
  // group is no error. As in the binary reader, m_ps is replaced only after the checks pass.
  Fields f;
  while (!filer->atEOF()) {
    const int code = filer->nextItem();
    if (code == 100) {
      // Group 100 opens the next subclass section. It is put back so that the derived class still
      // finds its marker: OdDbLayout::dxfInFields calls atSubclassData right after this method
      // returns, and would report eBadDxfSequence if the marker had been consumed.
      filer->pushBackItem();
      break;
    }
    switch (code) {
      case 1: f.settingsName = filer->rdString(); break;
      case 2: f.cfgName = filer->rdString(); break;
      case 4: f.mediaName = filer->rdString(); break;
      case 6: f.viewName = filer->rdString(); break;
      case 7: f.styleSheet = filer->rdString(); break;
      case 40: f.left = filer->rdDouble(); break;
      case 41: f.bottom = filer->rdDouble(); break;
      case 42: f.right = filer->rdDouble(); break;
      case 43: f.top = filer->rdDouble(); break;
      case 44: f.width = filer->rdDouble(); break;
      case 45: f.height = filer->rdDouble(); break;
      case 46: f.origin.x = filer->rdDouble(); break;
      case 47: f.origin.y = filer->rdDouble(); break;
      case 48: f.windowMin.x = filer->rdDouble(); break;
      case 49: f.windowMin.y = filer->rdDouble(); break;
      case 140: f.windowMax.x = filer->rdDouble(); break;
      case 141: f.windowMax.y = filer->rdDouble(); break;
      case 142: f.numerator = filer->rdDouble(); break;
      case 143: f.denominator = filer->rdDouble(); break;
      case 147: f.scaleFactor = filer->rdDouble(); break;
      case 70: f.flags = filer->rdInt16(); break;
      case 72: f.units = filer->rdInt16(); break;
      case 73: f.rotation = filer->rdInt16(); break;
      case 74: f.type = filer->rdInt16(); break;
      case 75: f.scaleType = filer->rdInt16(); break;
      default: break;  // shade plot and image origin: not kept
    }
  }
  if (!saneFields(f)) return eInvalidInput;
  m_ps = f;
  return eOk;
}

// ---------------------------------------------------------------- layout

OdDbLayout::OdDbLayout() = default;
OdDbLayout::~OdDbLayout() = default;

OdString OdDbLayout::getLayoutName() const { assertReadEnabled(); return m_name; }
// Changes the name in the layout object only. The key in the layout dictionary is a separate
// string, which renameLayout keeps in step, so a layout already in a drawing should be renamed
// through the manager.
void OdDbLayout::setLayoutName(const OdString& name) {
  assertWriteEnabled();
  m_name = name;
}
int OdDbLayout::getTabOrder() const { assertReadEnabled(); return m_tabOrder; }
void OdDbLayout::setTabOrder(int order) {
  assertWriteEnabled();
  m_tabOrder = OdInt16(order);
}
OdDbObjectId OdDbLayout::getBlockTableRecordId() const { assertReadEnabled(); return m_block; }
// One half of a two-way link: the block record holds the layout's id as well. addLayout and
// linkLayoutBlocks set both sides, and deleteLayout erases the block only when both agree.
void OdDbLayout::setBlockTableRecordId(const OdDbObjectId& id) {
  assertWriteEnabled();
  m_block = id;
}

OdDbObjectId OdDbLayout::activeViewportId() const {
  assertReadEnabled();
  // Null means that no viewport was ever chosen or that the record is older than version 2. The
  // overall viewport then stands in, and the result is still null when the block has no viewport
  // at all.
  return m_activeViewport.isNull() ? overallVportId() : m_activeViewport;
}
void OdDbLayout::setActiveViewportId(const OdDbObjectId& id) {
  assertWriteEnabled();
  m_activeViewport = id;
}

OdDbObjectId OdDbDatabase::activeViewportId() const {
  // The two branches return ids of different kinds of object: with TILEMODE on, a record of the
  // viewport table, otherwise a viewport entity inside the current layout's block. A caller has to
  // cast to the type that fits the mode.
  if (getTILEMODE()) {
    OdDbViewportTablePtr table = OdDbViewportTable::cast(getViewportTableId().openObject());
    return table.isNull() ? OdDbObjectId() : table->getAt(OdString(u"*Active"));
  }
  OdDbLayoutPtr layout = OdDbLayout::cast(currentLayoutId().openObject());
  return layout.isNull() ? OdDbObjectId() : layout->activeViewportId();
}

OdDbObjectId OdDbLayout::overallVportId() const {
  assertReadEnabled();
  OdDbBlockTableRecordPtr block = OdDbBlockTableRecord::cast(m_block.openObject());
  if (block.isNull()) return OdDbObjectId();
  OdDbObjectId first;
  // Viewport number 1 wins wherever it stands in the block, and the first viewport met is only the
  // fallback. Numbers 3, 1, 2 give the second one; numbers 3, 2 give the one numbered 3. A missing
  // block or one without viewports gives null.
  for (OdDbObjectIteratorPtr it = block->newIterator(); !it->done(); it->step()) {
    OdDbViewportPtr viewport = OdDbViewport::cast(it->entity());
    if (viewport.isNull()) continue;
    if (viewport->number() == 1) return viewport->objectId();
    if (first.isNull()) first = viewport->objectId();
  }
  return first;
}

// Fields: the plot settings', then version 2; name, tab order, block record, active viewport (since 2).
OdResult OdDbLayout::dwgInFields(OdDbDwgFiler* filer) {
  OdResult r = OdDbPlotSettings::dwgInFields(filer);
  if (r != eOk) return r;
  // This version counts the layout's own part and is independent of the one the plot settings have
  // just read, so either class can add fields without touching the other.
  const OdInt16 version = filer->rdInt16();
  if (version < 1 || version > 2) return eMakeMeProxy;
  const OdString name = filer->rdString();
  const OdInt16 order = filer->rdInt16();
  const OdDbObjectId block = filer->rdSoftPointerId();
  // Version 1 has no such id in the stream, and reading one anyway would take bytes of whatever
  // follows. The null left here makes activeViewportId fall back to the overall viewport.
  const OdDbObjectId active = version >= 2 ? filer->rdSoftPointerId() : OdDbObjectId();
  if (filer->filerStatus() != eOk) return filer->filerStatus();
  m_name = name;
  m_tabOrder = order;
  m_block = block;
  m_activeViewport = active;
  return eOk;
}
void OdDbLayout::dwgOutFields(OdDbDwgFiler* filer) const {
  OdDbPlotSettings::dwgOutFields(filer);
  writeVersion(filer, 2);
  filer->wrString(m_name);
  filer->wrInt16(m_tabOrder);
  // Both ids are soft pointers: the layout refers to its block and viewport without owning them.
  // That is why deleteLayout has to erase the block and its entities itself.
  filer->wrSoftPointerId(m_block);
  filer->wrSoftPointerId(m_activeViewport);
}

void OdDbLayout::dxfOutFields(OdDbDxfFiler* filer) const {
  OdDbPlotSettings::dxfOutFields(filer);
  filer->wrSubclassMarker(OdString(u"AcDbLayout"));
  filer->wrString(1, m_name);
  // Groups written as constants from here on have no field behind them, and dxfInFields skips
  // them. The limits in groups 10 and 11 are the database's, with fixed values when the layout
  // belongs to none.
  filer->wrInt16(70, 1);
  filer->wrInt16(71, m_tabOrder);
  OdDbDatabase* db = database();
  filer->wrPoint2d(10, db ? db->getLIMMIN() : OdGePoint2d());
  filer->wrPoint2d(11, db ? db->getLIMMAX() : OdGePoint2d(12.0, 9.0));
  filer->wrPoint3d(12, OdGePoint3d());
  filer->wrPoint3d(14, OdGePoint3d());
  filer->wrPoint3d(15, OdGePoint3d());
  filer->wrDouble(146, 0.0);
  filer->wrPoint3d(13, OdGePoint3d());
  filer->wrVector3d(16, OdGeVector3d(1, 0, 0));
  filer->wrVector3d(17, OdGeVector3d(0, 1, 0));
  filer->wrInt16(76, 0);
  filer->wrObjectId(330, m_block);
  // Left out when null, and the reader's default for a missing group 331 is null too, so the
  // fallback in activeViewportId survives a round trip.
  if (!m_activeViewport.isNull()) filer->wrObjectId(331, m_activeViewport);
}

OdResult OdDbLayout::dxfInFields(OdDbDxfFiler* filer) {
  OdResult r = OdDbPlotSettings::dxfInFields(filer);
  if (r != eOk) return r;
  // The reads start only behind this marker, so codes 1 and 330 can mean the layout's name and
  // block here even though the same codes may carry something else earlier in the object.
  if (!filer->atSubclassData(OdString(u"AcDbLayout"))) return eBadDxfSequence;
  OdString name;
  OdInt16 order = 0;
  OdDbObjectId block, active;
  while (!filer->atEOF()) {
    switch (filer->nextItem()) {
      case 1: name = filer->rdString(); break;
      case 71: order = filer->rdInt16(); break;
      case 330: block = filer->rdObjectId(); break;
      case 331: active = filer->rdObjectId(); break;
      default: break;
    }
  }
  m_name = name;
  m_tabOrder = order;
  m_block = block;
  m_activeViewport = active;
  return eOk;
}

// ---------------------------------------------------------------- layout manager

OdDbLayoutManagerReactor::~OdDbLayoutManagerReactor() = default;
// Every notice has an empty default, so a reactor overrides just the ones it wants.
void OdDbLayoutManagerReactor::layoutCreated(const OdString&, const OdDbObjectId&) {}
void OdDbLayoutManagerReactor::layoutToBeRemoved(const OdString&, const OdDbObjectId&) {}
void OdDbLayoutManagerReactor::layoutRemoved(const OdString&, const OdDbObjectId&) {}
void OdDbLayoutManagerReactor::layoutToBeRenamed(const OdString&, const OdString&, const OdDbObjectId&) {}
void OdDbLayoutManagerReactor::layoutRenamed(const OdString&, const OdString&, const OdDbObjectId&) {}
void OdDbLayoutManagerReactor::layoutSwitched(const OdString&, const OdDbObjectId&) {}

OdDbLayoutManager::~OdDbLayoutManager() = default;

void OdDbLayoutManager::addReactor(OdDbLayoutManagerReactor* reactor) {
  if (!reactor) return;
  // A reactor is registered once at most, so it hears each event once and a single removeReactor
  // is enough to drop it. The manager keeps a plain pointer and does not own it: a reactor has to
  // be removed before it is destroyed.
  for (auto* r : m_reactors)
    if (r == reactor) return;
  m_reactors.append(reactor);
}
void OdDbLayoutManager::removeReactor(OdDbLayoutManagerReactor* reactor) {
  for (unsigned i = 0; i < m_reactors.size(); ++i)
    if (m_reactors[i] == reactor) {
      m_reactors.removeAt(i);
      return;
    }
}

namespace {
// A database without the dictionary raises an OdError rather than returning a code, so the manager
// methods that return OdResult can still throw. The caller chooses the mode and should let go of
// the pointer before reactors are told.
OdDbDictionaryPtr layoutDictionary(OdDbDatabase* db, OdDb::OpenMode mode) {
  OdDbDictionaryPtr d = OdDbDictionary::cast(db->getLayoutDictionaryId().openObject(mode));
  if (d.isNull()) throw OdError(eNotInitializedYet, OdString(u"Database without a layout dictionary"));
  return d;
}

OdDbObjectId addLayout(OdDbDictionary* dict, const OdString& name, int order, const OdDbObjectId& block,
                       bool model) {
  OdDbLayoutPtr layout = OdDbLayout::createObject();
  layout->setLayoutName(name);
  layout->setTabOrder(order);
  layout->setBlockTableRecordId(block);
  layout->setModelType(model);
  // The layout gets its id only by entering the dictionary, so this must come before the block can
  // be told which layout it belongs to. The dictionary has to be open for writing.
  const OdDbObjectId id = dict->setAt(name, layout);
  // Closes the two-way link: the layout already names the block, and now the block names the
  // layout.
  OdDbBlockTableRecordPtr btr = block.safeOpenObject(OdDb::kForWrite);
  btr->setLayoutId(id);
  return id;
}
}  // namespace

namespace {
// The paper space moves to another paper layout's block: the blocks swap names, so "*Paper_Space" (which
// the database's paper space is found by) names the taking block and the old one keeps a name of its own.
void givePaperSpaceTo(OdDbDatabase* db, const OdDbObjectId& takingId) {
  // Must not be called with the block that already is the paper space. setCurrentLayout tests for
  // that, and deleteLayout passes the block of another layout.
  OdDbBlockTablePtr blocks = db->getBlockTableId().safeOpenObject(OdDb::kForWrite);
  OdDbBlockTableRecordPtr gone = db->getPaperSpaceId().safeOpenObject(OdDb::kForWrite);
  OdDbBlockTableRecordPtr taking = takingId.safeOpenObject(OdDb::kForWrite);
  const OdString freed = taking->getName();
  OdString parked;
  // A third name is needed because two records of one table cannot share a name even for a moment.
  // With "*Paper_Space0" taking over, the old block goes to "*Paper_Space_Removed0", the taking
  // block becomes "*Paper_Space", and the old block then ends as "*Paper_Space0".
  for (int n = 0;; ++n) {
    parked = OdString(u"*Paper_Space_Removed") + OdString().format(u"%d", n);
    if (!blocks->has(parked)) break;
  }
  gone->setName(parked);
  taking->setName(OdString(u"*Paper_Space"));
  gone->setName(freed);
  // The database still has the old block as its paper space until the standard ids are looked up
  // again by name. Without this, getPaperSpaceId would keep answering with the block that has just
  // been renamed.
  db->resolveStandardIds();
}
}  // namespace

namespace {
// A new empty sheet: "*Paper_Space" and the first free number from `next` on, which then names the one
// after it. A caller that makes many sheets keeps `next`, so that each name costs a lookup or so.
OdDbObjectId addPaperBlock(OdDbDatabase* db, int& next) {
  OdDbBlockTablePtr blocks = db->getBlockTableId().safeOpenObject(OdDb::kForWrite);
  OdString blockName;
  // Example: with numbers 0 and 1 taken and next at 0, the loop stops at 2, the block is
  // "*Paper_Space2" and the caller's next becomes 3.
  for (;; ++next) {
    blockName = OdString(u"*Paper_Space") + OdString().format(u"%d", next);
    if (!blocks->has(blockName)) break;
  }
  ++next;
  OdDbBlockTableRecordPtr btr = OdDbBlockTableRecord::createObject();
  btr->setName(blockName);
  return blocks->add(btr);
}
}  // namespace

// Works in two modes. Without repair, as ensureLayouts calls it, the layouts' own block ids are
// left alone and only the blocks' references back are put right. With repair, a layout whose block
// is unusable is also given another one, and the outcome is reported through warn. A database
// without a layout dictionary is left untouched.
void kitdb::linkLayoutBlocks(OdDbDatabase* db, const LayoutBlockRepair* repair) {
  OdDbDictionaryPtr dict = OdDbDictionary::cast(db->getLayoutDictionaryId().openObject());
  if (dict.isNull()) return;
  const OdDbObjectId model = db->getModelSpaceId();
  // Serves two ends: a block found here is already taken, so no two layouts share one, and the
  // stored name lets the message say whose it is.
  std::map<OdDbObjectId, OdString> owners;  // block, the name of the layout that has it
  int nextSheet = 0;
  auto pointedBack = [&](const OdDbObjectId& layout) {
    return repair && repair->pointedBack ? repair->pointedBack(layout) : OdDbObjectId();
  };
  // Whether `id` may be the block of `layout`: the model space is the model layout's alone and the model
  // layout's only block; a reader's paper layout takes a sheet (a block that names it back or is named as
  // sheets are), never a user's block, which deleting the layout would erase under its inserts.
  auto free = [&](const OdDbObjectId& id, const OdDbObjectId& layout, bool modelLayout) {
    // An id that is null, or that is not a block record, fails the cast and is refused here. So is
    // any block an earlier layout in the loop has claimed, which is why the order of claims below
    // matters.
    OdDbBlockTableRecordPtr btr = OdDbBlockTableRecord::cast(id.openObject());
    if (btr.isNull() || owners.count(id)) return false;
    if (modelLayout || id == model) return modelLayout && id == model;
    // Twelve characters is the length of "*Paper_Space", so "*Paper_Space" itself and
    // "*PAPER_SPACE7" both count as sheets, while "TitleBlock" does not unless it names this
    // layout back. Without repair any unclaimed block other than the model space will do.
    return !repair || btr->getName().left(12).iCompare(u"*Paper_Space") == 0 || pointedBack(layout) == id;
  };
  // A reader's layouts whose block names them back claim first: a second claim on that block is the broken one.
  std::vector<OdDbObjectId> order;
  // Must be known for the whole dictionary before the main loop starts, since the fallback that
  // recognises a model layout by its block may apply only when no layout anywhere is flagged or
  // named so.
  bool anyModel = false;  // a layout flagged or named Model
  for (OdDbDictionaryIteratorPtr it = dict->newIterator(); !it->done(); it->next()) {
    order.push_back(it->objectId());
    if (OdDbLayoutPtr layout = OdDbLayout::cast(it->objectId().openObject()); !layout.isNull())
      anyModel = anyModel || layout->modelType() || layout->getLayoutName().iCompare(u"Model") == 0;
  }
  if (repair && repair->pointedBack)
    std::stable_partition(order.begin(), order.end(), [&](const OdDbObjectId& id) {
      // Example: layouts A and B both name block X, and X names B. B is moved ahead and keeps X,
      // and A, coming second, is the one repaired. The partition is stable, so the dictionary's
      // order holds within both groups.
      OdDbLayoutPtr layout = OdDbLayout::cast(id.openObject());
      return !layout.isNull() && pointedBack(id) == layout->getBlockTableRecordId();
    });
  // A file of many broken layouts is told of in one line: the count and the first.
  int repaired = 0;
  OdString firstRepair;
  for (const OdDbObjectId& id : order) {
    OdDbLayoutPtr layout = OdDbLayout::cast(id.openObject());
    if (layout.isNull()) continue;
    // Writers leave the model flag off: the name "Model" is the model layout's alone. Where no layout is
    // flagged or named so, the one the file's model space names back is.
    const bool modelLayout = layout->modelType() || layout->getLayoutName().iCompare(u"Model") == 0 ||
                             (!anyModel && pointedBack(id) == model);
    OdDbObjectId block = layout->getBlockTableRecordId();
    if (!free(block, id, modelLayout)) {
      // Without repair the layout is skipped completely: it claims no block, and no block's
      // reference is changed on its account.
      if (!repair) continue;
      OdString text = OdString(u"Layout \"") + layout->getLayoutName() + OdString(u"\": group 330 names ");
      OdDbBlockTableRecordPtr named = OdDbBlockTableRecord::cast(block.openObject());
      if (named.isNull()) text += OdString(u"no block record");
      else if (block == model) text += OdString(u"the model space");
      else if (owners.count(block)) text += OdString(u"the block record of layout \"") + owners[block] + OdString(u"\"");
      else
        text += OdString(u"the block record \"") + named->getName() +
                OdString(modelLayout ? u"\", not the model space" : u"\", not a sheet");
      // The record was opened only for the message. It is let go here so that it is not held open
      // while other blocks are added and changed below.
      named.release();
      // The replacements are tried from best evidence to none: the block that names this layout,
      // then the model space, then a new empty sheet. The second can succeed only for a model
      // layout, because free refuses the model space to all others.
      if (const OdDbObjectId back = pointedBack(id); free(back, id, modelLayout)) {
        block = back;
        text += OdString(u", the block record whose group 340 names the layout taken");
      } else if (free(model, id, modelLayout)) {
        block = model;
        text += OdString(u", the model space taken");
      } else {
        // nextSheet lives across the whole loop, so a file with many broken layouts does not
        // search the sheet numbers from 0 again for each of them.
        block = addPaperBlock(db, nextSheet);
        text += OdString(u", an empty block record of its own given");
      }
      // Opened for reading until now and upgraded only when something changes, so layouts that are
      // in order are not written to.
      layout->upgradeOpen();
      layout->setBlockTableRecordId(block);
      if (++repaired == 1) firstRepair = text;
    }
    // The claim is recorded after any replacement, so later layouts are tested against the block
    // this one really ended up with.
    owners[block] = layout->getLayoutName();
    OdDbBlockTableRecordPtr btr = block.safeOpenObject();
    // Comparing first keeps an intact drawing unmodified, which matters because ensureLayouts runs
    // this pass on each lookup and count.
    if (btr->getLayoutId() != id) {
      btr->upgradeOpen();
      btr->setLayoutId(id);
    }
  }
  // repaired can be above zero only when repair is set, so the second test is never reached with a
  // null repair.
  if (repaired == 0 || !repair->warn) return;
  repair->warn(repaired == 1 ? firstRepair
                             : OdString().format(u"Layouts repaired: %d; the first: ", repaired) + firstRepair);
}

void OdDbLayoutManager::ensureLayouts(OdDbDatabase* db) {
  if (!db) throw OdError(eNullObjectPointer);
  // Linking comes before the test for an empty dictionary, so drawings that already have layouts
  // get their blocks' references mended too. With an empty dictionary the pass finds nothing, and
  // addLayout links the two standard layouts itself.
  kitdb::linkLayoutBlocks(db);
  OdDbDictionaryPtr dict = layoutDictionary(db, OdDb::kForRead);
  if (dict->numEntries() > 0) return;
  dict->upgradeOpen();
  // The names and orders made here are the ones getActiveLayoutName answers with for a drawing
  // that has no layouts yet, so the two places must change together. A missing space simply gets
  // no layout.
  if (!db->getModelSpaceId().isNull()) addLayout(dict, OdString(u"Model"), 0, db->getModelSpaceId(), true);
  if (!db->getPaperSpaceId().isNull()) addLayout(dict, OdString(u"Layout1"), 1, db->getPaperSpaceId(), false);
}

OdResult OdDbLayoutManager::createLayout(OdDbDatabase* db, const OdString& name, OdDbObjectId* layoutId,
                                         OdDbObjectId* blockId) {
  if (!db) return eNullObjectPointer;
  if (name.isEmpty()) return eInvalidInput;
  ensureLayouts(db);
  // The comparison ignores case, so "plan" is refused when "Plan" exists. The ensureLayouts call
  // before it means "Model" and "Layout1" are already taken even in a drawing that had no layouts.
  if (!findLayoutNamed(db, name).isNull()) return eDuplicateKey;
  OdDbObjectId layout, block;
  {
    // The inner scope ends before the reactors are called, so the dictionary is no longer open for
    // writing here when one of them looks up or creates a layout.
    OdDbDictionaryPtr dict = layoutDictionary(db, OdDb::kForWrite);
    int order = 0;
    // The new tab goes after all the others: existing orders 0, 1 and 4 give 5. Gaps are not
    // filled.
    for (OdDbDictionaryIteratorPtr it = dict->newIterator(); !it->done(); it->next())
      if (OdDbLayoutPtr l = OdDbLayout::cast(it->objectId().openObject()); !l.isNull())
        order = std::max(order, l->getTabOrder() + 1);
    int first = 0;
    block = addPaperBlock(db, first);
    layout = addLayout(dict, name, order, block, false);
  }
  if (layoutId) *layoutId = layout;
  if (blockId) *blockId = block;
  // A copy: a reactor may remove itself while told.
  const OdArray<OdDbLayoutManagerReactor*> reactors = m_reactors;
  for (auto* r : reactors) r->layoutCreated(name, layout);
  return eOk;
}

OdResult OdDbLayoutManager::cloneLayout(OdDbDatabase* db, const OdDbLayout* source, const OdString& newName,
                                        int, OdDbObjectId* layoutId) {
  if (!db) return eNullObjectPointer;
  // The source itself may belong to another database; only the new layout has to go into db.
  if (!source || newName.isEmpty()) return eInvalidInput;
  OdDbObjectId layout, block;
  // Reactors hear layoutCreated inside this call, when the copy still has default plot settings
  // and an empty block. The settings and entities arrive afterwards.
  const OdResult created = createLayout(db, newName, &layout, &block);
  if (created != eOk) return created;
  {
    OdDbLayoutPtr copy = layout.safeOpenObject(OdDb::kForWrite);
    // copyPlotSettings is used and not copyFrom, because copyFrom between two layouts copies the
    // whole object, including the name and the block reference that createLayout has just set up.
    copy->copyPlotSettings(source);
  }
  OdDbObjectIdArray entities;
  // The ids are collected in full before cloning starts, so the block is not being iterated while
  // objects are created. A source without a block record gives an empty list, and the copy stays
  // an empty sheet.
  if (OdDbBlockTableRecordPtr from = OdDbBlockTableRecord::cast(source->getBlockTableRecordId().openObject());
      !from.isNull())
    for (OdDbObjectIteratorPtr it = from->newIterator(); !it->done(); it->step()) entities.append(it->objectId());
  if (!entities.isEmpty()) {
    OdDbIdMapping mapping;
    // deepCloneObjects works within one database, while wblockCloneObjects carries objects across.
    // With kDrcIgnore, records such as layers that db already has under the same name are kept and
    // not replaced by the source's.
    OdDbDatabase* from = source->getBlockTableRecordId().database();
    if (from == db)
      db->deepCloneObjects(entities, block, mapping);
    else
      db->wblockCloneObjects(entities, block, mapping, OdDb::kDrcIgnore);
  }
  if (layoutId) *layoutId = layout;
  return eOk;
}

OdResult OdDbLayoutManager::deleteLayout(OdDbDatabase* db, const OdString& name) {
  if (!db) return eNullObjectPointer;
  const OdDbObjectId id = findLayoutNamed(db, name);
  if (id.isNull()) return eKeyNotFound;
  OdDbLayoutPtr layout = id.safeOpenObject();
  if (layout->modelType()) return eNotApplicable;
  // The paper layout that takes over the drawing's paper space when this one holds it: next in tab order.
  OdDbObjectId heir;
  int paperLayouts = 0, heirOrder = 0;
  {
    OdDbDictionaryPtr dict = layoutDictionary(db, OdDb::kForRead);
    for (OdDbDictionaryIteratorPtr it = dict->newIterator(); !it->done(); it->next()) {
      OdDbLayoutPtr l = OdDbLayout::cast(it->objectId().openObject());
      // The model layout can neither inherit the paper space nor count towards the paper layouts
      // that must remain.
      if (l.isNull() || l->modelType()) continue;
      ++paperLayouts;
      if (it->objectId() == id) continue;
      const int order = l->getTabOrder();
      // Picks the nearest tab after the deleted one, or the nearest before it if there is none
      // after. Deleting tab 2 among 1, 4, 3 takes 1, then 4 because it lies after, then 3 because
      // it is nearer. Deleting tab 3 among 1 and 2 ends with 2.
      const bool after = order > layout->getTabOrder(), heirAfter = heirOrder > layout->getTabOrder();
      if (heir.isNull() || (after && (!heirAfter || order < heirOrder)) || (!after && !heirAfter && order > heirOrder)) {
        heir = it->objectId();
        heirOrder = order;
      }
    }
  }
  // The count includes the layout being deleted, so below 2 means it is the last sheet. From here
  // on an heir exists, which the takeover below depends on.
  if (paperLayouts < 2) return eNotApplicable;
  // Name and block id are copied while the layout is still whole, as the later notices and the
  // block's removal need them after it changes.
  const OdString layoutName = layout->getLayoutName();
  const OdDbObjectId blockId = layout->getBlockTableRecordId();
  const OdArray<OdDbLayoutManagerReactor*> reactors = m_reactors;
  // Sent only after the refusals above, so a reactor is not told of a removal that is then turned
  // down with an error code. The same copy of the list serves the later notices too.
  for (auto* r : reactors) r->layoutToBeRemoved(layoutName, id);
  // A block the layout does not own stays: a broken file's layout may name the model space or another's sheet.
  bool ownsBlock = false;
  if (OdDbBlockTableRecordPtr btr = OdDbBlockTableRecord::cast(blockId.openObject()); !btr.isNull())
    ownsBlock = blockId != db->getModelSpaceId() && btr->getLayoutId() == id;
  // Must be worked out before givePaperSpaceTo, after which the database's paper space is the
  // heir's block and this comparison would come out false.
  const bool heldPaperSpace = ownsBlock && blockId == db->getPaperSpaceId();
  // With TILEMODE on the user is in the model tab, so handing the paper space over changes no
  // visible layout and no layoutSwitched is sent.
  const bool switched = heldPaperSpace && !db->getTILEMODE();
  OdString heirName;
  if (heldPaperSpace) {
    OdDbLayoutPtr next = heir.safeOpenObject();
    heirName = next->getLayoutName();
    // The heir takes over before the old block is erased, so the database is at no point left with
    // an erased paper space.
    givePaperSpaceTo(db, next->getBlockTableRecordId());
  }
  if (OdDbBlockTableRecordPtr btr = OdDbBlockTableRecord::cast(blockId.openObject(OdDb::kForWrite));
      ownsBlock && !btr.isNull()) {
    // The entities are erased one by one before the record that holds them, since nothing else in
    // this method would mark them as gone.
    for (OdDbObjectIteratorPtr it = btr->newIterator(); !it->done(); it->step())
      if (OdDbObjectPtr e = it->objectId().openObject(OdDb::kForWrite); !e.isNull()) e->erase(true);
    btr->erase(true);
  }
  {
    OdDbDictionaryPtr dict = layoutDictionary(db, OdDb::kForWrite);
    // The entry goes first, so the dictionary does not keep a key leading to an erased layout.
    dict->remove(id);
  }
  layout->upgradeOpen();
  layout->erase(true);
  // Released before the notices, so that a reactor does not meet an object still open for writing.
  layout.release();
  for (auto* r : reactors) r->layoutRemoved(layoutName, id);
  // Follows layoutRemoved, so when a reactor hears that the heir is current, the old layout is
  // already gone from the dictionary.
  if (switched)
    for (auto* r : reactors) r->layoutSwitched(heirName, heir);
  return eOk;
}

OdResult OdDbLayoutManager::renameLayout(OdDbDatabase* db, const OdString& oldName, const OdString& newName) {
  if (!db) return eNullObjectPointer;
  const OdDbObjectId id = findLayoutNamed(db, oldName);
  if (id.isNull()) return eKeyNotFound;
  if (newName.isEmpty()) return eInvalidInput;
  const OdDbObjectId other = findLayoutNamed(db, newName);
  // Finding the layout itself is allowed. This lets "plan" be renamed to "Plan", which the
  // case-blind search would otherwise report as a duplicate.
  if (!other.isNull() && other != id) return eDuplicateKey;
  OdDbLayoutPtr layout = id.safeOpenObject(OdDb::kForWrite);
  if (layout->modelType()) return eNotApplicable;
  const OdString was = layout->getLayoutName();
  // An exact match, case included, is a success without any notice or write.
  if (was == newName) return eOk;
  const OdArray<OdDbLayoutManagerReactor*> reactors = m_reactors;
  for (auto* r : reactors) r->layoutToBeRenamed(was, newName, id);
  // The dictionary's key follows the layout's name: a reader finds the layout under either.
  OdDbDictionaryPtr dict = layoutDictionary(db, OdDb::kForWrite);
  OdString key;
  // The key is looked up by object id and not by the old name, because in a file the key and the
  // layout's own name may differ. Both are the new name afterwards.
  for (OdDbDictionaryIteratorPtr it = dict->newIterator(); !it->done(); it->next())
    if (it->objectId() == id) key = it->name();
  if (!key.isEmpty()) dict->setName(key, newName);
  dict.release();
  layout->setLayoutName(newName);
  layout.release();
  for (auto* r : reactors) r->layoutRenamed(was, newName, id);
  return eOk;
}

OdResult OdDbLayoutManager::setCurrentLayout(OdDbDatabase* db, const OdString& name) {
  if (!db) return eNullObjectPointer;
  const OdDbObjectId id = findLayoutNamed(db, name);
  if (id.isNull()) return eKeyNotFound;
  // Choosing the layout that is already current succeeds silently, and reactors hear nothing.
  if (id == db->currentLayoutId()) return eOk;
  OdDbLayoutPtr layout = id.safeOpenObject();
  const OdString layoutName = layout->getLayoutName();
  const OdDbObjectId block = layout->getBlockTableRecordId();
  const bool model = layout->modelType();
  // Everything needed has been copied out. The layout is closed before the block names and the
  // mode change underneath it.
  layout.release();
  // A switch to the model leaves the paper space with the sheet that had it. Going from there back
  // to that sheet needs only TILEMODE; going to another one moves the name "*Paper_Space" first,
  // so whoever is told of the TILEMODE change already finds the right block.
  if (!model && block != db->getPaperSpaceId()) givePaperSpaceTo(db, block);
  // The header's notices tell the drawing's reactors of the space; the switch itself follows.
  if (db->getTILEMODE() != model) db->setTILEMODE(model);
  const OdArray<OdDbLayoutManagerReactor*> reactors = m_reactors;
  for (auto* r : reactors) r->layoutSwitched(layoutName, id);
  return eOk;
}

OdString OdDbLayoutManager::getActiveLayoutName(OdDbDatabase* db) {
  if (!db) return OdString();
  // A read gives a drawing no layouts: before it has any, its current one is a standard one.
  OdDbLayoutPtr layout = OdDbLayout::cast(db->currentLayoutId().openObject());
  if (!layout.isNull()) return layout->getLayoutName();
  return OdString(db->getTILEMODE() ? u"Model" : u"Layout1");
}

OdDbObjectId OdDbLayoutManager::findLayoutNamed(OdDbDatabase* db, const OdString& name) {
  if (!db) return OdDbObjectId();
  // A lookup can therefore write: in a drawing without layouts it creates the standard ones, and
  // in others it may mend the blocks' references.
  ensureLayouts(db);
  OdDbDictionaryPtr dict = layoutDictionary(db, OdDb::kForRead);
  // Compares each layout's own name, ignoring case, and not the dictionary key, so a layout whose
  // key differs is still found by the name a user sees. The first match is returned, or null if
  // there is none.
  for (OdDbDictionaryIteratorPtr it = dict->newIterator(); !it->done(); it->next())
    if (OdDbLayoutPtr l = OdDbLayout::cast(it->objectId().openObject());
        !l.isNull() && l->getLayoutName().iCompare(name.c_str()) == 0)
      return it->objectId();
  return OdDbObjectId();
}

int OdDbLayoutManager::countLayouts(OdDbDatabase* db) {
  if (!db) return 0;
  ensureLayouts(db);
  // Counts the entries of the dictionary, the model layout included.
  return int(layoutDictionary(db, OdDb::kForRead)->numEntries());
}

// ---------------------------------------------------------------- validator

OdDbPlotSettingsValidator::OdDbPlotSettingsValidator() = default;
OdDbPlotSettingsValidator::~OdDbPlotSettingsValidator() = default;

namespace {
typedef OdDbPlotSettingsValidatorPE::psvPaperInfo Paper;

OdDbPlotSettingsValidatorPEPtr extensionOf(const OdDbPlotSettingsValidator* v) {
  // The lists of devices, media and style sheets come from an extension registered for the
  // validator. The cast gives null when there is none, and the methods that need a list then
  // answer eNotApplicable, while the plain field setters work without it.
  return OdDbPlotSettingsValidatorPE::cast(v);
}
bool sameText(const OdString& a, const OdString& b) { return a.iCompare(b.c_str()) == 0; }
bool isNoDevice(const OdString& name) { return sameText(name, OdString(u"None")) || sameText(name, OdString(u"none_device")); }

// Millimetres in one paper unit: the plot reads pixels as millimetres.
double mmPer(int units) { return units == OdDbPlotSettings::kInches ? 25.4 : 1.0; }

// New paper units keep the plot's size: the custom scale, read in paper units, keeps its numerator and
// takes its denominator over (1 mm = 100 units becomes 1 inch = 2540 units). A standard scale is a ratio
// of whatever units the paper has and stays the one chosen; the origin, margins and paper are millimetres.
void changeUnits(OdDbPlotSettings::Fields& f, int units) {
  // Multiplies by the new unit's millimetres over the old one's, so units must be assigned after
  // this line. Going back from inches, 2540 * 1 / 25.4 gives 100 again; between millimetres and
  // pixels the factor is 1 and nothing changes.
  f.denominator *= mmPer(units) / mmPer(f.units);
  f.units = OdInt16(units);
}

// The paper in millimetres. Another paper brings its own units, so that an inch paper taken into a
// millimetre layout is asked and shown in inches (and back); the paper the settings already have keeps
// the units they were given.
void takePaper(OdDbPlotSettings::Fields& f, const Paper& p) {
  // Host papers may be measured in inches (units 0), while the record is always in millimetres: an
  // 8.5 by 11 inch paper is stored as 215.9 by 279.4, with its margins scaled the same way.
  const double k = p.units == 0 ? 25.4 : 1.0;
  // Has to run before mediaName is overwritten below, or the paper would always look like the one
  // already chosen and the units would never follow it.
  if (!sameText(f.mediaName, p.canonicalName) && p.units >= OdDbPlotSettings::kInches &&
      p.units <= OdDbPlotSettings::kPixels)
    changeUnits(f, p.units);
  f.mediaName = p.canonicalName;
  f.width = p.w * k;
  f.height = p.h * k;
  f.left = p.left * k;
  f.top = p.top * k;
  f.right = p.right * k;
  f.bottom = p.bottom * k;
}

OdResult mediaOf(OdDbPlotSettingsValidatorPE* pe, const OdString& device, OdArray<Paper>& media) {
  media.clear();
  // Having no device is a valid state with an empty list, not an error, and the host is not asked
  // about it.
  if (isNoDevice(device)) return eOk;
  return pe->getMediaList(device, media);
}
// The result points into the array passed in, so it is valid only as long as that array lives
// unchanged. The callers keep the list in the same scope as the pointer.
const Paper* findPaper(const OdArray<Paper>& media, const OdString& name) {
  for (const Paper& p : media)
    if (sameText(p.canonicalName, name)) return &p;
  return nullptr;
}
}  // namespace

OdResult OdDbPlotSettingsValidator::setPlotCfgName(OdDbPlotSettings* ps, const OdString& device,
                                                   const OdString& media) {
  if (!ps) return eNullObjectPointer;
  OdDbPlotSettingsValidatorPEPtr pe = extensionOf(this);
  if (pe.isNull()) return eNotApplicable;
  // The device as the host lists it.
  OdString spelled = device;
  // The "no device" names are accepted without being on the host's list. Any other name has to
  // match an entry, ignoring case, and the first match's spelling is the one stored, so later
  // comparisons and files see the host's form.
  if (!isNoDevice(device)) {
    OdArray<OdString> devices;
    pe->getDeviceList(devices);
    bool known = false;
    for (const OdString& d : devices)
      if (!known && sameText(d, device)) {
        spelled = d;
        known = true;
      }
    if (!known) return eInvalidInput;
  }
  OdArray<Paper> list;
  if (mediaOf(pe, spelled, list) != eOk) return eInvalidInput;
  const Paper* chosen = nullptr;
  // A medium asked for by name must exist for the device. The one exception is "none_user_media"
  // together with no device, where the list is empty and chosen stays null.
  if (!media.isEmpty()) {
    chosen = findPaper(list, media);
    if (!chosen && !(isNoDevice(spelled) && sameText(media, OdString(u"none_user_media")))) return eInvalidInput;
  }
  // Without a request, the device's default medium is taken, and if the host names none or names
  // one that is not listed, the first on the list. chosen is still null after this only when the
  // list is empty.
  if (!chosen) {
    OdString defaultMedia;
    if (!list.isEmpty() && pe->getDefaultMedia(spelled, defaultMedia) == eOk) chosen = findPaper(list, defaultMedia);
    if (!chosen && !list.isEmpty()) chosen = &list[0];
  }
  // All refusals lie above this line, so a failed call leaves both device and medium unchanged.
  ps->assertWriteEnabled();
  ps->m_ps.cfgName = spelled;
  if (chosen) {
    takePaper(ps->m_ps, *chosen);
  } else {
    // A device without media (or none at all) keeps the paper's size and names no medium of its own.
    ps->m_ps.mediaName = isNoDevice(spelled) ? OdString(u"none_user_media") : OdString();
  }
  return eOk;
}

OdResult OdDbPlotSettingsValidator::setCanonicalMediaName(OdDbPlotSettings* ps, const OdString& media) {
  if (!ps) return eNullObjectPointer;
  OdDbPlotSettingsValidatorPEPtr pe = extensionOf(this);
  if (pe.isNull()) return eNotApplicable;
  OdArray<Paper> list;
  // The medium is checked against the device already stored in the settings, so the device has to
  // be set first. With no device the list is empty and every name is refused.
  if (mediaOf(pe, ps->getPlotCfgName(), list) != eOk) return eInvalidInput;
  const Paper* p = findPaper(list, media);
  if (!p) return eInvalidInput;
  ps->assertWriteEnabled();
  takePaper(ps->m_ps, *p);
  return eOk;
}

OdResult OdDbPlotSettingsValidator::setClosestMediaName(OdDbPlotSettings* ps, double width, double height,
                                                        int units, bool matchPrintableArea) {
  if (!ps) return eNullObjectPointer;
  OdDbPlotSettingsValidatorPEPtr pe = extensionOf(this);
  if (pe.isNull()) return eNotApplicable;
  OdString answered;
  OdResult r = pe->getClosestMediaName(ps->getPlotCfgName(), width, height, units, matchPrintableArea, answered);
  // The host's answer is only a name. It goes through setCanonicalMediaName, which checks it
  // against the list and applies size, margins and units in one place.
  if (r == eOk) return setCanonicalMediaName(ps, answered);
  // Only eNotImplementedYet leads to the search below; any other failure is the host's verdict and
  // is passed on.
  if (r != eNotImplementedYet) return r;
  // Request and papers are both brought to millimetres before they are compared, so a request of
  // 8.5 by 11 in inches can match a paper listed as 215.9 by 279.4 mm.
  const double k = units == 0 ? 25.4 : 1.0;
  const double w = width * k, h = height * k;
  OdArray<Paper> list;
  if (mediaOf(pe, ps->getPlotCfgName(), list) != eOk) return eInvalidInput;
  const Paper* best = nullptr;
  double bestScore = 0.0;
  for (const Paper& p : list) {
    const double pk = p.units == 0 ? 25.4 : 1.0;
    double pw = p.w * pk, ph = p.h * pk;
    // The margins are in the paper's own units and take the same factor. A 210 by 297 mm paper
    // with margins of 5 on each side is compared as 200 by 287.
    if (matchPrintableArea) {
      pw -= (p.left + p.right) * pk;
      ph -= (p.top + p.bottom) * pk;
    }
    const double dw = std::fabs(pw - w), dh = std::fabs(ph - h);
    // Width and height must each lie within the tolerance; a perfect width does not make up for a
    // height that is too far off. Width is compared with width only, so a turned sheet is not
    // matched by swapping the sides.
    if (dw > kClosestMediaTolerance || dh > kClosestMediaTolerance) continue;
    // Among the papers within tolerance the smallest sum of both differences wins. Differences of
    // 1 and 2 (3) beat 0 and 4 (4), and on a tie the earlier paper in the list stays.
    if (!best || dw + dh < bestScore) {
      best = &p;
      bestScore = dw + dh;
    }
  }
  if (!best) return eInvalidInput;
  ps->assertWriteEnabled();
  takePaper(ps->m_ps, *best);
  return eOk;
}

namespace {
// Puts the null test and the write assert ahead of the change for the simple setters. The change
// is passed as a callable because it dereferences ps, which may happen only after that test.
// Setters with a range check run it first, so a bad value gives eInvalidInput even when ps is
// null.
template <class Set>
OdResult setField(OdDbPlotSettings* ps, Set set) {
  if (!ps) return eNullObjectPointer;
  ps->assertWriteEnabled();
  return set();
}
}  // namespace

OdResult OdDbPlotSettingsValidator::setPlotRotation(OdDbPlotSettings* ps, int rotation) {
  if (rotation < 0 || rotation > 3) return eInvalidInput;
  return setField(ps, [&] { ps->m_ps.rotation = OdInt16(rotation); return eOk; });
}
OdResult OdDbPlotSettingsValidator::setPlotPaperUnits(OdDbPlotSettings* ps, int units) {
  if (units < 0 || units > 2) return eInvalidInput;
  return setField(ps, [&] { ps->m_ps.units = OdInt16(units); return eOk; });
}
OdResult OdDbPlotSettingsValidator::setPlotType(OdDbPlotSettings* ps, int type) {
  if (type < 0 || type > 5) return eInvalidInput;
  return setField(ps, [&] { ps->m_ps.type = OdInt16(type); return eOk; });
}
OdResult OdDbPlotSettingsValidator::setPlotViewName(OdDbPlotSettings* ps, const OdString& viewName) {
  return setField(ps, [&] { ps->m_ps.viewName = viewName; return eOk; });
}
OdResult OdDbPlotSettingsValidator::setUseStandardScale(OdDbPlotSettings* ps, bool useStandard) {
  return setField(ps, [&] {
    ps->m_ps.flags = OdInt16(useStandard ? (ps->m_ps.flags | OdDbPlotSettings::kUseStandardScale)
                                         : (ps->m_ps.flags & ~OdDbPlotSettings::kUseStandardScale));
    return eOk;
  });
}
OdResult OdDbPlotSettingsValidator::setStdScaleType(OdDbPlotSettings* ps, int scaleType) {
  if (scaleType < 0 || scaleType > 32) return eInvalidInput;
  return setField(ps, [&] { ps->m_ps.scaleType = OdInt16(scaleType); return eOk; });
}
OdResult OdDbPlotSettingsValidator::setCustomPrintScale(OdDbPlotSettings* ps, double numerator, double denominator) {
  // Written as "not greater than zero" so that a NaN is refused as well. Both parts must be
  // positive, since changeUnits later scales the denominator and a zero there would stay zero.
  if (!(numerator > 0.0) || !(denominator > 0.0) || !std::isfinite(numerator) || !std::isfinite(denominator))
    return eInvalidInput;
  return setField(ps, [&] {
    ps->m_ps.numerator = numerator;
    ps->m_ps.denominator = denominator;
    return eOk;
  });
}
OdResult OdDbPlotSettingsValidator::setPlotCentered(OdDbPlotSettings* ps, bool centered) {
  return setField(ps, [&] {
    ps->m_ps.flags = OdInt16(centered ? (ps->m_ps.flags | OdDbPlotSettings::kPlotCentered)
                                      : (ps->m_ps.flags & ~OdDbPlotSettings::kPlotCentered));
    return eOk;
  });
}
OdResult OdDbPlotSettingsValidator::setCurrentStyleSheet(OdDbPlotSettings* ps, const OdString& styleSheet) {
  return setField(ps, [&] { ps->m_ps.styleSheet = styleSheet; return eOk; });
}

OdResult OdDbPlotSettingsValidator::canonicalMediaNameList(const OdDbPlotSettings* ps, OdArray<OdString>& names) {
  if (!ps) return eNullObjectPointer;
  OdDbPlotSettingsValidatorPEPtr pe = extensionOf(this);
  if (pe.isNull()) return eNotApplicable;
  OdArray<Paper> list;
  OdResult r = mediaOf(pe, ps->getPlotCfgName(), list);
  if (r != eOk) return r;
  // Names are appended to what the array already holds, so a caller who wants only this device's
  // media passes an empty one. With no device the call succeeds and adds nothing.
  for (const Paper& p : list) names.append(p.canonicalName);
  return eOk;
}
OdResult OdDbPlotSettingsValidator::plotDeviceList(OdArray<OdString>& names) {
  OdDbPlotSettingsValidatorPEPtr pe = extensionOf(this);
  if (pe.isNull()) return eNotApplicable;
  // Offered ahead of the host's devices because setPlotCfgName accepts it although the host's list
  // need not contain it.
  names.append(OdString(u"None"));
  return pe->getDeviceList(names);
}
OdResult OdDbPlotSettingsValidator::plotStyleSheetList(OdArray<OdString>& names) {
  OdDbPlotSettingsValidatorPEPtr pe = extensionOf(this);
  if (pe.isNull()) return eNotApplicable;
  return pe->getPlotStyleSheetList(names);
}
OdResult OdDbPlotSettingsValidator::setPlotOrigin(OdDbPlotSettings* ps, double x, double y) {
  // Any finite value will do, negative ones included: an origin may lie on either side of the
  // corner it is measured from.
  if (!std::isfinite(x) || !std::isfinite(y)) return eInvalidInput;
  return setField(ps, [&] {
    ps->m_ps.origin = OdGePoint2d(x, y);
    return eOk;
  });
}
OdResult OdDbPlotSettingsValidator::setPlotWindowArea(OdDbPlotSettings* ps, double xMin, double yMin, double xMax,
                                                      double yMax) {
  // All four numbers are tested before the first is stored, so a bad one cannot leave the window
  // half changed. The corners are kept as given, without being put in order.
  for (double v : {xMin, yMin, xMax, yMax})
    if (!std::isfinite(v)) return eInvalidInput;
  return setField(ps, [&] {
    ps->m_ps.windowMin = OdGePoint2d(xMin, yMin);
    ps->m_ps.windowMax = OdGePoint2d(xMax, yMax);
    return eOk;
  });
}
OdResult OdDbPlotSettingsValidator::getLocaleMediaName(const OdDbPlotSettings* ps, const OdString& canonicalName,
                                                       OdString& localeName) {
  if (!ps) return eNullObjectPointer;
  OdDbPlotSettingsValidatorPEPtr pe = extensionOf(this);
  if (pe.isNull()) return eNotApplicable;
  OdArray<Paper> list;
  if (mediaOf(pe, ps->getPlotCfgName(), list) != eOk) return eInvalidInput;
  // The canonical name is the key, compared without regard to case; the locale name is only for
  // display and is not stored in the settings.
  const Paper* p = findPaper(list, canonicalName);
  if (!p) return eInvalidInput;
  localeName = p->localeName;
  return eOk;
}

// The extension answers afresh on every call; nothing is kept to refresh.
void OdDbPlotSettingsValidator::refreshLists(OdDbPlotSettings*) {}

// ---------------------------------------------------------------- host services

OdDbPlotSettingsValidator* OdDbHostAppServices::plotSettingsValidator() {
  // Created on the first call and shared by all host services objects of the process. The caller
  // gets a plain pointer to a static object and must not delete it.
  static OdStaticRxObject<OdDbPlotSettingsValidator> validator;
  return &validator;
}
OdDbLayoutManager* OdDbHostAppServices::layoutManager() {
  // One manager serves all databases, which is why its methods take the database as a parameter.
  // Its reactors are likewise shared: a reactor hears of layouts in any drawing and can tell which
  // one from the database of the id it is given.
  static OdStaticRxObject<OdDbLayoutManager> manager;
  return &manager;
}

// ---------------------------------------------------------------- graphics system

OdGiRasterImage::~OdGiRasterImage() = default;
OdGsView::~OdGsView() = default;
OdGsDevice::~OdGsDevice() = default;
