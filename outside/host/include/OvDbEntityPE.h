// The host's entity property extension: the names and values of the properties an entity offers (what
// the host's property palette and quick select read). One extension is attached to the kit's entity
// class, so every entity has it.
//
// Properties ("<category>:<name>"), for every entity: General:Color (type code 5011, a colour),
// General:Layer, General:Linetype, General:Lineweight, General:Plot style (texts, 5005, status 2),
// General:Linetype scale, General:Thickness (reals, 5001; 0 for an entity without a thickness). Lines add
// Geometry:Start, Geometry:End (3D points, 5009) and Geometry:Length; circles and arcs Geometry:Center
// and Geometry:Radius; texts and paragraph texts Text:Contents (5005, status 1) and Text:Height.
#pragma once

#include "DbEntity.h"
#include "DbResBuf.h"
#include "OdArray.h"
#include "OvHost.h"
#include "RxObject.h"

class ORVA_HOST_API OvDbEntityPE : public OdRxObject {
public:
  // Status of a value read: not available, read, read and offered as a list when it is a text.
  enum Status { kNotAvailable = 0, kRead = 1, kListed = 2 };

  static OdRxClass* g_pDesc;
  static OdRxClass* desc();
  OdRxClass* isA() const override;
  OdRxObject* queryX(const OdRxClass* protocolClass) const override;
  static void rxInit();
  static void rxUninit();
  // The extension of an entity, or of an entity class (a class descriptor: the extension attached to it or
  // to a parent class). Null for null or an object without one.
  static OdSmartPtr<OvDbEntityPE> cast(const OdRxObject* object);

  // The entity's property names in the order the host lists them; the two other arrays receive each
  // property's category and its name within the category.
  virtual void getPropertyNames(const OdDbEntity* entity, OdStringArray& names, OdStringArray& categories,
                                OdStringArray& shortNames) const;
  // The value of one property into `value` (its type code and data); a Status.
  virtual OdInt32 getPropertyValue(const OdDbEntity* entity, const OdString& name, OdResBuf* value) const;
};
typedef OdSmartPtr<OvDbEntityPE> OvDbEntityPEPtr;
