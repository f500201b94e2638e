// Members the kit defines inline in its headers, made out-of-line functions of this library: each is
// odr-used here (an address taken, a constructor called) in a file built without inlining, so the
// compiler emits its copy, and the export list (exports.map) makes it an export. Nothing here runs.
#include "Db3dSolid.h"
#include "DbCurve.h"
#include "DbDatabase.h"
#include "DbObjectContext.h"
#include "DbResBuf.h"
#include "DbSubDMesh.h"
#include "DbSubentId.h"
#include "DbSurface.h"
#include "ModelerGeometry.h"
#include "OdCrypt.h"

namespace {

template <class C>
void keepRunTimeMembers() {
  // The static members cast and createObject of every class the library answers for.
  static auto* volatile cast = &C::cast;
  static auto* volatile create = &C::createObject;
  (void)cast;
  (void)create;
}

template <class Id>
void keepTypedIdMembers(const OdDbObjectId& id) {
  Id a;
  Id b(id);
  (void)a;
  (void)b;
}

struct Reactor : OdDbObjectReactor {
  void addRef() override {}
  void release() override {}
  long numRefs() const override { return 1; }
};

}  // namespace

// Never called: its only use is what it makes the compiler emit (the file is built with -O0 -fno-inline).
__attribute__((used)) void kitPlusKeepInlineMembers(OdDbStub* stub, const OdDbObjectId& id,
                                                                  OdDb::SubentType type, OdGsMarkerIndex index) {
  keepRunTimeMembers<OdDbObjectReactor>();
  keepRunTimeMembers<OdResBuf>();
  keepRunTimeMembers<OdDbObject>();
  keepRunTimeMembers<OdCrypt>();
  keepRunTimeMembers<OdDbObjectContext>();
  keepRunTimeMembers<OdDbAnnotationScale>();
  keepRunTimeMembers<OdDbAnnotationScaleView>();
  keepRunTimeMembers<OdDbDatabase>();
  keepRunTimeMembers<OdDbEntity>();
  keepRunTimeMembers<OdDbRegion>();
  keepRunTimeMembers<OdDb3dSolid>();
  keepRunTimeMembers<OdDbSurface>();
  keepRunTimeMembers<OdDbSubDMesh>();
  keepRunTimeMembers<OdDbCurve>();
  keepRunTimeMembers<OdDbNurbSurface>();
  keepRunTimeMembers<OdModelerGeometry>();
  keepRunTimeMembers<OdModelerGeometryCreator>();

  // Object ids.
  OdDbObjectId none;
  OdDbObjectId fromStub(stub);
  static auto volatile isNull = &OdDbObjectId::isNull;
  static auto volatile setNull = &OdDbObjectId::setNull;
  static auto volatile notOp = &OdDbObjectId::operator!;
  static auto volatile toStub = &OdDbObjectId::operator OdDbStub*;
  static auto volatile equal = &OdDbObjectId::operator==;
  static auto volatile unequal = &OdDbObjectId::operator!=;
  (void)none, (void)fromStub, (void)isNull, (void)setNull, (void)notOp, (void)toStub, (void)equal, (void)unequal;
  keepTypedIdMembers<OdDbHardOwnershipId>(id);
  keepTypedIdMembers<OdDbHardPointerId>(id);
  keepTypedIdMembers<OdDbSoftOwnershipId>(id);
  keepTypedIdMembers<OdDbSoftPointerId>(id);

  // Full sub-entity paths: every constructor, copy, assignment, destruction and accessor.
  OdDbFullSubentPath empty;
  OdDbFullSubentPath typed(type, index);
  OdDbFullSubentPath ofEntity(id, type, index);
  OdDbFullSubentPath ofSubent(id, OdDbSubentId(type, index));
  OdDbFullSubentPath copy(ofEntity);
  copy = ofSubent;
  static auto volatile same = &OdDbFullSubentPath::operator==;
  static auto volatile idsConst = static_cast<const OdDbObjectIdArray& (OdDbFullSubentPath::*)() const>(
      &OdDbFullSubentPath::objectIds);
  static auto volatile ids = static_cast<OdDbObjectIdArray& (OdDbFullSubentPath::*)()>(&OdDbFullSubentPath::objectIds);
  static auto volatile subConst = static_cast<const OdDbSubentId& (OdDbFullSubentPath::*)() const>(
      &OdDbFullSubentPath::subentId);
  static auto volatile sub = static_cast<OdDbSubentId& (OdDbFullSubentPath::*)()>(&OdDbFullSubentPath::subentId);
  (void)same, (void)idsConst, (void)ids, (void)subConst, (void)sub;

  // The object's handle; the result-buffer errors' copy, assignment and destruction.
  static auto volatile handle = &OdDbObject::handle;
  (void)handle;
  OdError_InvalidResBuf invalid;
  OdError_InvalidResBuf invalidCopy(invalid);
  invalidCopy = invalid;
  OdError_XdataSizeExceeded exceeded;
  OdError_XdataSizeExceeded exceededCopy(exceeded);
  exceededCopy = exceeded;

  // The reactor's constructor and destructor (the kit declares neither).
  Reactor reactor;
  (void)reactor;
}
