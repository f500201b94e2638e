// The modeler object: factories and components, the base modeler's stubs, the reserved slots, the lock.
#include <atomic>
#include <chrono>
#include <thread>

#include "md_fixture.h"

namespace {
// The mark is the size of the call log at an earlier moment. The result is a copy, so calls made
// later do not change it.
std::vector<std::string> callsSince(std::size_t mark) {
  auto& all = acis_test::componentCalls();
  return std::vector<std::string>(all.begin() + (long)mark, all.end());
}
bool contains(const std::vector<std::string>& v, const std::string& s) {
  return std::find(v.begin(), v.end(), s) != v.end();
}
}  // namespace

// A plain TEST and not the fixture, because the modeler's making and deleting are what is tested.
TEST(ModelerObject, FactoriesShareOneObjectAndStartOnce) {
  std::size_t mark = acis_test::componentCalls().size();
  IModeler* a = createModeler();
  std::size_t afterFirst = acis_test::componentCalls().size();
  IModeler* b = createModeler();
  ASSERT_NE(nullptr, a);
  // Both factories return the same object, so the one delete below ends it for a and b alike.
  EXPECT_EQ(a, b);
  EXPECT_EQ(afterFirst, acis_test::componentCalls().size());  // started once
  auto started = callsSince(mark);
  EXPECT_EQ(started.front(), "api_start_modeller");
  EXPECT_TRUE(contains(started, "api_initialize_blending"));
  // Eighteen bits are set here, against the six (0x3F) of the base modeler in the next test.
  EXPECT_EQ(0x3FFFFu, md::componentFlags);
  double units = 0;
  EXPECT_EQ(1, a->getUnits(units));
  EXPECT_EQ(1000.0, units);
  EXPECT_EQ(1, a->setUnits(25.4));
  EXPECT_EQ(1, a->getUnits(units));
  EXPECT_EQ(25.4, units);
  EXPECT_EQ(1, api_get_int_option("lop_repair_self_int"));
  EXPECT_EQ(10, api_get_int_option("check_level"));
  // One delete clears the flags and the shared pointer, and stopping the kernel is the last call
  // it makes.
  delete a;
  EXPECT_EQ(0u, md::componentFlags);
  EXPECT_EQ(nullptr, md::modelerInstance);
  EXPECT_EQ(callsSince(mark).back(), "api_stop_modeller");
  // Again from the stopped state, operations work under a lock made anew.
  IModeler* c = createModeler();
  ASSERT_NE(nullptr, c);
  ENTITY* box = nullptr;
  EXPECT_EQ(1, c->createBox(SPAposition(0, 0, 0), OdGePoint3d(1, 1, 1), nullptr, 256, box));
  c->deleteEntity(box);
  // deleteEntity takes the pointer by reference and clears it.
  EXPECT_EQ(nullptr, box);
  delete c;
}

TEST(ModelerObject, TheFirstFactoryDecides) {
  IBaseModeler* base = createBaseModeler();
  ASSERT_NE(nullptr, base);
  EXPECT_EQ(0x3Fu, md::componentFlags);
  IModeler* full = createModeler();
  // The later request for a full modeler gets the base object that already exists: no further
  // component starts and isFullModeler() stays false. Deleting it once ends both.
  EXPECT_EQ(static_cast<IBaseModeler*>(full), base);
  EXPECT_FALSE(full->isFullModeler());
  EXPECT_EQ(0x3Fu, md::componentFlags);
  delete base;
  EXPECT_EQ(0u, md::componentFlags);
}

TEST(ModelerObject, AFailedStartStopsWhatStarted) {
  // The two names stand for a failure after the base component started and for a failure of that
  // component itself. In the first case the base is terminated and the modeller stopped. In the
  // second there is nothing to undo, and the failing call is the last in the log.
  for (const char* failing : {"initialize_law", "initialize_base"}) {
    SCOPED_TRACE(failing);
    std::size_t mark = acis_test::componentCalls().size();
    acis_test::failNextStart(failing);
    EXPECT_EQ(nullptr, createModeler());
    auto calls = callsSince(mark);
    EXPECT_EQ(0u, md::componentFlags);
    EXPECT_EQ(std::string(failing) == "initialize_law", contains(calls, "terminate_base"));
    // The modeller stops only when a component had started.
    EXPECT_EQ(calls.back(), std::string(failing) == "initialize_law" ? "api_stop_modeller" : "initialize_base");
    EXPECT_EQ(nullptr, md::modelerInstance);
  }
  // The failure applied to one start only, and what it left behind allows a new one.
  IModeler* m = createModeler();
  ASSERT_NE(nullptr, m);
  delete m;
}

