// The module object of PvCustomBlocks.tx: the field evaluator loader, the constraint group evaluation
// and the reactors, registered with the kit at start and taken back in reverse order at stop.
#pragma once

#include "PvAssocActionPE.h"
#include "PvCustomBlocksReactors.h"
#include "PvFieldEvaluators.h"
#include "RxModule.h"

class PvCustomBlocks_Module : public OdRxModule {
public:
  // Kit errors of registration (a class registered twice: 313) leave here.
  void initApp() override;
  // Not started: the kit's error 255 for the first class that is not registered.
  void uninitApp() override;

  OdStaticRxObject<PvFieldEvaluatorLoader> loader;
  OdStaticRxObject<PvAssocActionPE> actionPE;
  OdStaticRxObject<PvEditorReactor> editorReactor;
};
