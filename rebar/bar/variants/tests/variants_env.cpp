/*
 * Builds ring and spring definitions from a few dimensions, with fixed values for the other
 * constructor arguments, and files definitions in the bar or yard dictionary of the current
 * working drawing. The builders only create objects; nothing reaches a drawing until fileUnder is
 * called. fillEveryVariant joins the two and makes its drawing the working one for that time,
 * since fileUnder takes no database. The minimum segment length is shared by the whole program, so
 * the scope object that sets it to 0 has to put it back.
 */
#include "variants_env.h"

#include "CallFunctions.h"
#include "DbDictionary.h"
#include "DbHostAppServices.h"
#include "YlRcBarBaseDefinition.h"
#include "TZDataBar.h"
#include "yard_rings.h"

YlRcBarDefinitionRingPtr makeRing(double D, double angle, double d, bool toAxe, double step,
                                  TZBar::TzCoverDirType type1, double under20, double over20) {
  // The new object starts with one reference, and kOdRxObjAttach hands that reference to the smart
  // pointer without adding another, so the definition is freed with its last holder. The u"1" is
  // the same for every ring; the mark it is filed under is the argument of fileUnder.
  return YlRcBarDefinitionRingPtr(new YlRcBarDefinitionRing(D, OdGeMatrix3d::kIdentity, 0.0, angle, 0, type1, nullptr,
                                                            nullptr, 0.0, 0.0, d, u"B500B", step, u"1", 0, -1, toAxe,
                                                            -1, 0, u"R", under20, over20),
                                  kOdRxObjAttach);
}

// Unlike makeRing it offers no choice of cover type, step or toAxe: they stay 0, 0.0 and false.
YlRcBarYardDefinitionRingPtr makeYardRing(double D, double angle, double d, double under20, double over20) {
  return YlRcBarYardDefinitionRingPtr(
      new YlRcBarYardDefinitionRing(D, OdGeMatrix3d::kIdentity, 0.0, angle, 0, 0, nullptr, nullptr, 0.0, 0.0, d,
                                    u"B500B", 0.0, u"1", 0, -1, false, -1, 0, u"YR", under20, over20),
      kOdRxObjAttach);
}

namespace {
// An empty list gives an empty array, which the tests use for springs without segments.
OdArray<double> arrayOf(std::initializer_list<double> values) {
  OdArray<double> a;
  for (double x : values) a.append(x);
  return a;
}
}  // namespace

YlRcBarDefinitionSpringPtr makeSpring(double D, std::initializer_list<double> pitches,
                                      std::initializer_list<double> dists, double d) {
  // Named locals, because the constructor takes the arrays by address; both end with this
  // function. Their lengths are not compared here, so a test can build a spring with two pitches
  // and one height.
  const OdArray<double> p = arrayOf(pitches), h = arrayOf(dists);
  return YlRcBarDefinitionSpringPtr(
      new YlRcBarDefinitionSpring(&p, &h, OdGeMatrix3d::kIdentity, D, 0, OdGeVector3d(), OdGeVector3d(), 0.0, 0.0, 0.0,
                                  d, u"B500B", 0.0, u"1", 0, -2, false, -1, u"S", -1.0, -1.0),
      kOdRxObjAttach);
}

YlRcBarYardDefinitionSpringPtr makeYardSpring(double D, std::initializer_list<double> pitches,
                                              std::initializer_list<double> dists, double d) {
  const OdArray<double> p = arrayOf(pitches), h = arrayOf(dists);
  return YlRcBarYardDefinitionSpringPtr(
      new YlRcBarYardDefinitionSpring(&p, &h, OdGeMatrix3d::kIdentity, D, 0, OdGeVector3d(), OdGeVector3d(), 0.0, 0.0,
                                      0.0, d, u"B500B", 0.0, u"1", 0, -2, false, -1, u"YS", -1.0, -1.0),
      kOdRxObjAttach);
}

// The old value is saved in the initializer, before the body overwrites it. Nested scopes work
// when they end in reverse order: the inner one saves and restores 0, the outer one brings back
// the real setting.
NoMinimumLength::NoMinimumLength() : m_saved(CallGetDataBar()->MinLenSectBar) { CallGetDataBar()->MinLenSectBar = 0.0; }
NoMinimumLength::~NoMinimumLength() { CallGetDataBar()->MinLenSectBar = m_saved; }

OdDbObjectId fileUnder(YlRcBarDefinition* definition, const OdChar* mark, bool yard) {
  // The database is looked up at each call, so the working drawing of that moment receives the
  // definition. `yard` chooses the dictionary, which is why mark 1 can exist in both.
  return yardrings::fileIn(hostDatabase(), definition, mark, yard);
}

