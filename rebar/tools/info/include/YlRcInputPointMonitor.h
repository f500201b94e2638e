// The bar information monitor: hangs in one document's input-point manager and reports the marks of the
// bars under the cursor to the list window. Its life is the module's: the host only points to it.
#pragma once

#include <string>

#include "DbObjectId.h"
#include "OvEd.h"
#include "PvReoInfoApi.h"

class PVREOINFO_API YlRcInputPointMonitor : public OvEdInputPointMonitor {
    ODRX_DECLARE_MEMBERS(YlRcInputPointMonitor);

public:
    YlRcInputPointMonitor();
    ~YlRcInputPointMonitor() override;
    YlRcInputPointMonitor(const YlRcInputPointMonitor&) = delete;
    YlRcInputPointMonitor& operator=(const YlRcInputPointMonitor&) = delete;

    void addRef() override {}
    void release() override {}
    long numRefs() const override { return 1; }

    // Detaches first; a document given gets the monitor and the forced pick; the document is remembered
    // (null included).
    void attachToDocument(OvApDocument* document);
    // Out of the remembered document when the host still has it; the document is forgotten in any case.
    void detachFromDocument();
    // Before the host destroys a document: out of it and forgotten when it is the remembered one.
    void documentToBeDestroyed(OvApDocument* document);

    OvApDocument* document() const { return m_document; }

    // The text the list window last wrote for the diameter column's unit.
    std::u16string label;
    // The definitions of the last change, kept across attach and detach.
    OdDbObjectIdArray definitions;

private:
    void leave(OvApDocument* document);

    OvApDocument* m_document = nullptr;
};
