// System metrics beyond those of ui/user.h: the smallest size a top-level window may be given.
#pragma once

#define SM_CXMIN 28
#define SM_CYMIN 29
