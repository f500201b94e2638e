// A test plug-in that brings the shape classes and the test owner into the host program, registered in
// the formwork plug-in's order after the base plug-in.
#include "RxDynamicLinker.h"
#include "RxModule.h"
#include "test_owner.h"

namespace {

class ShapeTestModule : public OdRxModule {
public:
  void initApp() override {
    m_base = odrxDynamicLinker()->loadModule(OdString(u"PvReoBase.orx"), false);
    registerShapeClasses();
  }
  void uninitApp() override {
    unregisterShapeClasses();
    m_base.release();
    odrxDynamicLinker()->unloadModule(OdString(u"PvReoBase.orx"));
  }

private:
  OdRxModulePtr m_base;
};

}  // namespace

ODRX_DEFINE_DYNAMIC_MODULE(ShapeTestModule)
