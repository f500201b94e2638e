/*
 * Hooks the field evaluators, the constraint group's protocol extension and the editor reactor
 * into the kit, and unhooks them in exactly the reverse order, so that a class is still
 * initialised while an object of it is registered.
 */
#include "PvCustomBlocksModule.h"

#include "DbAssoc2dConstraintGroup.h"
#include "DbEvent.h"

void PvCustomBlocks_Module::initApp() {
  PvObjPropFieldEvaluator::rxInit();
  PvObjProp162FieldEvaluator::rxInit();
  PvExprFieldEvaluator::rxInit();
  PvTextFieldEvaluator::rxInit();
  PvFieldEvaluatorLoader::rxInit();
  oddbGetFieldEngine()->registerEvaluatorLoader(&loader);
  PvAssocActionPE::rxInit();
  OdDbAssoc2dConstraintGroup::desc()->addX(AssocActionPE::desc(), &actionPE);
  odrxEvent()->addReactor(&editorReactor);
}

void PvCustomBlocks_Module::uninitApp() {
  odrxEvent()->removeReactor(&editorReactor);
  // The extension is removed by its protocol class, the key it was added under.
  OdDbAssoc2dConstraintGroup::desc()->delX(AssocActionPE::desc());
  PvAssocActionPE::rxUninit();
  oddbGetFieldEngine()->unregisterEvaluatorLoader(&loader);
  PvFieldEvaluatorLoader::rxUninit();
  PvTextFieldEvaluator::rxUninit();
  PvExprFieldEvaluator::rxUninit();
  PvObjProp162FieldEvaluator::rxUninit();
  PvObjPropFieldEvaluator::rxUninit();
}
