// The text database of bin, loaded and opened once per test program: line weight names, messages and the
// titles of the text list.
#pragma once

#include <gtest/gtest.h>

#include <string>

#include "win/module.h"
#include "win/text.h"

namespace {

class TextsEnvironment : public ::testing::Environment {
public:
    void SetUp() override {
        m_texts = LoadLibraryW(win::utf8ToUtf16(std::string(ORVA_BIN_DIR) + "/PvReoODBC.dll").c_str());
        ASSERT_NE(m_texts, nullptr);
        auto init = reinterpret_cast<int32_t (*)(const char16_t*, uint8_t, int32_t, HWND, int32_t)>(
            win::moduleSymbol(m_texts, "tzODBCInitW"));
        ASSERT_NE(init, nullptr);
        const std::u16string folder = win::utf8ToUtf16(ORVA_BIN_DIR) + u"/";
        ASSERT_EQ(init(folder.c_str(), 1, 127, nullptr, -1), 1);
    }
    void TearDown() override {
        reinterpret_cast<void (*)()>(win::moduleSymbol(m_texts, "tzODBCExit"))();
        FreeLibrary(m_texts);
    }
    HMODULE m_texts = nullptr;
};
TextsEnvironment* const g_texts = static_cast<TextsEnvironment*>(::testing::AddGlobalTestEnvironment(new TextsEnvironment));
[[maybe_unused]] HMODULE g_texts_module() { return g_texts->m_texts; }

}  // namespace
