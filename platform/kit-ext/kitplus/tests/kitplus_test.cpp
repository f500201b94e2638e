// KitPlus.dll against the kit: every member it promises is its own export under the kit's name, and the
// same cases give the same answers through its definitions and through the kit's.
#include <cxxabi.h>
#include <dlfcn.h>
#include <gtest/gtest.h>

#include <atomic>
#include <cstdlib>
#include <filesystem>
#include <fstream>
#include <functional>
#include <iterator>
#include <new>
#include <string>
#include <utility>

#include "Db3dSolid.h"
#include "DbCircle.h"
#include "DbDatabase.h"
#include "DbDate.h"
#include "DbFile.h"
#include "DbObjectContext.h"
#include "DbSubDMesh.h"
#include "DbSymbolTable.h"
#include "DbResBuf.h"
#include "DbSelectionSet.h"
#include "DbSubentId.h"
#include "DbSurface.h"
#include "KitPlus.h"
#include "ModelerGeometry.h"
#include "OdaKit.h"
#include "OdCrypt.h"
#include "RxObjectImpl.h"
#include "RxSystemServices.h"
#include "win/file.h"
#include "win/module.h"
#include "win/text.h"

// Allocations still alive, to see that a failed construction gives back what it took.
static std::atomic<long> g_live{0};
void* operator new(std::size_t size) {
  if (void* p = std::malloc(size ? size : 1)) {
    ++g_live;
    return p;
  }
  throw std::bad_alloc();
}
void operator delete(void* p) noexcept {
  if (p) --g_live;
  std::free(p);
}
void operator delete(void* p, std::size_t) noexcept { operator delete(p); }

