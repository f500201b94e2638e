// Entity lists (sds_entget / entmod / entmakex) for the entities the host draws, and dictionary search.
#include <cstring>
#include <vector>

#include "DbArc.h"
#include "DbBlockTableRecord.h"
#include "DbCircle.h"
#include "DbDictionary.h"
#include "DbLine.h"
#include "DbPolyline.h"
#include "DbRasterImage.h"
#include "DbRasterImageDef.h"
#include "DbRasterVariables.h"
#include "DbSymbolTable.h"
#include "DbText.h"
#include "HostImpl.h"
#include "ResbufKind.h"

using namespace ovhost;

namespace {

// Turns database objects into group-code lists and applies such lists back to new or existing
// objects. sds_entget() builds a list through this builder: listOf() for entities, objectGroups()
// for the image objects and dictionaries. sds_entmod() and sds_entmakex() go the other way through
// apply() or applyObject(), with applyImage() for images; a new entity is filled before it joins
// the drawing, other objects after. What the reading side expects, such as a bulge right behind
// its vertex or reactors inside braces, is how the building side writes it.
struct ListBuilder {
  sds_resbuf* head = nullptr;
  // The slot the next node goes into: head at first, then the rbnext of the last node, so add()
  // needs no case for an empty list. At first it points into the builder itself, so a copied
  // builder would still write to the original's head.
  sds_resbuf** tail = &head;
  sds_resbuf* add(int type) {
    sds_resbuf* rb = sds_newrb(type);
    *tail = rb;
    tail = &rb->rbnext;
    return rb;
  }
  void text(int type, const OdString& s) { rbSetText(add(type), std::u16string_view(s.c_str())); }
  void real(int type, double v) { add(type)->resval.rreal = v; }
  // Stores 16 bits; counts and other values that may pass 32767 go through longValue().
  void shortValue(int type, int v) { add(type)->resval.rint = int16_t(v); }
  void longValue(int type, int32_t v) { add(type)->resval.rlong = v; }
  void point(int type, double x, double y, double z) {
    sds_resbuf* rb = add(type);
    rb->resval.rpoint[0] = x; rb->resval.rpoint[1] = y; rb->resval.rpoint[2] = z;
  }
  void point(int type, const OdGePoint3d& p) { point(type, p.x, p.y, p.z); }
  void vector(int type, const OdGeVector3d& v) { point(type, v.x, v.y, v.z); }
  // The name is written straight into the new node's rlname array, so nothing has to be copied or
  // freed.
  void name(int type, const OdDbObjectId& id) { nameFromId(id, add(type)->resval.rlname); }
};

void header(ListBuilder& b, const OdDbObject* o) {
  b.name(-1, o->objectId());
  b.text(0, o->isA()->dxfName());
  b.name(330, o->ownerId());
  b.text(5, o->handle().ascii());
}

// The caller owns the chain returned. An entity of a class not handled below still gets the common
// groups.
sds_resbuf* listOf(const OdDbEntity* e) {
  ListBuilder b;
  header(b, e);
  b.text(100, u"AcDbEntity");
  OdDbDatabase* db = e->database();
  // Group 67 is written for paper space only; its absence means model space.
  if (db && e->ownerId() == db->getPaperSpaceId()) b.shortValue(67, 1);
  b.text(8, e->layer());
  // Linetype ByLayer and colour 256 are the defaults and are left out, so a missing group 6 or 62
  // means ByLayer.
  if (OdString lt = e->linetype(); lt.iCompare(u"BYLAYER") != 0) b.text(6, lt);
  if (e->colorIndex() != 256) b.shortValue(62, e->colorIndex());
  if (auto l = OdDbLine::cast(e); !l.isNull()) {
    b.text(100, u"AcDbLine");
    b.point(10, l->startPoint());
    b.point(11, l->endPoint());
    b.vector(210, l->normal());
  } else if (auto a = OdDbArc::cast(e); !a.isNull()) {
    b.text(100, u"AcDbCircle");
    b.point(10, a->center());
    b.real(40, a->radius());
    b.vector(210, a->normal());
    b.text(100, u"AcDbArc");
    b.real(50, a->startAngle());
    b.real(51, a->endAngle());
  } else if (auto c = OdDbCircle::cast(e); !c.isNull()) {
    b.text(100, u"AcDbCircle");
    b.point(10, c->center());
    b.real(40, c->radius());
    b.vector(210, c->normal());
  } else if (auto t = OdDbText::cast(e); !t.isNull()) {
    b.text(100, u"AcDbText");
    b.point(10, t->position());
    b.real(40, t->height());
    b.text(1, t->textString());
    b.real(50, t->rotation());
    b.vector(210, t->normal());
  } else if (auto img = OdDbRasterImage::cast(e); !img.isNull()) {
    // As the drawing file keeps it: u and v one pixel long, the clip boundary in pixel coordinates.
    b.text(100, u"AcDbRasterImage");
    b.longValue(90, 0);
    OdGePoint3d origin;
    OdGeVector3d u, v;
    img->getOrientation(origin, u, v);
    const OdGeVector2d size = img->imageSize(true);
    // getOrientation gives u and v along the whole image, so they are divided by the pixel counts:
    // 200 units over 400 pixels makes u 0.5 long. An unknown size counts as 1 to avoid dividing by
    // zero.
    const double w = size.x > 0.0 ? size.x : 1.0, h = size.y > 0.0 ? size.y : 1.0;
    b.point(10, origin);
    b.vector(11, u / w);
    b.vector(12, v / h);
    b.point(13, size.x, size.y, 0.0);
    b.name(340, img->imageDefId());
    // The options are separate bits gathered into one number; applyImage() tests the same four
    // bits when it reads group 70.
    int display = 0;
    for (auto opt : {OdDbRasterImage::kShow, OdDbRasterImage::kShowUnAligned, OdDbRasterImage::kClip,
                     OdDbRasterImage::kTransparent})
      if (img->isSetDisplayOpt(opt)) display |= opt;
    b.shortValue(70, display);
    b.shortValue(280, img->isClipped() ? 1 : 0);
    b.shortValue(281, img->brightness());
    b.shortValue(282, img->contrast());
    b.shortValue(283, img->fade());
    if (!img->reactorId().isNull()) b.name(360, img->reactorId());
    OdGePoint2dArray clip = img->clipBoundary();
    int type = img->clipBoundaryType();
    // Without a usable boundary the whole image is written as a rectangle given by two corners.
    // Pixel centres lie on whole numbers, so a 640 x 480 image runs from (-0.5,-0.5) to
    // (639.5,479.5).
    if (clip.size() < 2) {
      clip.clear();
      clip.append(OdGePoint2d(-0.5, -0.5));
      clip.append(OdGePoint2d(w - 0.5, h - 0.5));
      type = 1;
    }
    b.shortValue(71, type);
    b.longValue(91, int32_t(clip.size()));
    for (const OdGePoint2d& p : clip) b.point(14, p.x, p.y, 0.0);
  } else if (auto p = OdDbPolyline::cast(e); !p.isNull()) {
    b.text(100, u"AcDbPolyline");
    b.longValue(90, int32_t(p->numVerts()));
    b.shortValue(70, p->isClosed() ? 1 : 0);
    b.real(38, p->elevation());
    for (unsigned int i = 0; i < p->numVerts(); ++i) {
      OdGePoint2d v;
      p->getPointAt(i, v);
      b.point(10, v.x, v.y, 0.0);
      // Must stay directly behind its vertex: apply() takes the bulge only from the node that
      // follows group 10.
      b.real(42, p->getBulgeAt(i));
    }
  }
  return b.head;
}

OdGePoint3d pointOf(const sds_resbuf* rb) { return OdGePoint3d(rb->resval.rpoint[0], rb->resval.rpoint[1], rb->resval.rpoint[2]); }
OdGeVector3d vectorOf(const sds_resbuf* rb) { return OdGeVector3d(rb->resval.rpoint[0], rb->resval.rpoint[1], rb->resval.rpoint[2]); }

// The persistent reactors of an object as the drawing file lists them.
void reactors(ListBuilder& b, const OdDbObject* o) {
  const OdDbObjectIdArray ids = o->getPersistentReactors();
  // An object without reactors gets no braces at all, rather than an empty pair.
  if (ids.isEmpty()) return;
  b.text(102, u"{ACAD_REACTORS");
  for (const OdDbObjectId& id : ids) b.name(330, id);
  b.text(102, u"}");
}

// The groups of the image objects and dictionaries after their header.
void objectGroups(ListBuilder& b, const OdDbObject* o) {
  if (auto def = OdDbRasterImageDef::cast(o); !def.isNull()) {
    b.text(100, u"AcDbRasterImageDef");
    b.longValue(90, 0);
    b.text(1, def->sourceFileName());
    b.point(10, def->size().x, def->size().y, 0.0);
    b.point(11, def->resolutionMMPerPixel().x, def->resolutionMMPerPixel().y, 0.0);
    b.shortValue(280, def->isLoaded() ? 1 : 0);
    b.shortValue(281, def->resolutionUnits());
  } else if (auto reactor = OdDbRasterImageDefReactor::cast(o); !reactor.isNull()) {
    b.text(100, u"AcDbRasterImageDefReactor");
    b.longValue(90, 2);
  } else if (auto vars = OdDbRasterVariables::cast(o); !vars.isNull()) {
    b.text(100, u"AcDbRasterVariables");
    b.longValue(90, 0);
    b.shortValue(70, vars->imageFrame());
    b.shortValue(71, vars->imageQuality());
    b.shortValue(72, vars->userScale());
  } else if (auto dict = OdDbDictionary::cast(o); !dict.isNull()) {
    b.text(100, u"AcDbDictionary");
    // Each entry is a pair, the key in group 3 followed by the object in group 350.
    for (OdDbDictionaryIteratorPtr it = dict->newIterator(); !it->done(); it->next()) {
      b.text(3, it->name());
      b.name(350, it->objectId());
    }
  }
}

// The groups of an IMAGE, gathered first: u and v are one pixel long and the size may come after them.
bool applyImage(OdDbRasterImage* img, const sds_resbuf* list) {
  OdGePoint3d origin;
  OdGeVector3d u, v;
  img->getOrientation(origin, u, v);
  const OdGeVector2d kept = img->imageSize(true);
  OdGeVector2d size = kept;
  // Brought down to one pixel first, the form groups 11 and 12 use, so that given and kept vectors
  // are treated alike after the loop.
  u /= kept.x > 0.0 ? kept.x : 1.0;
  v /= kept.y > 0.0 ? kept.y : 1.0;
  int clipType = img->clipBoundaryType();
  OdGePoint2dArray clip;
  bool clipGiven = false;
  for (const sds_resbuf* rb = list; rb; rb = rb->rbnext) {
    switch (rb->restype) {
      case 10: origin = pointOf(rb); break;
      case 11: u = vectorOf(rb); break;
      case 12: v = vectorOf(rb); break;
      case 13: size = OdGeVector2d(rb->resval.rpoint[0], rb->resval.rpoint[1]); break;
      case 340: img->setImageDefId(idFromName(rb->resval.rlname)); break;
      case 360: img->setReactorId(idFromName(rb->resval.rlname)); break;
      case 70:
        for (auto opt : {OdDbRasterImage::kShow, OdDbRasterImage::kShowUnAligned, OdDbRasterImage::kClip,
                         OdDbRasterImage::kTransparent})
          img->setDisplayOpt(opt, (rb->resval.rint & opt) != 0);
        break;
      case 280: img->setClipped(rb->resval.rint != 0); break;
      case 281: if (img->setBrightness(OdInt8(rb->resval.rint)) != eOk) return false; break;
      case 282: if (img->setContrast(OdInt8(rb->resval.rint)) != eOk) return false; break;
      case 283: if (img->setFade(OdInt8(rb->resval.rint)) != eOk) return false; break;
      case 71: clipType = rb->resval.rint; break;
      case 14:
        // The first group 14 starts a new boundary and the later ones add to it; without one, the
        // present boundary is left alone.
        if (!clipGiven) clip.clear();
        clipGiven = true;
        clip.append(OdGePoint2d(rb->resval.rpoint[0], rb->resval.rpoint[1]));
        break;
      default: break;
    }
  }
  // The size of the list wins over the definition's, which setImageDefId took.
  img->setImageSize(size);
  const double w = size.x > 0.0 ? size.x : 1.0, h = size.y > 0.0 ? size.y : 1.0;
  // The counterpart of the division in listOf(): a u of 0.5 with 400 pixels becomes 200 units for
  // the whole image. It must wait until the loop is over, when the final size is known.
  if (!img->setOrientation(origin, u * w, v * h)) return false;
  // Type 2 is a polygon and other values are taken as a rectangle. The points were gathered first
  // because the type and points arrive in separate groups.
  if (clipGiven &&
      img->setClipBoundary(clipType == 2 ? OdDbRasterImage::kPoly : OdDbRasterImage::kRect, clip) != eOk)
    return false;
  return true;
}

// The groups of an image object; 330 inside the reactor braces names a reactor, outside them the owner.
// A reactor whose owner becomes an IMAGE is that image's reactor, and a reactor of its definition.
bool applyObject(OdDbObject* o, const sds_resbuf* list) {
  // At most one of these casts succeeds. The group codes overlap between the classes, so each case
  // tests for its own class and passes over the others.
  auto def = OdDbRasterImageDef::cast(o);
  auto vars = OdDbRasterVariables::cast(o);
  auto reactor = OdDbRasterImageDefReactor::cast(o);
  bool inReactors = false, load = false;
  try {
    for (const sds_resbuf* rb = list; rb; rb = rb->rbnext) {
      switch (rb->restype) {
        // A string that begins with "{" opens the reactor group, and one that does not, such as
        // "}", closes it.
        case 102: inReactors = rb->resval.rstring && rb->resval.rstring[0] == u'{'; break;
        case 330: {
          const OdDbObjectId id = idFromName(rb->resval.rlname);
          if (id.isNull()) break;
          if (inReactors) {
            o->addPersistentReactor(id);
            break;
          }
          // The last 330 outside braces decides the owner. sds_entget() writes reactors inside
          // braces and the owner outside them, so its own lists read back correctly.
          o->setOwnerId(id);
          if (!reactor.isNull()) {
            // The cast gives null when the owner is no image, and then only the owner is set.
            if (auto img = OdDbRasterImage::cast(id.openObject(OdDb::kForWrite)); !img.isNull()) {
              img->setReactorId(o->objectId());
              if (auto imageDef = OdDbRasterImageDef::cast(img->imageDefId().openObject(OdDb::kForWrite));
                  !imageDef.isNull())
                imageDef->addPersistentReactor(o->objectId());
            }
          }
          break;
        }
        case 1: if (!def.isNull()) def->setSourceFileName(OdString(rb->resval.rstring ? rb->resval.rstring : u"")); break;
        case 10: if (!def.isNull()) def->setSize(OdGeVector2d(rb->resval.rpoint[0], rb->resval.rpoint[1])); break;
        case 11:
          if (!def.isNull() &&
              def->setResolutionMMPerPixel(OdGeVector2d(rb->resval.rpoint[0], rb->resval.rpoint[1])) != eOk)
            return false;
          break;
        // Only noted here: loading has to wait for the file name in group 1 and the size in group
        // 10, which may come later in the list.
        case 280: if (!def.isNull()) load = rb->resval.rint != 0; break;
        case 281: if (!def.isNull()) def->setResolutionUnits(OdDbRasterImageDef::Units(rb->resval.rint)); break;
        case 70: if (!vars.isNull()) vars->setImageFrame(OdDbRasterVariables::FrameSettings(rb->resval.rint)); break;
        case 71: if (!vars.isNull()) vars->setImageQuality(OdDbRasterVariables::ImageQuality(rb->resval.rint)); break;
        case 72: if (!vars.isNull()) vars->setUserScale(rb->resval.rint); break;
        default: break;
      }
    }
    // A loaded definition knows its file's pixel size when it can read it; the size given stays otherwise.
    if (load && !def->isLoaded()) {
      // Saved because a failed load may leave a different size behind; a successful one keeps the
      // size read from the file.
      const OdGeVector2d size = def->size();
      if (def->load() != eOk) def->setSize(size);
    }
  } catch (const OdError&) {
    return false;
  }
  return true;
}

// Returns null for type names it does not know, which sends sds_entmakex() on to makeEntity().
// Upper or lower case does not matter.
OdDbObjectPtr makeObject(const OdString& type) {
  OdString t = type;
  t.makeUpper();
  if (t == u"IMAGEDEF") return OdDbRasterImageDef::createObject();
  if (t == u"IMAGEDEF_REACTOR") return OdDbRasterImageDefReactor::createObject();
  if (t == u"RASTERVARIABLES") return OdDbRasterVariables::createObject();
  if (t == u"DICTIONARY") return OdDbDictionary::createObject();
  return OdDbObjectPtr();
}

// Applies the groups of a list to an entity; false for a group value the entity refuses.
bool apply(OdDbEntity* e, const sds_resbuf* list) {
  auto line = OdDbLine::cast(e);
  auto arc = OdDbArc::cast(e);
  auto circle = OdDbCircle::cast(e);
  auto text = OdDbText::cast(e);
  auto pline = OdDbPolyline::cast(e);
  // An image gets its own groups here in one pass; the loop below then adds the layer, linetype
  // and colour it shares with other entities.
  if (auto img = OdDbRasterImage::cast(e); !img.isNull()) {
    try {
      if (!applyImage(img.get(), list)) return false;
    } catch (const OdError&) {
      return false;
    }
  }
  bool verticesGiven = false;
  try {
    for (const sds_resbuf* rb = list; rb; rb = rb->rbnext) {
      switch (rb->restype) {
        case 8: {
          // A layer that does not exist yet is made, as the user would expect of an entity list.
          OdString name(rb->resval.rstring ? rb->resval.rstring : u"0");
          // An entity not yet in a drawing may have no database, so the current drawing is the one
          // searched for the layer.
          OdDbDatabase* db = e->database() ? e->database() : (host().current ? host().current->database.get() : nullptr);
          if (db) {
            OdDbSymbolTablePtr layers = db->getLayerTableId().safeOpenObject(OdDb::kForWrite);
            if (!layers->has(name)) {
              OdDbLayerTableRecordPtr layer = OdDbLayerTableRecord::createObject();
              layer->setName(name);
              // Continuous, as a layer the user makes: with none the layer lists show its linetype blank.
              layer->setLinetypeObjectId(db->getLinetypeContinuousId());
              layers->add(layer.get());
            }
          }
          e->setLayer(name);
          break;
        }
        case 6: e->setLinetype(OdString(rb->resval.rstring)); break;
        case 62: e->setColorIndex(OdUInt16(rb->resval.rint)); break;
        case 10:
          // The image's origin was already set by applyImage().
          if (OdDbRasterImage::cast(e).get()) break;
          if (!line.isNull()) line->setStartPoint(pointOf(rb));
          else if (!arc.isNull()) arc->setCenter(pointOf(rb));
          else if (!circle.isNull()) circle->setCenter(pointOf(rb));
          else if (!text.isNull()) text->setPosition(pointOf(rb));
          else if (!pline.isNull()) {
            // The first vertex given empties the polyline, so the list replaces its vertices
            // instead of adding to them. A list without group 10 leaves them as they are.
            if (!verticesGiven) pline->reset(false, 0);
            verticesGiven = true;
            // Looks one node ahead. For 10 (0,0), 42 1.0, 10 (4,0), the first vertex gets bulge 1,
            // a half circle to the second, and the second gets 0. A 42 anywhere else has no case
            // and is passed over.
            double bulge = (rb->rbnext && rb->rbnext->restype == 42) ? rb->rbnext->resval.rreal : 0.0;
            pline->addVertexAt(pline->numVerts(), OdGePoint2d(rb->resval.rpoint[0], rb->resval.rpoint[1]), bulge);
          }
          break;
        case 11: if (!line.isNull()) line->setEndPoint(pointOf(rb)); break;
        case 40:
          if (!arc.isNull()) arc->setRadius(rb->resval.rreal);
          else if (!circle.isNull()) circle->setRadius(rb->resval.rreal);
          else if (!text.isNull()) text->setHeight(rb->resval.rreal);
          break;
        case 50:
          if (!arc.isNull()) arc->setStartAngle(rb->resval.rreal);
          else if (!text.isNull()) text->setRotation(rb->resval.rreal);
          break;
        case 51: if (!arc.isNull()) arc->setEndAngle(rb->resval.rreal); break;
        case 1: if (!text.isNull()) text->setTextString(OdString(rb->resval.rstring)); break;
        // Only the lowest bit means closed, so 129 closes the polyline and 128 opens it.
        case 70: if (!pline.isNull()) pline->setClosed(rb->resval.rint & 1); break;
        case 38: if (!pline.isNull()) pline->setElevation(rb->resval.rreal); break;
        default: break;
      }
    }
  } catch (const OdError&) {
    return false;
  }
  return true;
}

OdDbEntityPtr makeEntity(const OdString& type) {
  OdString t = type;
  t.makeUpper();
  if (t == u"LINE") return OdDbLine::createObject();
  if (t == u"CIRCLE") return OdDbCircle::createObject();
  if (t == u"ARC") return OdDbArc::createObject();
  if (t == u"TEXT") return OdDbText::createObject();
  if (t == u"LWPOLYLINE") return OdDbPolyline::createObject();
  if (t == u"IMAGE") return OdDbRasterImage::createObject();
  return OdDbEntityPtr();
}

}  // namespace

