// Entity lists (sds_entget / entmod / entmakex) for the entities the host draws, and dictionary search.
#include <cstring>
#include <vector>

#include "DbArc.h"
#include "DbBlockTableRecord.h"
#include "DbCircle.h"
#include "DbDictionary.h"
#include "DbLine.h"
#include "DbPolyline.h"
#include "DbSymbolTable.h"
#include "DbText.h"
#include "HostImpl.h"
#include "ResbufKind.h"

using namespace ovhost;

namespace {

struct ListBuilder {
  sds_resbuf* head = nullptr;
  sds_resbuf** tail = &head;
  sds_resbuf* add(int type) {
    sds_resbuf* rb = sds_newrb(type);
    *tail = rb;
    tail = &rb->rbnext;
    return rb;
  }
  void text(int type, const OdString& s) { rbSetText(add(type), std::u16string_view(s.c_str())); }
  void real(int type, double v) { add(type)->resval.rreal = v; }
  void shortValue(int type, int v) { add(type)->resval.rint = int16_t(v); }
  void longValue(int type, int32_t v) { add(type)->resval.rlong = v; }
  void point(int type, double x, double y, double z) {
    sds_resbuf* rb = add(type);
    rb->resval.rpoint[0] = x; rb->resval.rpoint[1] = y; rb->resval.rpoint[2] = z;
  }
  void point(int type, const OdGePoint3d& p) { point(type, p.x, p.y, p.z); }
  void vector(int type, const OdGeVector3d& v) { point(type, v.x, v.y, v.z); }
  void name(int type, const OdDbObjectId& id) { nameFromId(id, add(type)->resval.rlname); }
};

void header(ListBuilder& b, const OdDbObject* o) {
  b.name(-1, o->objectId());
  b.text(0, o->isA()->dxfName());
  b.name(330, o->ownerId());
  b.text(5, o->handle().ascii());
}

sds_resbuf* listOf(const OdDbEntity* e) {
  ListBuilder b;
  header(b, e);
  b.text(100, u"AcDbEntity");
  OdDbDatabase* db = e->database();
  if (db && e->ownerId() == db->getPaperSpaceId()) b.shortValue(67, 1);
  b.text(8, e->layer());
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
  } else if (auto p = OdDbPolyline::cast(e); !p.isNull()) {
    b.text(100, u"AcDbPolyline");
    b.longValue(90, int32_t(p->numVerts()));
    b.shortValue(70, p->isClosed() ? 1 : 0);
    b.real(38, p->elevation());
    for (unsigned int i = 0; i < p->numVerts(); ++i) {
      OdGePoint2d v;
      p->getPointAt(i, v);
      b.point(10, v.x, v.y, 0.0);
      b.real(42, p->getBulgeAt(i));
    }
  }
  return b.head;
}

OdGePoint3d pointOf(const sds_resbuf* rb) { return OdGePoint3d(rb->resval.rpoint[0], rb->resval.rpoint[1], rb->resval.rpoint[2]); }

// Applies the groups of a list to an entity; false for a group value the entity refuses.
bool apply(OdDbEntity* e, const sds_resbuf* list) {
  auto line = OdDbLine::cast(e);
  auto arc = OdDbArc::cast(e);
  auto circle = OdDbCircle::cast(e);
  auto text = OdDbText::cast(e);
  auto pline = OdDbPolyline::cast(e);
  bool verticesGiven = false;
  try {
    for (const sds_resbuf* rb = list; rb; rb = rb->rbnext) {
      switch (rb->restype) {
        case 8: {
          // A layer that does not exist yet is made, as the user would expect of an entity list.
          OdString name(rb->resval.rstring ? rb->resval.rstring : u"0");
          OdDbDatabase* db = e->database() ? e->database() : (host().current ? host().current->database.get() : nullptr);
          if (db) {
            OdDbSymbolTablePtr layers = db->getLayerTableId().safeOpenObject(OdDb::kForWrite);
            if (!layers->has(name)) {
              OdDbLayerTableRecordPtr layer = OdDbLayerTableRecord::createObject();
              layer->setName(name);
              layers->add(layer.get());
            }
          }
          e->setLayer(name);
          break;
        }
        case 6: e->setLinetype(OdString(rb->resval.rstring)); break;
        case 62: e->setColorIndex(OdUInt16(rb->resval.rint)); break;
        case 10:
          if (!line.isNull()) line->setStartPoint(pointOf(rb));
          else if (!arc.isNull()) arc->setCenter(pointOf(rb));
          else if (!circle.isNull()) circle->setCenter(pointOf(rb));
          else if (!text.isNull()) text->setPosition(pointOf(rb));
          else if (!pline.isNull()) {
            if (!verticesGiven) pline->reset(false, 0);
            verticesGiven = true;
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
  return OdDbEntityPtr();
}

}  // namespace

extern "C" {

sds_resbuf* sds_entget(const sds_name entity) {
  OdDbObjectId id = idFromName(entity);
  if (id.isNull()) return nullptr;
  OdDbObjectPtr o = id.openObject();
  if (o.isNull()) return nullptr;
  if (auto e = OdDbEntity::cast(o); !e.isNull()) return listOf(e.get());
  ListBuilder b;
  header(b, o.get());
  return b.head;
}

sds_resbuf* sds_entgetx(const sds_name entity, const sds_resbuf*) { return sds_entget(entity); }

int32_t sds_entmod(const sds_resbuf* list) {
  if (!list || list->restype != -1) return RTERROR;
  OdDbObjectId id = idFromName(list->resval.rlname);
  if (id.isNull()) return RTERROR;
  OdDbEntityPtr e = OdDbEntity::cast(id.openObject(OdDb::kForWrite));
  if (e.isNull()) return RTERROR;
  return apply(e.get(), list->rbnext) ? RTNORM : RTERROR;
}

int32_t sds_entmakex(const sds_resbuf* list, sds_name result) {
  if (!list || !host().current) return RTERROR;
  const sds_resbuf* type = list;
  while (type && type->restype != 0) type = type->rbnext;
  if (!type || !type->resval.rstring) return RTREJ;
  OdDbEntityPtr e = makeEntity(OdString(type->resval.rstring));
  if (e.isNull()) return RTREJ;
  OdDbDatabase* db = host().current->database.get();
  e->setDatabaseDefaults(db);
  if (!apply(e.get(), list)) return RTREJ;
  OdDbObjectId id;
  try {
    OdDbBlockTableRecordPtr space = db->getActiveLayoutBTRId().safeOpenObject(OdDb::kForWrite);
    id = space->appendOdDbEntity(e.get());
  } catch (const OdError&) {
    return RTREJ;
  }
  if (result) nameFromId(id, result);
  return RTNORM;
}

int32_t sds_entmake(const sds_resbuf* list) { return sds_entmakex(list, nullptr); }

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
  OdDbObjectPtr o = id.openObject();
  if (o.isNull()) return nullptr;
  ListBuilder b;
  header(b, o.get());
  return b.head;
}

}  // extern "C"