namespace {

HMODULE kitPlus() {
  static HMODULE module = LoadLibraryW(win::utf8ToUtf16(std::string(ORVA_BIN_DIR) + "/KitPlus.dll").c_str());
  return module;
}

template <class Fn>
Fn plus(const char* mangled) {
  FARPROC p = GetProcAddress(kitPlus(), mangled);
  if (!p) ADD_FAILURE() << "KitPlus.dll does not export " << mangled;
  return reinterpret_cast<Fn>(reinterpret_cast<void*>(p));
}

std::string demangled(const char* mangled) {
  int status = 0;
  char* text = abi::__cxa_demangle(mangled, nullptr, nullptr, &status);
  std::string result = status == 0 ? text : "";
  std::free(text);
  return result;
}

struct Export {
  const char* mangled;
  const char* member;
};

// One entry a member (the complete-object forms of constructors and destructors).
const Export kExports[] = {
    {"_ZN7KitPlusaSERKS_", "KitPlus::operator=(KitPlus const&)"},
    {"_ZN7OdCryptC1Ev", "OdCrypt::OdCrypt()"},
    {"_ZN7OdCrypt4castEPK10OdRxObject", "OdCrypt::cast(OdRxObject const*)"},
    {"_ZN7OdCrypt12createObjectEv", "OdCrypt::createObject()"},
    {"_ZN7OdCryptD1Ev", "OdCrypt::~OdCrypt()"},
    {"_ZN11OdDb3dSolid4castEPK10OdRxObject", "OdDb3dSolid::cast(OdRxObject const*)"},
    {"_ZN11OdDb3dSolid26convertToBrepAtSubentPathsERK7OdArrayI18OdDbFullSubentPath18OdObjectsAllocatorIS1_EE", "OdDb3dSolid::convertToBrepAtSubentPaths(OdArray<OdDbFullSubentPath, OdObjectsAllocator<OdDbFullSubentPath> > const&)"},
    {"_ZN11OdDb3dSolid12createObjectEv", "OdDb3dSolid::createObject()"},
    {"_ZN11OdDb3dSolidD1Ev", "OdDb3dSolid::~OdDb3dSolid()"},
    {"_ZN19OdDbAnnotationScale4castEPK10OdRxObject", "OdDbAnnotationScale::cast(OdRxObject const*)"},
    {"_ZN19OdDbAnnotationScale12createObjectEv", "OdDbAnnotationScale::createObject()"},
    {"_ZN19OdDbAnnotationScaleD1Ev", "OdDbAnnotationScale::~OdDbAnnotationScale()"},
    {"_ZN23OdDbAnnotationScaleView4castEPK10OdRxObject", "OdDbAnnotationScaleView::cast(OdRxObject const*)"},
    {"_ZN23OdDbAnnotationScaleView12createObjectEv", "OdDbAnnotationScaleView::createObject()"},
    {"_ZN23OdDbAnnotationScaleViewD1Ev", "OdDbAnnotationScaleView::~OdDbAnnotationScaleView()"},
    {"_ZN9OdDbCurve4castEPK10OdRxObject", "OdDbCurve::cast(OdRxObject const*)"},
    {"_ZN9OdDbCurve12createObjectEv", "OdDbCurve::createObject()"},
    {"_ZN9OdDbCurveD1Ev", "OdDbCurve::~OdDbCurve()"},
    {"_ZN12OdDbDatabase4castEPK10OdRxObject", "OdDbDatabase::cast(OdRxObject const*)"},
    {"_ZN12OdDbDatabase10closeInputEv", "OdDbDatabase::closeInput()"},
    {"_ZN12OdDbDatabase12createObjectEv", "OdDbDatabase::createObject()"},
    {"_ZN12OdDbDatabase9writeFileERK8OdStringN4OdDb8SaveTypeENS3_10DwgVersionEbi", "OdDbDatabase::writeFile(OdString const&, OdDb::SaveType, OdDb::DwgVersion, bool, int)"},
    {"_ZN12OdDbDatabase8readFileERK8OdStringbN3Oda13FileShareModeES2_b", "OdDbDatabase::readFile(OdString const&, bool, Oda::FileShareMode, OdString const&, bool)"},
    {"_ZN8OdDbDateaSERKS_", "OdDbDate::operator=(OdDbDate const&)"},
    {"_ZN10OdDbEntity4castEPK10OdRxObject", "OdDbEntity::cast(OdRxObject const*)"},
    {"_ZN10OdDbEntity12createObjectEv", "OdDbEntity::createObject()"},
    {"_ZN10OdDbEntityD1Ev", "OdDbEntity::~OdDbEntity()"},
    {"_ZN18OdDbFullSubentPathC1Ev", "OdDbFullSubentPath::OdDbFullSubentPath()"},
    {"_ZN18OdDbFullSubentPathC1ERK7OdArrayI12OdDbObjectId18OdObjectsAllocatorIS1_EERK12OdDbSubentId", "OdDbFullSubentPath::OdDbFullSubentPath(OdArray<OdDbObjectId, OdObjectsAllocator<OdDbObjectId> > const&, OdDbSubentId const&)"},
    {"_ZN18OdDbFullSubentPathC1ERK7OdArrayIP8OdDbStub18OdObjectsAllocatorIS2_EERK12OdDbSubentId", "OdDbFullSubentPath::OdDbFullSubentPath(OdArray<OdDbStub*, OdObjectsAllocator<OdDbStub*> > const&, OdDbSubentId const&)"},
    {"_ZN18OdDbFullSubentPathC1EN4OdDb10SubentTypeEl", "OdDbFullSubentPath::OdDbFullSubentPath(OdDb::SubentType, long)"},
    {"_ZN18OdDbFullSubentPathC1ERKS_", "OdDbFullSubentPath::OdDbFullSubentPath(OdDbFullSubentPath const&)"},
    {"_ZN18OdDbFullSubentPathC1ERK12OdDbObjectIdN4OdDb10SubentTypeEl", "OdDbFullSubentPath::OdDbFullSubentPath(OdDbObjectId const&, OdDb::SubentType, long)"},
    {"_ZN18OdDbFullSubentPathC1ERK12OdDbObjectIdRK12OdDbSubentId", "OdDbFullSubentPath::OdDbFullSubentPath(OdDbObjectId const&, OdDbSubentId const&)"},
    {"_ZNK18OdDbFullSubentPath9objectIdsEv", "OdDbFullSubentPath::objectIds() const"},
    {"_ZN18OdDbFullSubentPath9objectIdsEv", "OdDbFullSubentPath::objectIds()"},
    {"_ZNK18OdDbFullSubentPath9objectIdsER7OdArrayI12OdDbObjectId18OdObjectsAllocatorIS1_EE", "OdDbFullSubentPath::objectIds(OdArray<OdDbObjectId, OdObjectsAllocator<OdDbObjectId> >&) const"},
    {"_ZN18OdDbFullSubentPathaSERKS_", "OdDbFullSubentPath::operator=(OdDbFullSubentPath const&)"},
    {"_ZNK18OdDbFullSubentPatheqERKS_", "OdDbFullSubentPath::operator==(OdDbFullSubentPath const&) const"},
    {"_ZNK18OdDbFullSubentPath8subentIdEv", "OdDbFullSubentPath::subentId() const"},
    {"_ZN18OdDbFullSubentPath8subentIdEv", "OdDbFullSubentPath::subentId()"},
    {"_ZN18OdDbFullSubentPathD1Ev", "OdDbFullSubentPath::~OdDbFullSubentPath()"},
    {"_ZN19OdDbHardOwnershipIdC1Ev", "OdDbHardOwnershipId::OdDbHardOwnershipId()"},
    {"_ZN19OdDbHardOwnershipIdC1ERK12OdDbObjectId", "OdDbHardOwnershipId::OdDbHardOwnershipId(OdDbObjectId const&)"},
    {"_ZN19OdDbHardOwnershipIdC1EP8OdDbStub", "OdDbHardOwnershipId::OdDbHardOwnershipId(OdDbStub*)"},
    {"_ZNK19OdDbHardOwnershipIdcvP8OdDbStubEv", "OdDbHardOwnershipId::operator OdDbStub*() const"},
    {"_ZNK19OdDbHardOwnershipIdneERK12OdDbObjectId", "OdDbHardOwnershipId::operator!=(OdDbObjectId const&) const"},
    {"_ZNK19OdDbHardOwnershipIdneEP8OdDbStub", "OdDbHardOwnershipId::operator!=(OdDbStub*) const"},
    {"_ZNK19OdDbHardOwnershipIdptEv", "OdDbHardOwnershipId::operator->() const"},
    {"_ZN19OdDbHardOwnershipIdaSERKS_", "OdDbHardOwnershipId::operator=(OdDbHardOwnershipId const&)"},
    {"_ZN19OdDbHardOwnershipIdaSERK12OdDbObjectId", "OdDbHardOwnershipId::operator=(OdDbObjectId const&)"},
    {"_ZN19OdDbHardOwnershipIdaSEP8OdDbStub", "OdDbHardOwnershipId::operator=(OdDbStub*)"},
    {"_ZNK19OdDbHardOwnershipIdeqERK12OdDbObjectId", "OdDbHardOwnershipId::operator==(OdDbObjectId const&) const"},
    {"_ZNK19OdDbHardOwnershipIdeqEP8OdDbStub", "OdDbHardOwnershipId::operator==(OdDbStub*) const"},
    {"_ZN17OdDbHardPointerIdC1Ev", "OdDbHardPointerId::OdDbHardPointerId()"},
    {"_ZN17OdDbHardPointerIdC1ERK12OdDbObjectId", "OdDbHardPointerId::OdDbHardPointerId(OdDbObjectId const&)"},
    {"_ZN17OdDbHardPointerIdC1EP8OdDbStub", "OdDbHardPointerId::OdDbHardPointerId(OdDbStub*)"},
    {"_ZNK17OdDbHardPointerIdcvP8OdDbStubEv", "OdDbHardPointerId::operator OdDbStub*() const"},
    {"_ZNK17OdDbHardPointerIdneERK12OdDbObjectId", "OdDbHardPointerId::operator!=(OdDbObjectId const&) const"},
    {"_ZNK17OdDbHardPointerIdneEP8OdDbStub", "OdDbHardPointerId::operator!=(OdDbStub*) const"},
    {"_ZNK17OdDbHardPointerIdptEv", "OdDbHardPointerId::operator->() const"},
    {"_ZN17OdDbHardPointerIdaSERKS_", "OdDbHardPointerId::operator=(OdDbHardPointerId const&)"},
    {"_ZN17OdDbHardPointerIdaSERK12OdDbObjectId", "OdDbHardPointerId::operator=(OdDbObjectId const&)"},
    {"_ZN17OdDbHardPointerIdaSEP8OdDbStub", "OdDbHardPointerId::operator=(OdDbStub*)"},
    {"_ZNK17OdDbHardPointerIdeqERK12OdDbObjectId", "OdDbHardPointerId::operator==(OdDbObjectId const&) const"},
    {"_ZNK17OdDbHardPointerIdeqEP8OdDbStub", "OdDbHardPointerId::operator==(OdDbStub*) const"},
    {"_ZN15OdDbNurbSurface4castEPK10OdRxObject", "OdDbNurbSurface::cast(OdRxObject const*)"},
    {"_ZN15OdDbNurbSurface12createObjectEv", "OdDbNurbSurface::createObject()"},
    {"_ZN15OdDbNurbSurfaceD1Ev", "OdDbNurbSurface::~OdDbNurbSurface()"},
    {"_ZN10OdDbObject4castEPK10OdRxObject", "OdDbObject::cast(OdRxObject const*)"},
    {"_ZN10OdDbObject12createObjectEv", "OdDbObject::createObject()"},
    {"_ZNK10OdDbObject6handleEv", "OdDbObject::handle() const"},
    {"_ZN17OdDbObjectContextC1Ev", "OdDbObjectContext::OdDbObjectContext()"},
    {"_ZN17OdDbObjectContext4castEPK10OdRxObject", "OdDbObjectContext::cast(OdRxObject const*)"},
    {"_ZN17OdDbObjectContext12createObjectEv", "OdDbObjectContext::createObject()"},
    {"_ZN17OdDbObjectContextD1Ev", "OdDbObjectContext::~OdDbObjectContext()"},
    {"_ZN12OdDbObjectIdC1Ev", "OdDbObjectId::OdDbObjectId()"},
    {"_ZN12OdDbObjectIdC1ERKS_", "OdDbObjectId::OdDbObjectId(OdDbObjectId const&)"},
    {"_ZN12OdDbObjectIdC1EP8OdDbStub", "OdDbObjectId::OdDbObjectId(OdDbStub*)"},
    {"_ZNK12OdDbObjectId6isNullEv", "OdDbObjectId::isNull() const"},
    {"_ZNK12OdDbObjectIdcvP8OdDbStubEv", "OdDbObjectId::operator OdDbStub*() const"},
    {"_ZNK12OdDbObjectIdntEv", "OdDbObjectId::operator!() const"},
    {"_ZNK12OdDbObjectIdneERKS_", "OdDbObjectId::operator!=(OdDbObjectId const&) const"},
    {"_ZNK12OdDbObjectIdneEP8OdDbStub", "OdDbObjectId::operator!=(OdDbStub*) const"},
    {"_ZNK12OdDbObjectIdptEv", "OdDbObjectId::operator->() const"},
    {"_ZN12OdDbObjectIdaSERKS_", "OdDbObjectId::operator=(OdDbObjectId const&)"},
    {"_ZN12OdDbObjectIdaSEP8OdDbStub", "OdDbObjectId::operator=(OdDbStub*)"},
    {"_ZNK12OdDbObjectIdeqERKS_", "OdDbObjectId::operator==(OdDbObjectId const&) const"},
    {"_ZNK12OdDbObjectIdeqEP8OdDbStub", "OdDbObjectId::operator==(OdDbStub*) const"},
    {"_ZN12OdDbObjectId7setNullEv", "OdDbObjectId::setNull()"},
    {"_ZN17OdDbObjectReactorC1Ev", "OdDbObjectReactor::OdDbObjectReactor()"},
    {"_ZN17OdDbObjectReactor4castEPK10OdRxObject", "OdDbObjectReactor::cast(OdRxObject const*)"},
    {"_ZN17OdDbObjectReactor12createObjectEv", "OdDbObjectReactor::createObject()"},
    {"_ZN17OdDbObjectReactorD1Ev", "OdDbObjectReactor::~OdDbObjectReactor()"},
    {"_ZN10OdDbRegion4castEPK10OdRxObject", "OdDbRegion::cast(OdRxObject const*)"},
    {"_ZN10OdDbRegion12createObjectEv", "OdDbRegion::createObject()"},
    {"_ZN10OdDbRegionD1Ev", "OdDbRegion::~OdDbRegion()"},
    {"_ZN19OdDbSoftOwnershipIdC1Ev", "OdDbSoftOwnershipId::OdDbSoftOwnershipId()"},
    {"_ZN19OdDbSoftOwnershipIdC1ERK12OdDbObjectId", "OdDbSoftOwnershipId::OdDbSoftOwnershipId(OdDbObjectId const&)"},
    {"_ZN19OdDbSoftOwnershipIdC1EP8OdDbStub", "OdDbSoftOwnershipId::OdDbSoftOwnershipId(OdDbStub*)"},
    {"_ZNK19OdDbSoftOwnershipIdcvP8OdDbStubEv", "OdDbSoftOwnershipId::operator OdDbStub*() const"},
    {"_ZNK19OdDbSoftOwnershipIdneERK12OdDbObjectId", "OdDbSoftOwnershipId::operator!=(OdDbObjectId const&) const"},
    {"_ZNK19OdDbSoftOwnershipIdneEP8OdDbStub", "OdDbSoftOwnershipId::operator!=(OdDbStub*) const"},
    {"_ZNK19OdDbSoftOwnershipIdptEv", "OdDbSoftOwnershipId::operator->() const"},
    {"_ZN19OdDbSoftOwnershipIdaSERK12OdDbObjectId", "OdDbSoftOwnershipId::operator=(OdDbObjectId const&)"},
    {"_ZN19OdDbSoftOwnershipIdaSERKS_", "OdDbSoftOwnershipId::operator=(OdDbSoftOwnershipId const&)"},
    {"_ZN19OdDbSoftOwnershipIdaSEP8OdDbStub", "OdDbSoftOwnershipId::operator=(OdDbStub*)"},
    {"_ZNK19OdDbSoftOwnershipIdeqERK12OdDbObjectId", "OdDbSoftOwnershipId::operator==(OdDbObjectId const&) const"},
    {"_ZNK19OdDbSoftOwnershipIdeqEP8OdDbStub", "OdDbSoftOwnershipId::operator==(OdDbStub*) const"},
    {"_ZN17OdDbSoftPointerIdC1Ev", "OdDbSoftPointerId::OdDbSoftPointerId()"},
    {"_ZN17OdDbSoftPointerIdC1ERK12OdDbObjectId", "OdDbSoftPointerId::OdDbSoftPointerId(OdDbObjectId const&)"},
    {"_ZN17OdDbSoftPointerIdC1EP8OdDbStub", "OdDbSoftPointerId::OdDbSoftPointerId(OdDbStub*)"},
    {"_ZNK17OdDbSoftPointerIdcvP8OdDbStubEv", "OdDbSoftPointerId::operator OdDbStub*() const"},
    {"_ZNK17OdDbSoftPointerIdneERK12OdDbObjectId", "OdDbSoftPointerId::operator!=(OdDbObjectId const&) const"},
    {"_ZNK17OdDbSoftPointerIdneEP8OdDbStub", "OdDbSoftPointerId::operator!=(OdDbStub*) const"},
    {"_ZNK17OdDbSoftPointerIdptEv", "OdDbSoftPointerId::operator->() const"},
    {"_ZN17OdDbSoftPointerIdaSERK12OdDbObjectId", "OdDbSoftPointerId::operator=(OdDbObjectId const&)"},
    {"_ZN17OdDbSoftPointerIdaSERKS_", "OdDbSoftPointerId::operator=(OdDbSoftPointerId const&)"},
    {"_ZN17OdDbSoftPointerIdaSEP8OdDbStub", "OdDbSoftPointerId::operator=(OdDbStub*)"},
    {"_ZNK17OdDbSoftPointerIdeqERK12OdDbObjectId", "OdDbSoftPointerId::operator==(OdDbObjectId const&) const"},
    {"_ZNK17OdDbSoftPointerIdeqEP8OdDbStub", "OdDbSoftPointerId::operator==(OdDbStub*) const"},
    {"_ZN12OdDbSubDMesh4castEPK10OdRxObject", "OdDbSubDMesh::cast(OdRxObject const*)"},
    {"_ZN12OdDbSubDMesh12createObjectEv", "OdDbSubDMesh::createObject()"},
    {"_ZN12OdDbSubDMeshD1Ev", "OdDbSubDMesh::~OdDbSubDMesh()"},
    {"_ZN11OdDbSurface4castEPK10OdRxObject", "OdDbSurface::cast(OdRxObject const*)"},
    {"_ZN11OdDbSurface12createObjectEv", "OdDbSurface::createObject()"},
    {"_ZN11OdDbSurfaceD1Ev", "OdDbSurface::~OdDbSurface()"},
    {"_ZN21OdError_InvalidResBufC1Ev", "OdError_InvalidResBuf::OdError_InvalidResBuf()"},
    {"_ZN21OdError_InvalidResBufC1ERKS_", "OdError_InvalidResBuf::OdError_InvalidResBuf(OdError_InvalidResBuf const&)"},
    {"_ZN21OdError_InvalidResBufaSERKS_", "OdError_InvalidResBuf::operator=(OdError_InvalidResBuf const&)"},
    {"_ZN21OdError_InvalidResBufD1Ev", "OdError_InvalidResBuf::~OdError_InvalidResBuf()"},
    {"_ZN25OdError_XdataSizeExceededC1Ev", "OdError_XdataSizeExceeded::OdError_XdataSizeExceeded()"},
    {"_ZN25OdError_XdataSizeExceededC1ERKS_", "OdError_XdataSizeExceeded::OdError_XdataSizeExceeded(OdError_XdataSizeExceeded const&)"},
    {"_ZN25OdError_XdataSizeExceededaSERKS_", "OdError_XdataSizeExceeded::operator=(OdError_XdataSizeExceeded const&)"},
    {"_ZN25OdError_XdataSizeExceededD1Ev", "OdError_XdataSizeExceeded::~OdError_XdataSizeExceeded()"},
    {"_ZN18OdMaterialResolverC1Ev", "OdMaterialResolver::OdMaterialResolver()"},
    {"_ZN18OdMaterialResolverC1ERKS_", "OdMaterialResolver::OdMaterialResolver(OdMaterialResolver const&)"},
    {"_ZN18OdMaterialResolveraSERKS_", "OdMaterialResolver::operator=(OdMaterialResolver const&)"},
    {"_ZN18OdMaterialResolverD1Ev", "OdMaterialResolver::~OdMaterialResolver()"},
    {"_ZN17OdModelerGeometryC1Ev", "OdModelerGeometry::OdModelerGeometry()"},
    {"_ZNK17OdModelerGeometry4bodyEv", "OdModelerGeometry::body() const"},
    {"_ZN17OdModelerGeometry4castEPK10OdRxObject", "OdModelerGeometry::cast(OdRxObject const*)"},
    {"_ZN17OdModelerGeometry12createObjectEv", "OdModelerGeometry::createObject()"},
    {"_ZNK17OdModelerGeometry18getNurbCurvesCacheER7OdArrayI11OdSharedPtrI11OdGeCurve3dE18OdObjectsAllocatorIS3_EE", "OdModelerGeometry::getNurbCurvesCache(OdArray<OdSharedPtr<OdGeCurve3d>, OdObjectsAllocator<OdSharedPtr<OdGeCurve3d> > >&) const"},
    {"_ZNK17OdModelerGeometry12hasMaterialsEv", "OdModelerGeometry::hasMaterials() const"},
    {"_ZN17OdModelerGeometry7setBodyEPKv", "OdModelerGeometry::setBody(void const*)"},
    {"_ZN17OdModelerGeometry13setSubentPathER18OdDbFullSubentPath", "OdModelerGeometry::setSubentPath(OdDbFullSubentPath&)"},
    {"_ZN17OdModelerGeometryD1Ev", "OdModelerGeometry::~OdModelerGeometry()"},
    {"_ZN24OdModelerGeometryCreatorC1Ev", "OdModelerGeometryCreator::OdModelerGeometryCreator()"},
    {"_ZN24OdModelerGeometryCreator4castEPK10OdRxObject", "OdModelerGeometryCreator::cast(OdRxObject const*)"},
    {"_ZN24OdModelerGeometryCreator12createObjectEv", "OdModelerGeometryCreator::createObject()"},
    {"_ZN24OdModelerGeometryCreatorD1Ev", "OdModelerGeometryCreator::~OdModelerGeometryCreator()"},
    {"_ZN10OdPwdCacheC1Ev", "OdPwdCache::OdPwdCache()"},
    {"_ZN10OdPwdCacheD1Ev", "OdPwdCache::~OdPwdCache()"},
    {"_ZN13OdPwdIteratorC1Ev", "OdPwdIterator::OdPwdIterator()"},
    {"_ZN13OdPwdIteratorD1Ev", "OdPwdIterator::~OdPwdIterator()"},
    {"_ZN8OdResBuf4castEPK10OdRxObject", "OdResBuf::cast(OdRxObject const*)"},
    {"_ZN8OdResBuf12createObjectEv", "OdResBuf::createObject()"},
    {"_ZN8OdResBuf5newRbEiRK9OdCmColor", "OdResBuf::newRb(int, OdCmColor const&)"},
    {"_ZN8OdResBuf5newRbEiRK12OdDbObjectId", "OdResBuf::newRb(int, OdDbObjectId const&)"},
    {"_ZN8OdResBuf5newRbEiRK11OdGePoint3d", "OdResBuf::newRb(int, OdGePoint3d const&)"},
    {"_ZN8OdResBuf5newRbEiRK8OdString", "OdResBuf::newRb(int, OdString const&)"},
    {"_ZN8OdResBuf5newRbEib", "OdResBuf::newRb(int, bool)"},
    {"_ZN8OdResBuf5newRbEiPKDs", "OdResBuf::newRb(int, char16_t const*)"},
    {"_ZN8OdResBuf5newRbEid", "OdResBuf::newRb(int, double)"},
    {"_ZN8OdResBuf5newRbEii", "OdResBuf::newRb(int, int)"},
    {"_ZN8OdResBuf5newRbEil", "OdResBuf::newRb(int, long)"},
    {"_ZN8OdResBuf5newRbEis", "OdResBuf::newRb(int, short)"},
    {"_ZN8OdResBuf5newRbEia", "OdResBuf::newRb(int, signed char)"},
    {"_ZN8OdResBuf5newRbEih", "OdResBuf::newRb(int, unsigned char)"},
    {"_ZN8OdResBuf5newRbEij", "OdResBuf::newRb(int, unsigned int)"},
    {"_ZN8OdResBuf5newRbEim", "OdResBuf::newRb(int, unsigned long)"},
    {"_ZN8OdResBuf5newRbEit", "OdResBuf::newRb(int, unsigned short)"},
    {"_ZN8OdResBuf5newRbEiRK11OdGePoint2d", "OdResBuf::newRb(int, OdGePoint2d const&)"},
    {"_ZN8OdResBuf5newRbEiRK12OdGeVector2d", "OdResBuf::newRb(int, OdGeVector2d const&)"},
    {"_ZN8OdResBuf5newRbEiRK12OdGeVector3d", "OdResBuf::newRb(int, OdGeVector3d const&)"},
    {"_ZN8OdResBuf5newRbEiP16OdDbSelectionSet", "OdResBuf::newRb(int, OdDbSelectionSet*)"},
    {"_ZN8OdResBuf5newRbEiPS_", "OdResBuf::newRb(int, OdResBuf*)"},
    {"_ZN8OdResBuf5newRbEiPKw", "OdResBuf::newRb(int, wchar_t const*)"},
    {"_ZNK8OdResBufneERKS_", "OdResBuf::operator!=(OdResBuf const&) const"},
    {"_ZTV7OdCrypt", "vtable for OdCrypt"},
    {"_ZTV17OdDbObjectContext", "vtable for OdDbObjectContext"},
    {"_ZTV18OdMaterialResolver", "vtable for OdMaterialResolver"},
    {"_ZTV17OdModelerGeometry", "vtable for OdModelerGeometry"},
    {"_ZTV24OdModelerGeometryCreator", "vtable for OdModelerGeometryCreator"},
    {"_ZTV10OdPwdCache", "vtable for OdPwdCache"},
    {"_ZTV13OdPwdIterator", "vtable for OdPwdIterator"},
};

TEST(KitPlusExports, EveryMemberIsAnOwnExportUnderTheKitsName) {
  ASSERT_NE(kitPlus(), nullptr);
  for (const Export& e : kExports) {
    SCOPED_TRACE(e.member);
    EXPECT_EQ(demangled(e.mangled), e.member);
    FARPROC own = GetProcAddress(kitPlus(), e.mangled);  // the module's own exports only
    ASSERT_NE(own, nullptr);
    Dl_info info{};
    ASSERT_NE(dladdr(reinterpret_cast<void*>(own), &info), 0);
    EXPECT_TRUE(std::string(info.dli_fname).ends_with("/KitPlus.dll")) << info.dli_fname;
  }
  EXPECT_NE(GetProcAddress(kitPlus(), "OrvaDllMain"), nullptr);
  // What it compiles only to serve its members is not exported.
  EXPECT_EQ(GetProcAddress(kitPlus(), "_ZNK8OdString5c_strEv"), nullptr);
}

// ---- object ids

struct IdForms {
  const char* name;
  std::string prefix;  // the class's mangled name
  std::string sameId;  // how its comparison names its argument
};

const IdForms kIdClasses[] = {
    {"OdDbObjectId", "12OdDbObjectId", "S_"},
    {"OdDbHardOwnershipId", "19OdDbHardOwnershipId", "12OdDbObjectId"},
    {"OdDbHardPointerId", "17OdDbHardPointerId", "12OdDbObjectId"},
    {"OdDbSoftOwnershipId", "19OdDbSoftOwnershipId", "12OdDbObjectId"},
    {"OdDbSoftPointerId", "17OdDbSoftPointerId", "12OdDbObjectId"},
};

// The operations of one id class, as a table of functions: KitPlus.dll's or the kit's.
struct IdOps {
  std::function<void(OdDbObjectId*)> makeNull;
  std::function<void(OdDbObjectId*, OdDbStub*)> makeFromStub;
  std::function<bool(const OdDbObjectId*, const OdDbObjectId&)> equal, unequal;
  std::function<bool(const OdDbObjectId*, OdDbStub*)> equalStub, unequalStub;
  std::function<OdDbStub*(const OdDbObjectId*)> toStub;
  std::function<OdDbObjectId*(OdDbObjectId*, OdDbStub*)> assignStub;
  std::function<void(OdDbObjectId*, const OdDbObjectId&)> makeFromId;
  std::function<OdDbObjectId*(OdDbObjectId*, const OdDbObjectId&)> assignId;
  std::function<OdDbStub*(const OdDbObjectId*)> arrow;
};

IdOps plusIdOps(const IdForms& c) {
  auto name = [&](const std::string& k, const std::string& rest) { return "_Z" + k + c.prefix + rest; };
  IdOps ops;
  ops.makeNull = plus<void (*)(OdDbObjectId*)>(name("N", "C1Ev").c_str());
  ops.makeFromStub = plus<void (*)(OdDbObjectId*, OdDbStub*)>(name("N", "C1EP8OdDbStub").c_str());
  ops.equal = plus<bool (*)(const OdDbObjectId*, const OdDbObjectId&)>(name("NK", "eqERK" + c.sameId).c_str());
  ops.unequal = plus<bool (*)(const OdDbObjectId*, const OdDbObjectId&)>(name("NK", "neERK" + c.sameId).c_str());
  ops.equalStub = plus<bool (*)(const OdDbObjectId*, OdDbStub*)>(name("NK", "eqEP8OdDbStub").c_str());
  ops.unequalStub = plus<bool (*)(const OdDbObjectId*, OdDbStub*)>(name("NK", "neEP8OdDbStub").c_str());
  ops.toStub = plus<OdDbStub* (*)(const OdDbObjectId*)>(name("NK", "cvP8OdDbStubEv").c_str());
  ops.assignStub = plus<OdDbObjectId* (*)(OdDbObjectId*, OdDbStub*)>(name("N", "aSEP8OdDbStub").c_str());
  ops.makeFromId = plus<void (*)(OdDbObjectId*, const OdDbObjectId&)>(name("N", "C1ERK" + c.sameId).c_str());
  ops.assignId = plus<OdDbObjectId* (*)(OdDbObjectId*, const OdDbObjectId&)>(name("N", "aSERK" + c.sameId).c_str());
  ops.arrow = plus<OdDbStub* (*)(const OdDbObjectId*)>(name("NK", "ptEv").c_str());
  return ops;
}

IdOps kitIdOps() {
  IdOps ops;
  ops.makeNull = [](OdDbObjectId* id) { new (id) OdDbObjectId(); };
  ops.makeFromStub = [](OdDbObjectId* id, OdDbStub* stub) { new (id) OdDbObjectId(stub); };
  ops.equal = [](const OdDbObjectId* a, const OdDbObjectId& b) { return *a == b; };
  ops.unequal = [](const OdDbObjectId* a, const OdDbObjectId& b) { return *a != b; };
  ops.equalStub = [](const OdDbObjectId* a, OdDbStub* b) { return *a == OdDbObjectId(b); };
  ops.unequalStub = [](const OdDbObjectId* a, OdDbStub* b) { return *a != OdDbObjectId(b); };
  ops.toStub = [](const OdDbObjectId* a) { return static_cast<OdDbStub*>(*a); };
  ops.assignStub = [](OdDbObjectId* a, OdDbStub* b) { return &(*a = OdDbObjectId(b)); };
  ops.makeFromId = [](OdDbObjectId* a, const OdDbObjectId& b) { new (a) OdDbObjectId(b); };
  ops.assignId = [](OdDbObjectId* a, const OdDbObjectId& b) { return &(*a = b); };
  ops.arrow = [](const OdDbObjectId* a) { return a->stub(); };
  return ops;
}

TEST(KitPlusIds, ComparisonsAndNullAsTheKitGivesThem) {
  OdDbStub* const s1 = reinterpret_cast<OdDbStub*>(0x1000);
  OdDbStub* const s2 = reinterpret_cast<OdDbStub*>(0x2000);
  struct Case {
    OdDbStub* a;
    OdDbStub* b;
  };
  const Case cases[] = {{nullptr, nullptr}, {s1, nullptr}, {nullptr, s1}, {s1, s1}, {s1, s2}};
  const auto isNull = plus<bool (*)(const OdDbObjectId*)>("_ZNK12OdDbObjectId6isNullEv");
  const auto notOp = plus<bool (*)(const OdDbObjectId*)>("_ZNK12OdDbObjectIdntEv");
  const auto setNull = plus<void (*)(OdDbObjectId*)>("_ZN12OdDbObjectId7setNullEv");
  ASSERT_TRUE(isNull && notOp && setNull);

  const IdOps kit = kitIdOps();
  for (const IdForms& c : kIdClasses) {
    const IdOps ops = plusIdOps(c);
    for (const Case& k : cases) {
      SCOPED_TRACE(std::string(c.name) + " " + std::to_string(reinterpret_cast<uintptr_t>(k.a)) + " " +
                   std::to_string(reinterpret_cast<uintptr_t>(k.b)));
      OdDbObjectId viaPlus(s2), viaKit(s2), other(k.b);
      ops.makeFromStub(&viaPlus, k.a);
      kit.makeFromStub(&viaKit, k.a);
      EXPECT_EQ(ops.toStub(&viaPlus), kit.toStub(&viaKit));
      EXPECT_EQ(ops.arrow(&viaPlus), kit.arrow(&viaKit));
      OdDbObjectId copyPlus(s2), copyKit(s2);
      ops.makeFromId(&copyPlus, other);
      kit.makeFromId(&copyKit, other);
      EXPECT_EQ(copyPlus, copyKit);
      EXPECT_EQ(ops.assignId(&copyPlus, viaPlus), &copyPlus);
      kit.assignId(&copyKit, viaKit);
      EXPECT_EQ(copyPlus, copyKit);
      EXPECT_EQ(ops.equal(&viaPlus, other), kit.equal(&viaKit, other));
      EXPECT_EQ(ops.unequal(&viaPlus, other), kit.unequal(&viaKit, other));
      EXPECT_EQ(ops.equalStub(&viaPlus, k.b), kit.equalStub(&viaKit, k.b));
      EXPECT_EQ(ops.unequalStub(&viaPlus, k.b), kit.unequalStub(&viaKit, k.b));
      EXPECT_EQ(ops.equalStub(&viaPlus, k.b), k.a == k.b);
      EXPECT_EQ(isNull(&viaPlus), viaKit.isNull());
      EXPECT_EQ(notOp(&viaPlus), !viaKit);
      EXPECT_EQ(ops.assignStub(&viaPlus, k.b), &viaPlus);
      EXPECT_EQ(viaPlus, other);
      setNull(&viaPlus);
      EXPECT_TRUE(viaPlus.isNull());
      OdDbObjectId made(s1);
      ops.makeNull(&made);
      EXPECT_TRUE(made.isNull());
    }
  }
}

// ---- result buffers

template <class T>
OdResBufPtr plusNewRb(const char* mangled, int code, T value) {
  return plus<OdResBufPtr (*)(int, T)>(mangled)(code, value);
}

struct RbCase {
  const char* what;
  std::function<OdResBufPtr(bool viaPlus)> make;
  std::function<void(const OdResBuf&)> check;  // null: the setter refuses the buffer's kind
  bool kitOverloadDiffers = false;             // the kit's own overload converts by the type code
};

TEST(KitPlusResBuf, TheSetterFollowsTheValuesTypeAndAFailedSetterReleasesTheBuffer) {
  const OdGePoint3d point(1, 2, 3);
  OdCmColor red;
  red.setColorIndex(1);
  const OdDbObjectId id(reinterpret_cast<OdDbStub*>(0x1000));
  const RbCase cases[] = {
      {"bool under a bool code",
       [](bool p) { return p ? plusNewRb<bool>("_ZN8OdResBuf5newRbEib", 290, true) : OdResBuf::newRb(290, true); },
       [](const OdResBuf& rb) { EXPECT_TRUE(rb.getBool()); }},
      {"bool under the text code 5005: setBool, which a text buffer refuses",
       [](bool p) { return p ? plusNewRb<bool>("_ZN8OdResBuf5newRbEib", 5005, true) : OdResBuf::newRb(5005, true); },
       nullptr},
      {"8-bit integer",
       [](bool p) { return p ? plusNewRb<OdInt8>("_ZN8OdResBuf5newRbEia", 280, -5) : OdResBuf::newRb(280, -5); },
       [](const OdResBuf& rb) { EXPECT_EQ(rb.getInt8(), -5); }},
      {"unsigned 8-bit integer",
       [](bool p) { return p ? plusNewRb<OdUInt8>("_ZN8OdResBuf5newRbEih", 280, 7) : OdResBuf::newRb(280, 7); },
       [](const OdResBuf& rb) { EXPECT_EQ(rb.getInt8(), 7); }},
      {"16-bit integer",
       [](bool p) { return p ? plusNewRb<OdInt16>("_ZN8OdResBuf5newRbEis", 70, -300) : OdResBuf::newRb(70, -300); },
       [](const OdResBuf& rb) { EXPECT_EQ(rb.getInt16(), -300); }},
      {"unsigned 16-bit integer",
       [](bool p) { return p ? plusNewRb<OdUInt16>("_ZN8OdResBuf5newRbEit", 70, 300) : OdResBuf::newRb(70, 300); },
       [](const OdResBuf& rb) { EXPECT_EQ(rb.getInt16(), 300); }},
      {"32-bit integer",
       [](bool p) { return p ? plusNewRb<OdInt32>("_ZN8OdResBuf5newRbEii", 90, -70000) : OdResBuf::newRb(90, -70000); },
       [](const OdResBuf& rb) { EXPECT_EQ(rb.getInt32(), -70000); }},
      {"unsigned 32-bit integer",
       [](bool p) { return p ? plusNewRb<OdUInt32>("_ZN8OdResBuf5newRbEij", 90, 70000u) : OdResBuf::newRb(90, 70000); },
       [](const OdResBuf& rb) { EXPECT_EQ(rb.getInt32(), 70000); }},
      {"64-bit integer",
       [](bool p) {
         OdResBufPtr rb = OdResBuf::newRb(160);
         if (!p) rb->setInt64(-(1ll << 40));
         return p ? plusNewRb<OdInt64>("_ZN8OdResBuf5newRbEil", 160, -(1ll << 40)) : rb;
       },
       [](const OdResBuf& rb) { EXPECT_EQ(rb.getInt64(), -(1ll << 40)); }},
      {"unsigned 64-bit integer",
       [](bool p) {
         OdResBufPtr rb = OdResBuf::newRb(160);
         if (!p) rb->setInt64(1ll << 40);
         return p ? plusNewRb<OdUInt64>("_ZN8OdResBuf5newRbEim", 160, 1ull << 40) : rb;
       },
       [](const OdResBuf& rb) { EXPECT_EQ(rb.getInt64(), 1ll << 40); }},
      {"double",
       [](bool p) { return p ? plusNewRb<double>("_ZN8OdResBuf5newRbEid", 40, 2.5) : OdResBuf::newRb(40, 2.5); },
       [](const OdResBuf& rb) { EXPECT_EQ(rb.getDouble(), 2.5); }},
      {"32-bit integer under a real code: setInt32, which a real buffer refuses",
       [](bool p) { return p ? plusNewRb<OdInt32>("_ZN8OdResBuf5newRbEii", 40, 2) : OdResBuf::newRb(40, 2); },
       nullptr, true},
      {"point",
       [&](bool p) {
         return p ? plusNewRb<const OdGePoint3d&>("_ZN8OdResBuf5newRbEiRK11OdGePoint3d", 10, point)
                  : OdResBuf::newRb(10, point);
       },
       [&](const OdResBuf& rb) { EXPECT_EQ(rb.getPoint3d(), point); }},
      {"text",
       [](bool p) {
         return p ? plusNewRb<const OdString&>("_ZN8OdResBuf5newRbEiRK8OdString", 1, OdString(u"abc"))
                  : OdResBuf::newRb(1, OdString(u"abc"));
       },
       [](const OdResBuf& rb) { EXPECT_EQ(rb.getString(), OdString(u"abc")); }},
      {"text of 16-bit characters",
       [](bool p) {
         return p ? plusNewRb<const OdChar*>("_ZN8OdResBuf5newRbEiPKDs", 1, u"abc") : OdResBuf::newRb(1, u"abc");
       },
       [](const OdResBuf& rb) { EXPECT_EQ(rb.getString(), OdString(u"abc")); }},
      {"text under a real code",
       [](bool p) {
         return p ? plusNewRb<const OdChar*>("_ZN8OdResBuf5newRbEiPKDs", 40, u"abc") : OdResBuf::newRb(40, u"abc");
       },
       nullptr},
      {"colour",
       [&](bool p) {
         OdResBufPtr rb = OdResBuf::newRb(OdResBufType::kRtColor);
         if (!p) rb->setColor(red);
         return p ? plusNewRb<const OdCmColor&>("_ZN8OdResBuf5newRbEiRK9OdCmColor", OdResBufType::kRtColor, red) : rb;
       },
       [](const OdResBuf& rb) { EXPECT_EQ(rb.getColor().colorIndex(), 1); }},
      {"object id",
       [&](bool p) {
         return p ? plusNewRb<const OdDbObjectId&>("_ZN8OdResBuf5newRbEiRK12OdDbObjectId", 330, id)
                  : OdResBuf::newRb(330, id);
       },
       [&](const OdResBuf& rb) { EXPECT_EQ(rb.getObjectId(), id); }},
  };
  // The forms the kit has no overload of: through KitPlus.dll only.
  OdDbDatabasePtr db = OdDbDatabase::create();
  OdDbSelectionSetPtr set = OdDbSelectionSet::createObject(db);
  OdResBufPtr nested = OdResBuf::newRb(1, OdString(u"in"));
  const RbCase plusOnly[] = {
      {"2D point",
       [](bool) { return plusNewRb<const OdGePoint2d&>("_ZN8OdResBuf5newRbEiRK11OdGePoint2d", 10, OdGePoint2d(1, 2)); },
       [](const OdResBuf& rb) { EXPECT_EQ(rb.getPoint3d(), OdGePoint3d(1, 2, 0)); }},
      {"2D vector",
       [](bool) { return plusNewRb<const OdGeVector2d&>("_ZN8OdResBuf5newRbEiRK12OdGeVector2d", 11, OdGeVector2d(3, 4)); },
       [](const OdResBuf& rb) { EXPECT_EQ(rb.getVector2d(), OdGeVector2d(3, 4)); }},
      {"3D vector",
       [](bool) { return plusNewRb<const OdGeVector3d&>("_ZN8OdResBuf5newRbEiRK12OdGeVector3d", 210, OdGeVector3d(0, 0, 1)); },
       [](const OdResBuf& rb) { EXPECT_EQ(rb.getVector3d(), OdGeVector3d(0, 0, 1)); }},
      {"3D vector under a text code",
       [](bool) { return plusNewRb<const OdGeVector3d&>("_ZN8OdResBuf5newRbEiRK12OdGeVector3d", 1, OdGeVector3d(0, 0, 1)); },
       nullptr},
      {"selection set",
       [&](bool) { return plusNewRb<OdDbSelectionSet*>("_ZN8OdResBuf5newRbEiP16OdDbSelectionSet", OdResBufType::kRtPickSet, set.get()); },
       [&](const OdResBuf& rb) { EXPECT_EQ(rb.getPickSet(), set.get()); }},
      {"selection set under a text code",
       [&](bool) { return plusNewRb<OdDbSelectionSet*>("_ZN8OdResBuf5newRbEiP16OdDbSelectionSet", 1, set.get()); }, nullptr},
      {"nested chain",
       [&](bool) { return plusNewRb<OdResBuf*>("_ZN8OdResBuf5newRbEiPS_", OdResBufType::kRtResBuf, nested.get()); },
       [&](const OdResBuf& rb) { EXPECT_EQ(rb.getResBuf(), nested.get()); }},
      {"wide text, a character past 16 bits among them",
       [](bool) { return plusNewRb<const wchar_t*>("_ZN8OdResBuf5newRbEiPKw", 1, L"a\U0001F600b"); },
       [](const OdResBuf& rb) { EXPECT_EQ(rb.getString(), OdString(u"a\U0001F600b")); }},
      {"wide text under a real code",
       [](bool) { return plusNewRb<const wchar_t*>("_ZN8OdResBuf5newRbEiPKw", 40, L"x"); }, nullptr},
  };
  for (const RbCase& c : plusOnly) {
    SCOPED_TRACE(c.what);
    try {
      c.make(true);
    } catch (const OdError&) {
    }
    const long before = g_live;
    if (c.check) {
      OdResBufPtr rb = c.make(true);
      ASSERT_FALSE(rb.isNull());
      c.check(*rb);
    } else {
      EXPECT_THROW(c.make(true), OdError_InvalidResBuf);
    }
    EXPECT_EQ(g_live, before);
  }
  for (const RbCase& c : cases) {
    for (bool viaPlus : {true, false}) {
      if (!viaPlus && c.kitOverloadDiffers) continue;
      SCOPED_TRACE(std::string(c.what) + (viaPlus ? " (KitPlus.dll)" : " (kit)"));
      try {
        c.make(viaPlus);  // once before counting: first uses load the library and fill the kit's caches
      } catch (const OdError&) {
      }
      const long before = g_live;
      if (c.check) {
        OdResBufPtr rb = c.make(viaPlus);
        ASSERT_FALSE(rb.isNull());
        c.check(*rb);
      } else {
        EXPECT_THROW(c.make(viaPlus), OdError_InvalidResBuf);
      }
      EXPECT_EQ(g_live, before);
    }
  }
}

TEST(KitPlusResBuf, InequalityComparesTheBufferNotWhatFollows) {
  const auto unequal = plus<bool (*)(const OdResBuf*, const OdResBuf&)>("_ZNK8OdResBufneERKS_");
  ASSERT_TRUE(unequal);
  OdResBufPtr a = OdResBuf::newRb(1, OdString(u"x"));
  OdResBufPtr same = OdResBuf::newRb(1, OdString(u"x"));
  same->setNext(OdResBuf::newRb(70, 1).get());
  EXPECT_FALSE(unequal(a.get(), *same));
  EXPECT_TRUE(unequal(a.get(), *OdResBuf::newRb(1, OdString(u"y"))));
  EXPECT_TRUE(unequal(a.get(), *OdResBuf::newRb(2, OdString(u"x"))));
}

// ---- cast and createObject

template <class T>
struct RunTime {
  static void check(const char* name, const OdRxObject* of, bool isOne) {
    SCOPED_TRACE(name);
    const std::string n = std::to_string(std::strlen(name)) + name;
    const auto cast = plus<OdSmartPtr<T> (*)(const OdRxObject*)>(("_ZN" + n + "4castEPK10OdRxObject").c_str());
    ASSERT_TRUE(cast);
    EXPECT_TRUE(cast(nullptr).isNull());
    EXPECT_EQ(cast(of).isNull(), T::cast(of).isNull());
    EXPECT_EQ(cast(of).isNull(), !isOne);
  }
};

TEST(KitPlusRunTime, CastAnswersAsTheKitsForEveryClass) {
  OdDbDatabasePtr db = OdDbDatabase::create();
  OdRxObjectPtr circle = OdDbCircle::createObject();
  OdRxObjectPtr rb = OdResBuf::newRb(1);
  RunTime<OdDbObjectReactor>::check("OdDbObjectReactor", circle.get(), false);
  RunTime<OdResBuf>::check("OdResBuf", rb.get(), true);
  RunTime<OdDbObject>::check("OdDbObject", circle.get(), true);
  RunTime<OdCrypt>::check("OdCrypt", circle.get(), false);
  RunTime<OdDbObjectContext>::check("OdDbObjectContext", rb.get(), false);
  RunTime<OdDbAnnotationScale>::check("OdDbAnnotationScale", rb.get(), false);
  RunTime<OdDbAnnotationScaleView>::check("OdDbAnnotationScaleView", rb.get(), false);
  RunTime<OdDbDatabase>::check("OdDbDatabase", db.get(), true);
  RunTime<OdDbEntity>::check("OdDbEntity", circle.get(), true);
  RunTime<OdDbRegion>::check("OdDbRegion", circle.get(), false);
  RunTime<OdDb3dSolid>::check("OdDb3dSolid", circle.get(), false);
  RunTime<OdDbSurface>::check("OdDbSurface", circle.get(), false);
  RunTime<OdDbSubDMesh>::check("OdDbSubDMesh", circle.get(), false);
  RunTime<OdDbCurve>::check("OdDbCurve", circle.get(), true);
  RunTime<OdDbNurbSurface>::check("OdDbNurbSurface", circle.get(), false);
  RunTime<OdModelerGeometry>::check("OdModelerGeometry", db.get(), false);
  RunTime<OdModelerGeometryCreator>::check("OdModelerGeometryCreator", db.get(), false);
}

OdRxObjectPtr makeResBuf() { return OdResBuf::newRb(1); }

TEST(KitPlusRunTime, CreateObjectRefusesAMissingClassAndAnObjectOfAnotherClass) {
  const auto create = plus<OdCryptPtr (*)()>("_ZN7OdCrypt12createObjectEv");
  const auto createSolid = plus<OdDb3dSolidPtr (*)()>("_ZN11OdDb3dSolid12createObjectEv");
  const auto createSurface = plus<OdDbSurfacePtr (*)()>("_ZN11OdDbSurface12createObjectEv");
  const auto createNurbSurface = plus<OdDbNurbSurfacePtr (*)()>("_ZN15OdDbNurbSurface12createObjectEv");
  ASSERT_TRUE(create && createSolid && createSurface && createNurbSurface);

  EXPECT_FALSE(createSolid().isNull());
  EXPECT_FALSE(createSurface().isNull());
  EXPECT_TRUE(createNurbSurface().isNull());  // registered without constructor

  for (bool viaPlus : {true, false}) {
    SCOPED_TRACE(viaPlus ? "KitPlus.dll" : "kit");
    OdCrypt::rxUninit();
    try {
      viaPlus ? create() : OdCrypt::createObject();
      ADD_FAILURE() << "no error";
    } catch (const OdError& e) {
      EXPECT_EQ(e.code(), 255);
    }
    // A description under the class's name that makes a result buffer.
    OdCrypt::g_pDesc = newOdRxClass(u"OdCrypt", OdRxObject::desc(), &makeResBuf);
    const long before = g_live;
    EXPECT_THROW(viaPlus ? create() : OdCrypt::createObject(), OdError_NotThatKindOfClass);
    EXPECT_EQ(g_live, before);  // the created buffer is released
    deleteOdRxClass(OdCrypt::g_pDesc);
    OdCrypt::g_pDesc = nullptr;
    OdCrypt::rxInit();
  }
}

// ---- full sub-entity paths

TEST(KitPlusSubentPath, EqualityOrderAndTypeWithTheArrayForms) {
  using FromIds = void (*)(OdDbFullSubentPath*, const OdDbObjectIdArray&, const OdDbSubentId&);
  using FromStubs = void (*)(OdDbFullSubentPath*, const OdArray<OdDbStub*>&, const OdDbSubentId&);
  const auto fromIds =
      plus<FromIds>("_ZN18OdDbFullSubentPathC1ERK7OdArrayI12OdDbObjectId18OdObjectsAllocatorIS1_EERK12OdDbSubentId");
  const auto fromStubs =
      plus<FromStubs>("_ZN18OdDbFullSubentPathC1ERK7OdArrayIP8OdDbStub18OdObjectsAllocatorIS2_EERK12OdDbSubentId");
  const auto equal = plus<bool (*)(const OdDbFullSubentPath*, const OdDbFullSubentPath&)>(
      "_ZNK18OdDbFullSubentPatheqERKS_");
  const auto copyIds = plus<void (*)(const OdDbFullSubentPath*, OdDbObjectIdArray&)>(
      "_ZNK18OdDbFullSubentPath9objectIdsER7OdArrayI12OdDbObjectId18OdObjectsAllocatorIS1_EE");
  const auto destroy = plus<void (*)(OdDbFullSubentPath*)>("_ZN18OdDbFullSubentPathD1Ev");
  ASSERT_TRUE(fromIds && fromStubs && equal && copyIds && destroy);

  OdDbStub* const a = reinterpret_cast<OdDbStub*>(0x10);
  OdDbStub* const b = reinterpret_cast<OdDbStub*>(0x20);
  OdDbObjectIdArray ab, ba;
  ab.append(OdDbObjectId(a));
  ab.append(OdDbObjectId(b));
  ba.append(OdDbObjectId(b));
  ba.append(OdDbObjectId(a));
  OdArray<OdDbStub*> abStubs;
  abStubs.append(a);
  abStubs.append(b);
  const OdDbSubentId edge3(OdDb::kEdgeSubentType, 3), face3(OdDb::kFaceSubentType, 3), edge4(OdDb::kEdgeSubentType, 4);

  alignas(OdDbFullSubentPath) unsigned char storage[sizeof(OdDbFullSubentPath)];
  auto* path = reinterpret_cast<OdDbFullSubentPath*>(storage);
  fromIds(path, ab, edge3);
  EXPECT_EQ(std::as_const(*path).objectIds().getPtr(), std::as_const(ab).getPtr());  // the array is shared
  OdDbObjectIdArray copied;
  copyIds(path, copied);
  EXPECT_EQ(std::as_const(copied).getPtr(), std::as_const(ab).getPtr());

  struct Case {
    const OdDbObjectIdArray& ids;
    const OdDbSubentId& sub;
    bool equal;
  };
  const Case cases[] = {{ab, edge3, true}, {ba, edge3, false}, {ab, face3, false}, {ab, edge4, false}};
  for (const Case& c : cases) {
    OdDbFullSubentPath other(c.sub.type(), c.sub.index());
    other.objectIds() = c.ids;
    EXPECT_EQ(equal(path, other), c.equal);
    EXPECT_EQ(*path == other, c.equal);
  }
  destroy(path);

  fromStubs(path, abStubs, edge3);
  OdDbFullSubentPath kitPath(edge3.type(), edge3.index());
  kitPath.objectIds() = ab;
  EXPECT_TRUE(*path == kitPath);
  destroy(path);
}

// ---- writing a drawing by file name

// Records what the kit asks of the system services; a write of more than failAfter bytes fails.
class RecordingServices : public OdRxSystemServices {
public:
  struct Open {
    OdString name;
    int access, share, disposition;
  };
  std::vector<Open> opens;
  long failAfter = -1;