extern "C" {

// Returns null for a name without an object and for one that cannot be opened; otherwise the
// caller owns the list.
sds_resbuf* sds_entget(const sds_name entity) {
  OdDbObjectId id = idFromName(entity);
  if (id.isNull()) return nullptr;
  OdDbObjectPtr o = id.openObject();
  if (o.isNull()) return nullptr;
  if (auto e = OdDbEntity::cast(o); !e.isNull()) return listOf(e.get());
  // Built here rather than with header(), because the reactor braces go between the handle and the
  // owner's 330.
  ListBuilder b;
  b.name(-1, o->objectId());
  b.text(0, o->isA()->dxfName());
  b.text(5, o->handle().ascii());
  reactors(b, o.get());
  b.name(330, o->ownerId());
  objectGroups(b, o.get());
  return b.head;
}

sds_resbuf* sds_entgetx(const sds_name entity, const sds_resbuf*) { return sds_entget(entity); }

// The object a list names: its entity name first, or the handle (group 5) of an object of the drawing.
int32_t sds_entmod(const sds_resbuf* list) {
  if (!list) return RTERROR;
  OdDbObjectId id;
  // Only the first node is looked at to find the object; the groups applied start with the node
  // after it.
  if (list->restype == -1) {
    id = idFromName(list->resval.rlname);
  } else if (list->restype == 5 && list->resval.rstring && host().current) {
    try {
      id = host().current->database->getOdDbObjectId(OdDbHandle(OdString(list->resval.rstring)));
    } catch (const OdError&) {
      return RTERROR;
    }
  }
  if (id.isNull()) return RTERROR;
  OdDbObjectPtr o = id.openObject(OdDb::kForWrite);
  if (o.isNull()) return RTERROR;
  // RTERROR also stands for a refused group value, in which case earlier groups of the list may
  // already have changed the object.
  if (auto e = OdDbEntity::cast(o); !e.isNull()) return apply(e.get(), list->rbnext) ? RTNORM : RTERROR;
  return applyObject(o.get(), list->rbnext) ? RTNORM : RTERROR;
}

int32_t sds_entmakex(const sds_resbuf* list, sds_name result) {
  // RTERROR means there is nothing to work with, neither list nor document; RTREJ means the list
  // was read and turned down.
  if (!list || !host().current) return RTERROR;
  const sds_resbuf* type = list;
  while (type && type->restype != 0) type = type->rbnext;
  if (!type || !type->resval.rstring) return RTREJ;
  OdDbDatabase* db = host().current->database.get();
  // The image objects and dictionaries belong to no space: a dictionary entry gives them their owner.
  if (OdDbObjectPtr o = makeObject(OdString(type->resval.rstring)); !o.isNull()) {
    OdDbObjectId id;
    noteChangeAt(db);  // nothing is opened for write: the gate would not hear of it
    try {
      // Joins the database before its groups are applied, because applyObject() needs the object's
      // own id to link a reactor to its image.
      id = db->addOdDbObject(o.get());
    } catch (const OdError&) {
      return RTREJ;
    }
    if (!applyObject(o.get(), list)) {
      // The object is already in the database at this point, so a refused list has to erase it
      // again.
      o->erase();
      return RTREJ;
    }
    if (result) nameFromId(id, result);
    return RTNORM;
  }
  OdDbEntityPtr e = makeEntity(OdString(type->resval.rstring));
  if (e.isNull()) return RTREJ;
  // Must come before apply(), so that the groups of the list override the drawing's defaults and
  // not the reverse.
  e->setDatabaseDefaults(db);
  // Checked before the entity is appended, so a refused list adds no entity to the drawing and
  // nothing has to be erased.
  if (!apply(e.get(), list)) return RTREJ;
  OdDbObjectId id;
  try {
    // New entities go to the space of the active layout, whether or not the list carries a group
    // 67.
    OdDbBlockTableRecordPtr space = db->getActiveLayoutBTRId().safeOpenObject(OdDb::kForWrite);
    id = space->appendOdDbEntity(e.get());
  } catch (const OdError&) {
    return RTREJ;
  }
  if (result) nameFromId(id, result);
  return RTNORM;
}

int32_t sds_entmake(const sds_resbuf* list) { return sds_entmakex(list, nullptr); }

// RTERROR covers an empty name, no current document, and a name that newRegApp turns down or
// throws on.
int32_t sds_regapp(const char16_t* appname) {
  if (!appname || !*appname || !host().current) return RTERROR;
  try {
    return host().current->database->newRegApp(OdString(appname)) ? RTNORM : RTERROR;
  } catch (const OdError&) {
    return RTERROR;
  }
}

sds_resbuf* sds_dictsearch(const sds_name dict, const char16_t* key, int32_t) {
  OdDbObjectId d = idFromName(dict);
  if (d.isNull() || !key) return nullptr;
  OdDbDictionaryPtr dictionary = OdDbDictionary::cast(d.openObject());
  if (dictionary.isNull()) return nullptr;
  OdDbObjectId id = dictionary->getAt(OdString(key));
  // A key that is not in the dictionary gives an id that opens to nothing, so a missing entry and
  // one that cannot be opened both end in null.
  if (id.openObject().isNull()) return nullptr;
  // The entry's whole list, as sds_entget gives it.
  sds_name name;
  nameFromId(id, name);
  return sds_entget(name);
}

}  // extern "C"
