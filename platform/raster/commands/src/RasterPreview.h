// The preview of an image file: a static picture control whose bitmap the raster engine draws into,
// either on a worker thread of its own (the attach and details dialogs) or in the next paint (the image
// manager).
#pragma once

#include <string>

#include "ui/afx.h"
#include "ui/afxmt.h"
#include "ui/bitmap.h"

// Told when a thread drawing has finished; called on the drawing thread.
class MRasterPreviewObserver {
public:
    virtual ~MRasterPreviewObserver() = default;
    virtual void drawingFinished() = 0;
};

class CRasterPreview;

// The lock the control and its drawing thread share. When the control goes while a drawing runs, the
// record passes to the thread, which deletes it at its end.
class CCriticalData : public CCriticalSection {
public:
    explicit CCriticalData(CRasterPreview* owner) : preview(owner) {}
    int running = 0;
    CRasterPreview* preview;  // null once the control has handed the record over
};

// Brightness, contrast and fade of a drawing (50, 50 and 0 leave the colours as they are).
struct PreviewValues {
    int brightness = 50;
    int contrast = 50;
    int fade = 0;
};

class CRasterPreview : public CStatic {
public:
    CRasterPreview();
    ~CRasterPreview() override;

    // The file to draw (empty: no picture) and who is told when a thread drawing ends (may be null). A
    // file shows the button face until it is drawn.
    void setImage(const std::u16string& path, MRasterPreviewObserver* observer);
    // Starts a drawing with `values` (null: the last ones): in a thread, or in the next paint when
    // `synchronous`. False when one is running or there is nothing to draw.
    bool draw(const PreviewValues* values, bool synchronous);
    // No one is told any more; an observer that goes before the control calls this first.
    void forgetObserver();

    HBITMAP bitmap() const { return m_bitmap; }
    const std::u16string& imagePath() const { return m_path; }
    PreviewValues values() const { return m_values; }
    bool paintPending() const { return m_paintPending != 0; }

protected:
    void PreSubclassWindow() override;
    int OnCreate(LPCREATESTRUCT create);
    void OnDestroy();
    void OnPaint();
    DECLARE_MESSAGE_MAP()

private:
    static DWORD drawingThread(LPVOID record);
    void createBitmap();
    // The engine draws the file into the bitmap through a memory context of the control's window.
    void drawIntoBitmap();

    HBITMAP m_bitmap = nullptr;
    std::u16string m_path;
    PreviewValues m_values;
    MRasterPreviewObserver* m_observer = nullptr;
    int m_paintPending = 0;
    CCriticalData* m_lock;
};
