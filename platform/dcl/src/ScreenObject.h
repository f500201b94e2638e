// The on-screen object a tile is built into. The dialog builder derives its window kinds from it; a tile
// owns the one it holds.
#pragma once

class ScreenObject {
public:
    virtual ~ScreenObject() = default;
};
