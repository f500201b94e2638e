// Run-time classes, smart pointers, casting and protocol extensions.
#include <dlfcn.h>
#include <gtest/gtest.h>

#include "plugin_log/KitTestPrint.h"

#include "EdCommandStack.h"
#include "RxDictionary.h"
#include "RxDynamicLinker.h"
#include "RxObjectImpl.h"
#include "RxSystemServices.h"

namespace {

// Exercises run-time class registration, checked casting, reference counting and protocol
// extensions on a small Animal, Dog and Cat hierarchy with a Speaker protocol beside it. The
// fixture registers the four classes before each test and unregisters them afterwards, so a test
// may unregister one itself. Object lifetimes are watched through a counter that the Animal
// destructor raises and the fixture sets back to zero, so its absolute values hold only within one
// test.
int g_destroyed = 0;

class Animal : public OdRxObject {
  ODRX_DECLARE_MEMBERS(Animal);

public:
  // Runs for Dog and Cat objects as well, but not for speakers, which do not derive from Animal.
  ~Animal() override { ++g_destroyed; }
  OdString name;
};

class Dog : public Animal {
  ODRX_DECLARE_MEMBERS(Dog);
};

class Cat : public Animal {
  ODRX_DECLARE_MEMBERS(Cat);
};

// A protocol that is added to classes from outside.
class Speaker : public OdRxObject {
  ODRX_DECLARE_MEMBERS(Speaker);

public:
  virtual OdString speak() const = 0;
};

// Declares no run-time class of its own, so the fixture has nothing to register for it.
class TextSpeaker : public Speaker {
public:
  OdString text;
  OdString speak() const override { return text; }
};

// The text is set through the concrete pointer, because Speaker has no such field. Only the
// returned pointer still holds the object once s is gone.
OdSmartPtr<Speaker> makeSpeaker(const OdChar* text) {
  OdSmartPtr<TextSpeaker> s = OdRxObjectImpl<TextSpeaker>::createObject();
  s->text = text;
  return OdSmartPtr<Speaker>(s);
}

}  // namespace

// Registered without a pseudo-constructor, so Animal::createObject() gives a null pointer, while
// Dog and Cat can be created. Dog's 23, 4 and 1 come back as class version, maintenance version
// and proxy flags.
ODRX_NO_CONS_DEFINE_MEMBERS(Animal, OdRxObject)
ODRX_DXF_DEFINE_MEMBERS(Dog, Animal, RXIMPL_CONSTR, 23, 4, 1, u"DOG", u"Dog | Description: test")
ODRX_CONS_DEFINE_MEMBERS(Cat, Animal, RXIMPL_CONSTR)
ODRX_NO_CONS_DEFINE_MEMBERS(Speaker, OdRxObject)

class RxClassesTest : public ::testing::Test {
protected:
  void SetUp() override {
    // Animal must come before Dog and Cat: a class cannot be registered under an unregistered
    // parent.
    Animal::rxInit();
    Dog::rxInit();
    Cat::rxInit();
    Speaker::rxInit();
    g_destroyed = 0;
  }
  void TearDown() override {
    // Children go before their parent, the reverse of SetUp. The try block sits inside the loop so
    // that one class already gone does not keep the others registered, which would make the next
    // SetUp throw.
    for (auto uninit : {&Speaker::rxUninit, &Cat::rxUninit, &Dog::rxUninit, &Animal::rxUninit}) {
      try {
        uninit();
      } catch (const OdError&) {  // a test may have unregistered it already
      }
    }
  }
};

// ---- the root marker class --------------------------------------------------------------------

namespace {
// Takes the object's first word as the address of its virtual table and returns the first entry.
// This relies on the platform's C++ object layout.
void* firstSlot(const void* object) { return (*reinterpret_cast<void** const*>(object))[0]; }
}  // namespace

