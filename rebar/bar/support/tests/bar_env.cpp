#include "bar_env.h"

#include <dlfcn.h>

#include "DbSymbolTable.h"
#include "OvEd.h"
#include "OvHost.h"
#include "OvView.h"
#include "win/text.h"

namespace {

class BarEnvironment : public ::testing::Environment {
public:
  void SetUp() override {
    ovhost::Options o;
    o.nologo = true;
    o.modules = {win::utf8ToUtf16(std::string(ORVA_BIN_DIR) + "/PvReoBar.orx")};
    ASSERT_TRUE(ovhost::start(o)) << win::utf16ToUtf8(ovhost::lastFailure());
    // The program links PvReoBar.orx, so the module stays until the process ends and lets go of the
    // modules it bound by name only then; the base plug-in it binds stays mapped until that moment.
    dlopen((std::string(ORVA_BIN_DIR) + "/PvReoBase.orx").c_str(), RTLD_NOW | RTLD_NODELETE);
  }
  void TearDown() override { ovhost::stop(); }
};

const auto* const g_environment = ::testing::AddGlobalTestEnvironment(new BarEnvironment);

}  // namespace

void setViewSize(double height) {
  OdDbViewTableRecordPtr view = OdDbViewTableRecord::createObject();
  view->setHeight(height);
  view->setWidth(height);
  ASSERT_EQ(ovedSetCurrentView(view.get(), nullptr), eOk);
}

OdDbDatabase* hostDatabase() { return curDoc()->database(); }

std::vector<OdGiRecord> recordDrawing(const OdGiDrawable* drawable) {
  OdGiRecorder recorder;
  recorder.draw(drawable);
  return recorder.records();
}
