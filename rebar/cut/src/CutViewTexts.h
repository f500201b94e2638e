// What the making and the edit of a cut view share about its texts.
#pragma once

#include "DbObjectId.h"
#include "Ge/GeVector3d.h"

class OdDbText;

// The layer standard's key words of the title: its own, else the concrete texts'.
constexpr int kCutViewTitleKeyWord = 17;
constexpr int kCutViewTextKeyWord = 11;

// The step from one text of the view to the next under it: 1.5 heights down along its rotation.
OdGeVector3d NextCutViewTextLine(const OdDbText* text);
// The layer standard's layer of the title under the user name: the title's key word, else the concrete
// texts'; null when it gives neither.
OdDbObjectId CutViewTitleLayer(const char16_t* user);
