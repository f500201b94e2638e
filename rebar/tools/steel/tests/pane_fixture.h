// A browser frame over the delivered profile database, hosted in a plain window of the test: the panes
// are built from the layout the test gives, and the document's current choice is set by name.
#pragma once

#include <gtest/gtest.h>

#include <filesystem>
#include <string>

#include "YlSDocument.h"
#include "YlSShape.h"
#include "tzSplitterFrame.h"
#include "ui/gdi.h"
#include "win/module.h"
#include "win/text.h"

// The plug-in's resource library as the current resource module, before the document takes its icons.
struct SteelResources {
    SteelResources()
    {
        static HMODULE library = LoadLibraryW(win::utf8ToUtf16(std::string(ORVA_BIN_DIR) + "/PvReoSteel.tzr").c_str());
        EXPECT_NE(library, nullptr);
        if (library) AfxSetResourceHandle(library);
    }
};

inline std::string u8(const std::u16string& text) { return win::utf16ToUtf8(text); }

class SteelPaneTest : public ::testing::Test {
protected:
    void SetUp() override
    {
        static const bool registered = [] {
            WNDCLASSEXW c{};
            c.cbSize = sizeof c;
            c.lpfnWndProc = DefWindowProcW;
            c.lpszClassName = u"SteelPaneHost";
            return RegisterClassExW(&c) != 0;
        }();
        ASSERT_TRUE(registered);
        ASSERT_TRUE(host.CreateEx(0, u"SteelPaneHost", u"Host", WS_POPUP | WS_VISIBLE, 0, 0, 640, 480, nullptr, nullptr));
        const std::string path = std::string(ORVA_BIN_DIR) + "/DAT/PemmetProfiles2012.sqlite";
        ASSERT_TRUE(std::filesystem::exists(path));
        ASSERT_TRUE(document.loadProfiles(win::utf8ToUtf16(path), 1029));
    }
    void TearDown() override { host.DestroyWindow(); }

    // The frame owns the layout; the document stays the test's.
    tzMFC::tzSplitterFrame* makeFrame(tzMFC::tzSplitterLayout* root)
    {
        auto* frame = new tzMFC::tzSplitterFrame;
        if (!frame->create(root, &host)) {
            delete frame;
            return nullptr;
        }
        frame->setOwnsOwnerData(false);
        frame->setOwnerData(&document);
        frame->ShowWindow(SW_SHOW);
        return frame;
    }

    YlSHandleProfile* profile(const std::u16string& table)
    {
        YlSHandleProfile* p = document.getRoot()->findProfile(table);
        if (p) p->loadItems();
        return p;
    }
    YlSHandleItem* item(const std::u16string& table, const std::u16string& designation)
    {
        YlSHandleProfile* p = profile(table);
        return p ? p->findItem(0, designation) : nullptr;
    }
    // The view handle of that number standing for the item, made the current handle.
    YlSHandleView* chooseView(YlSHandleItem* it, int32_t view)
    {
        YlSHandleView* v = document.findViewHandle(view, it);
        if (v) {
            v->setParent(it);
            document.setCurrentHandle(v);
        }
        return v;
    }

    CWnd host;
    SteelResources resources;
    YlSDocument document;
};
