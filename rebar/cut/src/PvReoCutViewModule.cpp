// PvReoCutView.orx: loads the base plug-in its classes derive from, then registers the cut view, the bar
// cut, the ring cut, the row cut, the cut line mark and the scale label, which the other rebar plug-ins link against, and
// hooks its editor reactor into the host editor.
#include "OvEd.h"
#include "RxClassTable.h"
#include "YlRcBarCut.h"
#include "YlRcCutView.h"
#include "YlRcCutViewEditorReactor.h"
#include "YlRcCutViewMark.h"
#include "YlRcCutViewScale.h"

namespace {

const RxClassRow kClasses[] = {
    {&YlRcCutView::rxInit, &YlRcCutView::rxUninit},
    {&YlRcBarCut::rxInit, &YlRcBarCut::rxUninit},
    {&YlRcBarCutRing::rxInit, &YlRcBarCutRing::rxUninit},
    {&YlRcBarRowCut::rxInit, &YlRcBarRowCut::rxUninit},
    {&YlRcCutViewMark::rxInit, &YlRcCutViewMark::rxUninit},
    {&YlRcCutViewScale::rxInit, &YlRcCutViewScale::rxUninit},
};

class PvReoCutView : public OdRxModule {
public:
  void initApp() override {
    m_classes.start();
    m_editorReactor = OdRxObjectImpl<YlRcCutViewEditorReactor>::createObject();
    if (OvEditor* editor = ovEditor) editor->addReactor(m_editorReactor.get());
  }
  void uninitApp() override {
    m_classes.stop();
    if (m_editorReactor.isNull()) return;
    if (OvEditor* editor = ovEditor) editor->removeReactor(m_editorReactor.get());
    m_editorReactor.release();
  }

private:
  RxClassTable<sizeof kClasses / sizeof kClasses[0]> m_classes{kClasses};
  YlRcCutViewEditorReactorPtr m_editorReactor;
};

}  // namespace

ODRX_DEFINE_DYNAMIC_MODULE(PvReoCutView)