TEST_F(RxClassesTest, EveryKitObjectIsItsOwnPVTCLink) {
  // The mangled name of the const method PVTCInterface::getPVTCLink(). The lookup needs the symbol
  // to be exported by a library in the global scope.
  void* linkFunction = ::dlsym(RTLD_DEFAULT, "_ZNK13PVTCInterface11getPVTCLinkEv");
  ASSERT_NE(linkFunction, nullptr) << "PVTCInterface.dll exports getPVTCLink";

  // These two smart pointers keep their objects alive while the vector below holds plain pointers.
  OdRxObjectPtr dog = Dog::createObject();
  OdRxObjectPtr dictionary = odrxCreateRxDictionary();
  std::vector<const OdRxObject*> objects = {dog.get(), Dog::desc(), dictionary.get(), odedRegCmds(),
                                            odrxDynamicLinker(), odrxSystemServices()};
  for (const OdRxObject* object : objects) {
    const PVTCInterface* marker = object;
    // Equal addresses mean the marker base lies at offset zero, so the table read by firstSlot is
    // also the marker's.
    EXPECT_EQ(static_cast<const void*>(marker), static_cast<const void*>(object));
    EXPECT_EQ(PVTCInterface::getPVTCInterface(object), marker);
    EXPECT_EQ(object->getPVTCLink(), marker);
    // The marker's one slot heads every kit class's table.
    EXPECT_EQ(firstSlot(object), linkFunction);
  }
  EXPECT_EQ(PVTCInterface::getPVTCInterface(nullptr), nullptr);
}

TEST_F(RxClassesTest, AssigningThroughTheMarkerChangesNothing) {
  OdSmartPtr<Dog> dog = Dog::createObject();
  OdSmartPtr<Cat> cat = Cat::createObject();
  dog->name = u"Rex";
  // Both sides are cast to the marker so that its assignment alone runs. If the link were a stored
  // pointer copied along, the last check would find the cat's address in the dog.
  static_cast<PVTCInterface&>(*dog) = static_cast<const PVTCInterface&>(*cat);
  EXPECT_EQ(dog->isA(), Dog::desc());
  EXPECT_EQ(dog->name, u"Rex");
  EXPECT_EQ(dog->getPVTCLink(), static_cast<PVTCInterface*>(dog.get()));
}

// ---- registration -----------------------------------------------------------------------------

TEST_F(RxClassesTest, RegistrationKeepsTheClassValues) {
  OdRxClass* c = Dog::desc();
  ASSERT_NE(c, nullptr);
  EXPECT_EQ(c->name(), u"Dog");
  EXPECT_EQ(c->dxfName(), u"DOG");
  EXPECT_EQ(c->appName(), u"Dog | Description: test");
  // Starts at a value the class does not have, so an out-parameter left unwritten would show.
  int maint = -1;
  EXPECT_EQ(c->getClassVersion(&maint), 23);
  EXPECT_EQ(maint, 4);
  EXPECT_EQ(c->proxyFlags(), 1);
  EXPECT_EQ(c->myParent(), Animal::desc());
  EXPECT_EQ(odrxClassDictionary()->getAt(u"Dog").get(), c);
  EXPECT_TRUE(c->isDerivedFrom(OdRxObject::desc()));
  EXPECT_FALSE(c->isDerivedFrom(Cat::desc()));
}

TEST_F(RxClassesTest, RegisteringTwiceAndUsingUnregisteredClassesGiveTheKitCodes) {
  // Turns an outcome into a number: the code of a thrown OdError, or 0 on a normal return. Other
  // exception types pass through and fail the test.
  auto codeOf = [](auto&& action) {
    try {
      action();
    } catch (const OdError& e) {
      return static_cast<int>(e.code());
    }
    return 0;
  };
  EXPECT_EQ(codeOf([] { Dog::rxInit(); }), 313);
  // The name alone is what clashes; a different parent does not help.
  EXPECT_EQ(codeOf([] { newOdRxClass(u"Dog", OdRxObject::desc()); }), 313);
  // From here Cat has no description, and unregistering it again or creating it by type or by name
  // gives the same code.
  Cat::rxUninit();
  EXPECT_EQ(Cat::desc(), nullptr);
  EXPECT_EQ(codeOf([] { Cat::rxUninit(); }), 255);
  EXPECT_EQ(codeOf([] { Cat::createObject(); }), 255);
  EXPECT_EQ(codeOf([] { odrxCreateObject(u"Cat"); }), 255);
  EXPECT_EQ(codeOf([] { deleteOdRxClass(nullptr); }), 255);
  EXPECT_EQ(odResultDescription(eExtendedError), u"Extended error");
  EXPECT_EQ(odResultDescription(eNotInitializedYet), u"Not initialized yet");
  EXPECT_EQ(odResultDescription(eNotThatKindOfClass), u"Not that kind of class");
}

TEST_F(RxClassesTest, CreationByNameAndAbstractClasses) {
  OdRxObjectPtr dog = odrxCreateObject(u"Dog");
  EXPECT_TRUE(dog->isKindOf(Animal::desc()));
  EXPECT_EQ(dog->isA(), Dog::desc());
  EXPECT_TRUE(Animal::createObject().isNull());  // abstract: no pseudo-constructor object
  // An unknown name throws, unlike a known class without a constructor, which gives null.
  EXPECT_THROW(odrxCreateObject(u"NoSuchClass"), OdError);
}

