// The module frame of the static plug-ins: a plug-in built on it writes no module class of its own. Its
// odrxCreateModuleObject hands its instance handle and seven plain callbacks to getRxModule, whose module
// object runs them: initialisation and termination once, document load and unload once per open document,
// and the host's two further notifications. The request callback is kept for the host only.
//
// The frame is a static library; a module that links it exports getRxModule by name.
#pragma once

#include <cstdint>

#include "OvRxModule.h"
#include "win/types.h"

// The host's further notifications reach callbacks 6 and 7 as this type (stored as a Callback).
using FrameNotification = int32_t (*)(OvRxModule* module, int32_t message, void* argument);

class CBaseModuleOdrx : public OvRxModule {
public:
    CBaseModuleOdrx();
    ~CBaseModuleOdrx() override;

    void initApp() override;
    void uninitApp() override;
    // Passed on to callback 6 or 7 with the module and the host's arguments; 0 without a callback.
    int32_t hostNotification(int32_t message, void* argument) override;
    int32_t hostNotification2(int32_t message, void* argument) override;

    Callback m_init = nullptr;
    Callback m_term = nullptr;
    Callback m_loadDwg = nullptr;
    Callback m_unloadDwg = nullptr;
    Callback m_request = nullptr;
    Callback m_notification = nullptr;
    Callback m_notification2 = nullptr;

private:
    // The per-document callback for the current document first, then for every other one (each made
    // current in turn); the current document is current again afterwards.
    void forEachDocument(Callback callback);
};

// The module object: the module's full file name (at most 260 characters) as its name, the seven
// callbacks in the host base's fields and in its own. Throws std::bad_alloc when it cannot be allocated.
// Protected: every plug-in built on the frame exports it, and each must make its module object with its own
// code, never with that of the first such plug-in loaded.
extern "C" __attribute__((visibility("protected"))) void* getRxModule(HINSTANCE instance, OvRxModule::Callback init,
                                                                     OvRxModule::Callback term,
                                                                     OvRxModule::Callback loadDwg,
                                                                     OvRxModule::Callback unloadDwg,
                                                                     OvRxModule::Callback request,
                                                                     OvRxModule::Callback notification,
                                                                     OvRxModule::Callback notification2);
