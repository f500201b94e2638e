#pragma once

#include "OdArray.h"

typedef OdArray<double> OdGeDoubleArray;
