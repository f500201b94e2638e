// The bodies' readers over the tagged field stream of the kit's memory filer, and their extended data.
// The first byte chooses: 0 to 2 the column, row or free-length body's stream, which when read files
// itself again into a stream that reads back to the same bytes; 3 and 4 the free-length and row bodies'
// extended data, built from the rest as items of (code byte, value).
#include <cstddef>
#include <cstdint>
#include <string>

#include "DbDatabase.h"
#include "DbHostAppServices.h"
#include "DbMemoryFiler.h"
#include "DbResBuf.h"
#include "OdError.h"
#include "OdaKit.h"
#include "OvResbuf.h"
#include "RxDynamicLinker.h"
#include "YlShBarFreeLengthTableBody.h"
#include "YlShBarRowTableBody.h"
#include "sds.h"

namespace {
OdDbDatabase* g_db = nullptr;

OdDbMemoryFilerPtr filer() {
    OdDbMemoryFilerPtr f = OdDbMemoryFiler::createObject();
    f->setFilerType(OdDb::kFileFiler);
    f->setDatabase(g_db);
    f->setIdStorage(OdDbMemoryFiler::kIdsAsHandles);
    return f;
}

YlShBarTableBodyPtr make(uint8_t kind) {
    if (kind == 1) return YlShBarRowTableBody::createObject();
    if (kind == 2) return YlShBarFreeLengthTableBody::createObject();
    return YlShBarTableBody::createObject();
}

void stream(uint8_t kind, const uint8_t* data, size_t size) {
    OdDbMemoryFilerPtr f = filer();
    f->setData(data, size);
    YlShBarTableBodyPtr body = make(kind);
    try {
        if (body->dwgInFields(f.get()) != eOk) return;
    } catch (const OdError&) {
        return;  // the filer's own failures
    }
    OdDbMemoryFilerPtr out = filer();
    out->setStrict(true);
    body->dwgOutFields(out.get());
    out->rewind();
    YlShBarTableBodyPtr again = make(kind);
    if (again->dwgInFields(out.get()) != eOk || !out->atEnd()) __builtin_trap();
    OdDbMemoryFilerPtr second = filer();
    second->setStrict(true);
    again->dwgOutFields(second.get());
    if (second->data() != out->data()) __builtin_trap();
}

// Items of the application's data: a code byte (1000 text, 1071 long, 1070 short, else 1040 real) and
// its value from the bytes after it.
void extendedData(uint8_t kind, const uint8_t* data, size_t size) {
    sds_resbuf* chain = sds_buildlist(1001, u"YLSHTABLE_OTHERDATA", 0);
    sds_resbuf* last = chain;
    size_t i = 0;
    while (i < size) {
        const uint8_t code = data[i++];
        sds_resbuf* item = nullptr;
        if (code % 4 == 0) {
            std::u16string text;
            while (i < size && data[i] != 0 && text.size() < 400) text.push_back(data[i++]);
            ++i;
            item = sds_buildlist(1000, text.c_str(), 0);
        } else if (code % 4 == 1) {
            int32_t v = 0;
            for (int b = 0; b < 4 && i < size; ++b) v |= static_cast<int32_t>(data[i++]) << (8 * b);
            item = sds_buildlist(1071, v, 0);
        } else if (code % 4 == 2) {
            item = sds_buildlist(1070, i < size ? static_cast<int>(data[i++]) : 0, 0);
        } else {
            item = sds_buildlist(1040, i < size ? static_cast<double>(data[i++]) : 0.0, 0);
        }
        last->rbnext = item;
        while (last->rbnext) last = last->rbnext;
    }
    OdResBufPtr xdata = ConvertResbufSDSToOd(chain, g_db);
    sds_relrb(chain);
    YlShBarTableBodyPtr body = make(kind == 3 ? 2 : 1);
    g_db->addOdDbObject(body.get());
    body->setXData(xdata.get());
    int32_t unused = 0;
    body->getFromXData(unused);
    body->setToXData();
    body->erase(true);
}

}  // namespace

extern "C" int LLVMFuzzerInitialize(int*, char***) {
    if (g_db) return 0;
    odInitialize(nullptr);
    odrxDynamicLinker()->loadModule(OdString(u"PvReoBase.orx"), false).detach();
    YlShBarTableBody::rxInit();
    YlShBarRowTableBody::rxInit();
    YlShBarFreeLengthTableBody::rxInit();
    g_db = OdDbDatabase::create().detach();
    oddbHostAppServices()->setWorkingDatabase(g_db);
    g_db->newRegApp(OdString(u"YLSHTABLE_OTHERDATA"));
    return 0;
}

extern "C" int LLVMFuzzerTestOneInput(const uint8_t* data, size_t size) {
    LLVMFuzzerInitialize(nullptr, nullptr);  // the seed replay runner does not call it
    if (size == 0) return 0;
    const uint8_t kind = data[0] % 5;
    if (kind < 3)
        stream(kind, data + 1, size - 1);
    else
        extendedData(kind, data + 1, size - 1);
    return 0;
}