void fillEveryVariant(OdDbDatabase* db) {
  constexpr double kPi = 3.141592653589793;
  // Kept so that the caller finds its own working drawing again at the end.
  OdDbDatabase* previous = hostDatabase();
  // Must come before the first fileUnder, or the definitions would go into the caller's drawing.
  oddbHostAppServices()->setWorkingDatabase(db);
  OdDbObjectId baseId;
  {
    YlRcBarBaseDefinitionPtr base = YlRcBarBaseDefinition::createObject();
    // The base is filed first because the yard definition and the yard ring need its id.
    baseId = fileUnder(base.get(), u"20", false);
    fileUnder(makeRing(0.4, kPi).get(), u"1", false);
    fileUnder(makeSpring(0.3, {0.1}, {0.3}).get(), u"2", false);
    // Five definitions below are built from this one array. The last point leaves the plane z = 0,
    // so the second segment rises.
    YlRcBarVertexArray a = vertexArray({{0, 0, 0}, {1, 0, 0}, {1, 1, 1}});
    // The unnamed smart pointer lives until the end of the whole statement, so the raw pointer
    // from get() stays valid while fileUnder runs.
    fileUnder(YlRcBarDefinitionBinderPtr(new YlRcBarDefinitionBinder(&a, OdGeMatrix3d::kIdentity, OdGePoint3d(0, 1, 0),
                                                                      OdGeVector3d(), OdGeVector3d(), nullptr, nullptr,
                                                                      0.0, 0.0, 0.01, u"B500B", 0.0, 0.0, 0.0, u"3", 0,
                                                                      -2, true, -1, 0, u"B", -1.0, -1.0),
                                         kOdRxObjAttach)
                  .get(),
              u"3", false);
    fileUnder(YlRcBarDefinitionSpatialPtr(new YlRcBarDefinitionSpatial(&a, OdGeMatrix3d::kIdentity, OdGeVector3d(),
                                                                        OdGeVector3d(), nullptr, nullptr, 0.0, 0.0,
                                                                        0.01, u"B500B", 0.0, 0.0, 0.0, u"4", 0, -2,
                                                                        true, -1, 0, u"S", -1.0, -1.0),
                                          kOdRxObjAttach)
                  .get(),
              u"4", false);
    // Held in a variable, unlike the binder and the spatial bar, because the base id has to be set
    // between construction and filing.
    YlRcBarYardDefinitionPtr yard(new YlRcBarYardDefinition(&a, OdGeMatrix3d::kIdentity, OdGePoint3d(), OdGeVector3d(),
                                                            OdGeVector3d(), nullptr, nullptr, 0.0, 0.0, 0.01, u"B500B",
                                                            0.0, 0.0, 0.0, u"1", 0, -2, true, -1, 0, u"Y", -1, -1),
                                  kOdRxObjAttach);
    yard->setBaseId(baseId);
    fileUnder(yard.get(), u"1", true);
    YlRcBarYardDefinitionRingPtr yardRing = makeYardRing(0.4, kPi);
    yardRing->setBaseId(baseId);
    fileUnder(yardRing.get(), u"2", true);
    fileUnder(makeYardSpring(0.3, {0.1}, {0.3}).get(), u"3", true);
    fileUnder(YlRcBarYardDefinitionBinderPtr(new YlRcBarYardDefinitionBinder(
                                                 &a, OdGeMatrix3d::kIdentity, OdGePoint3d(), OdGeVector3d(),
                                                 OdGeVector3d(), nullptr, nullptr, 0.0, 0.0, 0.01, u"B500B", 0.0, 0.0,
                                                 0.0, u"4", 0, -2, true, -1, 0, u"YB", -1.0, -1.0),
                                             kOdRxObjAttach)
                  .get(),
              u"4", true);
    fileUnder(YlRcBarYardDefinitionSpatialPtr(new YlRcBarYardDefinitionSpatial(
                                                  &a, OdGeMatrix3d::kIdentity, OdGeVector3d(), OdGeVector3d(), nullptr,
                                                  nullptr, 0.0, 0.0, 0.01, u"B500B", 0.0, 0.0, 0.0, u"5", 0, -2, true,
                                                  -1, 0, u"YS", -1.0, -1.0),
                                              kOdRxObjAttach)
                  .get(),
              u"5", true);
  }
  // The smart pointers of the block above are released by now, while `db` was still the working
  // drawing. Later calls of fileUnder go to the caller's drawing again.
  oddbHostAppServices()->setWorkingDatabase(previous);
}
