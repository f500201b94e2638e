// A drawing of the host made the current document, watched by the table reactors as the loader's drawing
// hook starts them; the document is closed and the one current before made current again after.
#pragma once

#include "OvEd.h"
#include "TableReactors.h"
#include "body_env.h"

class HostDocumentTest : public BodyTest {
protected:
    void SetUp() override {
        previous = curDoc();
        ASSERT_EQ(ovDocManagerPtr()->appContextNewDocument(nullptr), eOk);
        document = curDoc();
        db = document->database();
        PvReoLoadDwg();
    }
    void TearDown() override {
        db = nullptr;
        if (document) ovDocManagerPtr()->closeDocument(document);
        if (previous) ovDocManagerPtr()->setCurDocument(previous);
    }

    OvApDocument* previous = nullptr;
    OvApDocument* document = nullptr;
};
