// PvReoDoubleClick.orx: a double-click on any rebar entity (a class derived from YlTzEntity) starts the
// rebar editor, through the host's double-click protocol extension.
#include "DrawingHelpers.h"
#include "OvEd.h"
#include "RxDictionary.h"
#include "RxModule.h"

namespace {

OdRxClass* classNamed(const char16_t* name) {
  OdRxDictionaryPtr classes = odrxClassDictionary();
  if (classes.isNull()) return nullptr;
  return OdRxClass::cast(classes->getAt(OdString(name))).get();
}

}  // namespace

// The extension holds nothing: it is not reference counted, and the class that carries it frees it.
class YlRcDoubleClick : public OvDbDoubleClickEdit {
public:
  ~YlRcDoubleClick() override = default;
  // The other program's name of the protocol, asked on every call.
  OdRxClass* isA() const override { return classNamed(u"AcDbDoubleClickEdit"); }
  void addRef() override {}
  void release() override {}
  void startEdit(OdDbEntity*, OdGePoint3d) override {
    try {
      OvApDocManager* documents = ovDocManagerPtr();
      OvApDocument* document = documents ? documents->curDocument() : nullptr;
      if (document) SendStringToExecute(document, u"_YlRcEdit ", 0, 0);
    } catch (...) {
      // the double-click does nothing
    }
  }
  void finishEdit() override {}
};

class PvReoDoubleClick : public OdRxModule {
public:
  void initApp() override {
    try {
      OdRxClass* protocol = classNamed(u"OvDbDoubleClickEdit");
      OdRxClass* entity = classNamed(u"YlTzEntity");
      if (!protocol || !entity) return;
      // The extension that was there before goes; the one kept now goes when unloading takes it off.
      OdRxObjectPtr before = entity->addX(protocol, new YlRcDoubleClick);
      if (YlRcDoubleClick* old = dynamic_cast<YlRcDoubleClick*>(before.get())) {
        before.release();
        delete old;
      }
    } catch (...) {
    }
  }
  void uninitApp() override {
    try {
      OdRxClass* protocol = classNamed(u"OvDbDoubleClickEdit");
      OdRxClass* entity = classNamed(u"YlTzEntity");
      if (!protocol || !entity) return;
      OdRxObjectPtr removed = entity->delX(protocol);
      if (YlRcDoubleClick* ours = dynamic_cast<YlRcDoubleClick*>(removed.get())) {
        removed.release();
        delete ours;
      }
    } catch (...) {
    }
  }
};

ODRX_DEFINE_DYNAMIC_MODULE(PvReoDoubleClick)