TEST_F(RxClassesTest, ParentUnregisteredBeforeItsChildStaysValidForTheChild) {
  // Keeps the old description alive through the whole test. Its memory therefore cannot be reused,
  // which makes the address comparison at the end meaningful.
  OdRxClassPtr animal = Animal::desc();
  Animal::rxUninit();
  EXPECT_FALSE(odrxClassDictionary()->has(u"Animal"));
  ASSERT_NE(Dog::desc(), nullptr);
  OdRxClass* parent = Dog::desc()->myParent();
  ASSERT_EQ(parent, animal.get());
  EXPECT_EQ(parent->name(), u"Animal");  // still a live object
  EXPECT_FALSE(parent->isRegistered());
  EXPECT_TRUE(Dog::desc()->isDerivedFrom(parent));
  OdSmartPtr<Dog> dog = Dog::createObject();
  EXPECT_TRUE(dog->isKindOf(parent));
  // A new class cannot take an unregistered parent.
  try {
    newOdRxClass(u"Puppy", parent);
    FAIL();
  } catch (const OdError& e) {
    EXPECT_EQ(e.code(), eNotInitializedYet);
  }
  // The name is free again.
  Animal::rxInit();
  EXPECT_NE(Animal::desc(), animal.get());
}

// ---- smart pointers and casting -----------------------------------------------------------------

TEST_F(RxClassesTest, MakingASmartPointerOfTheWrongClassThrowsWhileCastGivesNull) {
  OdRxObjectPtr cat = Cat::createObject();
  OdRxObjectPtr dog = Dog::createObject();
  try {
    OdSmartPtr<Dog> wrong(cat);
    FAIL() << "a cat became a dog";
  } catch (const OdError_NotThatKindOfClass& e) {
    EXPECT_EQ(e.code(), eNotThatKindOfClass);
    // find gives -1 when nothing matches, so this asks that the message name the class of the
    // actual object.
    EXPECT_NE(e.description().find(u"Cat"), -1);
  }
  EXPECT_THROW(OdSmartPtr<Dog> wrong = cat.get(), OdError_NotThatKindOfClass);
  OdSmartPtr<Dog> same;
  EXPECT_THROW(same = cat, OdError_NotThatKindOfClass);
  // The failed assignment left the pointer null.
  EXPECT_TRUE(same.isNull());

  EXPECT_TRUE(Dog::cast(cat).isNull());
  EXPECT_TRUE(OdSmartPtr<Dog>::cast(cat).isNull());
  EXPECT_TRUE(Dog::cast(nullptr).isNull());
  EXPECT_EQ(Dog::cast(dog).get(), dog.get());
  EXPECT_EQ(Animal::cast(dog).get(), dog.get());  // a derived class is a kind of its parent
  OdSmartPtr<Animal> animal = dog;               // queried, same object
  EXPECT_EQ(animal.get(), dog.get());
  // x() throws when nothing answers for the class, where queryX() gives null.
  EXPECT_THROW(dog->x(Cat::desc()), OdError_NotThatKindOfClass);
}

TEST_F(RxClassesTest, ReferenceCountsFollowThePointers) {
  OdSmartPtr<Dog> dog = Dog::createObject();
  EXPECT_EQ(dog->numRefs(), 1);
  {
    OdSmartPtr<Dog> copy = dog;
    OdRxObjectPtr base = dog;
    // One reference each for dog, copy and base.
    EXPECT_EQ(dog->numRefs(), 3);
    // A move hands the reference over, so the count stays at 3 and the source becomes null.
    OdSmartPtr<Dog> moved = std::move(copy);
    EXPECT_EQ(dog->numRefs(), 3);
    EXPECT_TRUE(copy.isNull());
  }
  EXPECT_EQ(dog->numRefs(), 1);
  OdSmartPtr<Dog> other = Dog::createObject();
  other = dog;  // the first object of `other` goes
  EXPECT_EQ(g_destroyed, 1);
  EXPECT_EQ(dog->numRefs(), 2);
  // Takes the shared object from 2 references to 1; the release through dog then destroys it, the
  // second destruction after the one caused by the assignment.
  other.release();
  dog.release();
  EXPECT_EQ(g_destroyed, 2);
}

