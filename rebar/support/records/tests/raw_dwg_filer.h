// A drawing filer over plain bytes, as a drawing's own stream holds them: integers little-endian, byte
// blocks as they stand, no field tags. Reading past the end fails as the kit's filers do (status and
// OdError). Only the calls the text codec makes are provided.
#pragma once

#include <cstring>
#include <vector>

#include "DbFiler.h"
#include "DbResultCodes.h"
#include "OdError.h"
#include "OdString.h"
#include "RxObjectImpl.h"

// Keeps a drawing stream in memory, with data holding the bytes and pos the place of the next read
// or write. The integer and byte calls go through put and take, which both move pos, so a test
// writes, seeks back to the start and reads the same bytes again. Calls outside that set throw
// eNotImplementedYet, so a codec that strays to another call fails at once.
class RawDwgFilerBase : public OdDbDwgFiler {
public:
    std::vector<OdUInt8> data;
    std::size_t pos = 0;

    OdDb::FilerType filerType() const override { return OdDb::kFileFiler; }

    OdInt16 rdInt16() override { OdInt16 v; take(&v, 2); return v; }
    OdInt32 rdInt32() override { OdInt32 v; take(&v, 4); return v; }
    void rdBytes(void* buffer, OdUInt32 n) override { take(buffer, n); }
    void wrInt16(OdInt16 v) override { put(&v, 2); }
    void wrInt32(OdInt32 v) override { put(&v, 4); }
    void wrBytes(const void* buffer, OdUInt32 n) override { put(buffer, n); }
    OdUInt64 tell() const override { return pos; }
    // The target may equal data.size(), where a write appends and a read of one byte or more
    // fails. A target outside 0 to data.size() throws before pos changes. With 10 bytes held, -4
    // from the end gives 6.
    void seek(OdInt64 offset, OdDb::FilerSeekType type) override
    {
        const OdInt64 base = type == OdDb::kSeekFromStart ? 0 : type == OdDb::kSeekFromCurrent ? OdInt64(pos)
                                                                                              : OdInt64(data.size());
        const OdInt64 to = base + offset;
        if (to < 0 || to > OdInt64(data.size()))
            throw OdError(eInvalidInput);
        pos = std::size_t(to);
    }

    // Being noreturn, it lets the overrides below that have a result do without a return
    // statement.
    [[noreturn]] static void unused() { throw OdError(eNotImplementedYet); }
    bool rdBool() override { unused(); }
    OdInt8 rdInt8() override { unused(); }
    OdInt64 rdInt64() override { unused(); }
    double rdDouble() override { unused(); }
    OdString rdString() override { unused(); }
    OdDbHandle rdDbHandle() override { unused(); }
    OdDbObjectId rdSoftOwnershipId() override { unused(); }
    OdDbObjectId rdHardOwnershipId() override { unused(); }
    OdDbObjectId rdHardPointerId() override { unused(); }
    OdDbObjectId rdSoftPointerId() override { unused(); }
    OdGePoint2d rdPoint2d() override { unused(); }
    OdGePoint3d rdPoint3d() override { unused(); }
    OdGeVector2d rdVector2d() override { unused(); }
    OdGeVector3d rdVector3d() override { unused(); }
    OdGeScale3d rdScale3d() override { unused(); }
    void wrBool(bool) override { unused(); }
    void wrInt8(OdInt8) override { unused(); }
    void wrInt64(OdInt64) override { unused(); }
    void wrDouble(double) override { unused(); }
    void wrString(const OdString&) override { unused(); }
    void wrDbHandle(const OdDbHandle&) override { unused(); }
    void wrSoftOwnershipId(const OdDbObjectId&) override { unused(); }
    void wrHardOwnershipId(const OdDbObjectId&) override { unused(); }
    void wrHardPointerId(const OdDbObjectId&) override { unused(); }
    void wrSoftPointerId(const OdDbObjectId&) override { unused(); }
    void wrPoint2d(const OdGePoint2d&) override { unused(); }
    void wrPoint3d(const OdGePoint3d&) override { unused(); }
    void wrVector2d(const OdGeVector2d&) override { unused(); }
    void wrVector3d(const OdGeVector3d&) override { unused(); }
    void wrScale3d(const OdGeScale3d&) override { unused(); }

private:
    void put(const void* p, std::size_t n)
    {
        // A write before the end drops what followed: with 10 bytes held and pos at 4, writing 2
        // leaves 6 bytes. The insert can therefore go at the end.
        if (pos < data.size())
            data.resize(pos);
        const auto* b = static_cast<const OdUInt8*>(p);
        data.insert(data.end(), b, b + n);
        pos = data.size();
    }
    void take(void* p, std::size_t n)
    {
        // Comparing with the bytes left avoids the overflow that pos + n could have; it relies on
        // pos not exceeding data.size(). A short read throws with pos and the caller's buffer
        // unchanged.
        if (n > data.size() - pos) {
            setFilerStatus(eEndOfFile);
            throw OdError(eEndOfFile);
        }
        // An empty vector's data() may be null, which memcpy must not be given even for no bytes.
        if (n)
            std::memcpy(p, data.data() + pos, n);
        pos += n;
    }
};

using RawDwgFiler = OdStaticRxObject<RawDwgFilerBase>;
