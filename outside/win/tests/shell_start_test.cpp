// The record of process starts and the shell program that is only recorded; exports by number.
#include <gtest/gtest.h>

#include "win/module.h"
#include "win/process.h"
#include "win/process_log.h"

namespace {

TEST(ProcessStartLog, TheShellIsRecordedNotStartedAndEndsAtOnce) {
  // The log outlives a single call, so it is emptied first; the size of 2 checked below counts
  // only the starts made here.
  win::processStartClear();
  // Once the C++ escapes are resolved, the quoted part is "C:\a \"b\" c\\". A backslash before a
  // quote keeps that quote as text, and the doubled backslash before the closing quote yields one,
  // giving C:\a "b" c\.
  std::u16string line = u"Explorer.exe \"C:\\a \\\"b\\\" c\\\\\"";
  STARTUPINFOW startup{};
  PROCESS_INFORMATION info{};
  ASSERT_TRUE(CreateProcessW(nullptr, line.data(), nullptr, nullptr, FALSE, 0, nullptr, nullptr, &startup, &info));
  // A timeout of 0 does not wait, so the process handle must already be signaled.
  EXPECT_EQ(WaitForSingleObject(info.hProcess, 0), WAIT_OBJECT_0);
  DWORD code = STILL_ACTIVE;
  EXPECT_TRUE(GetExitCodeProcess(info.hProcess, &code));
  EXPECT_EQ(code, 0u);
  CloseHandle(info.hThread);
  CloseHandle(info.hProcess);

  // Another program that is missing is recorded as asked and fails as before.
  std::u16string missing = u"no-such-program-here.exe x";
  EXPECT_FALSE(CreateProcessW(nullptr, missing.data(), nullptr, nullptr, FALSE, 0, nullptr, nullptr, &startup, &info));
  const auto log = win::processStartLog();
  ASSERT_EQ(log.size(), 2u);
  EXPECT_EQ(log[0].arguments, (std::vector<std::u16string>{u"Explorer.exe", u"C:\\a \"b\" c\\"}));
  EXPECT_EQ(log[1].arguments, (std::vector<std::u16string>{u"no-such-program-here.exe", u"x"}));
  win::processStartClear();
  EXPECT_TRUE(win::processStartLog().empty());
}

TEST(ExportsByNumber, ANumberFindsTheOrdinalExport) {
  HMODULE control = LoadLibraryW(u"hhctrl.ocx");
  ASSERT_NE(control, nullptr);
  // GetProcAddress takes an ordinal as a pointer whose value is the number itself, not as the text
  // "15".
  EXPECT_NE(GetProcAddress(control, reinterpret_cast<LPCSTR>(static_cast<ULONG_PTR>(15))), nullptr);
  EXPECT_EQ(GetProcAddress(control, reinterpret_cast<LPCSTR>(static_cast<ULONG_PTR>(14))), nullptr);
  EXPECT_EQ(GetLastError(), static_cast<DWORD>(ERROR_PROC_NOT_FOUND));
  FreeLibrary(control);
}

}  // namespace