  OdStreamBufPtr createFile(const OdString& name, Oda::FileAccessMode access, Oda::FileShareMode share,
                            Oda::FileCreationDisposition disposition) override {
    opens.push_back({name, static_cast<int>(access), static_cast<int>(share), static_cast<int>(disposition)});
    OdStreamBufPtr file = OdRxSystemServices::createFile(name, access, share, disposition);
    if (failAfter < 0) return file;
    OdSmartPtr<Failing> failing = OdRxObjectImpl<Failing>::createObject();
    failing->file = file;
    failing->left = failAfter;
    return failing;
  }

private:
  struct Failing : OdStreamBuf {
    OdStreamBufPtr file;
    long left = 0;
    OdUInt64 tell() override { return file->tell(); }
    OdUInt64 length() override { return file->length(); }
    OdUInt64 seek(OdInt64 offset, OdDb::FilerSeekType type) override { return file->seek(offset, type); }
    void getBytes(void* buffer, OdUInt32 n) override { file->getBytes(buffer, n); }
    void putBytes(const void* buffer, OdUInt32 n) override {
      const OdUInt32 part = static_cast<OdUInt32>(std::min<long>(left, n));
      file->putBytes(buffer, part);
      left -= part;
      if (part < n) throw OdError(eCantOpenFile);  // as a full disk
    }
  };
};

std::string fileBytes(const std::filesystem::path& p) {
  std::ifstream in(p, std::ios::binary);
  return std::string(std::istreambuf_iterator<char>(in), {});
}

TEST(KitPlusDatabase, WriteFileByNameReplacesTheDrawingOnlyWhenWhole) {
  using WriteFile = void (*)(OdDbDatabase*, const OdString&, OdDb::SaveType, OdDb::DwgVersion, bool, int);
  const auto writeFile = plus<WriteFile>("_ZN12OdDbDatabase9writeFileERK8OdStringN4OdDb8SaveTypeENS3_10DwgVersionEbi");
  ASSERT_TRUE(writeFile);
  const std::filesystem::path dir = std::filesystem::temp_directory_path() / ("kitplus-" + std::to_string(getpid()));
  std::filesystem::remove_all(dir);
  std::filesystem::create_directories(dir);
  const std::filesystem::path file = dir / "plan.dwg";
  const OdString name(win::utf8ToUtf16(file.string()));
  OdSmartPtr<RecordingServices> services = OdRxObjectImpl<RecordingServices>::createObject();
  odrxInitialize(services.get());

  OdDbDatabasePtr db = OdDbDatabase::create();
  OdDbLayerTableRecordPtr layer = OdDbLayerTableRecord::createObject();
  layer->setName(u"Kept");
  OdDbLayerTablePtr(db->getLayerTableId().safeOpenObject(OdDb::kForWrite))->add(layer);
  layer.release();
  writeFile(db.get(), name, OdDb::kDwg, OdDb::kDHL_CURRENT, false, 16);
  ASSERT_EQ(services->opens.size(), 1u);
  const RecordingServices::Open& open = services->opens[0];
  EXPECT_EQ(open.access, 0x40000000);
  EXPECT_EQ(open.share, 16);
  EXPECT_EQ(open.disposition, 2);
  EXPECT_NE(open.name, name);  // a new file beside it
  EXPECT_EQ(std::filesystem::path(win::utf16ToUtf8(open.name.c_str())).parent_path(), dir);
  OdDbDatabasePtr back = odDbReadFile(name);
  EXPECT_TRUE(OdDbLayerTablePtr(back->getLayerTableId().safeOpenObject())->has(u"Kept"));
  const std::string saved = fileBytes(file);

  // A write that fails half way keeps the drawing as it was and leaves nothing beside it.
  services->failAfter = 100;
  EXPECT_THROW(writeFile(db.get(), name, OdDb::kDxf, OdDb::kDHL_CURRENT, false, 16), OdError);
  EXPECT_EQ(fileBytes(file), saved);
  EXPECT_EQ(std::distance(std::filesystem::directory_iterator(dir), {}), 1);

  odrxUninitialize();
  std::filesystem::remove_all(dir);
}

// The file opened through the system services for reading (access, share mode as given, open existing),
// read into the database in place of what it held; a missing file is an error that leaves the database.
TEST(KitPlusDatabase, ReadFileByNameReadsIntoTheDatabase) {
  using ReadFile = void (*)(OdDbDatabase*, const OdString&, bool, Oda::FileShareMode, const OdPassword&, bool);
  const auto readFile = plus<ReadFile>("_ZN12OdDbDatabase8readFileERK8OdStringbN3Oda13FileShareModeES2_b");
  ASSERT_TRUE(readFile);
  const std::filesystem::path dir = std::filesystem::temp_directory_path() / ("kitplus-read-" + std::to_string(getpid()));
  std::filesystem::remove_all(dir);
  std::filesystem::create_directories(dir);
  const OdString name(win::utf8ToUtf16((dir / "plan.dxf").string()));
  {
    OdDbDatabasePtr source = OdDbDatabase::create();
    OdDbLayerTableRecordPtr layer = OdDbLayerTableRecord::createObject();
    layer->setName(u"Read");
    OdDbLayerTablePtr(source->getLayerTableId().safeOpenObject(OdDb::kForWrite))->add(layer);
    layer.release();
    odDbWriteFile(source, name, OdDb::kDxf);
  }
  OdSmartPtr<RecordingServices> services = OdRxObjectImpl<RecordingServices>::createObject();
  odrxInitialize(services.get());
  OdDbDatabasePtr db = OdDbDatabase::create(false);
  readFile(db.get(), name, false, Oda::kShareDenyWrite, OdPassword(), false);
  ASSERT_EQ(services->opens.size(), 1u);
  EXPECT_EQ(services->opens[0].name, name);
  EXPECT_EQ(services->opens[0].access, int(0x80000000u));
  EXPECT_EQ(services->opens[0].share, 0x20);
  EXPECT_EQ(services->opens[0].disposition, 3);
  EXPECT_TRUE(OdDbLayerTablePtr(db->getLayerTableId().safeOpenObject())->has(u"Read"));
  EXPECT_EQ(db->getFilename(), name);
  const OdString missing(win::utf8ToUtf16((dir / "none.dwg").string()));
  EXPECT_THROW(readFile(db.get(), missing, false, Oda::kShareDenyNo, OdPassword(), false), OdError);
  EXPECT_TRUE(OdDbLayerTablePtr(db->getLayerTableId().safeOpenObject())->has(u"Read"));
  odrxUninitialize();
  std::filesystem::remove_all(dir);
}

// ---- modeler defaults, interface classes and small values

struct Geometry : OdModelerGeometry {
  void addRef() override {}
  void release() override {}
  OdResult in(OdStreamBuf*, int*, bool) override { return eOk; }
  OdResult out(OdStreamBuf*, int, bool) const override { return eOk; }
};

TEST(KitPlusDefaults, ModelerDefaultsAndSmallMembersAnswerAsTheKits) {
  Geometry g;
  const OdModelerGeometry& kit = g;
  OdGeCurve3dPtrArray cache;
  OdDbFullSubentPath path;
  EXPECT_EQ(plus<int (*)(const OdModelerGeometry*)>("_ZNK17OdModelerGeometry12hasMaterialsEv")(&g), 2);
  EXPECT_EQ(kit.hasMaterials(), 2);
  EXPECT_FALSE(plus<bool (*)(const OdModelerGeometry*, OdGeCurve3dPtrArray&)>(
      "_ZNK17OdModelerGeometry18getNurbCurvesCacheER7OdArrayI11OdSharedPtrI11OdGeCurve3dE18OdObjectsAllocatorIS3_EE")(
      &g, cache));
  EXPECT_FALSE(kit.getNurbCurvesCache(cache));
  EXPECT_EQ(plus<const void* (*)(const OdModelerGeometry*)>("_ZNK17OdModelerGeometry4bodyEv")(&g), nullptr);
  EXPECT_EQ(kit.body(), nullptr);
  EXPECT_EQ(plus<OdResult (*)(OdModelerGeometry*, const void*)>("_ZN17OdModelerGeometry7setBodyEPKv")(&g, &g), 3);
  EXPECT_EQ(g.setBody(&g), 3);
  EXPECT_EQ(plus<OdResult (*)(OdModelerGeometry*, OdDbFullSubentPath&)>(
                "_ZN17OdModelerGeometry13setSubentPathER18OdDbFullSubentPath")(&g, path),
            3);
  OdDb3dSolidPtr solid = OdDb3dSolid::createObject();
  ASSERT_EQ(solid->createBox(1, 2, 3), eOk);
  OdArray<OdDbFullSubentPath> paths;
  EXPECT_EQ(plus<OdResult (*)(OdDb3dSolid*, const OdArray<OdDbFullSubentPath>&)>(
                "_ZN11OdDb3dSolid26convertToBrepAtSubentPathsERK7OdArrayI18OdDbFullSubentPath18OdObjectsAllocatorIS1_EE")(
                solid.get(), paths),
            3);
  EXPECT_EQ(solid->convertToBrepAtSubentPaths(paths), 3);
  double volume = 0;
  EXPECT_EQ(solid->getVolume(volume), eOk);
  EXPECT_NEAR(volume, 6.0, 1e-9);  // nothing changed

  // An entity's destructor is the kit's whole destruction: everything the solid took is given back.
  const long before = g_live;
  OdDb3dSolid* box = new OdDb3dSolid;
  ASSERT_EQ(box->createBox(1, 1, 1), eOk);
  plus<void (*)(OdDb3dSolid*)>("_ZN11OdDb3dSolidD0Ev")(box);
  EXPECT_EQ(g_live, before);

  // The errors of result buffers carry 68.
  alignas(OdError_XdataSizeExceeded) unsigned char storage[sizeof(OdError_XdataSizeExceeded)];
  plus<void (*)(void*)>("_ZN21OdError_InvalidResBufC1Ev")(storage);
  EXPECT_EQ(reinterpret_cast<OdError*>(storage)->code(), 68);
  plus<void (*)(void*)>("_ZN21OdError_InvalidResBufD1Ev")(storage);
  plus<void (*)(void*)>("_ZN25OdError_XdataSizeExceededC1Ev")(storage);
  EXPECT_EQ(reinterpret_cast<OdError*>(storage)->code(), 68);
  plus<void (*)(void*)>("_ZN25OdError_XdataSizeExceededD1Ev")(storage);

  // Dates copy their whole value; KitPlus copies nothing and answers itself.
  OdDbDate date(2461040, 43200000), target;
  EXPECT_EQ(plus<OdDbDate* (*)(OdDbDate*, const OdDbDate&)>("_ZN8OdDbDateaSERKS_")(&target, date), &target);
  EXPECT_EQ(target, date);
  KitPlus a, b;
  EXPECT_EQ(plus<KitPlus* (*)(KitPlus*, const KitPlus&)>("_ZN7KitPlusaSERKS_")(&a, b), &a);

  // The object's handle is its database handle.
  OdDbDatabasePtr db = OdDbDatabase::create();
  OdDbObjectPtr layers = db->getLayerTableId().safeOpenObject();
  EXPECT_EQ(plus<OdDbHandle (*)(const OdDbObject*)>("_ZNK10OdDbObject6handleEv")(layers.get()), layers->getDbHandle());
}

}  // namespace
