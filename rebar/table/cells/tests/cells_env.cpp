#include "cells_env.h"

#include "OvHost.h"

namespace {

// The host with the table plug-in, as the loader starts it; its first document gives the base plug-in
// the drawing settings that number formats follow.
class TableHostEnvironment : public ::testing::Environment {
public:
    void SetUp() override {
        ovhost::Options o;
        o.nologo = true;
        o.modules = {win::utf8ToUtf16(std::string(ORVA_BIN_DIR) + "/PvReoBarTable.orx")};
        ASSERT_TRUE(ovhost::start(o)) << win::utf16ToUtf8(ovhost::lastFailure());
    }
    void TearDown() override { ovhost::stop(); }
};

const auto* const g_environment = ::testing::AddGlobalTestEnvironment(new TableHostEnvironment);

}  // namespace
