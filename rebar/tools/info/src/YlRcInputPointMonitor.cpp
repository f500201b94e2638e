// The monitor's place in a document: attaching, detaching and the document that goes.
#include "YlRcInputPointMonitor.h"

// No DXF name, no version, no objects made by name.
ODRX_NO_CONS_DEFINE_MEMBERS(YlRcInputPointMonitor, OvEdInputPointMonitor);

YlRcInputPointMonitor::YlRcInputPointMonitor() = default;

// A monitor that goes takes itself out of its document, which must not keep pointing to it.
YlRcInputPointMonitor::~YlRcInputPointMonitor() {
    try {
        detachFromDocument();
    } catch (...) {
    }
}

void YlRcInputPointMonitor::leave(OvApDocument* document) {
    OvEdInputPointManager* points = document->inputPointManager();
    if (points && points->removePointMonitor(this) == eOk) points->turnOffForcedPick();
}

void YlRcInputPointMonitor::attachToDocument(OvApDocument* document) {
    detachFromDocument();
    if (document) {
        OvEdInputPointManager* points = document->inputPointManager();
        if (points && points->addPointMonitor(this) == eOk) points->turnOnForcedPick();
    }
    m_document = document;
}

void YlRcInputPointMonitor::detachFromDocument() {
    if (!m_document) return;
    // A document the host no longer has cannot be reached through its pointer.
    if (OvApDocManager* documents = ovDocManagerPtr())
        for (int32_t i = 0; i < documents->documentCount(); ++i)
            if (documents->documentAt(i) == m_document) {
                leave(m_document);
                break;
            }
    m_document = nullptr;
}

// Another drawing that goes leaves the monitor where it is: forgotten, it would stay in its drawing's
// manager unreached, and point there after the module went.
void YlRcInputPointMonitor::documentToBeDestroyed(OvApDocument* document) {
    if (!document || document != m_document) return;
    leave(document);
    m_document = nullptr;
}
