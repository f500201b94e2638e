// What an HZIP points to: the handle's kind and its archive object.
#pragma once

#include <cstdint>

struct ZipHandle {
    enum Kind : int32_t { kReading = 1, kWriting = 2 };
    Kind kind;
    void* archive;
};
