// DXF output of a database: HEADER, CLASSES, TABLES, BLOCKS, ENTITIES, OBJECTS. Objects the database
// does not hold but other programs need (layouts, the BLOCK and ENDBLK entities) get handles above the
// handle seed, and $HANDSEED is written past them; so is the drawing's own seed, so that no object made
// later takes a handle the file gave to one of them.
#include <cmath>
#include <cstdlib>
#include <cstring>
#include <map>
#include <set>
#include <unordered_set>

#include "DbCurrentUcs.h"
#include "../db/DbInternal.h"
#include "../db/DimVarValue.h"
#include "Db2dPolyline.h"
#include "Db3dPolyline.h"
#include "DbPolyFaceMesh.h"
#include "DbPolygonMesh.h"
#include "DbAlignedDimension.h"
#include "DbMText.h"
#include "DbBlockReference.h"
#include "DbBlockTableRecord.h"
#include "DbDictionary.h"
#include "DbDxfFiler.h"
#include "DbFile.h"
#include "DbGroup.h"
#include "DbLayout.h"
#include "DbProxy.h"
#include "DbSymbolTable.h"
#include "DbXrecord.h"
#include "FileUtil.h"
#include "GiProxyGraphics.h"

namespace {


class DxfOut {
public:
  DxfOut(OdDbDatabase* db, int precision, std::vector<OdString>* leftOut)
      : m_db(db), m_seed(db->handseed().value()), m_leftOut(leftOut) {
    m_w = OdDbDxfWriter::create(db, precision);
  }
  std::string run();

private:
  OdDbDxfWriter& w() { return *m_w; }
  OdUInt64 newHandle() { return m_seed++; }
  static OdString hex(OdUInt64 h) { return OdDbHandle(h).ascii(); }
  void handle(int code, OdUInt64 h) { w().wrString(code, hex(h)); }
  void header();
  void classes();
  void tables();
  void table(const OdDbObjectId& tableId, const char* name);
  void record(OdDbSymbolTableRecord* r, const char* name);
  void blocks();
  void entities();
  void objects();
  // 0 <type>, 5 <handle>, reactors, extension dictionary, 330 <owner>.
  void start(const OdString& type, const OdDbObject* o, int handleCode = 5);
  void xdata(const OdDbObject* o);
  // An entity whose writing fails is left out whole (its text taken back) and named, when the caller
  // takes a list of them; otherwise its failure, naming it, fails the write.
  void entity(OdDbEntity* e);
  void entityGroups(OdDbEntity* e);
  void object(OdDbObject* o);
  // References to entities left out go with them, from the text written since `from`: a group's members
  // (340) or a sort table's entities (331, each with the sort handle after it, 5). Other readers' audits
  // name a reference to nothing.
  void dropLeftOutReferences(std::size_t from, int code);
  void layout(OdUInt64 h, const OdString& name, int order, const OdDbObjectId& btr);
  void resbuf(const OdResBuf* rb);
  // A proxy of DXF groups goes back as it came; one of a drawing file's stream as ACAD_PROXY_ENTITY or
  // ACAD_PROXY_OBJECT with that stream.
  bool writable(const OdDbObject* o) {
    if (const OdDbProxyData* p = odDbProxyData(o)) return !p->isDxfForm() || !p->originalClass().dxfName.isEmpty();
    return !dxfNameOf(o).isEmpty();
  }
  // A proxy kept from an ACAD_PROXY_ENTITY or ACAD_PROXY_OBJECT itself: no class of its own, its
  // graphics among its own groups.
  static bool isProxyType(const OdDbProxyData* p) {
    const OdString& n = p->originalClass().dxfName;
    return n == OdString(u"ACAD_PROXY_ENTITY") || n == OdString(u"ACAD_PROXY_OBJECT");
  }
  // The proxy subclass of a drawing file's proxy: class number, graphics, the stream, its format.
  void proxyStream(const OdDbProxyData* p, bool entity);
  std::map<std::u16string, OdInt32> m_proxyClassNumber;  // class name -> its number in CLASSES
  // Its own groups after the base ones, as the file gave them.
  void keptGroups(const OdDbProxyData* p) {
    for (const OdDbDxfGroup& g : p->dxfGroups()) m_w->wrRaw(g.code, g.value);
  }
  // The DXF name of the object's class (the last class asked about is remembered: objects of one class
  // mostly come in runs).
  const OdString& dxfNameOf(const OdDbObject* o) {
    if (o->isA() != m_lastClass) {
      m_lastClass = o->isA();
      m_lastDxfName = m_lastClass->dxfName();
    }
    return m_lastDxfName;
  }
  // Written, and so is every owner up the chain (an extension dictionary of an entity that cannot be
  // written would have no owner in the file).
  bool written(const OdDbObject* o) {
    OdDbObjectPtr hold;
    for (int depth = 0; depth < 64; ++depth) {
      if (!writable(o) || m_leftOutIds.count(o->objectId().stub())) return false;
      OdDbObjectPtr owner = o->ownerId().openObject();
      if (owner.isNull() || owner->isKindOf(OdDbSymbolTable::desc()) ||
          owner->isKindOf(OdDbBlockTableRecord::desc()))
        return true;
      hold = owner;
      o = hold.get();
    }
    return false;
  }

