// Takes the monitor out of a document before the host destroys it. Installed by its constructor, removed
// by its destructor; its life is its maker's (the host holds it by no reference).
#pragma once

#include "OvEd.h"
#include "PvReoInfoApi.h"

class PVREOINFO_API CDocReactor : public OvApDocManagerReactor {
public:
    CDocReactor();
    ~CDocReactor() override;
    CDocReactor(const CDocReactor&) = delete;
    CDocReactor& operator=(const CDocReactor&) = delete;

    void addRef() override {}
    void release() override {}
    long numRefs() const override { return 1; }

    void documentCreateStarted(OvApDocument*) override {}
    void documentToBeDestroyed(OvApDocument* document) override;
    void documentCreateCanceled(OvApDocument*) override {}
    void documentDestroyed(const char16_t*) override {}
    void documentToBeActivated(OvApDocument*) override {}
};
