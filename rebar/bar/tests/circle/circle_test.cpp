// Two modules that link against each other load under RTLD_LOCAL whichever comes first, resolve each
// other from the module folder (not from their import libraries) and unload completely.
#include <dlfcn.h>
#include <gtest/gtest.h>

#include <cstdint>
#include <string>

namespace {

using CircleFn = int32_t (*)(int32_t);

bool loaded(const char* file) {
  void* handle = dlopen((std::string(CIRCLE_DIR) + "/" + file).c_str(), RTLD_NOW | RTLD_NOLOAD);
  if (handle) dlclose(handle);
  return handle != nullptr;
}

std::string folderOf(void* symbol) {
  Dl_info info{};
  if (!dladdr(symbol, &info) || !info.dli_fname) return std::string();
  std::string path = info.dli_fname;
  return path.substr(0, path.find_last_of('/'));
}

TEST(ImportLibraryCircle, EitherModuleLoadsFirstAndBothUnload) {
  for (const char* first : {"CircleA.orx", "CircleB.orx"}) {
    SCOPED_TRACE(first);
    void* handle = dlopen((std::string(CIRCLE_DIR) + "/" + first).c_str(), RTLD_NOW | RTLD_LOCAL);
    ASSERT_NE(handle, nullptr) << dlerror();
    EXPECT_TRUE(loaded("CircleA.orx"));
    EXPECT_TRUE(loaded("CircleB.orx"));
    auto a = reinterpret_cast<CircleFn>(dlsym(handle, "CircleA"));
    auto b = reinterpret_cast<CircleFn>(dlsym(handle, "CircleB"));
    // Each module finds the other's function: A B A, then B A B.
    if (std::string(first) == "CircleA.orx") {
      ASSERT_NE(a, nullptr);
      EXPECT_EQ(a(3), 12);
      EXPECT_EQ(folderOf(reinterpret_cast<void*>(a)), CIRCLE_DIR);
    } else {
      ASSERT_NE(b, nullptr);
      EXPECT_EQ(b(3), 21);
      EXPECT_EQ(folderOf(reinterpret_cast<void*>(b)), CIRCLE_DIR);
    }
    EXPECT_EQ(dlclose(handle), 0);
    EXPECT_FALSE(loaded("CircleA.orx"));
    EXPECT_FALSE(loaded("CircleB.orx"));
  }
}

// The import libraries carry the modules' names and exports, but their calls into the other side stay
// open: loaded on their own they cannot run.
TEST(ImportLibraryCircle, ImportLibrariesLeaveTheOtherSideOpen) {
  void* handle = dlopen((std::string(IMPORT_DIR) + "/CircleA.orx").c_str(), RTLD_NOW | RTLD_LOCAL);
  EXPECT_EQ(handle, nullptr);
  if (handle) dlclose(handle);
}

}  // namespace

