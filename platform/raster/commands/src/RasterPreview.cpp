/*
 * Draws an image file through the raster engine into a bitmap that the static control shows.
 * setImage names the file and clears the bitmap, then draw starts the work: on a thread, or by a
 * flag that makes the next OnPaint draw first. The control and its thread share one record that is
 * both the lock and the holder of the running flag. The thread keeps the lock for its whole
 * drawing, so draw, forgetObserver and the teardown wait until it has ended.
 */
#include "RasterPreview.h"

#include <algorithm>
#include <mutex>
#include <vector>

#include "RasterEngineBinding.h"
#include "raster/RasterRecords.h"
#include "ui/controls.h"
#include "ui/gdi.h"
#include "win/process.h"
#include "win/thread.h"

namespace {

// The drawing threads this library started. A thread may not have run its first instruction when its
// dialog closes and the host lets the library go, so the library's end waits for those still running.
class DrawingThreads {
public:
    // Takes over the handle, which is closed here once its thread has ended, or in the destructor.
    void add(HANDLE thread)
    {
        std::lock_guard<std::mutex> lock(m_mutex);
        // Ended ones go here, so the list holds only the few in flight.
        m_threads.erase(std::remove_if(m_threads.begin(), m_threads.end(),
                                       [](HANDLE t) {
                                           if (::WaitForSingleObject(t, 0) != WAIT_OBJECT_0) return false;
                                           ::CloseHandle(t);
                                           return true;
                                       }),
                        m_threads.end());
        m_threads.push_back(thread);
    }
    ~DrawingThreads()
    {
        for (HANDLE t : m_threads) {
            ::WaitForSingleObject(t, INFINITE);
            ::CloseHandle(t);
        }
    }

private:
    std::mutex m_mutex;
    std::vector<HANDLE> m_threads;
};

DrawingThreads& drawingThreads()
{
    static DrawingThreads threads;
    return threads;
}

}  // namespace

BEGIN_MESSAGE_MAP(CRasterPreview, CStatic)
ON_WM_CREATE()
ON_WM_DESTROY()
ON_WM_PAINT()
END_MESSAGE_MAP()

CRasterPreview::CRasterPreview() : m_lock(new CCriticalData(this)) {}

CRasterPreview::~CRasterPreview()
{
    if (CCriticalData* record = m_lock) {
        record->Lock();
        if (record->running) {
            // The thread has not finished (or not even begun): it deletes the record.
            record->running = 0;
            record->preview = nullptr;
            record->Unlock();
        } else {
            // Unlocked before the delete, because the record is itself the lock.
            record->Unlock();
            delete record;
        }
    }
    m_lock = nullptr;
    if (m_bitmap) ::DeleteObject(m_bitmap);
    m_bitmap = nullptr;
}

void CRasterPreview::createBitmap()
{
    RECT client{};
    ::GetClientRect(m_hWnd, &client);
    HDC window = ::GetDC(m_hWnd);
    // Made from the window's context: a new memory context holds a monochrome bitmap, and one
    // compatible with it would be monochrome too.
    HBITMAP made = ::CreateCompatibleBitmap(window, client.right - client.left, client.bottom - client.top);
    ::ReleaseDC(m_hWnd, window);
    if (m_bitmap) ::DeleteObject(m_bitmap);
    m_bitmap = made;
    SendMessage(STM_SETIMAGE, IMAGE_BITMAP, reinterpret_cast<LPARAM>(m_bitmap));
}

// A control taken over from a dialog template has had its WM_CREATE already, so OnCreate does not
// run for it and the bitmap is made here.
void CRasterPreview::PreSubclassWindow()
{
    CStatic::PreSubclassWindow();
    createBitmap();
}

int CRasterPreview::OnCreate(LPCREATESTRUCT)
{
    createBitmap();
    return static_cast<int>(Default());
}

void CRasterPreview::OnDestroy()
{
    Default();
    // A running drawing has the bitmap selected: it goes once that drawing has ended.
    std::unique_lock<CCriticalSection> lock;
    if (m_lock) lock = std::unique_lock<CCriticalSection>(*m_lock);
    if (m_bitmap) ::DeleteObject(m_bitmap);
    m_bitmap = nullptr;
}

