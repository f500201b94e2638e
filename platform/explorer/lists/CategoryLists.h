// The list each explorer category shows.
#pragma once

#include <memory>

#include "OEXP_CListCtrl.h"

// A new list of the category (0-9); any other number gets the stub list.
std::unique_ptr<OEXP_CListCtrl> MakeCategoryList(int category);
