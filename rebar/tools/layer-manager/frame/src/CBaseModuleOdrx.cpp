// The module frame of the static plug-ins.
#include "CBaseModuleOdrx.h"

#include <new>
#include <vector>

#include "OvEd.h"
#include "RxModule.h"
#include "win/module.h"

// Turns the host's calls on the module object into calls of plain function pointers. getRxModule
// creates the object and must fill the callback fields before the host calls initApp, since a null
// callback is simply passed over. Load and unload go through one walk that makes each document
// current, because those callbacks take no argument naming it.
CBaseModuleOdrx::CBaseModuleOdrx() = default;
CBaseModuleOdrx::~CBaseModuleOdrx() = default;

void CBaseModuleOdrx::forEachDocument(Callback callback)
{
    OvApDocManager* manager = ovDocManagerPtr();
    if (!callback || !manager) return;
    OvApDocument* remembered = manager->curDocument();
    if (remembered) callback();
    // The documents as they are at the start: a callback that opens or closes one does not change the walk.
    std::vector<OvApDocument*> documents;
    for (int32_t i = 0; i < manager->documentCount(); ++i) documents.push_back(manager->documentAt(i));
    for (OvApDocument* document : documents) {
        if (!document || document == remembered) continue;
        // A document that cannot be made current is skipped; the callback would otherwise run
        // against the wrong one.
        if (manager->setCurDocument(document, OvApDocument::kNone, false) != eOk) continue;
        callback();
    }
    // Without a current document at the start there is nothing to restore, and the last one
    // visited stays current.
    if (remembered && manager->curDocument() != remembered)
        manager->setCurDocument(remembered, OvApDocument::kNone, false);
}

void CBaseModuleOdrx::initApp()
{
    if (m_init) m_init();
    forEachDocument(m_loadDwg);
}

void CBaseModuleOdrx::uninitApp()
{
    // Termination runs before the unload callbacks, so these must not need anything that m_term
    // releases.
    if (m_term) m_term();
    forEachDocument(m_unloadDwg);
}

int32_t CBaseModuleOdrx::hostNotification(int32_t message, void* argument)
{
    if (!m_notification) return 0;
    // The stored pointer must really be a function of type FrameNotification; calling one of
    // another type through this cast is undefined.
    return reinterpret_cast<FrameNotification>(m_notification)(this, message, argument);
}

int32_t CBaseModuleOdrx::hostNotification2(int32_t message, void* argument)
{
    if (!m_notification2) return 0;
    return reinterpret_cast<FrameNotification>(m_notification2)(this, message, argument);
}

void* getRxModule(HINSTANCE instance, OvRxModule::Callback init, OvRxModule::Callback term,
                  OvRxModule::Callback loadDwg, OvRxModule::Callback unloadDwg, OvRxModule::Callback request,
                  OvRxModule::Callback notification, OvRxModule::Callback notification2)
{
    char16_t path[261] = {};
    // The buffer has one element more than the size passed, so index 260 is valid for the
    // terminator. A length of 0 gives an empty name.
    const DWORD length = GetModuleFileNameW(static_cast<HMODULE>(instance), path, 260);
    path[length < 261 ? length : 260] = 0;
    // new throws std::bad_alloc when the object cannot be had.
    auto* module = new OdRxStaticModule<CBaseModuleOdrx>(OdString(path));
    module->m_initCallback = module->m_init = init;
    module->m_termCallback = module->m_term = term;
    module->m_loadDwgCallback = module->m_loadDwg = loadDwg;
    module->m_unloadDwgCallback = module->m_unloadDwg = unloadDwg;
    module->m_requestCallback = module->m_request = request;
    module->m_notificationCallback = module->m_notification = notification;
    module->m_notification2Callback = module->m_notification2 = notification2;
    // The cast fixes which base address the void pointer carries, so the receiver must convert it
    // back to OdRxModule and no other type.
    return static_cast<OdRxModule*>(module);
}
