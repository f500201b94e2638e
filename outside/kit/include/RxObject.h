// The kit's run-time object model: the root class OdRxObject (reference counted, with run-time class,
// protocol-extension query and casting), the run-time class descriptor OdRxClass, and the macros that
// give a class its run-time members.
//
// Casting rules:
//   - T::cast(obj) and OdSmartPtr<T>::cast(obj) answer a null pointer when obj is null or not a T;
//   - making an OdSmartPtr<T> from an object that is not a T throws OdError_NotThatKindOfClass;
//   - an object "is a T" when its queryX(T::desc()) answers an object: itself when its class derives
//     from T, otherwise a protocol extension registered for T on its class or a parent class.
#pragma once

#include "OdError.h"
#include "OdString.h"
#include "OdaCommon.h"
#include "PVTCInterface.h"

class OdRxClass;
class OdRxObject;
class OdRxModule;
template <class T> class OdSmartPtr;
typedef OdSmartPtr<OdRxObject> OdRxObjectPtr;
typedef OdSmartPtr<OdRxClass> OdRxClassPtr;

// Attaches a pointer to a smart pointer without adding a reference.
enum OdRxObjMod { kOdRxObjAttach };

namespace OdRx {
enum Ordering { kLessThan = -1, kEqual = 0, kGreaterThan = 1, kNotOrderable = 2 };
enum DictIterType { kDictCollated = 0, kDictSorted = 1 };
}  // namespace OdRx

typedef OdRxObjectPtr (*OdPseudoConstructorType)();
// Called by the kit when a class's application name is asked for at saving.
typedef void (*AppNameChangeFuncPtr)(const OdRxClass* classObj, OdString& newAppName, int saveVer);

// The root of every kit object. PVTCInterface is its first base, so the first slot of every kit class's
// table is getPVTCLink. The slots that follow, in order: the destructor, queryX, x, isA, addRef,
// release, numRefs, clone, copyFrom, comparedTo, isEqualTo.
class ORVA_KIT_API OdRxObject : public PVTCInterface {
protected:
  OdRxObject() = default;
  OdRxObject(const OdRxObject&) = default;
  OdRxObject& operator=(const OdRxObject&) = default;

public:
  // Run-time class members (written out here because OdSmartPtr needs this class first).
  static OdRxClass* g_pDesc;
  static OdRxClass* desc();
  static OdRxObjectPtr cast(const OdRxObject* object);
  static OdRxObjectPtr pseudoConstructor();
  static void rxInit();
  static void rxInit(AppNameChangeFuncPtr appNameChangeFunc);
  static void rxUninit();

  virtual ~OdRxObject();
  // The object that implements protocolClass for this object, with a reference added, or null.
  virtual OdRxObject* queryX(const OdRxClass* protocolClass) const;
  // As queryX, but throws OdError_NotThatKindOfClass instead of answering null.
  virtual OdRxObject* x(const OdRxClass* protocolClass) const;
  virtual OdRxClass* isA() const;
  virtual void addRef() = 0;
  virtual void release() = 0;
  virtual long numRefs() const;
  // A new object of the same class with this object's contents (create, then copyFrom).
  virtual OdRxObjectPtr clone() const;
  // Throws OdError(eNotApplicable) unless a class supports copying.
  virtual void copyFrom(const OdRxObject* source);
  virtual OdRx::Ordering comparedTo(const OdRxObject* other) const;
  virtual bool isEqualTo(const OdRxObject* other) const;

  bool isKindOf(const OdRxClass* aClass) const;
};

#define ODRX_SMARTPTR_BODY
#include "SmartPtr.h"
#undef ODRX_SMARTPTR_BODY

// Run-time class members of a kit class. The class must also use one of the ODRX_..._DEFINE_MEMBERS
// macros in one source file of its module.
#define ODRX_DECLARE_MEMBERS(ClassName)                                                              \
public:                                                                                            \
  static OdSmartPtr<ClassName> cast(const OdRxObject* object) {                                    \
    if (!object) return OdSmartPtr<ClassName>();                                                   \
    return OdSmartPtr<ClassName>(static_cast<ClassName*>(object->queryX(ClassName::desc())), kOdRxObjAttach); \
  }                                                                                                \
  static OdRxClass* g_pDesc;                                                                       \
  static OdRxClass* desc();                                                                        \
  virtual OdRxClass* isA() const;                                                                  \
  virtual OdRxObject* queryX(const OdRxClass* protocolClass) const;                                \
  static OdRxObjectPtr pseudoConstructor();                                                        \
  static OdSmartPtr<ClassName> createObject() {                                                    \
    if (!desc()) throw OdError(eNotInitializedYet);                                                \
    return OdSmartPtr<ClassName>(desc()->create());                                                \
  }                                                                                                \
  static void rxInit();                                                                            \
  static void rxInit(AppNameChangeFuncPtr appNameChangeFunc);                                      \
  static void rxUninit()

