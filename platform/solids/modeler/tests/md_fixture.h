// The modeler's tests: the full modeler made for each test and deleted after it (the kernel stopped).
#pragma once

#include <gtest/gtest.h>

#include <cmath>

#include "MdModeler.h"
#include "acis_test.h"

struct ModelerTest : ::testing::Test {
  IModeler* m = nullptr;
  void SetUp() override {
    m = createModeler();
    ASSERT_NE(nullptr, m);
    ASSERT_TRUE(m->isFullModeler());
  }
  // Runs after a failed SetUp too, where deleting a null pointer does nothing.
  void TearDown() override { delete m; }

  // Returns null when the box could not be made, as the failure is only recorded.
  BODY* box(const SPAposition& a, const OdGePoint3d& b, int32_t colour = 256, const OdGeMatrix3d* place = nullptr) {
    ENTITY* e = nullptr;
    EXPECT_EQ(1, m->createBox(a, b, place, colour, e));
    return static_cast<BODY*>(e);
  }
  // The record starts zeroed, so a failed measure reads as 0.
  double volume(BODY* b) {
    MdBodyArray bodies;
    bodies.append(b);
    MdMassProperties rec{};
    EXPECT_EQ(1, m->getMassProperties(bodies, OdGeMatrix3d(), rec));
    return rec.volume;
  }
  // Takes any api_get_ function of this signature.
  static int count(ENTITY* e, outcome (*get)(ENTITY*, ENTITY_LIST&)) {
    ENTITY_LIST l;
    get(e, l);
    return l.count();
  }
};
