/*
 * Checks that an error code set on one thread stays invisible to a new one.
 */
#include <gtest/gtest.h>

#include <thread>

#include "win/types.h"

TEST(LastError, IsPerThread)
{
    SetLastError(ERROR_MORE_DATA);
    DWORD other = 1;
    std::thread([&] { other = GetLastError(); }).join();
    EXPECT_EQ(other, 0u);
    EXPECT_EQ(GetLastError(), static_cast<DWORD>(ERROR_MORE_DATA));
}