// Registration of run-time classes. Every name is registered once: a second registration of a name
// throws OdError(eExtendedError); a class whose parent is not registered throws
// OdError(eNotInitializedYet). The class dictionary holds a reference to each class and every class
// holds one to its parent, so a parent unregistered before its children stays valid for them.
ORVA_KIT_API OdRxClass* newOdRxClass(const OdString& className, OdRxClass* parentClass,
                                     OdPseudoConstructorType pseudoConstructor = nullptr, int dwgVer = 0,
                                     int maintVer = 0, int proxyFlags = 0, const OdString& dxfName = OdString::kEmpty,
                                     const OdString& appName = OdString::kEmpty,
                                     AppNameChangeFuncPtr appNameChangeFunc = nullptr, int customFlags = 0);
// Removes the class from the class dictionary, drops its protocol extensions and every extension that
// other classes keep for it. Throws OdError(eNotInitializedYet) when the class is not registered.
ORVA_KIT_API void deleteOdRxClass(OdRxClass* rxClass);

// The run-time class descriptor.
class ORVA_KIT_API OdRxClass : public OdRxObject {
  ODRX_DECLARE_MEMBERS(OdRxClass);

protected:
  OdRxClass();

public:
  ~OdRxClass() override;
  // Protocol extensions of this class: addX answers the extension it replaces, delX the one removed.
  virtual OdRxObjectPtr addX(const OdRxClass* protocolClass, OdRxObject* protocolObject) = 0;
  virtual OdRxObjectPtr getX(const OdRxClass* protocolClass) = 0;
  virtual OdRxObjectPtr delX(const OdRxClass* protocolClass) = 0;
  // A new object through the pseudo-constructor (null for an abstract class). Throws
  // OdError(eNotInitializedYet) when the class has been unregistered.
  virtual OdRxObjectPtr create() const = 0;
  virtual const OdString appName() const = 0;
  virtual AppNameChangeFuncPtr appNameCallbackPtr() const = 0;
  virtual const OdString dxfName() const = 0;
  virtual const OdString name() const = 0;
  // The DWG version; the maintenance version through maintVer when given.
  virtual int getClassVersion(int* maintVer = nullptr) const = 0;
  virtual int proxyFlags() const = 0;
  virtual bool isDerivedFrom(const OdRxClass* other) const;
  virtual OdRxClass* myParent() const = 0;
  virtual OdPseudoConstructorType constructor() = 0;
  virtual int customFlags() const = 0;
  // The module whose start-up registered the class (null for classes registered outside a start-up).
  virtual OdRxModule* module() const = 0;
  // False once the class has been unregistered.
  virtual bool isRegistered() const = 0;
};

// The standard protocol query of a class level: itself for its own descriptor, else a protocol extension
// registered on its class, else what the parent level answers.
template <class Class, class Parent>
OdRxObject* odQueryXImpl(const Class* self, const OdRxClass* protocolClass) {
  if (!protocolClass) return nullptr;
  OdRxClass* own = Class::desc();
  if (own && protocolClass == own) {
    OdRxObject* object = const_cast<Class*>(self);
    object->addRef();
    return object;
  }
  if (own) {
    OdRxObject* extension = own->getX(protocolClass).detach();
    if (extension) return extension;
  }
  return self->Parent::queryX(protocolClass);
}

// Pseudo-constructors for the DEFINE macros.
#define EMPTY_CONSTR(ClassName) (OdRxObjectPtr())
#define NEWOBJ_CONSTR(ClassName) (OdRxObjectPtr(new ClassName, kOdRxObjAttach))
#define RXIMPL_CONSTR(ClassName) (OdRxObjectPtr(OdRxObjectImpl<ClassName>::createObject()))

