/*
 * Registers the reactor with the document manager, when there is one, and hands each dying
 * document to infoMonitor(), keeping exceptions from the host.
 */
#include "CDocReactor.h"

#include "YlRcInputPointMonitor.h"

CDocReactor::CDocReactor() {
    if (OvApDocManager* documents = ovDocManagerPtr()) documents->addReactor(this);
}

CDocReactor::~CDocReactor() {
    if (OvApDocManager* documents = ovDocManagerPtr()) documents->removeReactor(this);
}

void CDocReactor::documentToBeDestroyed(OvApDocument* document) {
    try {
        infoMonitor().documentToBeDestroyed(document);
    } catch (...) {
    }
}
