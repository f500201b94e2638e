// The key-word picture of the groups dialog: a sample rebar drawing whose elements stand for the first 13
// key words, drawn in their colours; each element's clickable rectangles, in client coordinates.
#pragma once

#include <functional>

#include "ui/afx.h"

inline constexpr int kPictureKeyWords = 13;
inline constexpr int kPictureHitRects = 37;
// Design space of the picture, mapped into the picture frame.
inline constexpr double kPictureWidth = 540.0, kPictureHeight = 420.0;

struct KeyWordPicture {
    double scaleX = 1.0, scaleY = 1.0;
    int offsetX = 15, offsetY = 15;
    // Empty until the first drawing; rewritten by every drawing.
    RECT hits[kPictureHitRects] = {};

    // A design point in client coordinates (truncated toward zero).
    POINT map(int x, int y) const;
};

// The first hit rectangle of key word k (1-13) and how many it owns.
int PictureFirstHit(int keyWord);
int PictureHitCount(int keyWord);

// The hit rectangles for the picture's scale and offset, without drawing.
void PlaceKeyWordPicture(KeyWordPicture& picture);

// Draws every element with a solid one-pixel pen of its key word's colour (transparent background) and
// stores the hit rectangles.
void DrawKeyWordPicture(CDC& dc, KeyWordPicture& picture, const std::function<COLORREF(int keyWord)>& colour);

// The key word (1-13) whose rectangle holds the point strictly inside, lower key words first; 0 for none.
int HitKeyWordPicture(const KeyWordPicture& picture, POINT point);
