// Basic types of the drawing kit, shared by every kit header and by the modules that use the kit.
#pragma once

#include <cstddef>
#include <cstdint>

// Kit classes cross module boundaries: their typeinfo and vtables must be the same symbols in every
// module, so they are exported with default visibility everywhere, not only while building the kit.
#define ORVA_KIT_API __attribute__((visibility("default")))
#define ORVA_KIT_EXPORT_C extern "C" __attribute__((visibility("default")))

typedef std::int8_t OdInt8;
typedef std::int16_t OdInt16;
typedef std::int32_t OdInt32;
typedef std::int64_t OdInt64;
typedef std::uint8_t OdUInt8;
typedef std::uint16_t OdUInt16;
typedef std::uint32_t OdUInt32;
typedef std::uint64_t OdUInt64;
typedef OdUInt8 OdUChar;
typedef char16_t OdChar;        // wide text is UTF-16, as on Windows
typedef bool OdBool;
typedef std::intptr_t OdIntPtr;
typedef std::uintptr_t OdUIntPtr;

// A wide (UTF-16) literal.
#define OD_T(x) u##x

#ifndef ODA_ASSERT
#define ODA_ASSERT(exp) ((void)0)
#endif

#define ODRX_ABSTRACT  // marks a kit class that is only a protocol

constexpr double OdaPI = 3.14159265358979323846;
constexpr double OdaPI2 = OdaPI / 2.0;
constexpr double Oda2PI = OdaPI * 2.0;

template <class T> inline T odmax(T a, T b) { return a < b ? b : a; }
template <class T> inline T odmin(T a, T b) { return b < a ? b : a; }