void CRasterPreview::setImage(const std::u16string& path, MRasterPreviewObserver* observer)
{
    m_path = path;
    m_observer = observer;
    if (!m_path.empty()) {
        // An earlier empty path took the picture off the control, but m_bitmap was kept and is put
        // back here.
        if (!SendMessage(STM_GETIMAGE, IMAGE_BITMAP, 0)) SendMessage(STM_SETIMAGE, IMAGE_BITMAP, reinterpret_cast<LPARAM>(m_bitmap));
        if (m_bitmap) {
            HDC window = ::GetDC(m_hWnd);
            HDC memory = ::CreateCompatibleDC(window);
            ::ReleaseDC(m_hWnd, window);
            HGDIOBJ old = ::SelectObject(memory, m_bitmap);
            BITMAP info{};
            ::GetObjectW(m_bitmap, sizeof info, &info);
            const RECT all{0, 0, info.bmWidth, info.bmHeight};
            ::FillRect(memory, &all, ::GetSysColorBrush(COLOR_BTNFACE));
            ::SelectObject(memory, old);
            ::DeleteDC(memory);
        }
    } else {
        SendMessage(STM_SETIMAGE, IMAGE_BITMAP, 0);
    }
    Invalidate(FALSE);
}

void CRasterPreview::forgetObserver()
{
    if (!m_lock) return;
    // Waits for a drawing that has the lock. The thread reads m_observer under the same lock, so
    // that drawing cannot call the observer after this returns.
    std::lock_guard<CCriticalSection> lock(*m_lock);
    m_observer = nullptr;
}

bool CRasterPreview::draw(const PreviewValues* values, bool synchronous)
{
    if (!m_lock) return false;
    std::lock_guard<CCriticalSection> lock(*m_lock);
    if (m_lock->running || m_path.empty()) return false;
    if (values) m_values = *values;
    // Set before the thread exists. A thread that finds 0 at its first lock takes the control for
    // gone and deletes the record.
    m_lock->running = 1;
    if (synchronous) {
        Invalidate(FALSE);
        m_lock->running = 0;
        m_paintPending = 1;
        return true;
    }
    HANDLE thread = ::CreateThread(nullptr, 0, drawingThread, m_lock, 0, nullptr);
    if (!thread) {
        m_lock->running = 0;
        return false;
    }
    drawingThreads().add(thread);
    return true;
}

void CRasterPreview::drawIntoBitmap()
{
    if (!m_bitmap || !::IsWindow(m_hWnd)) return;
    RasterFrameRequest request{};
    RECT client{};
    ::GetClientRect(m_hWnd, &client);
    HDC window = ::GetDC(m_hWnd);
    CDC memory;
    // CDC deletes a context it still holds, so the handle is detached at the end and deleted once,
    // after the old bitmap is back in it.
    memory.Attach(::CreateCompatibleDC(window));
    ::ReleaseDC(m_hWnd, window);
    HGDIOBJ old = ::SelectObject(memory.m_hDC, m_bitmap);
    request.dc = &memory;
    request.left = client.left, request.top = client.top, request.right = client.right, request.bottom = client.bottom;
    request.path = m_path.c_str();
    request.brightness = m_values.brightness;
    request.contrast = m_values.contrast;
    request.fade = m_values.fade;
    if (BindRasterEngine() == 5100 && RasterEngine().drawToFrame) RasterEngine().drawToFrame(&request);
    ::SelectObject(memory.m_hDC, old);
    ::DeleteDC(memory.Detach());
}

DWORD CRasterPreview::drawingThread(LPVOID argument)
{
    auto* record = static_cast<CCriticalData*>(argument);
    record->Lock();
    // The control went before this thread got the lock: record->preview is null, and the record is
    // now the thread's to delete.
    if (!record->running) {
        record->Unlock();
        delete record;
        return 0;
    }
    CRasterPreview* preview = record->preview;
    preview->drawIntoBitmap();
    if (record->running) {
        preview->m_paintPending = 0;
        if (::IsWindow(preview->m_hWnd)) ::InvalidateRect(preview->m_hWnd, nullptr, TRUE);
        // Called with the lock held, so drawingFinished must not wait for the window's thread:
        // that thread may itself be waiting for the lock in draw or forgetObserver.
        if (preview->m_observer) preview->m_observer->drawingFinished();
        record->running = 0;
        record->Unlock();
        return 0;
    }
    record->Unlock();
    delete record;
    return 0;
}

void CRasterPreview::OnPaint()
{
    if (m_paintPending) {
        // The drawing goes before Default, which paints the bitmap as it then stands.
        drawIntoBitmap();
        m_paintPending = 0;
    }
    Default();
}
