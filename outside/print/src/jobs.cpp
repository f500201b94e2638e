// Print jobs: the pages drawn into a printer context painted with cairo into a PDF or PNG files.
#include "jobs.h"

#include <cairo-pdf.h>
#include <cairo.h>
#include <png.h>

#include <algorithm>
#include <csetjmp>
#include <cstdio>
#include <filesystem>
#include <map>
#include <memory>
#include <mutex>
#include <system_error>

#include "ui/gdi.h"
#include "ui/raster.h"
#include "win/path.h"
#include "win/text.h"

namespace winspool {
namespace {

struct Job {
    int number = 0;
    ContextInfo info;
    bool pdf = true;
    std::string path;                 // the platform's path of the job's file
    std::vector<std::string> files;   // written so far (removed again when the job is aborted)
    cairo_surface_t* surface = nullptr;  // the PDF document
    bool inPage = false;
    int pages = 0;
    ABORTPROC abort = nullptr;
};

struct Jobs {
    std::recursive_mutex mutex;
    std::map<HDC, std::unique_ptr<Job>> jobs;
    std::map<HDC, ABORTPROC> abortProcs;  // set before the job starts
    OutputFilePrompt prompt = nullptr;
    std::vector<std::u16string> written;
    int next = 1;
};
Jobs& jobs() {
    static auto* j = new Jobs;
    return *j;
}

Job* jobOf(HDC dc) {
    auto it = jobs().jobs.find(dc);
    return it == jobs().jobs.end() ? nullptr : it->second.get();
}

void removeFiles(Job& job) {
    if (job.surface) {
        cairo_surface_finish(job.surface);
        cairo_surface_destroy(job.surface);
        job.surface = nullptr;
    }
    std::error_code ec;
    std::filesystem::remove(job.path, ec);
    for (const std::string& f : job.files) std::filesystem::remove(f, ec);
}

// The last component of a document name, with the characters a file name cannot hold replaced: a
// document name never chooses the folder.
std::u16string fileStem(std::u16string_view name) {
    size_t slash = name.find_last_of(u"\\/:");
    std::u16string stem(slash == std::u16string_view::npos ? name : name.substr(slash + 1));
    for (char16_t& c : stem)
        if (c < 32 || std::u16string_view(u"<>\"|?*").find(c) != std::u16string_view::npos) c = u'_';
    if (stem.empty() || stem == u"." || stem == u"..") stem = u"Document";
    return stem;
}

std::string pagePath(const Job& job, int page) {
    if (page == 1) return job.path;
    std::filesystem::path p(job.path);
    std::string stem = p.extension() == ".png" || p.extension() == ".PNG" ? p.stem().string() : p.filename().string();
    return (p.parent_path() / (stem + "-" + std::to_string(page) + ".png")).string();
}

bool isFolder(const std::string& path) {
    std::error_code ec;
    return std::filesystem::is_directory(path, ec);
}

// A PDF page is the paper itself, in points.
double points(int32_t tenths) { return tenths / 254.0 * 72.0; }

}  // namespace

void endJobOf(HDC dc) {
    auto& j = jobs();
    std::lock_guard lock(j.mutex);
    j.abortProcs.erase(dc);
    auto it = j.jobs.find(dc);
    if (it == j.jobs.end()) return;
    removeFiles(*it->second);
    j.jobs.erase(it);
}

void setOutputFilePrompt(OutputFilePrompt prompt) {
    std::lock_guard lock(jobs().mutex);
    jobs().prompt = prompt;
}

std::vector<std::u16string> writtenFiles() {
    std::lock_guard lock(jobs().mutex);
    return jobs().written;
}

}  // namespace winspool

using namespace winspool;