TEST_F(RxClassesTest, AttachTakesOverTheReferenceAndGivesItBackOnAWrongClass) {
  Cat* raw = new OdRxObjectImpl<Cat>;  // one reference, held by nobody yet
  {
    // Attaching adopts the reference the object was created with. The count stays 1, and the end
    // of the block destroys the cat.
    OdSmartPtr<Cat> attached(raw, kOdRxObjAttach);
    EXPECT_EQ(raw->numRefs(), 1);
  }
  EXPECT_EQ(g_destroyed, 1);

  OdRxObject* wrong = new OdRxObjectImpl<Cat>;
  // No smart pointer comes into being here, so the throwing constructor itself has to drop the
  // adopted reference.
  EXPECT_THROW((OdSmartPtr<Dog>(wrong, kOdRxObjAttach)), OdError_NotThatKindOfClass);
  EXPECT_EQ(g_destroyed, 2);  // not leaked

  OdSmartPtr<Dog> empty;
  try {
    empty->name = u"x";
    FAIL();
  } catch (const OdError& e) {
    EXPECT_EQ(e.code(), eNullObjectPointer);
  }
  EXPECT_EQ(empty.detach(), nullptr);
}

TEST_F(RxClassesTest, StaticObjectsCountNothing) {
  OdStaticRxObject<Dog> dog;
  {
    OdSmartPtr<Dog> p = &dog;
    OdSmartPtr<Dog> q = p;
    EXPECT_EQ(dog.numRefs(), 1);
  }
  // Read while dog is still in scope; its destructor raises the counter only when the test ends.
  EXPECT_EQ(g_destroyed, 0);
}

TEST_F(RxClassesTest, CloneCopiesThroughTheClassOrRefuses) {
  OdSmartPtr<Dog> dog = Dog::createObject();
  // Dog has no copyFrom of its own.
  try {
    dog->clone();
    FAIL();
  } catch (const OdError& e) {
    EXPECT_EQ(e.code(), eNotApplicable);
  }
}

// ---- protocol extensions ----------------------------------------------------------------------

TEST_F(RxClassesTest, ProtocolExtensionsAreFoundThroughTheClassTree) {
  OdSmartPtr<Dog> dog = Dog::createObject();
  OdSmartPtr<Cat> cat = Cat::createObject();
  EXPECT_EQ(dog->queryX(Speaker::desc()), nullptr);

  auto generic = makeSpeaker(u"...");
  // The null result says that Animal had no Speaker extension before.
  EXPECT_TRUE(Animal::desc()->addX(Speaker::desc(), generic.get()).isNull());
  auto bark = makeSpeaker(u"Woof");
  Dog::desc()->addX(Speaker::desc(), bark.get());

  // A Dog is not a Speaker, so the conversion answers with the extension object found through its
  // class.
  EXPECT_EQ(OdSmartPtr<Speaker>(dog)->speak(), u"Woof");  // the class's own extension
  EXPECT_EQ(OdSmartPtr<Speaker>(cat)->speak(), u"...");   // the parent's
  EXPECT_EQ(Speaker::cast(cat).get(), generic.get());
  OdRxObject* found = dog->x(Speaker::desc());
  EXPECT_EQ(found, bark.get());
  // x() returned a plain pointer with a reference added for the caller, which has to be given
  // back.
  found->release();

  EXPECT_EQ(Dog::desc()->delX(Speaker::desc()).get(), bark.get());
  EXPECT_EQ(OdSmartPtr<Speaker>(dog)->speak(), u"...");
  // getX looks at the class itself only: Animal still has its extension, yet Dog answers null.
  EXPECT_TRUE(Dog::desc()->getX(Speaker::desc()).isNull());
}

TEST_F(RxClassesTest, UnregisteringAProtocolClassDropsItsExtensions) {
  auto generic = makeSpeaker(u"...");
  Animal::desc()->addX(Speaker::desc(), generic.get());
  long before = generic->numRefs();
  // Held because the old description is still needed as a key after Speaker has been unregistered.
  OdRxClassPtr oldProtocol = Speaker::desc();
  Speaker::rxUninit();
  EXPECT_EQ(generic->numRefs(), before - 1);  // the class no longer keeps it
  EXPECT_TRUE(Animal::desc()->getX(oldProtocol).isNull());
  Speaker::rxInit();
  OdSmartPtr<Dog> dog = Dog::createObject();
  // The newly registered Speaker starts without extensions, even though Animal had one under the
  // old description.
  EXPECT_TRUE(Speaker::cast(dog).isNull());
}
