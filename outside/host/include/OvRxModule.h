// The host's module base class: a kit module that keeps seven plain callbacks for the host, and the LISP
// interface of the host's command line (sds_defun and its companions).
//
// The callback fields, in order: initialisation, termination, document load, document unload, request,
// and two further notifications. The host itself runs only two of them:
//   - the request callback, when a script line calls a LISP function the module defined (sds_defun):
//     the field holds an `int32_t (*)()` stored as a Callback, whose answer is RSRSLT (1) for a result
//     given with sds_retstr or sds_retvoid, RSERR (3) or RTERROR for a failure;
//   - the two further notifications, only when a test asks (ovhost::sendModuleNotification): they reach
//     the module's virtual hostNotification and hostNotification2.
#pragma once

#include <cstdint>
#include <string>

#include "OvHost.h"
#include "RxModule.h"
#include "sds.h"

#define RSRSLT 1
#define RSERR 3

class ORVA_HOST_API OvRxModule : public OdRxModule {
public:
  using Callback = void (*)();
  using RequestCallback = int32_t (*)();

  ~OvRxModule() override;

  // The host's two further notifications; the base answers 0.
  virtual int32_t hostNotification(int32_t message, void* argument);
  virtual int32_t hostNotification2(int32_t message, void* argument);

  Callback m_initCallback = nullptr;
  Callback m_termCallback = nullptr;
  Callback m_loadDwgCallback = nullptr;
  Callback m_unloadDwgCallback = nullptr;
  Callback m_requestCallback = nullptr;
  Callback m_notificationCallback = nullptr;
  Callback m_notification2Callback = nullptr;

protected:
  OvRxModule();
};

extern "C" {
// Makes NAME a LISP function of the calling module with the function code: a script line "(NAME ...)"
// then runs the module's request callback, during which sds_getfuncode answers the code. RTNORM; RTERROR
// for a null or empty name. Defining a name again takes the new module and code.
ORVA_HOST_API int32_t sds_defun(const char16_t* name, int32_t funcode);
// Removes the definition of NAME; RTERROR when it is not defined.
ORVA_HOST_API int32_t sds_undef(const char16_t* name, int32_t funcode);
// During a LISP call: its function code (RTERROR outside a call) and its arguments (null without any;
// the host frees them after the call).
ORVA_HOST_API int32_t sds_getfuncode();
ORVA_HOST_API struct sds_resbuf* sds_getargs();
// The call's answer: a copy of the text, or no value. RTNORM.
ORVA_HOST_API int32_t sds_retstr(const char16_t* text);
ORVA_HOST_API int32_t sds_retvoid();

// Makes the layer table's changes of the current drawing visible (the headless host only counts).
ORVA_HOST_API void applyCurDwgLayerTableChanges();
}

namespace ovhost {
// Whether NAME is a LISP function now, and its code.
ORVA_HOST_API bool lispFunctionDefined(const std::u16string& name, int32_t* funcode = nullptr);
// One LISP line "(NAME arg ...)" as the script runs it (integers, reals and "texts" as arguments): the
// answer is printed on the command line; false when the function is unknown or fails. "(load ...)" is
// logged and not evaluated: the headless host has no LISP interpreter.
ORVA_HOST_API bool evaluateLisp(const std::u16string& line);
// The loaded kit module of that name (or path): slot 1 or 2 of its further notifications with the
// message and argument; -1 when no such module is loaded or it is not a host module.
ORVA_HOST_API int32_t sendModuleNotification(const std::u16string& moduleName, int slot, int32_t message,
                                             void* argument);
// How often applyCurDwgLayerTableChanges was called since start.
ORVA_HOST_API int32_t layerTableChangesApplied();
}  // namespace ovhost
