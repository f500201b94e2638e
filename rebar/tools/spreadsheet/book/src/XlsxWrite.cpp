// Writing a workbook of the model as an .xlsx file with libxlsxwriter, and saving it where the user finds
// it: Book<n>.xlsx in the documents folder.
#include <dirent.h>
#include <fcntl.h>
#include <stdio.h>
#include <unistd.h>

#include <atomic>
#include <cerrno>
#include <cstdio>
#include <cstdlib>
#include <cstring>
#include <exception>
#include <set>

#include <xlsxwriter.h>

#include "XlModel.h"
#include "win/file.h"
#include "win/path.h"
#include "win/text.h"

namespace Xl {
namespace {

// Maps a line's style and weight to the one border code the file format has for the pair. Only
// continuous, dashed and dash-dot lines vary with weight: xlDash at xlMedium gives the medium
// dashed border, at xlThin the plain dashed one. Unlisted styles give LXW_BORDER_NONE, which is 0,
// so callers can test the result as "is there a line".
uint8_t lxwBorder(const Line& line)
{
    using namespace TZXL;
    // The weights are compared by name because their values carry no order: xlMedium is -4138
    // while xlThick is 4.
    const bool heavy = line.weight == xlMedium || line.weight == xlThick;
    switch (line.style) {
    case xlContinuous:
        switch (line.weight) {
        case xlHairline: return LXW_BORDER_HAIR;
        case xlMedium: return LXW_BORDER_MEDIUM;
        case xlThick: return LXW_BORDER_THICK;
        default: return LXW_BORDER_THIN;
        }
    case xlDash: return heavy ? LXW_BORDER_MEDIUM_DASHED : LXW_BORDER_DASHED;
    case xlDot: return LXW_BORDER_DOTTED;
    case xlDashDot: return heavy ? LXW_BORDER_MEDIUM_DASH_DOT : LXW_BORDER_DASH_DOT;
    case xlDashDotDot: return heavy ? LXW_BORDER_MEDIUM_DASH_DOT_DOT : LXW_BORDER_DASH_DOT_DOT;
    case xlSlantDashDot: return LXW_BORDER_SLANT_DASH_DOT;
    case xlDouble: return LXW_BORDER_DOUBLE;
    default: return LXW_BORDER_NONE;
    }
}

// libxlsxwriter takes 0 for "no colour": black has a value of its own.
lxw_color_t lxwColor(const Line& line) { return line.rgb == 0 ? lxw_color_t(LXW_COLOR_BLACK) : line.rgb; }

// Alignments not listed, xlGeneral among them, give LXW_ALIGN_NONE, which is 0 and makes
// makeFormat leave the alignment unset.
uint8_t lxwHorizontal(int32_t a)
{
    using namespace TZXL;
    switch (a) {
    case xlLeft: return LXW_ALIGN_LEFT;
    case xlCenter: return LXW_ALIGN_CENTER;
    case xlRight: return LXW_ALIGN_RIGHT;
    case xlFill: return LXW_ALIGN_FILL;
    case xlJustify: return LXW_ALIGN_JUSTIFY;
    case xlCenterAcrossSelection: return LXW_ALIGN_CENTER_ACROSS;
    case xlDistributed: return LXW_ALIGN_DISTRIBUTED;
    default: return LXW_ALIGN_NONE;
    }
}

// Kept apart from the horizontal mapping because xlCenter, xlJustify and xlDistributed serve both
// directions in the model, while libxlsxwriter has a separate code for each.
uint8_t lxwVertical(int32_t a)
{
    using namespace TZXL;
    switch (a) {
    case xlTop: return LXW_ALIGN_VERTICAL_TOP;
    case xlCenter: return LXW_ALIGN_VERTICAL_CENTER;
    case xlJustify: return LXW_ALIGN_VERTICAL_JUSTIFY;
    case xlDistributed: return LXW_ALIGN_VERTICAL_DISTRIBUTED;
    default: return LXW_ALIGN_NONE;  // bottom, the file's default
    }
}

// The format belongs to the workbook, which frees it on closing, so the pointer must not be used
// after workbook_close. Null when libxlsxwriter cannot make one.
lxw_format* makeFormat(lxw_workbook* book, const Style& s)
{
    lxw_format* f = workbook_add_format(book);
    if (!f) return nullptr;
    using Setter = void (*)(lxw_format*, uint8_t);
    using ColorSetter = void (*)(lxw_format*, lxw_color_t);
    const struct {
        Edge edge;
        Setter style;
        ColorSetter color;
    } sides[] = {{EdgeLeft, format_set_left, format_set_left_color},
                 {EdgeTop, format_set_top, format_set_top_color},
                 {EdgeRight, format_set_right, format_set_right_color},
                 {EdgeBottom, format_set_bottom, format_set_bottom_color}};
    for (const auto& side : sides) {
        const Line& line = s.lines[side.edge];
        if (uint8_t b = lxwBorder(line)) {
            side.style(f, b);
            // An automatic line gets no colour of its own, which leaves the choice to the program
            // that shows the sheet.
            if (!line.automatic) side.color(f, lxwColor(line));
        }
    }
    // A cell has one diagonal line style: the downward line's when both are drawn.
    const Line& down = s.lines[EdgeDiagonalDown];
    const Line& up = s.lines[EdgeDiagonalUp];
    const uint8_t downStyle = lxwBorder(down), upStyle = lxwBorder(up);
    if (downStyle || upStyle) {
        const Line& line = downStyle ? down : up;
        format_set_diag_type(f, downStyle && upStyle ? LXW_DIAGONAL_BORDER_UP_DOWN
                                : downStyle          ? LXW_DIAGONAL_BORDER_DOWN
                                                     : LXW_DIAGONAL_BORDER_UP);
        format_set_diag_border(f, downStyle ? downStyle : upStyle);
        if (!line.automatic) format_set_diag_color(f, lxwColor(line));
    }
    // Both directions go through format_set_align, which tells them apart by the code's value, so
    // the second call does not undo the first.
    if (uint8_t h = lxwHorizontal(s.horizontal)) format_set_align(f, h);
    if (uint8_t v = lxwVertical(s.vertical)) format_set_align(f, v);
    if (s.wrap) format_set_text_wrap(f);
    // Two decimals give "0.00"; with none the number format stays General.
    if (s.decimals > 0) format_set_num_format(f, ("0." + std::string(s.decimals, '0')).c_str());
    return f;
}

std::string describe(lxw_error e) { return lxw_strerror(e); }

// Writes one sheet of the model into ws. A failed step does not stop the rest: each result is
// and-ed into ok, and error keeps the first message only.
bool writeSheet(lxw_workbook* book, lxw_worksheet* ws, const Worksheet& sheet,
                std::map<Style, lxw_format*>& formats, std::string& error)
{
    // Formats are looked up by the style's content, not its index: an index has meaning only
    // within its own sheet, while the map is shared by the whole workbook. Equal styles on two
    // sheets thus share one format. Index 0 is the unstyled cell and needs none.
    auto formatOf = [&](uint32_t index) -> lxw_format* {
        if (index == 0) return nullptr;
        const Style& s = sheet.style(index);
        auto it = formats.find(s);
        if (it == formats.end()) it = formats.emplace(s, makeFormat(book, s)).first;
        return it->second;
    };
    auto check = [&](lxw_error e) {
        if (e != LXW_NO_ERROR && error.empty()) error = describe(e);
        return e == LXW_NO_ERROR;
    };
    bool ok = true;
    // The model counts rows and columns from 1, libxlsxwriter from 0, hence the "- 1" here and
    // below.
    for (const auto& [col, width] : sheet.columnWidths())
        ok &= check(worksheet_set_column(ws, lxw_col_t(col - 1), lxw_col_t(col - 1), width, nullptr));
    for (const auto& [row, height] : sheet.rowHeights())
        ok &= check(worksheet_set_row(ws, lxw_row_t(row - 1), height, nullptr));
    // The merged areas first: what they write into their cells is then replaced by the cells' own.
    for (const Area& a : sheet.merges())
        ok &= check(worksheet_merge_range(ws, lxw_row_t(a.row1 - 1), lxw_col_t(a.col1 - 1), lxw_row_t(a.row2 - 1),
                                          lxw_col_t(a.col2 - 1), "", nullptr));
    for (const auto& [key, cell] : sheet.cells()) {
        const lxw_row_t row = lxw_row_t(Worksheet::rowOf(key) - 1);
        const lxw_col_t col = lxw_col_t(Worksheet::columnOf(key) - 1);
        lxw_format* f = formatOf(cell.style);
        switch (cell.kind) {
        case Cell::Kind::Text:
            ok &= check(worksheet_write_string(ws, row, col, cell.text.c_str(), f));
            break;
        case Cell::Kind::Number:
            ok &= check(worksheet_write_number(ws, row, col, cell.number, f));
            break;
        case Cell::Kind::Empty:
            // An empty cell matters only for its style, such as a border around a blank; without a
            // format there is nothing to write.
            if (f) ok &= check(worksheet_write_blank(ws, row, col, f));
            break;
        }
    }
    const PageSetup& page = sheet.pageSetup();
    if (page.orientation == 2) worksheet_set_landscape(ws);
    if (page.paperSize > 0) worksheet_set_paper(ws, uint8_t(page.paperSize));
    // The model keeps margins in points and libxlsxwriter takes inches: 36 becomes 0.5.
    worksheet_set_margins(ws, page.left / 72, page.right / 72, page.top / 72, page.bottom / 72);
    // The header and footer margins may be 0, which the setters of libxlsxwriter take for "unchanged".
    ws->margin_header = page.header / 72;
    ws->margin_footer = page.footer / 72;
    std::vector<lxw_row_t> rowBreaks;
    // A break before row 21 is passed as 20, the zero-based number of the row that starts the new
    // page.
    for (int32_t r : sheet.rowBreaks()) rowBreaks.push_back(lxw_row_t(r - 1));
    std::vector<lxw_col_t> columnBreaks;
    for (int32_t c : sheet.columnBreaks()) columnBreaks.push_back(lxw_col_t(c - 1));
    if (!rowBreaks.empty()) {
        // libxlsxwriter finds the end of the list by a closing 0, as the call takes no length.
        rowBreaks.push_back(0);
        ok &= check(worksheet_set_h_pagebreaks(ws, rowBreaks.data()));
    }
    if (!columnBreaks.empty()) {
        columnBreaks.push_back(0);
        ok &= check(worksheet_set_v_pagebreaks(ws, columnBreaks.data()));
    }
    return ok;
}

// Names in the folder, folded to lower case: Windows names ignore case, so "book1.xlsx" is in use too.
std::set<std::string> foldedNames(const std::string& folder)
{
    // A folder that cannot be read gives an empty set. saveInFolder still replaces nothing then,
    // since its rename refuses a name in use.
    std::set<std::string> names;
    if (DIR* d = ::opendir(folder.c_str())) {
        while (dirent* e = ::readdir(d)) {
            std::string n = e->d_name;
            // Folding A to Z alone is enough for comparing with "book<n>.xlsx", and leaves the
            // bytes of other UTF-8 letters as they are.
            for (char& c : n)
                if (c >= 'A' && c <= 'Z') c = char(c - 'A' + 'a');
            names.insert(std::move(n));
        }
        ::closedir(d);
    }
    return names;
}

std::atomic<unsigned> g_serial{0};

// The process id keeps two processes apart and the serial two calls within one, also from
// different threads: "probe" in process 4321 first gives ".~probe-4321-1.tmp".
std::string privateName(const std::string& folder, const char* what)
{
    return folder + "/.~" + what + "-" + std::to_string(::getpid()) + "-" + std::to_string(++g_serial) + ".tmp";
}

}  // namespace

bool Workbook::write(const std::string& path, std::string& error) const
{
    error.clear();
    lxw_workbook* book = workbook_new(path.c_str());
    if (!book) {
        error = "the file cannot be made";
        return false;
    }
    // One map for all sheets, so that a style is turned into a format once per workbook.
    std::map<Style, lxw_format*> formats;
    bool ok = true;
    for (const auto& sheet : m_sheets) {
        lxw_worksheet* ws = workbook_add_worksheet(book, win::utf16ToUtf8(sheet->name()).c_str());
        if (!ws) {
            ok = false;
            if (error.empty()) error = "a worksheet cannot be added";
            continue;
        }
        ok &= writeSheet(book, ws, *sheet, formats, error);
    }
    // The file is put together and written only here, and the call also frees the book with its
    // formats, so it must run even when a sheet has failed.
    const lxw_error closed = workbook_close(book);
    if (closed != LXW_NO_ERROR) {
        if (error.empty()) error = describe(closed);
        ok = false;
    }
    return ok;
}

// The workbook is written inside a folder of its own made beside the target (a fresh name, created
// exclusively, open to this user alone), so nothing planted in a shared folder is written through; the file
// is then renamed to its free name there.
std::string Workbook::saveInFolder(const std::string& folder, std::string& error) const
{
    error.clear();
    // Being inside the target folder keeps the file on the same file system, which both rename and
    // link require. mkdtemp replaces the six X's in this string.
    std::string scratch = folder + "/.~Book-XXXXXX";
    if (!::mkdtemp(scratch.data())) {
        error = std::strerror(errno);
        return {};
    }
    const std::string temporary = scratch + "/Book.xlsx";
    // The file goes first, as rmdir removes only an empty folder. After a successful rename the
    // unlink finds nothing; after a link it drops the scratch name and the saved one remains.
    const auto cleanUp = [&] {
        ::unlink(temporary.c_str());
        ::rmdir(scratch.c_str());
    };
    if (!write(temporary, error)) {
        cleanUp();
        return {};
    }
    // The bytes reach the disk before the name does.
    const int written = ::open(temporary.c_str(), O_RDONLY | O_NOFOLLOW | O_CLOEXEC);
    if (written < 0 || ::fsync(written) != 0) {
        // errno is read before the close and the clean-up, which may change it.
        error = std::strerror(errno);
        if (written >= 0) ::close(written);
        cleanUp();
        return {};
    }
    ::close(written);
    const std::set<std::string> names = foldedNames(folder);
    std::string saved;
    // Takes the lowest free number: with "BOOK1.XLSX" and "Book2.xlsx" in the folder the result is
    // Book3.xlsx.
    for (int n = 1; n < 1000000 && saved.empty(); ++n) {
        const std::string leaf = "Book" + std::to_string(n) + ".xlsx";
        std::string folded = leaf;
        folded[0] = 'b';
        if (names.count(folded)) continue;
        const std::string target = folder + "/" + leaf;
        // The listing may be out of date by now. A name taken since then fails with EEXIST, and
        // the next number is tried.
        if (::renameat2(AT_FDCWD, temporary.c_str(), AT_FDCWD, target.c_str(), RENAME_NOREPLACE) == 0) {
            saved = target;
            break;
        }
        if (errno == EEXIST) continue;
        if (errno == EINVAL || errno == ENOSYS) {
            // A file system without the no-replace rename: a second link never replaces either.
            if (::link(temporary.c_str(), target.c_str()) == 0) {
                saved = target;
                break;
            }
            if (errno == EEXIST) continue;
        }
        // Other errors, such as a full disk or missing rights, would meet the next number too, so
        // the search ends.
        error = std::strerror(errno);
        break;
    }
    if (saved.empty() && error.empty()) error = "no free name";
    cleanUp();
    if (!saved.empty()) {
        // Syncing the folder makes the new name itself last through a crash. The file is already
        // in place, so a failure here is not reported.
        const int dir = ::open(folder.c_str(), O_RDONLY | O_DIRECTORY | O_CLOEXEC);
        if (dir >= 0) {
            ::fsync(dir);
            ::close(dir);
        }
    }
    return saved;
}

// Saves at most once. With no folder set there is nothing to do, which counts as success.
bool Workbook::save(std::string& error)
{
    error.clear();
    if (m_saveFolder.empty()) return true;
    // The folder is taken out before the attempt, so a later call, the destructor's included,
    // neither writes a second Book<n>.xlsx nor repeats a failed save.
    const std::string folder = std::move(m_saveFolder);
    m_saveFolder.clear();
    try {
        if (!saveInFolder(folder, error).empty()) return true;
    } catch (const std::exception& e) {
        error = e.what();
    }
    std::fprintf(stderr, "The workbook cannot be saved in %s: %s\n", folder.c_str(), error.c_str());
    return false;
}

Workbook::~Workbook()
{
    // Saves a workbook that nobody saved explicitly. An exception leaving a destructor would end
    // the program, so it stops here; the error text is dropped, though save has printed it to
    // stderr.
    try {
        std::string error;
        save(error);
    } catch (...) {
    }
}

std::optional<std::string> WritableDocumentsFolder()
{
    char16_t path[MAX_PATH] = {};
    // Anything but S_OK is refused, also the S_FALSE that reports a folder that does not exist.
    if (SHGetFolderPathW(nullptr, CSIDL_PERSONAL, nullptr, 0, path) != S_OK || !path[0]) return std::nullopt;
    std::string folder = win::hostPath(path);
    if (folder.empty()) return std::nullopt;
    while (folder.size() > 1 && folder.back() == '/') folder.pop_back();
    const std::string probe = privateName(folder, "probe");
    // Making a file is the test of whether the folder can be written to. O_EXCL ensures the probe
    // is a new file, so the unlink below never removes one that was there before.
    const int fd = ::open(probe.c_str(), O_CREAT | O_EXCL | O_WRONLY | O_CLOEXEC, 0600);
    if (fd < 0) return std::nullopt;
    ::close(fd);
    ::unlink(probe.c_str());
    return folder;
}

}  // namespace Xl
