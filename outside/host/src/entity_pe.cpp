// The entity property extension (OvDbEntityPE.h), attached to the kit's entity class on first use.
#include "OvDbEntityPE.h"

#include <mutex>

#include "DbArc.h"
#include "DbCircle.h"
#include "DbLine.h"
#include "DbMText.h"
#include "DbText.h"
#include "RxObjectImpl.h"
#include "win/text.h"

// Lists an entity's properties by "Category:Name" strings and reads one of them into a result
// buffer. A caller gets the extension through cast, which registers it if needed, then takes names
// from getPropertyNames and passes them unchanged to getPropertyValue. Both methods test the
// entity's type on their own, so a property must be added to each of them with identical spelling.
// The class descriptor g_pDesc is the shared state: it is the key under which the extension is
// attached and looked up.
ODRX_DEFINE_RTTI_MEMBERS(OvDbEntityPE, OdRxObject)

void OvDbEntityPE::rxInit() {
  if (g_pDesc) return;
  g_pDesc = ::newOdRxClass(OdString(u"OvDbEntityPE"), OdRxObject::desc());
  OdRxObjectPtr extension = OdRxObjectImpl<OvDbEntityPE>::createObject();
  OdDbEntity::desc()->addX(g_pDesc, extension.get());
}

void OvDbEntityPE::rxUninit() {
  if (!g_pDesc) return;
  ::deleteOdRxClass(g_pDesc);
  // The null lets a later rxInit, or a cast that calls it, register the class again.
  g_pDesc = nullptr;
}

OdSmartPtr<OvDbEntityPE> OvDbEntityPE::cast(const OdRxObject* object) {
  if (!object) return OdSmartPtr<OvDbEntityPE>();
  // rxInit dereferences the entity class descriptor, so it runs only once that descriptor exists.
  if (!g_pDesc && OdDbEntity::desc()) rxInit();
  if (!g_pDesc) return OdSmartPtr<OvDbEntityPE>();
  if (OdRxClass* rxClass = OdRxClass::cast(object).get()) {
    // When the object is itself a class descriptor, the search climbs from it through its parents,
    // so a class derived from OdDbEntity finds the extension attached there. The nearest class
    // that has one wins.
    for (OdRxClass* c = rxClass; c; c = c->myParent()) {
      OdRxObjectPtr x = c->getX(g_pDesc);
      if (!x.isNull()) return OdSmartPtr<OvDbEntityPE>(static_cast<OvDbEntityPE*>(x.get()));
    }
    return OdSmartPtr<OvDbEntityPE>();
  }
  // queryX hands over a reference it has already counted, so the pointer attaches without adding
  // another. The pointer built from x above must add its own, because x releases its reference on
  // return.
  return OdSmartPtr<OvDbEntityPE>(static_cast<OvDbEntityPE*>(object->queryX(g_pDesc)), kOdRxObjAttach);
}

namespace {

const char16_t* const kGeneral[] = {u"General:Color",     u"General:Layer",           u"General:Linetype",
                                    u"General:Lineweight", u"General:Plot style",     u"General:Linetype scale",
                                    u"General:Thickness"};

OdString lineweightText(OdDb::LineWeight weight) {
  switch (weight) {
    case OdDb::kLnWtByLayer: return OdString(u"BYLAYER");
    case OdDb::kLnWtByBlock: return OdString(u"BYBLOCK");
    case OdDb::kLnWtByLwDefault: return OdString(u"BYLWDEFAULT");
    // Other weights are hundredths of a millimetre: 25 gives "0.25 mm".
    default: return OdString(win::format(u"%.2f mm", static_cast<int>(weight) / 100.0));
  }
}

double thicknessOf(const OdDbEntity* entity) {
  if (auto line = OdDbLine::cast(entity)) return line->thickness();
  if (auto circle = OdDbCircle::cast(entity)) return circle->thickness();
  if (auto arc = OdDbArc::cast(entity)) return arc->thickness();
  if (auto text = OdDbText::cast(entity)) return text->thickness();
  // Thickness is listed for every entity, so types without a branch here read as 0.0, not as
  // unavailable.
  return 0.0;
}

}  // namespace

