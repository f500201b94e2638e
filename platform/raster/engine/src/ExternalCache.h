// Entries of images that a format plug-in serves: every request goes, with the image's path, to the
// library's exports; what they return becomes data objects.
#pragma once

#include "ImageCache.h"
#include "win/types.h"

class CMirenExternalBitmapCash : public CMirenBitmapCashBase {
public:
    explicit CMirenExternalBitmapCash(HMODULE library) : m_library(library) {}
    ~CMirenExternalBitmapCash() override;

    void GetFullBitmap(CMirenBitmapData** data, void* dc, bool printing, SizeF requested, SizeF* resultSize,
                       bool* monochrome) override;
    SizeF GetImageSize() override { return {static_cast<float>(m_width), static_cast<float>(m_height)}; }
    void ReleaseResources(bool force) override;
    void CancelReleaseResources() override;
    bool IsGetPosAvailable() override;
    void GetPos(double* a, double* b, double* c, double* d, double* e, double* f) override;
    uint64_t GetAllocatedMemory(bool) override { return 0; }
    void ExtractImageRect(CMirenBitmapData** data, void* dc, bool printing, SizeF requested, RectF source,
                          SizeF* resultSize, RectF* resultRect, bool* monochrome) override;
    bool InitBitmap(const std::u16string& path) override;

    HMODULE Library() const { return m_library; }

private:
    template <typename F>
    F function(const char* name) const;

    HMODULE m_library;
    double m_width = 0, m_height = 0;
};