namespace {

// A picture page painted a band of rows at a time and written row by row, so that a large paper at a high
// resolution (A0 at 600 dpi is 2 GB of pixels) never needs the whole page in memory.
constexpr std::size_t kBandBytes = 32u << 20;

struct PngFile {
    FILE* file = nullptr;
    png_structp png = nullptr;
    png_infop info = nullptr;
    ~PngFile() {
        if (png) png_destroy_write_struct(&png, info ? &info : nullptr);
        if (file) std::fclose(file);
    }
};

bool writePngPage(const std::string& path, const ContextInfo& k, const std::vector<ui::DrawOp>& ops) {
    if (k.width <= 0 || k.height <= 0) return false;
    const int width = k.width, height = k.height;
    const int bandRows = static_cast<int>(std::clamp<std::size_t>(kBandBytes / (std::size_t(width) * 4), 1, height));
    cairo_surface_t* band = cairo_image_surface_create(CAIRO_FORMAT_RGB24, width, bandRows);
    if (cairo_surface_status(band) != CAIRO_STATUS_SUCCESS) {
        cairo_surface_destroy(band);
        return false;
    }
    std::vector<png_byte> row(std::size_t(width) * 3);
    bool ok = false;
    {
        PngFile f;
        f.file = std::fopen(path.c_str(), "wb");
        if (f.file) f.png = png_create_write_struct(PNG_LIBPNG_VER_STRING, nullptr, nullptr, nullptr);
        if (f.png) f.info = png_create_info_struct(f.png);
        // libpng reports a failed write by jumping back here; nothing below owns memory across the jump.
        if (f.info && !setjmp(png_jmpbuf(f.png))) {
            png_init_io(f.png, f.file);
            png_set_IHDR(f.png, f.info, png_uint_32(width), png_uint_32(height), 8, PNG_COLOR_TYPE_RGB,
                         PNG_INTERLACE_NONE, PNG_COMPRESSION_TYPE_DEFAULT, PNG_FILTER_TYPE_DEFAULT);
            png_write_info(f.png, f.info);
            for (int top = 0; top < height; top += bandRows) {
                cairo_t* cr = cairo_create(band);
                cairo_set_source_rgb(cr, 1, 1, 1);
                cairo_paint(cr);
                cairo_set_antialias(cr, CAIRO_ANTIALIAS_NONE);
                cairo_translate(cr, k.offsetX, k.offsetY - top);
                ui::paintOps(cr, ops);
                cairo_destroy(cr);
                cairo_surface_flush(band);
                const unsigned char* data = cairo_image_surface_get_data(band);
                const int stride = cairo_image_surface_get_stride(band);
                for (int y = 0; y < bandRows && top + y < height; ++y) {
                    const auto* pixels = reinterpret_cast<const uint32_t*>(data + std::size_t(y) * stride);
                    for (int x = 0; x < width; ++x) {
                        row[3 * x] = png_byte(pixels[x] >> 16);
                        row[3 * x + 1] = png_byte(pixels[x] >> 8);
                        row[3 * x + 2] = png_byte(pixels[x]);
                    }
                    png_write_row(f.png, row.data());
                }
            }
            png_write_end(f.png, nullptr);
            ok = true;
        }
        if (f.file && std::fflush(f.file) != 0) ok = false;
    }
    cairo_surface_destroy(band);
    if (!ok) std::filesystem::remove(path);
    return ok;
}

}  // namespace

