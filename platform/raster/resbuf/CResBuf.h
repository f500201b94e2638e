// A holder of one host result-buffer list (what sds_entget and sds_buildlist hand out), read entry by
// entry from a position that moves past each match. Compiled into the raster engine and the raster
// commands alike.
#pragma once

#include <cstdint>
#include <string>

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

    // The entry at the position, read as an unsigned number, and the position moved past it: RTNORM.
    // Groups 70, 71, 280 to 283, 1004, 1070 and RTSHORT entries are read as 16-bit values, 1071 and RTLONG
    // as 32-bit ones, RTREAL truncated. Another entry, or the end, gives RTERROR and leaves the position.
    int32_t GetUnsigned(uint32_t& value);
    // The text of the entry at the position (groups 0, 1, 3, 1000 to 1003 and 1005, or RTSTR), at most
    // `length` - 1 characters and a terminator, and the position moved past it: RTNORM. Another entry,
    // the end, or a length below 1 gives RTERROR and leaves the position.
    int32_t GetString(char16_t* buffer, int32_t length);
    // The same, the whole text.
    int32_t GetString(std::u16string& text);

    enum EntityType : int32_t { kNoType = -1, kOtherType = 0, kImageType = 1 };
    // The type of the list's object by its name (group 0, letter case aside); kNoType without one.
    EntityType GetEntityType() const;

    // The first entry of the group, from the head; null when there is none. Its value may be changed
    // in place before the list is written back.
    sds_resbuf* Find(int32_t groupCode) const;
    sds_resbuf* Head() const { return m_head; }
    // The list written back to its object (sds_entmod_ex): `update` 1 redraws it, 0 not.
    int32_t WriteBack(int32_t update) const;

private:
    int32_t m_tag;
    sds_resbuf* m_position;
    uint8_t m_borrowed;
    sds_resbuf* m_head;
};