  OdDbDatabase* m_db;
  OdUInt64 m_seed;
  std::vector<OdString>* m_leftOut;  // null: an entity that cannot be written fails the write
  std::unordered_set<OdDbStub*> m_leftOutIds;  // what it owns is left out with it
  std::unordered_set<OdUInt64> m_leftOutHandles;  // what refers to it drops the reference
  OdDbDxfWriterPtr m_w;
  std::map<OdUInt64, OdUInt64> m_layoutOf;   // block record -> layout handle
  std::map<OdUInt64, std::pair<OdUInt64, OdUInt64>> m_blockEnds;  // block record -> BLOCK, ENDBLK
  struct NewLayout {
    OdString name;
    OdUInt64 handle;
    OdDbObjectId btr;
  };
  std::vector<NewLayout> m_newLayouts;  // written into ACAD_LAYOUT
  OdUInt64 m_normalPlotStyle = 0;
  OdUInt64 m_descriptionApp = 0;  // the APPID record of the layers' descriptions, when the drawing has none  // the "Normal" placeholder other programs expect in ACAD_PLOTSTYLENAME
  std::set<const OdRxClass*> m_customClasses;
  std::unique_ptr<OdGiProxyGraphicsWriter> m_graphics;  // null when PROXYGRAPHICS is 0
  // The block of each dimension's pieces, which the database does not hold: its record, BLOCK and ENDBLK
  // and every piece get handles of their own.
  struct DimensionBlock {
    OdString name;
    OdUInt64 record = 0, begin = 0, end = 0;
    OdRxObjectPtrArray pieces;
    std::vector<OdUInt64> pieceHandles;
  };
  std::vector<DimensionBlock> m_dimensionBlocks;
  void dimensionBlockRecords();
  void dimensionBlocks();
  // BLOCK and ENDBLK of a block record.
  // flags: the BLOCK's group 70 (1 anonymous, 4 external reference, 8 overlay, 32 resolved).
  void blockBegin(OdUInt64 h, OdUInt64 record, bool paper, const OdString& name, OdInt16 flags,
                  const OdGePoint3d& origin, const OdString& path);
  void blockEnd(OdUInt64 h, OdUInt64 record, bool paper);
  // Set while a piece that is not in the database is written: its handle and owner.
  OdUInt64 m_pieceHandle = 0, m_pieceOwner = 0;
  const OdRxClass* m_lastClass = nullptr;
  OdString m_lastDxfName;
};

OdDbObjectPtr openRead(const OdDbObjectId& id) { return id.openObject(OdDb::kForRead); }

void DxfOut::start(const OdString& type, const OdDbObject* o, int handleCode) {
  w().wrString(0, type);
  if (m_pieceHandle) {
    handle(handleCode, m_pieceHandle);
    handle(330, m_pieceOwner);
    return;
  }
  w().wrHandle(handleCode, o->objectId().getHandle());
  // An erased reactor is not written, so the file names none that it leaves out (an erased image's reactor
  // stays in its definition's list for the unerase).
  OdDbObjectIdArray reactors;
  for (const OdDbObjectId& r : o->getPersistentReactors())
    if (!r.isErased()) reactors.append(r);
  if (!reactors.isEmpty()) {
    w().wrString(102, OdString(u"{ACAD_REACTORS"));
    for (const OdDbObjectId& r : reactors) w().wrObjectId(330, r);
    w().wrString(102, OdString(u"}"));
  }
  if (!o->extensionDictionary().isNull()) {
    w().wrString(102, OdString(u"{ACAD_XDICTIONARY"));
    w().wrObjectId(360, o->extensionDictionary());
    w().wrString(102, OdString(u"}"));
  }
  w().wrObjectId(330, o->ownerId());
}

void DxfOut::resbuf(const OdResBuf* rb) {
  for (; rb; rb = rb->next().get()) {
    int code = rb->restype();
    switch (OdDxfCode::_getType(code)) {
      case OdDxfCode::Name: case OdDxfCode::String: case OdDxfCode::LayerName:
        w().wrString(code, rb->getString()); break;
      case OdDxfCode::Bool: w().wrBool(code, rb->getBool()); break;
      case OdDxfCode::Integer8: case OdDxfCode::Integer16: w().wrInt16(code, rb->getInt16()); break;
      case OdDxfCode::Integer32: w().wrInt32(code, rb->getInt32()); break;
      case OdDxfCode::Integer64: w().wrInt64(code, rb->getInt64()); break;
      case OdDxfCode::Double: case OdDxfCode::Angle: w().wrDouble(code, rb->getDouble()); break;
      case OdDxfCode::Point: w().wrPoint3d(code, rb->getPoint3d()); break;
      case OdDxfCode::BinaryChunk: {
        const OdArray<OdUInt8>& b = rb->getBinaryChunk();
        w().wrBinaryChunk(code, b.isEmpty() ? nullptr : b.getPtr(), b.size());
        break;
      }
      case OdDxfCode::Handle: w().wrHandle(code, rb->getHandle()); break;
      case OdDxfCode::ObjectId: case OdDxfCode::SoftPointerId: case OdDxfCode::HardPointerId:
      case OdDxfCode::SoftOwnershipId: case OdDxfCode::HardOwnershipId:
        w().wrObjectId(code, rb->getObjectId(m_db)); break;
      default: break;  // codes DXF has no room for
    }
  }
}

void DxfOut::xdata(const OdDbObject* o) {
  // A dimension's overrides go with it as the "DSTYLE" list other programs read.
  if (o->isKindOf(OdDbDimension::desc())) resbuf(kitdb::dimensionXDataForFile(o).get());
  else if (o->isKindOf(OdDbMText::desc())) resbuf(kitdb::mtextXDataForFile(o).get());
  else resbuf(o->xData().get());
  // A layer's description as other programs keep it: xdata of "AcAecLayerStandard", an empty text and the
  // description (the application is registered in the file's APPID table).
  if (auto la = OdDbLayerTableRecord::cast(o); !la.isNull() && !la->description().isEmpty()) {
    w().wrString(1001, OdString(kitdb::kLayerDescriptionApp));
    w().wrString(1000, OdString());
    w().wrString(1000, la->description());
  }
  // A text style's TrueType face as other programs keep it: xdata of "ACAD", the typeface and one
  // number of flags (pitch and family, the character set times 256, bold 0x1000000, italic 0x2000000).
  if (auto st = OdDbTextStyleTableRecord::cast(o); !st.isNull()) {
    OdString typeface;
    bool bold = false, italic = false;
    int charset = 0, pitchAndFamily = 0;
    st->font(typeface, bold, italic, charset, pitchAndFamily);
    if (!typeface.isEmpty() && o->xData(u"ACAD").isNull()) {
      w().wrString(1001, OdString(u"ACAD"));
      w().wrString(1000, typeface);
      w().wrInt32(1071, static_cast<OdInt32>((pitchAndFamily & 0xFF) | ((charset & 0xFF) << 8) |
                                             (bold ? 0x1000000 : 0) | (italic ? 0x2000000 : 0)));
    }
  }
}

void DxfOut::header() {
  OdDbDatabase* d = m_db;
  auto name = [](const OdDbObjectId& id) {
    OdDbSymbolTableRecordPtr r = OdDbSymbolTableRecord::cast(id.openObject().get());
    return r.isNull() ? OdString() : r->getName();
  };
  auto var = [&](const char* n) { w().wrString(9, OdString(n)); };
  w().wrString(0, OdString(u"SECTION"));
  w().wrString(2, OdString(u"HEADER"));
  var("$ACADVER"); w().wrString(1, OdString(u"AC1021"));
  var("$DWGCODEPAGE"); w().wrString(3, OdString(u"ANSI_1252"));
  var("$INSBASE"); w().wrPoint3d(10, d->getINSBASE());
  var("$EXTMIN"); w().wrPoint3d(10, d->getEXTMIN());
  var("$EXTMAX"); w().wrPoint3d(10, d->getEXTMAX());
  var("$LIMMIN"); w().wrPoint2d(10, d->getLIMMIN());
  var("$LIMMAX"); w().wrPoint2d(10, d->getLIMMAX());
  var("$ORTHOMODE"); w().wrInt16(70, d->getORTHOMODE());
  var("$FILLMODE"); w().wrInt16(70, d->getFILLMODE());
  var("$MIRRTEXT"); w().wrInt16(70, d->getMIRRTEXT());
  var("$LTSCALE"); w().wrDouble(40, d->getLTSCALE());
  var("$TEXTSIZE"); w().wrDouble(40, d->getTEXTSIZE());
  var("$PDMODE"); w().wrInt16(70, d->getPDMODE());
  var("$PROXYGRAPHICS"); w().wrInt16(70, odDbProxyGraphics(m_db));
  var("$PDSIZE"); w().wrDouble(40, d->getPDSIZE());
  var("$PLINEWID"); w().wrDouble(40, d->getPLINEWID());
  var("$PLINEGEN"); w().wrInt16(70, d->getPLINEGEN());
  var("$PSLTSCALE"); w().wrInt16(70, d->getPSLTSCALE());
  var("$TILEMODE"); w().wrInt16(70, d->getTILEMODE());
  var("$ELEVATION"); w().wrDouble(40, d->getELEVATION());
  var("$THICKNESS"); w().wrDouble(40, d->getTHICKNESS());
  if (!d->getCLAYER().isNull()) { var("$CLAYER"); w().wrString(8, name(d->getCLAYER())); }
  if (!d->getCELTYPE().isNull()) { var("$CELTYPE"); w().wrString(6, name(d->getCELTYPE())); }
  if (!d->getTEXTSTYLE().isNull()) { var("$TEXTSTYLE"); w().wrString(7, name(d->getTEXTSTYLE())); }
  if (!d->getDIMSTYLE().isNull()) { var("$DIMSTYLE"); w().wrString(2, name(d->getDIMSTYLE())); }
  var("$CECOLOR"); w().wrInt16(62, d->getCECOLOR().colorIndex());
  var("$CELTSCALE"); w().wrDouble(40, d->getCELTSCALE());
  var("$CELWEIGHT"); w().wrInt16(370, static_cast<OdInt16>(d->getCELWEIGHT()));
  var("$LWDISPLAY"); w().wrInt16(290, d->getLWDISPLAY());
  var("$DIMSCALE"); w().wrDouble(40, d->getDIMSCALE());
  var("$DIMLFAC"); w().wrDouble(40, d->getDIMLFAC());
  var("$LUNITS"); w().wrInt16(70, d->getLUNITS());
  var("$LUPREC"); w().wrInt16(70, d->getLUPREC());
  var("$AUNITS"); w().wrInt16(70, d->getAUNITS());
  var("$AUPREC"); w().wrInt16(70, d->getAUPREC());
  var("$ANGBASE"); w().wrDouble(50, d->getANGBASE());
  var("$ANGDIR"); w().wrInt16(70, d->getANGDIR());
  var("$MEASUREMENT"); w().wrInt16(70, static_cast<OdInt16>(d->getMEASUREMENT()));
  var("$INSUNITS"); w().wrInt16(70, static_cast<OdInt16>(d->getINSUNITS()));
  if (OdDbObjectId material = kitdb::currentMaterial(d); !material.isNull()) {
    var("$CMATERIAL"); w().wrObjectId(347, material);
  }
  var("$DEFAULTLIGHTING"); w().wrInt16(290, d->impl()->vars.DEFAULTLIGHTING);
  var("$PSTYLEMODE"); w().wrInt16(290, d->impl()->vars.PSTYLEMODE);
  if (OdDbObjectId base = kitdb::ucsBase(d); !base.isNull()) {
    var("$UCSBASE"); w().wrString(2, OdDbSymbolTableRecordPtr(base.safeOpenObject())->getName());
  }
  {
    const OdDbCurrentUcs ucs = odDbCurrentUcs(d);
    var("$UCSNAME"); w().wrString(2, ucs.named.isNull() ? OdString() : name(ucs.named));
    var("$UCSORG"); w().wrPoint3d(10, ucs.toWorld.getCsOrigin());
    var("$UCSXDIR"); w().wrPoint3d(10, OdGePoint3d::kOrigin + ucs.toWorld.getCsXAxis());
    var("$UCSYDIR"); w().wrPoint3d(10, OdGePoint3d::kOrigin + ucs.toWorld.getCsYAxis());
    var("$UCSORTHOVIEW"); w().wrInt16(70, static_cast<OdInt16>(ucs.orthographic));
  }
  var("$HANDSEED"); handle(5, m_seed);
  w().wrString(0, OdString(u"ENDSEC"));
}

void DxfOut::classes() {
  w().wrString(0, OdString(u"SECTION"));
  w().wrString(2, OdString(u"CLASSES"));
  std::map<const OdRxClass*, int> counts;
  std::map<std::u16string, std::pair<OdDbFileClass, int>> proxyCounts;  // classes of proxies, by name
  for (const OdDbObjectId& id : m_db->allObjectIds()) {
    OdDbStub* s = id.stub();
    if (!s->object || s->erased) continue;
    if (const OdDbProxyData* p = odDbProxyData(s->object)) {
      if (!writable(s->object) || isProxyType(p)) continue;
      auto& [cls, n] = proxyCounts[std::u16string(p->originalClass().name.c_str())];
      if (n++ == 0) cls = p->originalClass();
    } else if (m_customClasses.count(s->object->isA())) {
      ++counts[s->object->isA()];
    }
  }
  OdInt32 number = 499;  // classes are numbered from 500 in their order in the section
  for (auto [c, n] : counts) {
    ++number;
    OdRxClass* cls = const_cast<OdRxClass*>(c);
    w().wrString(0, OdString(u"CLASS"));
    w().wrString(1, cls->dxfName());
    w().wrString(2, cls->name());
    w().wrString(3, cls->appName());
    w().wrInt32(90, cls->proxyFlags());
    w().wrInt32(91, n);
    w().wrInt16(280, 0);
    w().wrInt16(281, cls->isDerivedFrom(OdDbEntity::desc()) ? 1 : 0);
  }
  for (auto& [name, kept] : proxyCounts) {
    m_proxyClassNumber[name] = ++number;
    const OdDbFileClass& c = kept.first;
    w().wrString(0, OdString(u"CLASS"));
    w().wrString(1, c.dxfName);
    w().wrString(2, c.name);
    w().wrString(3, c.appName);
    w().wrInt32(90, c.proxyFlags);
    w().wrInt32(91, kept.second);
    w().wrInt16(280, 1);  // not loaded when the file was written
    w().wrInt16(281, c.isEntity ? 1 : 0);
  }
  w().wrString(0, OdString(u"ENDSEC"));
}

void DxfOut::record(OdDbSymbolTableRecord* r, const char* type) {
  const OdString t(type);
  start(t, r, t == OdString(u"DIMSTYLE") ? 105 : 5);
  w().wrSubclassMarker(OdString(u"AcDbSymbolTableRecord"));
  if (auto vp = OdDbViewportTableRecord::cast(r); !vp.isNull()) {
    w().wrSubclassMarker(OdString(u"AcDbViewportTableRecord"));
    w().wrString(2, r->getName());
    w().wrInt16(70, 0);
    w().wrPoint2d(10, vp->lowerLeftCorner());
    w().wrPoint2d(11, vp->upperRightCorner());
    w().wrPoint2d(12, vp->centerPoint());
    w().wrPoint2d(13, vp->snapBase());
    w().wrPoint2d(14, OdGePoint2d(vp->snapIncrements().x, vp->snapIncrements().y));
    w().wrPoint2d(15, OdGePoint2d(vp->gridIncrements().x, vp->gridIncrements().y));
    w().wrVector3d(16, vp->viewDirection());
    w().wrPoint3d(17, vp->target());
    w().wrDouble(40, vp->height());
    w().wrDouble(41, vp->height() > 0 ? vp->width() / vp->height() : 1.0);
    w().wrDouble(42, vp->lensLength());
    w().wrDouble(43, 0.0);
    w().wrDouble(44, 0.0);
    w().wrDouble(50, vp->snapAngle());
    w().wrDouble(51, vp->viewTwist());
    w().wrInt16(71, 0);
    w().wrInt16(72, 100);
    w().wrInt16(73, 1);
    w().wrInt16(74, static_cast<OdInt16>((vp->iconEnabled() ? 1 : 0) | (vp->iconAtOrigin() ? 2 : 0)));
    w().wrInt16(75, vp->snapEnabled() ? 1 : 0);
    w().wrInt16(76, vp->gridEnabled() ? 1 : 0);
    w().wrInt16(77, 0);
    w().wrInt16(78, 0);
  } else if (auto lt = OdDbLinetypeTableRecord::cast(r); !lt.isNull()) {
    w().wrSubclassMarker(OdString(u"AcDbLinetypeTableRecord"));
    w().wrString(2, r->getName());
    w().wrInt16(70, 0);
    w().wrString(3, lt->comments());
    w().wrInt16(72, 65);
    w().wrInt16(73, static_cast<OdInt16>(lt->numDashes()));
    w().wrDouble(40, lt->patternLength());
    // A dash with a text (74 bit 2) or a shape (bit 4) carries its shape fields.
    for (int i = 0; i < lt->numDashes(); ++i) {
      w().wrDouble(49, lt->dashLengthAt(i));
      const bool text = !lt->textAt(i).isEmpty();
      const OdInt16 complex = text ? 2 : lt->shapeNumberAt(i) != 0 ? 4 : 0;
      w().wrInt16(74, complex);
      if (!complex) continue;
      w().wrInt16(75, text ? 0 : static_cast<OdInt16>(lt->shapeNumberAt(i)));
      const OdDbObjectId style = lt->shapeStyleAt(i);
      if (!style.isNull()) w().wrHandle(340, style.getHandle());
      w().wrDouble(46, lt->shapeScaleAt(i));
      w().wrDouble(50, lt->shapeRotationAt(i));
      w().wrDouble(44, lt->shapeOffsetAt(i).x);
      w().wrDouble(45, lt->shapeOffsetAt(i).y);
      if (text) w().wrString(9, lt->textAt(i));
    }
  } else if (auto la = OdDbLayerTableRecord::cast(r); !la.isNull()) {
    w().wrSubclassMarker(OdString(u"AcDbLayerTableRecord"));
    w().wrString(2, r->getName());
    w().wrInt16(70, static_cast<OdInt16>((la->isFrozen() ? 1 : 0) | (la->VPDFLT() ? 2 : 0) | (la->isLocked() ? 4 : 0)));
    OdInt16 color = la->colorIndex();
    if (color <= 0 || color > 255) color = 7;
    w().wrInt16(62, la->isOff() ? static_cast<OdInt16>(-color) : color);
    if (la->color().isByColor()) w().wrInt32(420, static_cast<OdInt32>(la->color().color() & 0xFFFFFF));
    OdDbSymbolTableRecordPtr ltr = OdDbSymbolTableRecord::cast(la->linetypeObjectId().openObject().get());
    w().wrString(6, ltr.isNull() ? OdString(u"Continuous") : ltr->getName());
    if (!la->isPlottable()) w().wrBool(290, false);
    w().wrInt16(370, static_cast<OdInt16>(la->lineWeight()));
  } else if (auto st = OdDbTextStyleTableRecord::cast(r); !st.isNull()) {
    w().wrSubclassMarker(OdString(u"AcDbTextStyleTableRecord"));
    w().wrString(2, r->getName());
    w().wrInt16(70, static_cast<OdInt16>((st->isShapeFile() ? 1 : 0) | (st->isVertical() ? 4 : 0)));
    w().wrDouble(40, st->textSize());
    w().wrDouble(41, st->xScale());
    w().wrDouble(50, st->obliquingAngle() * 180.0 / M_PI);  // DXF keeps it in degrees
    w().wrInt16(71, static_cast<OdInt16>(st->flagBits()));
    w().wrDouble(42, st->priorSize() > 0 ? st->priorSize() : 2.5);
    w().wrString(3, st->fileName());
    w().wrString(4, st->bigFontFileName());
  } else if (auto vw = OdDbViewTableRecord::cast(r); !vw.isNull()) {
    w().wrSubclassMarker(OdString(u"AcDbViewTableRecord"));
    w().wrString(2, r->getName());
    w().wrInt16(70, 0);
    w().wrDouble(40, vw->height());
    w().wrPoint2d(10, vw->centerPoint());
    w().wrDouble(41, vw->width());
    w().wrVector3d(11, vw->viewDirection());
    w().wrPoint3d(12, vw->target());
    w().wrDouble(42, vw->lensLength());
    w().wrDouble(43, 0.0);
    w().wrDouble(44, 0.0);
    w().wrDouble(50, vw->viewTwist());
    w().wrInt16(71, 0);
  } else if (auto ucs = OdDbUCSTableRecord::cast(r); !ucs.isNull()) {
    w().wrSubclassMarker(OdString(u"AcDbUCSTableRecord"));
    w().wrString(2, r->getName());
    w().wrInt16(70, 0);
    w().wrPoint3d(10, ucs->origin());
    w().wrVector3d(11, ucs->xAxis());
    w().wrVector3d(12, ucs->yAxis());
    w().wrInt16(79, 0);
    w().wrDouble(146, 0.0);
  } else if (auto ds = OdDbDimStyleTableRecord::cast(r); !ds.isNull()) {
    w().wrSubclassMarker(OdString(u"AcDbDimStyleTableRecord"));
    w().wrString(2, r->getName());
    w().wrInt16(70, 0);
    for (int v = 0; v < static_cast<int>(OdDbDimVar::kCount); ++v)
      kitdim::writeDxfValue(m_w.get(), static_cast<OdDbDimVar>(v), ds->dimVar(static_cast<OdDbDimVar>(v)));
  } else if (auto btr = OdDbBlockTableRecord::cast(r); !btr.isNull()) {
    w().wrSubclassMarker(OdString(u"AcDbBlockTableRecord"));
    w().wrString(2, r->getName());
    auto lay = m_layoutOf.find(btr->objectId().getHandle().value());
    if (lay != m_layoutOf.end()) handle(340, lay->second);
    else w().wrHandle(340, btr->getLayoutId().getHandle());
    w().wrInt16(70, 0);
    w().wrInt16(280, 1);
    w().wrInt16(281, 0);
  } else {
    w().wrSubclassMarker(OdString(u"AcDbRegAppTableRecord"));
    w().wrString(2, r->getName());
    w().wrInt16(70, 0);
  }
  xdata(r);
}

void DxfOut::table(const OdDbObjectId& tableId, const char* name) {
  OdDbSymbolTablePtr t = OdDbSymbolTable::cast(tableId.openObject().get());
  if (t.isNull()) return;
  std::vector<OdDbSymbolTableRecordPtr> records;
  for (OdDbSymbolTableIteratorPtr it = t->newIterator(); !it->done(); it->step())
    records.push_back(it->getRecord());
  w().wrString(0, OdString(u"TABLE"));
  w().wrString(2, OdString(name));
  w().wrHandle(5, t->objectId().getHandle());
  // A table's extension dictionary (the layer table's keeps the layer states).
  if (!t->extensionDictionary().isNull()) {
    w().wrString(102, OdString(u"{ACAD_XDICTIONARY"));
    w().wrObjectId(360, t->extensionDictionary());
    w().wrString(102, OdString(u"}"));
  }
  w().wrRaw(330, "0");
  w().wrSubclassMarker(OdString(u"AcDbSymbolTable"));
  const bool blockRecords = std::string(name) == "BLOCK_RECORD";
  const bool descriptionApp = std::string(name) == "APPID" && m_descriptionApp;
  w().wrInt16(70, static_cast<OdInt16>(records.size() + (blockRecords ? m_dimensionBlocks.size() : 0) + (descriptionApp ? 1 : 0)));
  if (std::string(name) == "DIMSTYLE") w().wrSubclassMarker(OdString(u"AcDbDimStyleTable"));
  for (auto& r : records) record(r, name);
  if (descriptionApp) {
    w().wrString(0, OdString(u"APPID"));
    handle(5, m_descriptionApp);
    w().wrHandle(330, t->objectId().getHandle());
    w().wrSubclassMarker(OdString(u"AcDbSymbolTableRecord"));
    w().wrSubclassMarker(OdString(u"AcDbRegAppTableRecord"));
    w().wrString(2, OdString(kitdb::kLayerDescriptionApp));
    w().wrInt16(70, 0);
  }
  if (blockRecords) dimensionBlockRecords();
  w().wrString(0, OdString(u"ENDTAB"));
}

void DxfOut::tables() {
  w().wrString(0, OdString(u"SECTION"));
  w().wrString(2, OdString(u"TABLES"));
  table(m_db->getViewportTableId(), "VPORT");
  table(m_db->getLinetypeTableId(), "LTYPE");
  table(m_db->getLayerTableId(), "LAYER");
  table(m_db->getTextStyleTableId(), "STYLE");
  table(m_db->getViewTableId(), "VIEW");
  table(m_db->getUCSTableId(), "UCS");
  table(m_db->getRegAppTableId(), "APPID");
  table(m_db->getDimStyleTableId(), "DIMSTYLE");
  table(m_db->getBlockTableId(), "BLOCK_RECORD");
  w().wrString(0, OdString(u"ENDSEC"));
}

void DxfOut::proxyStream(const OdDbProxyData* p, bool entity) {
  const std::vector<OdUInt8>& data = p->originalStream();
  w().wrSubclassMarker(OdString(entity ? u"AcDbProxyEntity" : u"AcDbProxyObject"));
  w().wrInt32(90, entity ? 498 : 499);
  w().wrInt32(91, m_proxyClassNumber[std::u16string(p->originalClass().name.c_str())]);
  if (entity && !p->proxyGraphics().empty()) {
    w().wrInt32(92, static_cast<OdInt32>(p->proxyGraphics().size()));
    w().wrBinaryChunk(310, p->proxyGraphics().data(), static_cast<OdUInt32>(p->proxyGraphics().size()));
  }
  w().wrInt32(93, static_cast<OdInt32>(data.size() * 8));
  if (!data.empty()) w().wrBinaryChunk(310, data.data(), static_cast<OdUInt32>(data.size()));
  w().wrInt32(94, 0);
  w().wrInt32(95, p->originalClass().dwgVersion | (p->originalClass().maintVersion << 16));
  w().wrInt16(70, 0);  // the data is a drawing file's stream
}

void DxfOut::entity(OdDbEntity* e) {
  if (!writable(e)) return;
  const std::size_t at = w().text().size();
  OdString why;
  OdResult code = eInvalidInput;
  try {
    entityGroups(e);
    return;
  } catch (const OdError& x) {
    why = x.description();
    code = x.code();
  } catch (const std::exception& x) {
    why = OdString(x.what());
  }
  w().text().resize(at);
  const OdString handle = m_pieceHandle ? hex(m_pieceHandle) : e->objectId().getHandle().ascii();
  const OdString line = kitfile::notWrittenText(e, handle, why);
  if (!m_leftOut) throw OdError(code, line);
  m_leftOut->push_back(line);
  if (!m_pieceHandle) {
    m_leftOutIds.insert(e->objectId().stub());
    m_leftOutHandles.insert(e->objectId().getHandle().value());
  }
}

void DxfOut::entityGroups(OdDbEntity* e) {
  if (const OdDbProxyData* p = odDbProxyData(e); p && !p->isDxfForm()) {
    start(OdString(u"ACAD_PROXY_ENTITY"), e);
    e->dxfOutFields(m_w);
    proxyStream(p, true);
    xdata(e);
    return;
  }
  if (const OdDbProxyData* p = odDbProxyData(e)) {
    start(p->originalClass().dxfName, e);
    {
      struct Pending {
        ~Pending() { kitdb::pendingDxfGraphics() = {}; }
      } pending;
      if (!isProxyType(p)) kitdb::pendingDxfGraphics() = {m_w.get(), e, p->proxyGraphics()};
      e->dxfOutFields(m_w);
    }
    keptGroups(p);
    xdata(e);
    return;
  }
  start(dxfNameOf(e), e);
  {
    // Handed over for the entity's common groups, and taken back however its writing ends.
    struct Pending {
      ~Pending() { kitdb::pendingDxfGraphics() = {}; }
    } pending;
    if (m_graphics && m_customClasses.count(e->isA())) kitdb::pendingDxfGraphics() = {m_w.get(), e, m_graphics->write(e)};
    e->dxfOutFields(m_w);
  }
  xdata(e);
  // Old-style polylines: each vertex as an entity of its own, then SEQEND.
  OdDbObjectIteratorPtr vertices;
  if (e->isKindOf(OdDb2dPolyline::desc())) vertices = static_cast<OdDb2dPolyline*>(e)->vertexIterator();
  else if (e->isKindOf(OdDb3dPolyline::desc())) vertices = static_cast<OdDb3dPolyline*>(e)->vertexIterator();
  else if (e->isKindOf(OdDbPolyFaceMesh::desc())) vertices = static_cast<OdDbPolyFaceMesh*>(e)->vertexIterator();
  else if (e->isKindOf(OdDbPolygonMesh::desc())) vertices = static_cast<OdDbPolygonMesh*>(e)->vertexIterator();
  // A block reference's attributes follow it the same way, when it has some.
  else if (e->isKindOf(OdDbBlockReference::desc())) vertices = static_cast<OdDbBlockReference*>(e)->attributeIterator();
  if (vertices.isNull() || (e->isKindOf(OdDbBlockReference::desc()) && vertices->done())) return;
  for (; !vertices->done(); vertices->step()) {
    OdDbEntityPtr v = vertices->entity();
    if (v.isNull()) continue;
    start(v->isA()->dxfName(), v);
    v->dxfOutFields(m_w);
    xdata(v);
  }
  w().wrString(0, OdString(u"SEQEND"));
  handle(5, newHandle());
  w().wrObjectId(330, e->objectId());
  w().wrSubclassMarker(OdString(u"AcDbEntity"));
  w().wrString(8, e->layer());
}

void DxfOut::blocks() {
  w().wrString(0, OdString(u"SECTION"));
  w().wrString(2, OdString(u"BLOCKS"));
  OdDbSymbolTablePtr t = OdDbSymbolTable::cast(m_db->getBlockTableId().openObject().get());
  for (OdDbSymbolTableIteratorPtr it = t->newIterator(); !it->done(); it->step()) {
    OdDbBlockTableRecordPtr btr = OdDbBlockTableRecord::cast(it->getRecord().get());
    if (btr.isNull()) continue;
    auto [begin, end] = m_blockEnds[btr->objectId().getHandle().value()];
    bool model = btr->objectId() == m_db->getModelSpaceId();
    const OdUInt64 record = btr->objectId().getHandle().value();
    const bool paper = btr->objectId() == m_db->getPaperSpaceId();
    const bool reference = btr->isFromExternalReference();
    const OdInt16 flags = static_cast<OdInt16>((btr->isAnonymous() ? 1 : 0) | (reference ? 4 : 0) |
                                               (reference && btr->isFromOverlayReference() ? 8 : 0) |
                                               (btr->isResolved() ? 32 : 0));
    blockBegin(begin, record, paper, btr->getName(), flags, btr->origin(), btr->pathName());
    if (!model) {
      for (OdDbObjectIteratorPtr e = btr->newIterator(); !e->done(); e->step()) entity(e->entity());
    }
    blockEnd(end, record, paper);
  }
  dimensionBlocks();
  w().wrString(0, OdString(u"ENDSEC"));
}

void DxfOut::blockBegin(OdUInt64 h, OdUInt64 record, bool paper, const OdString& name, OdInt16 flags,
                        const OdGePoint3d& origin, const OdString& path) {
  w().wrString(0, OdString(u"BLOCK"));
  handle(5, h);
  handle(330, record);
  w().wrSubclassMarker(OdString(u"AcDbEntity"));
  if (paper) w().wrInt16(67, 1);
  w().wrString(8, OdString(u"0"));
  w().wrSubclassMarker(OdString(u"AcDbBlockBegin"));
  w().wrString(2, name);
  w().wrInt16(70, flags);
  w().wrPoint3d(10, origin);
  w().wrString(3, name);
  w().wrString(1, path);
}

void DxfOut::blockEnd(OdUInt64 h, OdUInt64 record, bool paper) {
  w().wrString(0, OdString(u"ENDBLK"));
  handle(5, h);
  handle(330, record);
  w().wrSubclassMarker(OdString(u"AcDbEntity"));
  if (paper) w().wrInt16(67, 1);
  w().wrString(8, OdString(u"0"));
  w().wrSubclassMarker(OdString(u"AcDbBlockEnd"));
}

void DxfOut::dimensionBlockRecords() {
  for (const DimensionBlock& b : m_dimensionBlocks) {
    w().wrString(0, OdString(u"BLOCK_RECORD"));
    handle(5, b.record);
    w().wrObjectId(330, m_db->getBlockTableId());
    w().wrSubclassMarker(OdString(u"AcDbSymbolTableRecord"));
    w().wrSubclassMarker(OdString(u"AcDbBlockTableRecord"));
    w().wrString(2, b.name);
    w().wrRaw(340, "0");
    w().wrInt16(70, 0);
    w().wrInt16(280, 1);
    w().wrInt16(281, 0);
  }
}

void DxfOut::dimensionBlocks() {
  for (const DimensionBlock& b : m_dimensionBlocks) {
    blockBegin(b.begin, b.record, false, b.name, 1, OdGePoint3d(), OdString());
    for (unsigned i = 0; i < b.pieces.size(); ++i) {
      OdDbEntity* piece = OdDbEntity::cast(b.pieces[i]).get();
      if (!piece) continue;
      m_pieceHandle = b.pieceHandles[i];
      m_pieceOwner = b.record;
      struct Reset {
        OdUInt64& h;
        ~Reset() { h = 0; }
      } reset{m_pieceHandle};
      entity(piece);
    }
    blockEnd(b.end, b.record, false);
  }
}

void DxfOut::entities() {
  w().wrString(0, OdString(u"SECTION"));
  w().wrString(2, OdString(u"ENTITIES"));
  OdDbBlockTableRecordPtr ms = OdDbBlockTableRecord::cast(m_db->getModelSpaceId().openObject().get());
  if (!ms.isNull())
    for (OdDbObjectIteratorPtr e = ms->newIterator(); !e->done(); e->step()) entity(e->entity());
  w().wrString(0, OdString(u"ENDSEC"));
}

void DxfOut::layout(OdUInt64 h, const OdString& name, int order, const OdDbObjectId& btr) {
  w().wrString(0, OdString(u"LAYOUT"));
  handle(5, h);
  w().wrObjectId(330, m_db->getLayoutDictionaryId());
  w().wrSubclassMarker(OdString(u"AcDbPlotSettings"));
  w().wrString(1, OdString());
  w().wrString(2, OdString(u"none_device"));
  w().wrString(4, OdString());
  w().wrString(6, OdString());
  for (int c = 40; c <= 49; ++c) w().wrDouble(c, 0.0);
  w().wrDouble(140, 0.0);
  w().wrDouble(141, 0.0);
  w().wrDouble(142, 1.0);
  w().wrDouble(143, 1.0);
  // A new layout's plot flags; the model layout's carry the model bit, which other readers know it by.
  const OdInt16 flags = OdDbPlotSettings::kUseStandardScale | OdDbPlotSettings::kPlotPlotStyles |
                        OdDbPlotSettings::kPrintLineweights | OdDbPlotSettings::kDrawViewportsFirst;
  w().wrInt16(70, btr == m_db->getModelSpaceId() ? OdInt16(flags | OdDbPlotSettings::kModelType) : flags);
  w().wrInt16(72, 1);
  w().wrInt16(73, 0);
  w().wrInt16(74, 5);
  w().wrString(7, OdString());
  w().wrInt16(75, 16);
  w().wrInt16(76, 0);
  w().wrInt16(77, 2);
  w().wrInt16(78, 300);
  w().wrDouble(147, 1.0);
  w().wrDouble(148, 0.0);
  w().wrDouble(149, 0.0);
  w().wrSubclassMarker(OdString(u"AcDbLayout"));
  w().wrString(1, name);
  w().wrInt16(70, 1);
  w().wrInt16(71, static_cast<OdInt16>(order));
  w().wrPoint2d(10, m_db->getLIMMIN());
  w().wrPoint2d(11, m_db->getLIMMAX());
  w().wrPoint3d(12, OdGePoint3d());
  w().wrPoint3d(14, OdGePoint3d());
  w().wrPoint3d(15, OdGePoint3d());
  w().wrDouble(146, 0.0);
  w().wrPoint3d(13, OdGePoint3d());
  w().wrVector3d(16, OdGeVector3d(1, 0, 0));
  w().wrVector3d(17, OdGeVector3d(0, 1, 0));
  w().wrInt16(76, 0);
  w().wrObjectId(330, btr);
}

void DxfOut::dropLeftOutReferences(std::size_t from, int code) {
  std::string& text = w().text();
  std::size_t at = from, out = from;
  bool sortHandle = false;  // the group before was a sort table's reference dropped
  while (at < text.size()) {
    const std::size_t codeEnd = text.find("\r\n", at);
    const std::size_t valueEnd = codeEnd == std::string::npos ? codeEnd : text.find("\r\n", codeEnd + 2);
    if (valueEnd == std::string::npos) break;
    const std::size_t next = valueEnd + 2;
    const int groupCode = std::atoi(text.c_str() + at);
    bool drop = sortHandle && groupCode == 5;
    sortHandle = false;
    if (groupCode == code) {
      char* end = nullptr;
      const OdUInt64 h = std::strtoull(text.c_str() + codeEnd + 2, &end, 16);
      drop = end == text.c_str() + valueEnd && m_leftOutHandles.count(h);
      sortHandle = drop && code == 331;
    }
    if (!drop) {
      if (out != at) std::memmove(&text[out], &text[at], next - at);
      out += next - at;
    }
    at = next;
  }
  if (out != at) {
    std::memmove(&text[out], &text[at], text.size() - at);
    text.resize(out + (text.size() - at));
  }
}

void DxfOut::object(OdDbObject* o) {
  if (!written(o)) return;
  const std::size_t at = w().text().size();
  if (auto dict = OdDbDictionary::cast(o); !dict.isNull()) {
    OdDbDictionaryWithDefaultPtr withDefault = OdDbDictionaryWithDefault::cast(dict);
    start(OdString(withDefault.isNull() ? u"DICTIONARY" : u"ACDBDICTIONARYWDFLT"), o);
    w().wrSubclassMarker(OdString(u"AcDbDictionary"));
    if (dict->isTreatElementsAsHard()) w().wrInt16(280, 1);
    w().wrInt16(281, static_cast<OdInt16>(dict->mergeStyle()));
    std::vector<std::pair<OdString, OdString>> entries;
    for (OdDbDictionaryIteratorPtr it = dict->newIterator(); !it->done(); it->next()) {
      OdDbObjectPtr entry = it->objectId().openObject();
      if (entry.isNull() || !written(entry)) continue;
      entries.emplace_back(it->name(), it->objectId().getHandle().ascii());
    }
    if (o->objectId() == m_db->getLayoutDictionaryId())
      for (const NewLayout& l : m_newLayouts) entries.emplace_back(l.name, hex(l.handle));
    if (o->objectId() == m_db->getPlotStyleNameDictionaryId() && m_normalPlotStyle)
      entries.emplace_back(OdString(u"Normal"), hex(m_normalPlotStyle));
    for (auto& [name, h] : entries) {
      w().wrString(3, name);
      w().wrString(350, h);
    }
    if (!withDefault.isNull()) {
      // Other programs take the default for granted: "Normal" stands in when none is set.
      OdDbObjectId fallback = withDefault->defaultId();
      if (fallback.isNull() || fallback.isErased()) fallback = dict->getAt(OdString(u"Normal"));
      w().wrSubclassMarker(OdString(u"AcDbDictionaryWithDefault"));
      if (!fallback.isNull()) w().wrObjectId(340, fallback);
      else if (o->objectId() == m_db->getPlotStyleNameDictionaryId() && m_normalPlotStyle) w().wrString(340, hex(m_normalPlotStyle));
    }
  } else if (auto x = OdDbXrecord::cast(o); !x.isNull()) {
    start(OdString(u"XRECORD"), o);
    w().wrSubclassMarker(OdString(u"AcDbXrecord"));
    w().wrInt16(280, static_cast<OdInt16>(x->mergeStyle()));
    resbuf(x->rbChain(m_db).get());
  } else if (const OdDbProxyData* p = odDbProxyData(o)) {
    if (p->isDxfForm()) {
      start(p->originalClass().dxfName, o);
      keptGroups(p);
    } else {
      start(OdString(u"ACAD_PROXY_OBJECT"), o);
      proxyStream(p, false);
    }
  } else {
    if (!writable(o)) return;
    start(o->isA()->dxfName(), o);
    o->dxfOutFields(m_w);
  }
  xdata(o);
  if (m_leftOutHandles.empty()) return;
  if (o->isKindOf(OdDbGroup::desc())) {
    dropLeftOutReferences(at, 340);
  } else if (const OdDbProxyData* p = odDbProxyData(o);
             p && p->isDxfForm() && p->originalClass().dxfName == OdString(u"SORTENTSTABLE")) {
    dropLeftOutReferences(at, 331);
  }
}

void DxfOut::objects() {
  w().wrString(0, OdString(u"SECTION"));
  w().wrString(2, OdString(u"OBJECTS"));
  // The named-objects dictionary comes first.
  OdDbObjectPtr nod = openRead(m_db->getNamedObjectsDictionaryId());
  if (!nod.isNull()) object(nod);
  for (const OdDbObjectId& id : m_db->allObjectIds()) {
    if (id == m_db->getNamedObjectsDictionaryId()) continue;
    OdDbObjectPtr o = openRead(id);
    if (o.isNull() || o->isKindOf(OdDbEntity::desc()) || o->isKindOf(OdDbSymbolTable::desc()) ||
        o->isKindOf(OdDbSymbolTableRecord::desc()))
      continue;
    object(o);
  }
  if (m_normalPlotStyle) {
    w().wrString(0, OdString(u"ACDBPLACEHOLDER"));
    handle(5, m_normalPlotStyle);
    w().wrObjectId(330, m_db->getPlotStyleNameDictionaryId());
  }
  int order = 0;
  for (const NewLayout& l : m_newLayouts) layout(l.handle, l.name, order++, l.btr);
  w().wrString(0, OdString(u"ENDSEC"));
}

std::string DxfOut::run() {
  // Handles of what only the DXF needs.
  OdDbSymbolTablePtr blockTable = OdDbSymbolTable::cast(m_db->getBlockTableId().openObject().get());
  if (blockTable.isNull()) throw OdError(eInvalidInput, OdString(u"Database without a block table"));
  for (OdDbSymbolTableIteratorPtr it = blockTable->newIterator(); !it->done(); it->step()) {
    OdUInt64 h = it->getRecordId().getHandle().value();
    OdUInt64 begin = newHandle();
    m_blockEnds[h] = {begin, newHandle()};
  }
  OdDbDictionaryPtr layouts = OdDbDictionary::cast(m_db->getLayoutDictionaryId().openObject().get());
  if (!layouts.isNull()) {
    struct { OdDbObjectId btr; const char16_t* name; } spaces[] = {
        {m_db->getModelSpaceId(), u"Model"}, {m_db->getPaperSpaceId(), u"Layout1"}};
    for (auto& s : spaces) {
      if (s.btr.isNull()) continue;
      OdDbBlockTableRecordPtr btr = s.btr.openObject();
      if (!btr.isNull() && btr->getLayoutId().isNull() && !layouts->has(OdString(s.name))) {
        OdUInt64 h = newHandle();
        m_layoutOf[s.btr.getHandle().value()] = h;
        m_newLayouts.push_back({OdString(s.name), h, s.btr});
      }
    }
    // Further paper spaces of an R12 file are blocks "*Paper_Space<n>": other readers drop such a block
    // record, with its entities, unless a layout names it.
    int next = 2;
    for (OdDbSymbolTableIteratorPtr it = blockTable->newIterator(); !it->done(); it->step()) {
      const OdDbObjectId id = it->getRecordId();
      if (id == m_db->getPaperSpaceId()) continue;
      OdDbBlockTableRecordPtr btr = OdDbBlockTableRecord::cast(it->getRecord());
      if (btr.isNull() || !btr->getLayoutId().isNull()) continue;
      const OdString blockName = btr->getName();
      if (blockName.left(12).iCompare("*Paper_Space") != 0) continue;
      OdString name;
      do name = OdString(u"Layout") + OdString(std::to_string(next++).c_str()); while (layouts->has(name));
      OdUInt64 h = newHandle();
      m_layoutOf[id.getHandle().value()] = h;
      m_newLayouts.push_back({name, h, id});
    }
  }
  OdDbDictionaryPtr plotStyles = OdDbDictionary::cast(m_db->getPlotStyleNameDictionaryId().openObject().get());
  if (!plotStyles.isNull() && !plotStyles->has(OdString(u"Normal"))) m_normalPlotStyle = newHandle();
  {
    OdDbSymbolTablePtr apps = OdDbSymbolTable::cast(m_db->getRegAppTableId().openObject().get());
    OdDbSymbolTablePtr layers = OdDbSymbolTable::cast(m_db->getLayerTableId().openObject().get());
    bool described = false;
    for (OdDbSymbolTableIteratorPtr it = layers.isNull() ? OdDbSymbolTableIteratorPtr() : layers->newIterator();
         !described && !it.isNull() && !it->done(); it->step())
      if (auto la = OdDbLayerTableRecord::cast(it->getRecord()); !la.isNull()) described = !la->description().isEmpty();
    if (described && !apps.isNull() && !apps->has(OdString(kitdb::kLayerDescriptionApp))) m_descriptionApp = newHandle();
  }
  std::set<const OdRxClass*> seen;
  OdDbObjectIdArray all = m_db->allObjectIds();
  for (const OdDbObjectId& id : all) {
    OdDbStub* s = id.stub();
    if (!s->object || s->erased || odDbProxyData(s->object)) continue;
    OdRxClass* c = s->object->isA();
    if (seen.insert(c).second && kitfile::isCustomClass(c) && !c->dxfName().isEmpty()) m_customClasses.insert(c);
    if (c->isDerivedFrom(OdDbDimension::desc())) {
      // A dimension with a block of its own names that block, which the block table writes.
      OdDbDimensionPtr own = OdDbDimension::cast(openRead(id));
      if (!own.isNull() && !own->dimBlockId().isNull()) continue;
      DimensionBlock b;
      b.name = kitdb::dimensionBlockName(s->object);
      b.record = newHandle();
      b.begin = newHandle();
      b.end = newHandle();
      OdDbEntityPtr dimension = OdDbEntity::cast(openRead(id));
      if (dimension.isNull() || dimension->explode(b.pieces) != eOk) b.pieces.clear();
      for (unsigned i = 0; i < b.pieces.size(); ++i) b.pieceHandles.push_back(newHandle());
      m_dimensionBlocks.push_back(std::move(b));
    }
  }

  if (odDbProxyGraphics(m_db)) m_graphics = std::make_unique<OdGiProxyGraphicsWriter>(m_db);
  // About 250 bytes an object: the text grows once or not at all.
  w().text().reserve(std::size_t(all.size()) * 256 + 65536);
  std::string body;
  classes();
  tables();
  blocks();
  entities();
  objects();
  w().wrString(0, OdString(u"EOF"));
  body.swap(w().text());
  header();
  std::string out;
  out.reserve(w().text().size() + body.size());
  out.append(w().text()).append(body);
  m_db->setHandseed(OdDbHandle(m_seed));
  return out;
}
}  // namespace

std::string odDbSaveDxf(OdDbDatabase* database, int precision) { return odDbSaveDxf(database, precision, nullptr); }

std::string odDbSaveDxf(OdDbDatabase* database, int precision, std::vector<OdString>* leftOut) {
  if (!database) throw OdError(eNullObjectPointer);
  kitfile::ensureFileClasses();
  return DxfOut(database, precision, leftOut).run();
}
