// What the input tests share: scripted answers, the texts, point comparison and a UCS for one scope.
#pragma once

#include <gtest/gtest.h>

#include <string>

#include "Ge/GeMatrix3d.h"
#include "Ge/GePoint3d.h"
#include "definition_env.h"

// Replaces the host's answer queue with the lines.
void Script(const std::u16string& lines);
// The built text database is loaded (once).
void UseTexts();
// The cut plug-in (cut views, bar cuts) is loaded.
void UseCutViews();
// The lines the host wrote to the command line since the last Script.
std::u16string Output();

::testing::AssertionResult Near(const OdGePoint3d& actual, const OdGePoint3d& expected, double tol = 1e-9);

class UcsScope {
public:
  explicit UcsScope(const OdGeMatrix3d& ucs);
  ~UcsScope();
};
