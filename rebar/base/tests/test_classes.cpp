/*
 * Gives the test classes their run-time class data and filing code, and switches them in and out
 * of the class system. One macro builds seven classes alike: a DWG write sends the parent's data,
 * a marker, a version and one value, and a read takes them back in that order. TestUnregistered is
 * written out by hand and only forwards to its parent. registerTestClasses(true) has to run before
 * the class system can create the seven by name.
 */
#include "test_classes.h"

// One variable serves all the classes built by TEST_DEFINE, so a raised value stays in force for
// later writes until it is set back.
OdInt32 g_testLevelVersion = kTestLevelVersion;

// The read must mirror the write field by field, or later data shifts. The marker is read and
// dropped without a check. With g_testLevelVersion at 2 the read finds 2 > 1 and returns
// eMakeMeProxy before value is touched; an equal or lower version is accepted. DXF carries the
// parent's data only, so value does not travel that way.
#define TEST_DEFINE(Class, Parent, Dxf)                                                                    \
  ODRX_DXF_DEFINE_MEMBERS(Class, Parent, DBOBJECT_CONSTR, 1, 0, 1, u"" Dxf, u"" #Class " | Description: test") \
  void Class::dwgOutFields(OdDbDwgFiler* filer) const {                                                    \
    assertReadEnabled();                                                                                   \
    Parent::dwgOutFields(filer);                                                                           \
    filer->wrInt32(kYlLevelMarker);                                                                        \
    filer->wrInt32(g_testLevelVersion);                                                                    \
    filer->wrInt32(value);                                                                                 \
  }                                                                                                        \
  OdResult Class::dwgInFields(OdDbDwgFiler* filer) {                                                       \
    assertWriteEnabled();                                                                                  \
    OdResult res = Parent::dwgInFields(filer);                                                             \
    if (res != eOk) return res;                                                                            \
    filer->rdInt32();                                                                                      \
    if (filer->rdInt32() > kTestLevelVersion) return eMakeMeProxy;                                         \
    value = filer->rdInt32();                                                                              \
    return eOk;                                                                                            \
  }                                                                                                        \
  OdResult Class::dxfInFields(OdDbDxfFiler* filer) { return Parent::dxfInFields(filer); }                   \
  void Class::dxfOutFields(OdDbDxfFiler* filer) const { Parent::dxfOutFields(filer); }

// The second argument must be the base named in the class declaration, since the filing calls go
// to it by name.
TEST_DEFINE(TestTzEntity, YlTzEntity, "TESTTZENTITY")
TEST_DEFINE(TestRcEntity, YlRcEntity, "TESTRCENTITY")
TEST_DEFINE(TestShEntity, YlShEntity, "TESTSHENTITY")
TEST_DEFINE(TestTzObject, YlTzObject, "TESTTZOBJECT")
TEST_DEFINE(TestRcObject, YlRcObject, "TESTRCOBJECT")
TEST_DEFINE(TestShObject, YlShObject, "TESTSHOBJECT")
TEST_DEFINE(TestTableBody, YlShTableBody, "TESTTABLEBODY")

ODRX_DXF_DEFINE_MEMBERS(TestUnregistered, YlTzObject, DBOBJECT_CONSTR, 1, 0, 1, u"TESTUNREGISTERED", u"test")
OdResult TestUnregistered::dwgInFields(OdDbDwgFiler* filer) { return YlTzObject::dwgInFields(filer); }
// No level header follows the parent's data, because this class has no value to file.
void TestUnregistered::dwgOutFields(OdDbDwgFiler* filer) const { YlTzObject::dwgOutFields(filer); }
OdResult TestUnregistered::dxfInFields(OdDbDxfFiler* filer) { return YlTzObject::dxfInFields(filer); }
void TestUnregistered::dxfOutFields(OdDbDxfFiler* filer) const { YlTzObject::dxfOutFields(filer); }

void registerTestClasses(bool on) {
  if (on) {
    TestTzEntity::rxInit();
    TestRcEntity::rxInit();
    TestShEntity::rxInit();
    TestTzObject::rxInit();
    TestRcObject::rxInit();
    TestShObject::rxInit();
    TestTableBody::rxInit();
  } else {
    // None of these classes derives from another, so the order is free. Objects of a class must be
    // gone before its descriptor is removed.
    TestTzEntity::rxUninit();
    TestRcEntity::rxUninit();
    TestShEntity::rxUninit();
    TestTzObject::rxUninit();
    TestRcObject::rxUninit();
    TestShObject::rxUninit();
    TestTableBody::rxUninit();
  }
}
