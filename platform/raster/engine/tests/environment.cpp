// Every test of the engine runs with GDI+ started, its own registry file and the data release thread.
#include <gtest/gtest.h>

#include <cstdlib>
#include <filesystem>
#include <string>

#include "BitmapData.h"
#include "ImageLoading.h"
#include "ui/gdiplus.h"

namespace {

class RasterEnvironment : public ::testing::Environment {
public:
    void SetUp() override
    {
        const auto registry = std::filesystem::temp_directory_path() / ("raster_registry_" + std::to_string(::getpid()) + ".db");
        std::filesystem::remove(registry);
        setenv("ORVA_REGISTRY", registry.c_str(), 1);
        Gdiplus::GdiplusStartupInput input;
        Gdiplus::GdiplusStartup(&token_, &input, nullptr);
        ListImageDecoders();
        StartBitmapDataRelease();
    }
    void TearDown() override
    {
        StopBitmapDataRelease();
        Gdiplus::GdiplusShutdown(token_);
    }

private:
    ULONG_PTR token_ = 0;
};

const auto* const environment = ::testing::AddGlobalTestEnvironment(new RasterEnvironment);

}  // namespace
