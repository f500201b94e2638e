// A window's picture against a golden picture kept beside the tests. The pictures of a run are left in the
// build's tests folder for a person to look at; ORVA_UPDATE_GOLDEN=1 makes a missing golden picture from
// the run's.
#pragma once

#include <gtest/gtest.h>

#include <cstdlib>
#include <filesystem>
#include <string>

#include "gl/record.h"

inline void expectLikeGolden(HWND window, const std::string& name) {
    namespace fs = std::filesystem;
    const fs::path run = fs::path(SCENE_PICTURES) / (name + ".png"), golden = fs::path(SCENE_GOLDEN) / (name + ".png");
    std::string error;
    ASSERT_TRUE(gl::writeWindowPng(window, run.string(), &error)) << error;
    if (!fs::exists(golden) && std::getenv("ORVA_UPDATE_GOLDEN")) fs::copy_file(run, golden);
    EXPECT_TRUE(gl::comparePng(run.string(), golden.string(), 3, &error)) << name << ": " << error;
}