TEST(ModelerObject, TheBaseModelersStubsCreateNothing) {
  IBaseModeler* base = createBaseModeler();
  ASSERT_NE(nullptr, base);
  // The base object is called through the full interface, where these operations answer 0 and do
  // nothing.
  IModeler* m = static_cast<IModeler*>(base);
  long live = acis_test::liveEntities();
  // An arbitrary value that the operations below must not reset.
  md::lastError = 77;
  ENTITY* out = nullptr;
  BODY* body = nullptr;
  // Starts non-null, so the null expected below has to be written by createBrep.
  OdIBrFile* file = reinterpret_cast<OdIBrFile*>(1);
  // The calls run while the table is filled, in the order listed, and the loop only reads their
  // results. getArea sits in a lambda because it needs a variable to write to.
  struct Stub {
    const char* name;
    int32_t result;
  } stubs[] = {
      {"createBox", m->createBox(SPAposition(0, 0, 0), OdGePoint3d(1, 1, 1), nullptr, 1, out)},
      {"createSphere", m->createSphere(SPAposition(0, 0, 0), 1, nullptr, 1, out)},
      {"createPyramid", m->createPyramid(1, 4, 1, 0, 1, out)},
      {"unite", m->unite(nullptr, nullptr, body)},
      {"intersect", m->intersect(nullptr, nullptr, body)},
      {"getArea", [&] {
         double a = 0;
         return m->getArea(nullptr, a);
       }()},
      {"reserved56", m->reserved56()},
      {"reservedCurvePair", m->reservedCurvePair(MdCurvePtr(), MdCurvePtr())},
      {"reservedLockFalse", m->reservedLockFalse()},
      {"reservedLockTrue", m->reservedLockTrue()},
      {"reserved148", m->reserved148()},
      {"createBrep", m->createBrep(nullptr, file)},
  };
  for (const Stub& s : stubs) EXPECT_EQ(0, s.result) << s.name;
  EXPECT_EQ(nullptr, file);
  EXPECT_EQ(nullptr, out);
  EXPECT_EQ(live, acis_test::liveEntities());
  EXPECT_EQ(77, m->getLastError());  // stubs leave the last error alone

  // copyBody, edgesToCurves and getPerimeter work on the base modeler.
  BODY* slab = nullptr;
  // Made by the kernel directly, as createBox creates nothing on the base modeler.
  ASSERT_TRUE(api_solid_block(SPAposition(0, 0, 0), SPAposition(3, 2, 1), slab).ok());
  BODY* copy = nullptr;
  EXPECT_EQ(1, m->copyBody(slab, copy));
  ASSERT_NE(nullptr, copy);
  ENTITY_LIST edges;
  api_get_edges(copy, edges);
  MdSubentRef ref{2, edges[0]};
  MdSubentRefArray refs;
  refs.append(&ref);
  MdCurveArray curves;
  EXPECT_EQ(1, m->edgesToCurves(nullptr, refs, curves));
  ASSERT_EQ(1u, curves.size());
  EXPECT_EQ(OdGe::kLineSeg3d, curves[0]->type());
  // The curves handed out belong to the caller.
  delete curves[0];
  // A solid's faces lie in several planes; a face alone has its perimeter.
  double length = -1;
  // On failure the length keeps its -1.
  EXPECT_EQ(0, m->getPerimeter(copy, length));
  EXPECT_EQ(-1, length);
  ENTITY_LIST faces;
  api_get_faces(copy, faces);
  EXPECT_EQ(1, m->getPerimeter(faces[0], length));
  // The faces of a 3 x 2 x 1 slab have perimeters 10, 8 and 6, so the bound holds whichever comes
  // first in the list.
  EXPECT_GT(length, 5.9);
  api_del_entity(copy);
  api_del_entity(slab);
  delete base;
}

