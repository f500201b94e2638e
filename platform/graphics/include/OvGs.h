// Basic types of the graphics system.
#pragma once

#include "DbObjectId.h"
#include "Gs.h"
#include "OdArray.h"
#include "OvGsExport.h"
#include "win/types.h"

// The window framework's device context.
struct HDC__;
using HDC = HDC__*;

// The shared arrays the graphics classes hand over.
template <class T>
using OvArray = OdArray<T>;

namespace OvGs {
// Stored for the host, never read here.
enum DisplayMode : OdInt32 { kDisplayNormal = 0 };
enum GraphicsType : OdInt32 { kGraphicsDefault = 0 };
// 0 unknown, 1 model space, 2 paper space.
enum SpaceType : OdInt32 { kSpaceUnknown = 0, kModelSpace = 1, kPaperSpace = 2 };
// How a closed selection shape takes what it meets: inside only or crossing its border too.
enum SelectionMethod : OdInt32 { kInside = 0, kCrossing = 1 };
}  // namespace OvGs

// The host's description of its graphics system (not used here).
struct OvGsSystemInfo {};
