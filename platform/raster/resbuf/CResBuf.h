// A holder of one host result-buffer list (what sds_entget and sds_buildlist hand out), read entry by
// entry from a position that moves past each match. Compiled into the raster engine and the raster
// commands alike.
#pragma once

#include <cstdint>

#include "sds.h"

class CResBuf {
public:
    CResBuf();
    // Holds `head`; with `borrowed` the list stays the caller's and is not released here.
    explicit CResBuf(sds_resbuf* head, bool borrowed = false);
    CResBuf(const CResBuf&) = delete;
    CResBuf& operator=(const CResBuf&) = delete;
    ~CResBuf();

    // The value of the first entry with `groupCode`, searched from the head (`fromStart`) or from the
    // current position, copied into `value` as its type holds it: a point (codes 10 to 18 among them) 24
    // bytes, a real 8, a 16-bit integer 2, a 32-bit integer 4, a 64-bit integer 8, an entity name 16, a
    // text its pointer (the text stays the list's). The position moves to the entry after the match: RTNORM.
    // No match leaves the position at the end: RTERROR; so does a search with nowhere to start.
    int32_t GetValue(int32_t groupCode, void* value, bool fromStart);

private:
    int32_t m_tag;
    sds_resbuf* m_position;
    uint8_t m_borrowed;
    sds_resbuf* m_head;
};
