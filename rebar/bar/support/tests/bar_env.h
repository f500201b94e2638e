// The host started once per test program with PvReoBar.orx loaded, so its classes are registered and the
// markers read VIEWSIZE from the host.
#pragma once

#include <gtest/gtest.h>

#include <vector>

#include "DbDatabase.h"
#include "GiRecorder.h"

// Sets the host's view height (VIEWSIZE) through its current view.
void setViewSize(double height);
// The working drawing of the host's current document.
OdDbDatabase* hostDatabase();
// What a drawable draws, as a display draws it.
std::vector<OdGiRecord> recordDrawing(const OdGiDrawable* drawable);