void OvDbEntityPE::getPropertyNames(const OdDbEntity* entity, OdStringArray& names, OdStringArray& categories,
                                    OdStringArray& shortNames) const {
  // The three arrays run in parallel by index, and clearing them first leaves them empty for a
  // null entity.
  names.clear();
  categories.clear();
  shortNames.clear();
  if (!entity) return;
  std::vector<const char16_t*> list(std::begin(kGeneral), std::end(kGeneral));
  if (OdDbLine::cast(entity).get()) {
    list.insert(list.end(), {u"Geometry:Start", u"Geometry:End", u"Geometry:Length"});
  } else if (OdDbCircle::cast(entity).get() || OdDbArc::cast(entity).get()) {
    list.insert(list.end(), {u"Geometry:Center", u"Geometry:Radius"});
  } else if (OdDbText::cast(entity).get() || OdDbMText::cast(entity).get()) {
    list.insert(list.end(), {u"Text:Contents", u"Text:Height"});
  }
  for (const char16_t* name : list) {
    const std::u16string full(name);
    // For "General:Plot style" the colon is at 7, giving category "General" and short name "Plot
    // style".
    const size_t colon = full.find(u':');
    names.push_back(OdString(full));
    categories.push_back(OdString(full.substr(0, colon)));
    shortNames.push_back(OdString(full.substr(colon + 1)));
  }
}

// Matching is exact and case-sensitive. When the result is kNotAvailable, value has not been
// touched.
OdInt32 OvDbEntityPE::getPropertyValue(const OdDbEntity* entity, const OdString& name, OdResBuf* value) const {
  if (!entity || !value) return kNotAvailable;
  const std::u16string n = name.c_str();
  // The status is a parameter because text serves both kListed properties, such as the layer, and
  // kRead ones, such as text contents.
  auto text = [&](const OdString& s, OdInt32 status) {
    value->setRestype(OdResBufType::kRtString);
    value->setString(s);
    return status;
  };
  auto real = [&](double d) {
    value->setRestype(OdResBufType::kRtReal);
    value->setDouble(d);
    return OdInt32(kRead);
  };
  auto point = [&](const OdGePoint3d& p) {
    value->setRestype(OdResBufType::kRt3dPoint);
    value->setPoint3d(p);
    return OdInt32(kRead);
  };
  if (n == u"General:Color") {
    value->setRestype(5011);
    value->setColor(entity->color());
    return kRead;
  }
  if (n == u"General:Layer") return text(entity->layer(), kListed);
  if (n == u"General:Linetype") return text(entity->linetype(), kListed);
  if (n == u"General:Lineweight") return text(lineweightText(entity->lineWeight()), kListed);
  if (n == u"General:Plot style") return text(entity->plotStyleName(), kListed);
  if (n == u"General:Linetype scale") return real(entity->linetypeScale());
  if (n == u"General:Thickness") return real(thicknessOf(entity));
  // A name that does not fit the type falls through: "Geometry:Radius" on a line reaches the final
  // kNotAvailable.
  if (auto line = OdDbLine::cast(entity)) {
    if (n == u"Geometry:Start") return point(line->startPoint());
    if (n == u"Geometry:End") return point(line->endPoint());
    if (n == u"Geometry:Length") return real(line->startPoint().distanceTo(line->endPoint()));
  }
  if (auto circle = OdDbCircle::cast(entity)) {
    if (n == u"Geometry:Center") return point(circle->center());
    if (n == u"Geometry:Radius") return real(circle->radius());
  }
  if (auto arc = OdDbArc::cast(entity)) {
    if (n == u"Geometry:Center") return point(arc->center());
    if (n == u"Geometry:Radius") return real(arc->radius());
  }
  if (auto t = OdDbText::cast(entity)) {
    if (n == u"Text:Contents") return text(t->textString(), kRead);
    if (n == u"Text:Height") return real(t->height());
  }
  if (auto t = OdDbMText::cast(entity)) {
    if (n == u"Text:Contents") return text(t->contents(), kRead);
    if (n == u"Text:Height") return real(t->textHeight());
  }
  return kNotAvailable;
}
