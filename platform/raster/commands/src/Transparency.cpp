#include "Transparency.h"

#include "ImageObjects.h"
#include "RasterApplication.h"
#include "OvRxModule.h"
#include "sds_app.h"

int32_t TransparencyCommand(const sds_resbuf* args)
{
    const bool given = args && args->restype == RTENAME;
    sds_name set = {0, 0};
    if (!given) {
        sds_resbuf* filter = sds_buildlist(RTDXF0, u"IMAGE", 0);
        const std::u16string prompt = LibraryText(118, u"\nSelect image(s):");
        int64_t length = 0;
        for (;;) {
            if (sds_ssgetwithprompt(prompt.c_str(), filter, set) != kRasterOk) {
                sds_relrb(filter);
                return kRasterError;
            }
            if (sds_sslength(set, &length) == kRasterOk && length > 0) break;
            sds_ssfree(set);
        }
        sds_relrb(filter);
    }
    char16_t answer[17] = {};
    sds_initget(0, HostText(119).c_str());
    const int32_t rc = sds_getkword(HostText(120).c_str(), answer, 16);
    if (rc != kRasterOk && rc != kRasterNone) {
        if (!given) sds_ssfree(set);
        return kRasterError;
    }
    // Only Enter or an answer beginning with "1" turns it on.
    const int16_t value = rc == kRasterNone || answer[0] == 0 || answer[0] == u'1' ? 8 : 0;
    if (given) {
        SetImageTransparency(args->resval.rlname, value);
    } else {
        int64_t length = 0;
        sds_sslength(set, &length);
        for (int64_t i = 0; i < length; ++i) {
            sds_name image = {0, 0};
            if (sds_ssname(set, i, image) == kRasterOk) SetImageTransparency(image, value);
        }
        sds_ssfree(set);
    }
    RedrawCurrentDrawing(1);
    sds_retvoid();
    return kRasterOk;
}
