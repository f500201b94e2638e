// What the 3D viewer keeps per user under HKCU "Software\Yldon\PvReoViewEx": the dialog's and the view
// control's numbers, the fog and light colours in "SETTINGS", the dialog's window placement in "POSITION".
// Numbers are 32-bit registry numbers, colours and ranges binary 32-bit floats, the placement 44 bytes.
#pragma once

#include <cstdint>

#include "ui/user.h"

struct ViewerSettings {
    // The dialog's.
    int32_t show2D = 0;
    int32_t show3D = 1;
    int32_t drawMode = 3;
    int32_t panOrZoom = 0;
    int32_t lineSmoothing = 0;
    int32_t blending = 0;
    int32_t displayLists = 0;
    int32_t readFromAcad = 0;
    int32_t backColor = 0x808000;  // 0x00BBGGRR; kept only while readFromAcad is 0
    int32_t degradation = 1;
    int32_t density = 4;
    int32_t frameRate = 8;  // brought into 1 to 30: the paint divides by it
    // The view control's.
    int32_t fog = 0;
    int32_t fogType = 0;
    float fogStart = 0.0f;
    float fogEnd = 1.0f;
    float fogDensity = 0.5f;
    float fogColor[4] = {0.5f, 0.5f, 0.5f, 1.0f};
    float lightDiffuse[4] = {1.0f, 1.0f, 1.0f, 1.0f};
    float lightAmbient[4] = {0.2f, 0.2f, 0.2f, 1.0f};
    float lightSpecular[4] = {0.1f, 0.1f, 0.1f, 1.0f};
    // Applied only when a whole record was stored (44 bytes whose length field says 44).
    bool hasPlacement = false;
    WINDOWPLACEMENT placement{};
};

constexpr int32_t kMinFrameRate = 1, kMaxFrameRate = 30;

// Every value read over the defaults: a missing value, one of another type or size keeps its default.
ViewerSettings LoadViewerSettings();
// Every value written; the background colour only while it does not come from the drawing, the placement
// only when there is one.
void StoreViewerSettings(const ViewerSettings& settings);

// The properties dialog's window in "PROPERTIESPOS": "X" its left, "Y" its top, "Width" its height and
// "Height" its width (the stored names are crossed, and kept so); each 0 when missing.
RECT LoadPropertiesRect();
void StorePropertiesRect(const RECT& rect);
