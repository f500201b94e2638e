// The debug command's stress test.
#pragma once

// Reads "MirenStressTest.txt" (the current folder, then the root of drive C) and runs 100000 random steps
// of lookups, draws, attachments and view changes; nothing without the file. Under the timer clock's
// manual control each step's pause moves the clock on instead of waiting.
void RunStressTest();