TEST_F(ModelerTest, ReservedSlotsOfTheFullModeler) {
  struct Slot {
    const char* name;
    int32_t result;
  } slots[] = {
      {"reserved56", m->reserved56()},       {"reserved131", m->reserved131()},
      {"reserved132", m->reserved132()},     {"reserved148", m->reserved148()},
      {"reservedLockFalse", m->reservedLockFalse()}, {"reservedLockTrue", m->reservedLockTrue()},
      {"reservedCurve144", m->reservedCurve144(0, MdCurvePtr())},
      {"reservedCurve145", m->reservedCurve145(0, MdCurvePtr())},
  };
  // In the order of the table: only the sixth, reservedLockTrue, answers 1.
  const int32_t want[] = {0, 0, 0, 0, 0, 1, 0, 0};
  for (std::size_t i = 0; i < std::size(slots); ++i) EXPECT_EQ(want[i], slots[i].result) << slots[i].name;
  md::lastError = 5;
  // Unlike the base modeler's stub, this one answers 1, even with an empty second curve, and
  // resets the last error from 5 to 0.
  EXPECT_EQ(1, m->reservedCurvePair(MdCurvePtr(new OdGeLineSeg3d(OdGePoint3d(), OdGePoint3d(1, 0, 0))), MdCurvePtr()));
  EXPECT_EQ(0, m->getLastError());
}

TEST_F(ModelerTest, LastErrorAndMessagesAnswerWhileTheLockIsHeld) {
  std::atomic<bool> held{false}, done{false};
  // The lock must be held by another thread: the mutex is recursive and would let its own holder
  // in. A call below that waited for it would hang the test, since done is set only after them.
  std::thread holder([&] {
    std::lock_guard<std::recursive_mutex> g(md::getModelerLock());
    held = true;
    while (!done) std::this_thread::sleep_for(std::chrono::milliseconds(1));
  });
  while (!held) std::this_thread::yield();
  // Nothing up to the join may leave the test early, as destroying a thread that was not joined
  // ends the process. Hence EXPECT and no ASSERT.
  md::lastError = ACIS_FEW_SIDES;
  EXPECT_EQ(ACIS_FEW_SIDES, m->getLastError());
  OvString text;
  EXPECT_EQ(1, m->getErrorMessage(ACIS_FEW_SIDES, text));
  EXPECT_EQ(OdString(u"a pyramid needs 3 sides or more"), text);
  EXPECT_TRUE(m->isFullModeler());
  // A balanced pair leaves the modeler alive for TearDown to delete.
  m->addRef();
  m->release();
  done = true;
  holder.join();
}

TEST_F(ModelerTest, FourThreadsAreSerialisedByTheLock) {
  // Four threads making, uniting, measuring and deleting bodies at once: inside the kernel there is
  // never more than one of them, and every result is right.
  acis_test::resetThreadsInside();
  std::vector<std::thread> threads;
  // Counted in an atomic because the four threads add to it at once.
  std::atomic<int> failures{0};
  for (int t = 0; t < 4; ++t)
    threads.emplace_back([&, t] {
      for (int i = 0; i < 6; ++i) {
        ENTITY* a = nullptr;
        ENTITY* b = nullptr;
        // Each thread works 10 units along x from the next, so the bodies of different threads
        // never meet. Its two cubes of volume 8 share a unit cube: 8 + 8 - 1 = 15.
        m->createBox(SPAposition(10 * t, 0, 0), OdGePoint3d(10 * t + 2, 2, 2), nullptr, 1 + t, a);
        m->createBox(SPAposition(10 * t + 1, 1, 1), OdGePoint3d(10 * t + 3, 3, 3), nullptr, 256, b);
        BODY* u = nullptr;
        if (m->unite(static_cast<BODY*>(a), static_cast<BODY*>(b), u) != 1) ++failures;
        // The null test comes first, so a missing result is not measured.
        if (!u || std::fabs(volume(u) - 15) > 1e-6) ++failures;
        // unite has used up a and b, so the result is the only body left to delete.
        ENTITY* e = u;
        m->deleteEntity(e);
      }
    });
  // The threads use failures and the modeler by reference, so they have to end before the counters
  // are read and the test returns.
  for (auto& t : threads) t.join();
  EXPECT_EQ(0, failures.load());
  // Exactly 1 also shows that the counter saw a thread at all.
  EXPECT_EQ(1, acis_test::mostThreadsInside());
}
