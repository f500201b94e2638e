/*
 * Scripts the host's answers, captures its output, and loads the texts and plug-in that tests
 * need.
 */
#include "input_env.h"

#include "HostScript.h"
#include "OvEd.h"
#include "OvHost.h"
#include "RxDynamicLinker.h"
#include "factory_texts.h"
#include "win/text.h"

void Script(const std::u16string& lines) {
  // Answers an earlier case left unread would otherwise feed the next one.
  ovhost::scriptClear();
  ovhost::scriptAppend(lines);
  ovhost::clearOutput();
}

// A failed ASSERT leaves only this helper; the calling test runs on.
void UseTexts() { ASSERT_TRUE(LoadTextDatabase()); }

void UseCutViews() {
  const OdString path(win::utf8ToUtf16(std::string(ORVA_BIN_DIR) + "/PvReoCutView.orx"));
  ASSERT_FALSE(odrxDynamicLinker()->loadModule(path, false).isNull());
}

std::u16string Output() { return ovhost::output(); }

::testing::AssertionResult Near(const OdGePoint3d& a, const OdGePoint3d& e, double tol) {
  // A NaN distance fails this comparison, so it reports failure.
  if (a.distanceTo(e) <= tol) return ::testing::AssertionSuccess();
  return ::testing::AssertionFailure() << "(" << a.x << ", " << a.y << ", " << a.z << ") is not (" << e.x << ", "
                                       << e.y << ", " << e.z << ")";
}

UcsScope::UcsScope(const OdGeMatrix3d& ucs) { ovedSetCurrentUCS(ucs); }
// Resets to identity, not the previous UCS, so scopes must not nest.
UcsScope::~UcsScope() { ovedSetCurrentUCS(OdGeMatrix3d::kIdentity); }