#define ODRX_DEFINE_RTTI_MEMBERS(ClassName, ParentClass)                                              \
  OdRxClass* ClassName::g_pDesc = nullptr;                                                          \
  OdRxClass* ClassName::desc() { return g_pDesc; }                                                  \
  OdRxClass* ClassName::isA() const { return g_pDesc; }                                             \
  OdRxObject* ClassName::queryX(const OdRxClass* protocolClass) const {                             \
    return ::odQueryXImpl<ClassName, ParentClass>(this, protocolClass);                             \
  }

#define ODRX_DEFINE_INIT_MEMBERS(ClassName, ParentClass, PseudoConstructor, DwgVer, MaintVer, ProxyFlags, DxfName, \
                                 AppName, CustomFlags)                                                 \
  void ClassName::rxInit() { ClassName::rxInit(nullptr); }                                            \
  void ClassName::rxInit(AppNameChangeFuncPtr appNameChangeFunc) {                                    \
    if (g_pDesc) throw OdError(eExtendedError);                                                     \
    if (!ParentClass::desc()) throw OdError(eNotInitializedYet);                                    \
    g_pDesc = ::newOdRxClass(OdString(u"" #ClassName), ParentClass::desc(), PseudoConstructor, DwgVer, MaintVer, \
                             ProxyFlags, DxfName, AppName, appNameChangeFunc, CustomFlags);          \
  }                                                                                                 \
  void ClassName::rxUninit() {                                                                      \
    if (!g_pDesc) throw OdError(eNotInitializedYet);                                                \
    ::deleteOdRxClass(g_pDesc);                                                                     \
    g_pDesc = nullptr;                                                                              \
  }

#define ODRX_DEFINE_PSEUDOCONSTRUCTOR(ClassName, DoCreate) \
  OdRxObjectPtr ClassName::pseudoConstructor() { return DoCreate(ClassName); }

// All run-time members with every registration value.
#define ODRX_DEFINE_MEMBERS_EX(ClassName, ParentClass, DoCreate, DwgVer, MaintVer, ProxyFlags, DxfName, AppName, \
                               CustomFlags)                                                             \
  ODRX_DEFINE_RTTI_MEMBERS(ClassName, ParentClass)                                                  \
  ODRX_DEFINE_PSEUDOCONSTRUCTOR(ClassName, DoCreate)                                                \
  ODRX_DEFINE_INIT_MEMBERS(ClassName, ParentClass, ClassName::pseudoConstructor, DwgVer, MaintVer, ProxyFlags, \
                           DxfName, AppName, CustomFlags)

// An abstract class (no pseudo-constructor).
#define ODRX_NO_CONS_DEFINE_MEMBERS(ClassName, ParentClass) \
  ODRX_DEFINE_MEMBERS_EX(ClassName, ParentClass, EMPTY_CONSTR, 0, 0, 0, OdString::kEmpty, OdString::kEmpty, 0)

// A class created by DoCreate (NEWOBJ_CONSTR, RXIMPL_CONSTR or a macro of the same form).
#define ODRX_CONS_DEFINE_MEMBERS(ClassName, ParentClass, DoCreate) \
  ODRX_DEFINE_MEMBERS_EX(ClassName, ParentClass, DoCreate, 0, 0, 0, OdString::kEmpty, OdString::kEmpty, 0)

// A persistent class with its DWG and maintenance versions, proxy flags, DXF and application names.
#define ODRX_DXF_DEFINE_MEMBERS(ClassName, ParentClass, DoCreate, DwgVer, MaintVer, ProxyFlags, DxfName, AppName) \
  ODRX_DEFINE_MEMBERS_EX(ClassName, ParentClass, DoCreate, DwgVer, MaintVer, ProxyFlags, OdString(DxfName),       \
                         OdString(AppName), 0)

// Kit-wide registries.
class OdRxDictionary;
typedef OdSmartPtr<OdRxDictionary> OdRxDictionaryPtr;
// The class dictionary: every registered class under its name.
ORVA_KIT_API OdRxDictionaryPtr odrxClassDictionary();
// The kit's system registry, a dictionary of services by name.
ORVA_KIT_API OdRxDictionaryPtr odrxSysRegistry();
// A new object of the class registered under className. Throws OdError(eNotInitializedYet) when no
// class has that name.
ORVA_KIT_API OdRxObjectPtr odrxCreateObject(const OdString& className);

#include "OdArray.h"
typedef OdArray<OdRxObjectPtr> OdRxObjectPtrArray;