extern "C" {

int StartDocW(HDC dc, const DOCINFOW* doc) {
    ContextInfo info;
    if (!doc || !contextInfo(dc, info)) {
        SetLastError(ERROR_INVALID_PARAMETER);
        return SP_ERROR;
    }
    auto& j = jobs();
    std::lock_guard lock(j.mutex);
    if (jobOf(dc)) {
        SetLastError(ERROR_INVALID_PARAMETER);
        return SP_ERROR;
    }
    const bool pdf = info.output != u"png";
    std::u16string docName = doc->lpszDocName ? std::u16string(doc->lpszDocName) : std::u16string();
    std::u16string file = doc->lpszOutput ? std::u16string(doc->lpszOutput) : std::u16string();
    // An output of "FILE:" asks for the file whatever the port, as no output on a "FILE:" port does.
    if (file.empty() || file == u"FILE:") {
        if (file == u"FILE:" || info.port.empty() || info.port == u"FILE:") {
            file.clear();
            if (!j.prompt || !j.prompt(docName, file) || file.empty()) {
                SetLastError(ERROR_CANCELLED);
                return SP_ERROR;
            }
        } else {
            file = info.port;
        }
    }
    std::string path = win::hostPath(file);
    if (isFolder(path))
        path = (std::filesystem::path(path) / win::utf16ToUtf8(fileStem(docName) + (pdf ? u".pdf" : u".png"))).string();
    auto job = std::make_unique<Job>();
    job->info = info;
    job->pdf = pdf;
    job->path = path;
    if (auto a = j.abortProcs.find(dc); a != j.abortProcs.end()) job->abort = a->second;
    if (pdf) {
        // The page size is set per page; the first one is the context's paper.
        job->surface = cairo_pdf_surface_create(path.c_str(), points(info.paperWidth), points(info.paperHeight));
        if (cairo_surface_status(job->surface) != CAIRO_STATUS_SUCCESS) {
            cairo_surface_destroy(job->surface);
            SetLastError(ERROR_ACCESS_DENIED);
            return SP_ERROR;
        }
    } else {
        std::FILE* f = std::fopen(path.c_str(), "wb");  // the file must be writable before the job runs
        if (!f) {
            SetLastError(ERROR_ACCESS_DENIED);
            return SP_ERROR;
        }
        std::fclose(f);
    }
    job->number = j.next++;
    int number = job->number;
    ui::takeOps(dc);  // what was drawn before the job is on no page
    j.jobs[dc] = std::move(job);
    return number;
}

int StartPage(HDC dc) {
    auto& j = jobs();
    std::lock_guard lock(j.mutex);
    Job* job = jobOf(dc);
    if (!job || job->inPage) return SP_ERROR;
    if (job->abort && !job->abort(dc, 0)) {
        endJobOf(dc);
        return SP_ERROR;
    }
    ui::takeOps(dc);
    job->inPage = true;
    return 1;
}

int EndPage(HDC dc) {
    auto& j = jobs();
    std::lock_guard lock(j.mutex);
    Job* job = jobOf(dc);
    if (!job || !job->inPage) return SP_ERROR;
    job->inPage = false;
    std::vector<ui::DrawOp> ops = ui::takeOps(dc);
    const ContextInfo& k = job->info;
    ++job->pages;
    if (job->pdf) {
        cairo_pdf_surface_set_size(job->surface, points(k.paperWidth), points(k.paperHeight));
        cairo_t* cr = cairo_create(job->surface);
        // The paper first: cairo's PDF surface keeps the region its native drawing covers, and scattered
        // strokes on an empty page grow it by one rectangle each, at a cost growing with the page's drawing.
        cairo_set_source_rgb(cr, 1, 1, 1);
        cairo_paint(cr);
        cairo_scale(cr, 72.0 / k.dpi, 72.0 / k.dpi);
        cairo_translate(cr, k.offsetX, k.offsetY);  // the context's origin is the printable area's corner
        ui::paintOps(cr, ops);
        cairo_show_page(cr);
        cairo_destroy(cr);
        return cairo_surface_status(job->surface) == CAIRO_STATUS_SUCCESS ? 1 : SP_ERROR;
    }
    std::string path = pagePath(*job, job->pages);
    const bool written = writePngPage(path, k, ops);
    if (job->pages > 1) job->files.push_back(path);
    return written ? 1 : SP_ERROR;
}

int EndDoc(HDC dc) {
    auto& j = jobs();
    std::lock_guard lock(j.mutex);
    Job* job = jobOf(dc);
    if (!job) return SP_ERROR;
    if (job->inPage) EndPage(dc);
    bool ok = true;
    if (job->surface) {
        cairo_surface_finish(job->surface);
        ok = cairo_surface_status(job->surface) == CAIRO_STATUS_SUCCESS;
        cairo_surface_destroy(job->surface);
        job->surface = nullptr;
    }
    if (ok) {
        j.written.push_back(win::utf8ToUtf16(job->path));
        for (const std::string& f : job->files) j.written.push_back(win::utf8ToUtf16(f));
        j.jobs.erase(dc);
    } else {
        endJobOf(dc);
    }
    return ok ? 1 : SP_ERROR;
}

int AbortDoc(HDC dc) {
    auto& j = jobs();
    std::lock_guard lock(j.mutex);
    if (!jobOf(dc)) return SP_ERROR;
    ui::takeOps(dc);
    ABORTPROC proc = jobOf(dc)->abort;
    endJobOf(dc);
    if (proc) j.abortProcs[dc] = proc;
    return 1;
}

int SetAbortProc(HDC dc, ABORTPROC proc) {
    ContextInfo info;
    if (!contextInfo(dc, info)) return SP_ERROR;
    auto& j = jobs();
    std::lock_guard lock(j.mutex);
    j.abortProcs[dc] = proc;
    if (Job* job = jobOf(dc)) job->abort = proc;
    return 1;
}

int Escape(HDC dc, int escape, int, LPCSTR, LPVOID out) {
    ContextInfo info;
    if (!contextInfo(dc, info) || !out) return 0;
    POINT* p = static_cast<POINT*>(out);
    if (escape == GETPHYSPAGESIZE) {
        *p = POINT{info.width, info.height};
        return 1;
    }
    if (escape == GETPRINTINGOFFSET) {
        *p = POINT{info.offsetX, info.offsetY};
        return 1;
    }
    return 0;
}

}  // extern "C"
