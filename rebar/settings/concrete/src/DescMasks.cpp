// The description mask list files, the ".des" exchange files, the selection dialog and the mask editor.
#include "DescMasks.h"

#include <algorithm>
#include <cstdio>

#include "ConcreteFrame.h"
#include "ContextHelp.h"
#include "DbTextFormat.h"
#include "HostApiLink.h"
#include "ProcAddress.h"
#include "UiKit.h"
#include "ui/afxdlgs.h"
#include "ui/bitmap.h"
#include "ui/controls.h"
#include "ui/gdi.h"
#include "win/env.h"
#include "win/file.h"
#include "win/module.h"
#include "win/text.h"

namespace {
constexpr int32_t kEmptySampleText = 5342;
constexpr int32_t kHelpSelect = 117, kHelpSelectWithOptions = 118, kHelpEdit = 119;
constexpr int32_t kDesLine = 300;
constexpr int32_t kPickBuffer = 256;
// The order is tied to markerOf: DrawItem subtracts 145 from its result to index the loaded
// bitmaps, so 146 finds element 1.
constexpr UINT kMarkerBitmaps[] = {145, 146, 147};
constexpr const char16_t* kDescriptionModule = u"PvReoDescription.orx";

// One row of the editor's code list: the id of the text shown and the code that a double click
// appends to the mask.
struct Code {
    int32_t text;
    const char16_t* code;
};
// onCode uses the list box row as an index into this array, so rows must stay in the order in
// which they were added.
constexpr Code kBarCodes[] = {{5343, u"&N"},  {5344, u"&A1"}, {5345, u"&A2"}, {5346, u"&A3"}, {5347, u"&A4"},
                              {5348, u"&F"},  {5349, u"&T"},  {5350, u"&S"},  {5351, u"&D1"}, {5352, u"&D3"},
                              {5353, u"&P"},  {5354, u"&L1"}, {5355, u"&L2"}, {5356, u"&L3"}, {5357, u"&L4"},
                              {5358, u"&B"},  {5359, u"&T1"}, {5368, u"&T2"}};
constexpr Code kMeshCodes[] = {{5438, u"&T1"}, {5439, u"&T2"}, {5440, u"&M"}, {5441, u"&V1"},
                               {5442, u"&V2"}, {5443, u"&V3"}, {5444, u"&H1"}};

// The opened flag tells a missing file from an empty one, as both give no bytes. TextListFile
// relies on it to decide whether to turn to the delivered file.
std::string readAll(const std::u16string& path, bool* opened)
{
    std::string bytes;
    std::FILE* file = win::openFile(path, u"rb");
    *opened = file != nullptr;
    if (!file) return bytes;
    char chunk[4096];
    size_t n;
    while ((n = std::fread(chunk, 1, sizeof chunk, file)) > 0) bytes.append(chunk, n);
    std::fclose(file);
    return bytes;
}

// Joins byte pairs, low byte first: 41 00 becomes 0x0041, the letter A. An odd last byte is
// dropped by the division. The casts to unsigned char keep a byte of 0x80 or more from spreading
// its sign into the other half.
std::u16string utf16le(std::string_view bytes)
{
    std::u16string text(bytes.size() / 2, u'\0');
    for (size_t i = 0; i < text.size(); ++i)
        text[i] = static_cast<char16_t>(static_cast<unsigned char>(bytes[2 * i]) |
                                        static_cast<unsigned char>(bytes[2 * i + 1]) << 8);
    return text;
}

// The dialog, then each ancestor up to (not including) the frame window, hidden or shown again.
void showChain(CWnd& dialog, HWND frame, int show)
{
    dialog.ShowWindow(show == SW_HIDE ? SW_HIDE : SW_SHOW);
    for (HWND w = ::GetParent(dialog.m_hWnd); w && w != frame; w = ::GetParent(w)) ::ShowWindow(w, show);
}
}  // namespace

// ---------------------------------------------------------------- list file

TextListFile::TextListFile(const char16_t* fileName, const char16_t* variable, Mode mode)
{
    const std::u16string userCopy = userCopyPath(fileName, variable);
    // Without the environment variable the object holds neither content nor output, so readLine
    // and writeLine both return false.
    if (userCopy.empty()) return;
    if (mode == Mode::kWrite) {
        // Writing goes to the user copy alone and leaves the delivered file as it is. Opening with
        // "wb" empties the copy at once, so the list must have been read before.
        m_output = win::openFile(userCopy, u"wb");
        return;
    }
    bool opened = false;
    std::string bytes = readAll(userCopy, &opened);
    // A user copy that exists but is empty still counts, and the delivered list is then not read.
    if (opened) {
        load(bytes, true);
        return;
    }
    const std::u16string name(fileName ? fileName : u"");
    const std::u16string delivered = win::getEnv(variable ? variable : u"").value_or(u"") + u"\\" + name;
    bytes = readAll(delivered, &opened);
    if (opened) load(bytes, false);
}

TextListFile::TextListFile(TextListFile&& other) noexcept
    : m_content(std::move(other.m_content)), m_position(other.m_position), m_failed(other.m_failed),
      m_output(other.m_output)
{
    // The file handle has one owner; if it stayed in both objects, both destructors would close
    // it.
    other.m_output = nullptr;
    other.m_failed = true;
}

TextListFile::~TextListFile() { close(); }

TextListFile TextListFile::fromBytes(std::string_view bytes, bool userCopy)
{
    TextListFile file;
    file.load(bytes, userCopy);
    return file;
}

void TextListFile::load(std::string_view bytes, bool userCopy)
{
    std::string text(bytes);
    // Delivered files have CR LF folded to LF, so "A\r\nB" becomes "A\nB", while a lone CR stays.
    // A user copy is taken unchanged, since writeLine ends its lines with LF only.
    if (!userCopy) {
        std::string dropped;
        dropped.reserve(text.size());
        for (size_t i = 0; i < text.size(); ++i)
            if (!(text[i] == '\r' && i + 1 < text.size() && text[i + 1] == '\n')) dropped += text[i];
        text.swap(dropped);
    }
    m_content = win::narrowToWide(text, win::ansiCodePage());
    m_position = 0;
    m_failed = false;
}

std::u16string TextListFile::userCopyPath(const char16_t* fileName, const char16_t* variable)
{
    // An unset variable gives an empty path, which the constructor takes as no file at all.
    const std::optional<std::u16string> folder = win::getEnv(variable ? variable : u"");
    if (!folder) return {};
    const std::u16string name(fileName ? fileName : u"");
    const size_t dot = name.rfind(u'.');
    const std::u16string base = dot == std::u16string::npos ? name : name.substr(0, dot);
    const std::u16string extension = dot == std::u16string::npos ? std::u16string() : name.substr(dot);
    // For BARFORM.DAT the name becomes BARFORM_UB.DAT; a name without a dot gets _UB at its end.
    return *folder + u"\\" + base + u"_UB" + extension;
}

// Reads one line without its line feed; size includes the terminator. A last line without a line
// feed still succeeds. After a failure m_failed stays set, so later calls fail as well.
bool TextListFile::readLine(char16_t* buffer, int32_t size)
{
    if (m_failed || m_output || !buffer || size < 1) return false;
    const size_t limit = static_cast<size_t>(size - 1);
    size_t stored = 0;
    // As a stream's getline: the end before anything is read fails, a full buffer before the line feed fails.
    if (m_position >= m_content.size()) {
        buffer[0] = 0;
        m_failed = true;
        return false;
    }
    while (m_position < m_content.size()) {
        const char16_t c = m_content[m_position];
        // Tested before the limit, so a line that exactly fills the buffer is accepted: with size
        // 4, "abc" succeeds, while "abcd" leaves "abc" in the buffer and fails.
        if (c == u'\n') {
            ++m_position;
            break;
        }
        if (stored == limit) {
            buffer[stored] = 0;
            m_failed = true;
            return false;
        }
        buffer[stored++] = c;
        ++m_position;
    }
    buffer[stored] = 0;
    return true;
}

bool TextListFile::writeLine(const char16_t* text, bool lineEnd)
{
    if (!m_output) return false;
    std::u16string line(text ? text : u"");
    if (lineEnd) line += u'\n';
    // This must be the code page that load decodes with, or a saved list would read back
    // differently.
    const std::string bytes = win::wideToNarrow(line, win::ansiCodePage());
    return std::fwrite(bytes.data(), 1, bytes.size(), m_output) == bytes.size();
}

// A second call finds m_output null and closes nothing, as when the destructor follows the
// explicit close in SelDescMask::OnOK. Setting m_failed stops further reading.
void TextListFile::close()
{
    if (m_output) std::fclose(m_output);
    m_output = nullptr;
    m_content.clear();
    m_failed = true;
}

const char16_t* MaskListFileName(int32_t kind)
{
    return kind == 0 ? u"BARFORM.DAT" : kind == 1 ? u"MESHFORM.DAT" : u"BDESCFORM.DAT";
}

// ---------------------------------------------------------------- ".des" files

std::string WriteDesBytes(const std::vector<std::u16string>& masks)
{
    // The header has to come first, because ReadDesBytes rejects content whose first line differs
    // from it.
    std::u16string text = std::u16string(kDesHeader) + u"\r\n";
    for (const std::u16string& mask : masks) text += mask + u"\r\n";
    // The mark FF FE announces UTF-16 with the low byte first, the order used in the loop: the
    // mask &N is written as 26 00 4E 00 0D 00 0A 00.
    std::string bytes = "\xFF\xFE";
    bytes.reserve(2 + text.size() * 2);
    for (const char16_t c : text) {
        bytes += static_cast<char>(c & 0xFF);
        bytes += static_cast<char>(c >> 8);
    }
    return bytes;
}

// Accepts UTF-8 with its mark and UTF-16 little endian with or without one. No value means that
// the header line is missing; an empty vector means that only the header was there.
std::optional<std::vector<std::u16string>> ReadDesBytes(std::string_view bytes)
{
    std::u16string raw;
    if (bytes.size() >= 3 && bytes.substr(0, 3) == "\xEF\xBB\xBF")
        raw = win::utf8ToUtf16(bytes.substr(3));
    else if (bytes.size() >= 2 && bytes.substr(0, 2) == "\xFF\xFE")
        raw = utf16le(bytes.substr(2));
    else
        raw = utf16le(bytes);
    std::u16string text;
    text.reserve(raw.size());
    for (size_t i = 0; i < raw.size(); ++i)
        if (!(raw[i] == u'\r' && i + 1 < raw.size() && raw[i + 1] == u'\n')) text += raw[i];

    // Pieces of a line-oriented read with a 300-character buffer: up to the line feed, taken with it, or 299
    // characters; a piece that runs into the end without its line feed is the read that meets the end.
    size_t position = 0;
    // Returns true for a finished piece. A line of 350 characters gives two, 299 characters and
    // then 51 with the line feed, and so two masks. A last line without a line feed is dropped
    // unless it fills a piece of 299.
    auto next = [&](std::u16string& piece) {
        piece.clear();
        while (position < text.size() && piece.size() < static_cast<size_t>(kDesLine - 1)) {
            piece += text[position++];
            if (piece.back() == u'\n') return true;
        }
        return piece.size() == static_cast<size_t>(kDesLine - 1);
    };
    std::u16string piece;
    if (!next(piece)) return std::nullopt;
    // Case is ignored, but the line feed is part of the comparison, so a header that ends the file
    // without one is refused.
    if (win::compareNoCase(piece, std::u16string(kDesHeader) + u"\n") != 0) return std::nullopt;
    std::vector<std::u16string> masks;
    while (next(piece)) {
        while (!piece.empty() && piece.back() == u'\n') piece.pop_back();
        // Blank lines are kept as empty masks, so that the empty mask an export writes comes back
        // in its place.
        masks.push_back(piece);
    }
    return masks;
}

// ---------------------------------------------------------------- list box

CMaskListBox::CMaskListBox()
{
    // Pure red in the marker bitmaps is replaced by the row's background colour. Selected rows
    // have another background, hence two sets. The system colours are read here once.
    COLORMAP window{RGB(255, 0, 0), ::GetSysColor(COLOR_WINDOW)};
    COLORMAP highlight{RGB(255, 0, 0), ::GetSysColor(COLOR_HIGHLIGHT)};
    for (int i = 0; i < 3; ++i) {
        m_window[i] = CreateMappedBitmap(AfxGetResourceHandle(), kMarkerBitmaps[i], 0, &window, 1);
        m_highlight[i] = CreateMappedBitmap(AfxGetResourceHandle(), kMarkerBitmaps[i], 0, &highlight, 1);
    }
}

CMaskListBox::~CMaskListBox()
{
    for (int i = 0; i < 3; ++i) {
        if (m_window[i]) ::DeleteObject(m_window[i]);
        if (m_highlight[i]) ::DeleteObject(m_highlight[i]);
    }
}

// The three vectors run parallel to the rows, and DrawItem looks up text and flags by row number.
// Rows must therefore be added through this method and must not be sorted by the list box.
int CMaskListBox::addMask(const CString& text, bool hasB, bool hasN)
{
    const int position = AddString(text);
    m_texts.push_back(text);
    m_hasB.push_back(hasB ? 1 : 0);
    m_hasN.push_back(hasN ? 1 : 0);
    return position;
}

void CMaskListBox::resetMasks()
{
    if (m_hWnd) ResetContent();
    m_texts.clear();
    m_hasB.clear();
    m_hasN.clear();
}

UINT CMaskListBox::markerOf(int index) const
{
    if (index < 0 || static_cast<size_t>(index) >= m_texts.size()) return 0;
    const bool b = m_hasB[index] != 0, n = m_hasN[index] != 0;
    // The case with both flags comes first, as it has a bitmap of its own; 0 means that no marker
    // is drawn.
    return b && n ? 147 : b ? 145 : n ? 146 : 0;
}

void CMaskListBox::DrawItem(LPDRAWITEMSTRUCT item)
{
    // itemID is unsigned, so the -1 sent for an empty list becomes the largest value and is turned
    // away here too.
    if (!item || item->itemID >= m_texts.size()) return;
    CDC* dc = CDC::FromHandle(item->hDC);
    const bool selected = (item->itemState & ODS_SELECTED) != 0;
    const COLORREF back = ::GetSysColor(selected ? COLOR_HIGHLIGHT : COLOR_WINDOW);
    dc->SetTextColor(::GetSysColor(selected ? COLOR_HIGHLIGHTTEXT : COLOR_WINDOWTEXT));
    dc->SetBkColor(back);
    dc->SetBkMode(OPAQUE);
    CRect rect(item->rcItem);
    CBrush brush(back);
    dc->FillRect(&rect, &brush);

    LOGFONTW own{};
    CFont* listFont = GetFont();
    LOGFONTW logFont{};
    // Takes over the height of the list's own font, or -11 if there is none; a negative value asks
    // for a character height instead of a cell height.
    logFont.lfHeight = listFont && listFont->GetLogFont(&own) ? own.lfHeight : -11;
    logFont.lfWeight = FW_NORMAL;
    logFont.lfCharSet = 0;
    logFont.lfQuality = 2;
    logFont.lfPitchAndFamily = 0x31;
    // Six characters: the five letters and the terminator.
    std::char_traits<char16_t>::copy(logFont.lfFaceName, u"Arial", 6);
    CFont font;
    font.CreateFontIndirect(&logFont);
    CFont* previous = dc->SelectObject(&font);
    dc->DrawText(m_texts[item->itemID], &rect, DT_LEFT | DT_TOP);
    // The local font must be out of the device context before its destructor deletes it.
    dc->SelectObject(previous);

    const UINT marker = markerOf(static_cast<int>(item->itemID));
    if (!marker) return;
    HBITMAP bitmap = (selected ? m_highlight : m_window)[marker - 145];
    BITMAP info{};
    if (!bitmap || !::GetObjectW(bitmap, sizeof info, &info)) return;
    CDC memory;
    memory.CreateCompatibleDC(dc);
    HGDIOBJ old = ::SelectObject(memory.m_hDC, bitmap);
    // Placed at the right edge after the text is drawn, so it covers the end of a sample that is
    // too long.
    dc->BitBlt(rect.right - info.bmWidth, rect.top + 1, info.bmWidth, info.bmHeight, &memory, 0, 0, SRCCOPY);
    ::SelectObject(memory.m_hDC, old);
}

// ---------------------------------------------------------------- selection dialog

BEGIN_MESSAGE_MAP(SelDescMask, CDialog)
    ON_BN_CLICKED(1003, onAdd)
    ON_BN_CLICKED(1002, onDelete)
    ON_BN_CLICKED(1032, onWithoutRefLine)
    ON_BN_CLICKED(1009, onPick)
    ON_BN_CLICKED(1114, onExport)
    ON_BN_CLICKED(1115, onImport)
    ON_BN_CLICKED(1001, onHelp)
END_MESSAGE_MAP()

SelDescMask::SelDescMask(const char16_t* mask, const char16_t* caption, int32_t optionFlag, int32_t markInCircle,
                         int32_t withoutRefLine, CWnd* parent, int32_t kind)
    : CDialog(IDD, parent), m_markInCircle(markInCircle), m_withoutRefLine(withoutRefLine),
      m_optionFlag(optionFlag), m_kind(kind)
{
    // Trailing dots go, so a caption such as "Select..." is shown as "Select".
    std::u16string text(caption ? caption : u"");
    while (!text.empty() && text.back() == u'.') text.pop_back();
    m_caption = text.c_str();
    m_icon = LoadConcreteIcon();

    const CString current(mask ? mask : u"");
    // Entry 0 starts as the empty mask. onDelete does not remove entry 0, and selectedMask falls
    // back to it.
    m_masks.emplace_back();
    // -1 marks a mask not found so far. If the file does not contain it either, it is appended
    // below, so the caller's mask can be selected in any case.
    m_selected = current.IsEmpty() ? 0 : -1;
    TextListFile file(MaskListFileName(kind), u"TZRCBIN", TextListFile::Mode::kRead);
    char16_t line[kLineBuffer];
    for (int i = 0; i < kMaxLines; ++i) {
        // Ends at the end of the file and also at a line too long for kLineBuffer.
        if (!file.readLine(line, kLineBuffer)) break;
        if (!line[0]) continue;
        m_masks.emplace_back(line);
        // The loop goes on after a match, so with duplicates the last one is selected.
        if (m_masks.back() == current) m_selected = static_cast<int>(m_masks.size()) - 1;
    }
    if (m_selected == -1) {
        m_masks.push_back(current);
        m_selected = static_cast<int>(m_masks.size()) - 1;
    }
}

SelDescMask::~SelDescMask() = default;

const char16_t* SelDescMask::selectedMask() const
{
    // The array always holds an entry (an import of a header alone leaves the empty mask).
    const size_t i = m_selected < 0 || static_cast<size_t>(m_selected) >= m_masks.size() ? 0 : m_selected;
    // The pointer belongs to the entry in m_masks, so it must be copied before the list changes or
    // the dialog object goes away.
    return m_masks[i].GetString();
}

void SelDescMask::getOptions(int32_t* markInCircle, int32_t* withoutRefLine)
{
    // While the window exists the controls hold the current choice; after OK the members already
    // have it.
    if (m_hWnd && ::IsWindow(m_hWnd)) UpdateData(TRUE);
    if (markInCircle) *markInCircle = m_markInCircle;
    if (withoutRefLine) *withoutRefLine = m_withoutRefLine;
}

void SelDescMask::DoDataExchange(CDataExchange* dx)
{
    CDialog::DoDataExchange(dx);
    DDX_Control(dx, 1003, m_add);
    DDX_Control(dx, 1089, m_optionsFrame);
    DDX_Control(dx, 1032, m_withoutRefLineCheck);
    DDX_Control(dx, 1047, m_second);
    DDX_Control(dx, 1046, m_first);
    DDX_Control(dx, 1087, m_list);
    DDX_LBIndex(dx, 1087, m_selected);
    // DDX_Radio counts from control 1046: 0 is that button and -1 means that none is chosen.
    DDX_Radio(dx, 1046, m_markInCircle);
    DDX_Check(dx, 1032, m_withoutRefLine);
    DDX_Text(dx, 1108, m_caption);
}

BOOL SelDescMask::OnInitDialog()
{
    CDialog::OnInitDialog();
    PrepareConcreteDialog(*this, IDD, m_icon);
    bool descriptions = false;
    // The module is loaded just to ask whether descriptions exist. If it or the function cannot be
    // found, the pick button stays disabled.
    if (HMODULE module = LoadLibraryW(kDescriptionModule)) {
        if (auto exists = GetProcAs<bool (*)()>(module, "DescriptionExists")) descriptions = exists();
        FreeLibrary(module);
    }
    GetDlgItem(1009)->EnableWindow(descriptions);
    m_second.EnableWindow(FALSE);
    if (m_optionFlag) {
        // Under this option refillList does not show the samples, so adding is disabled; otherwise
        // the choice goes back to the first radio button.
        if (m_withoutRefLine)
            m_add.EnableWindow(FALSE);
        else
            m_markInCircle = 0;
    } else {
        // Without options the list's top edge moves up to that of the options frame, and its
        // bottom edge stays. The hidden controls are also disabled, so the keyboard does not reach
        // them.
        CRect frame, list;
        m_optionsFrame.GetWindowRect(&frame);
        m_list.GetWindowRect(&list);
        ScreenToClient(&frame);
        ScreenToClient(&list);
        list.top = frame.top;
        m_list.MoveWindow(&list);
        for (CWnd* w : {static_cast<CWnd*>(&m_optionsFrame), static_cast<CWnd*>(&m_first),
                        static_cast<CWnd*>(&m_second), static_cast<CWnd*>(&m_withoutRefLineCheck)}) {
            w->ShowWindow(SW_HIDE);
            w->EnableWindow(FALSE);
        }
    }
    // The rows must exist before UpdateData(FALSE) can select m_selected among them.
    refillList();
    UpdateData(FALSE);
    return TRUE;
}

// Row i has to stand for m_masks[i], because m_selected indexes both; a mask with an empty sample
// therefore gets a placeholder row. With m_withoutRefLine set, masks with a sample add no row and
// the first one without a sample ends the loop, so at most the placeholder is shown.
void SelDescMask::refillList()
{
    const CString empty = LoadDbText(kEmptySampleText).c_str();
    m_list.resetMasks();
    for (const CString& mask : m_masks) {
        CString sample;
        BuildMaskSample(mask.GetString(), sample);
        const std::u16string_view text(mask.GetString());
        if (sample.IsEmpty()) {
            m_list.addMask(empty, false, false);
            if (m_withoutRefLine) return;
        } else if (!m_withoutRefLine) {
            // The markers depend on the codes in the mask itself, not on the sample text.
            m_list.addMask(sample, text.find(u"&B") != text.npos, text.find(u"&N") != text.npos);
        }
    }
}

void SelDescMask::appendAndSelect(const CString& mask)
{
    m_masks.push_back(mask);
    refillList();
    // Set after the refill, which clears the box; UpdateData then selects the new last row.
    m_selected = static_cast<int>(m_masks.size()) - 1;
    UpdateData(FALSE);
}

void SelDescMask::onAdd()
{
    UpdateData(TRUE);
    // With no valid selection, as after onDelete, editing starts from entry 0.
    const CString start = m_masks[m_selected < 0 || static_cast<size_t>(m_selected) >= m_masks.size() ? 0 : m_selected];
    EditDescMask editor(start.GetString(), m_kind == 1 ? 1 : 0, this);
    // The edited mask is added as a new entry, and the one it started from stays unchanged.
    if (editor.DoModal() == IDOK) appendAndSelect(editor.wholeMask());
}

void SelDescMask::onDelete()
{
    UpdateData(TRUE);
    // Refuses entry 0 as well as the missing selection, so the list cannot become empty here.
    if (m_selected <= 0 || static_cast<size_t>(m_selected) >= m_masks.size()) return;
    m_masks.erase(m_masks.begin() + m_selected);
    refillList();
    m_selected = -1;
}

void SelDescMask::onWithoutRefLine()
{
    // refillList depends on m_withoutRefLine, so the check box must be read first.
    UpdateData(TRUE);
    refillList();
    if (m_withoutRefLine) {
        m_add.EnableWindow(FALSE);
    } else {
        m_add.EnableWindow(TRUE);
        m_second.EnableWindow(FALSE);
        m_markInCircle = 0;
        // Writes the radio choice back to the controls, and with it the list selection that the
        // refill cleared.
        UpdateData(FALSE);
    }
}

void SelDescMask::onPick()
{
    HostApiLink host;
    HWND frame = host.GetAcadFrame ? host.GetAcadFrame() : nullptr;
    // Nothing to hand the pick to: the dialog stays as it is.
    if (!frame) return;
    ::EnableWindow(frame, TRUE);
    ::SetFocus(frame);
    // The modal dialog had disabled the frame, so it was enabled above to take the pick. The lines
    // at the end undo both steps, even if the module could not be loaded.
    showChain(*this, frame, SW_HIDE);
    if (HMODULE module = LoadLibraryW(kDescriptionModule)) {
        using Get = int32_t (*)(char16_t*, int32_t, bool);
        if (auto get = GetProcAs<Get>(module, "GetMaskFromDescription")) {
            char16_t buffer[kPickBuffer] = {};
            // The length passed is one below the buffer's, which leaves its last element for the
            // terminator. A result other than 1 leaves the list as it is.
            if (get(buffer, kPickBuffer - 1, m_kind == 1) == 1) {
                buffer[kPickBuffer - 1] = 0;
                const CString picked(buffer);
                const auto found = std::find(m_masks.begin(), m_masks.end(), picked);
                if (found != m_masks.end()) {
                    // A picked mask that is already listed is selected instead of being added a
                    // second time.
                    m_selected = static_cast<int>(found - m_masks.begin());
                    UpdateData(FALSE);
                } else {
                    appendAndSelect(picked);
                }
            }
        }
        FreeLibrary(module);
    }
    ::EnableWindow(frame, FALSE);
    showChain(*this, frame, SW_SHOW);
}

// Starts in the TZRCUDAT folder if that variable is set, and returns an empty path if the user
// cancels. The working directory belongs to the whole process, so it is put back after the dialog.
std::u16string SelDescMask::chooseDesFile(bool open)
{
    char16_t previous[MAX_PATH] = {};
    const DWORD kept = ::GetCurrentDirectoryW(MAX_PATH, previous);
    const std::optional<std::u16string> folder = win::getEnv(u"TZRCUDAT");
    if (folder) ::SetCurrentDirectoryW(folder->c_str());
    const std::u16string initial = folder ? *folder + u"\\Default.des" : std::u16string(u"Default.des");
    CFileDialog dialog(open ? TRUE : FALSE, u"des", initial.c_str(), OFN_HIDEREADONLY | OFN_OVERWRITEPROMPT,
                       u"*.des|*.des||", this);
    std::u16string path;
    if (dialog.DoModal() == IDOK) path = dialog.GetPathName().GetString();
    // kept is 0 after a failure and at least MAX_PATH if the path did not fit; in both cases
    // previous holds nothing to return to.
    if (kept > 0 && kept < MAX_PATH) ::SetCurrentDirectoryW(previous);
    return path;
}

bool SelDescMask::writeDesFile(const std::u16string& path) const
{
    std::vector<std::u16string> masks;
    masks.reserve(m_masks.size());
    for (const CString& mask : m_masks) masks.emplace_back(mask.GetString());
    // Replaced whole or not at all: a failed write keeps the file that was there.
    return win::replaceFileAtomically(path, WriteDesBytes(masks));
}

// An import replaces the whole list and does not merge. A file that cannot be opened or has no
// valid header leaves the list untouched, since the swap comes last.
void SelDescMask::readDesFile(const std::u16string& path)
{
    bool opened = false;
    const std::string bytes = readAll(path, &opened);
    if (!opened) return;
    std::optional<std::vector<std::u16string>> read = ReadDesBytes(bytes);
    if (!read) return;
    std::vector<CString> masks;
    for (const std::u16string& mask : *read) masks.emplace_back(mask.c_str());
    // A file of the header alone keeps the empty mask, so that entry 0 stays for the selection.
    if (masks.empty()) masks.emplace_back();
    m_masks.swap(masks);
    if (m_hWnd) refillList();
}

void SelDescMask::onExport()
{
    const std::u16string path = chooseDesFile(false);
    // An empty path means the choice was cancelled and brings no message.
    if (!path.empty() && !writeDesFile(path)) CallMsgBoxByIdEx(m_hWnd, 6755, MB_ICONERROR, path.c_str());
}

void SelDescMask::onImport()
{
    const std::u16string path = chooseDesFile(true);
    if (!path.empty()) readDesFile(path);
}

void SelDescMask::onHelp() { ShowHelpTopic(m_hWnd, m_optionFlag ? kHelpSelectWithOptions : kHelpSelect); }

void SelDescMask::OnOK()
{
    if (!UpdateData(TRUE)) return;
    // The list file is written only here, so Cancel discards masks that were added, deleted or
    // imported.
    TextListFile file(MaskListFileName(m_kind), u"TZRCBIN", TextListFile::Mode::kWrite);
    // An empty mask becomes a blank line, which the constructor skips when reading, as it creates
    // its own empty entry 0.
    for (const CString& mask : m_masks) file.writeLine(mask.GetString(), true);
    file.close();
    EndDialog(IDOK);
}

// ---------------------------------------------------------------- editor

BEGIN_MESSAGE_MAP(EditDescMask, CDialog)
    ON_EN_CHANGE(1013, onChange)
    ON_EN_CHANGE(1014, onChange)
    ON_EN_SETFOCUS(1013, onUpperFocus)
    ON_EN_SETFOCUS(1014, onLowerFocus)
    ON_LBN_DBLCLK(1087, onCode)
    ON_BN_CLICKED(1001, onHelp)
END_MESSAGE_MAP()

EditDescMask::EditDescMask(const char16_t* mask, int32_t codeSet, CWnd* parent)
    : CDialog(IDD, parent), m_whole(mask ? mask : u""), m_codeSet(codeSet)
{
    const std::u16string whole(m_whole.GetString());
    // Only the first backslash divides: "&N\&F" gives "&N" above and "&F" below, and further
    // backslashes stay in the lower part.
    const size_t slash = whole.find(u'\\');
    if (slash == std::u16string::npos) {
        m_upper = m_whole;
    } else {
        m_upper = whole.substr(0, slash).c_str();
        m_lower = whole.substr(slash + 1).c_str();
    }
    m_icon = LoadConcreteIcon();
}

EditDescMask::~EditDescMask() = default;

// Reverses the split in the constructor. An empty lower part adds no backslash, so a mask of one
// line stays as it was.
void EditDescMask::composeMask()
{
    m_whole = m_upper;
    if (!m_lower.IsEmpty()) m_whole += u"\\" + m_lower;
}

void EditDescMask::DoDataExchange(CDataExchange* dx)
{
    CDialog::DoDataExchange(dx);
    DDX_Control(dx, 1088, m_preview);
    DDX_Control(dx, 1014, m_lowerField);
    DDX_Control(dx, 1013, m_upperField);
    DDX_Control(dx, 1087, m_codes);
    DDX_LBIndex(dx, 1087, m_code);
    DDX_Text(dx, 1013, m_upper);
    DDX_Text(dx, 1014, m_lower);
}

BOOL EditDescMask::OnInitDialog()
{
    CDialog::OnInitDialog();
    PrepareConcreteDialog(*this, IDD, m_icon);
    if (m_codeSet == 1)
        for (const Code& c : kMeshCodes) m_codes.AddString(LoadDbText(c.text).c_str());
    else
        for (const Code& c : kBarCodes) m_codes.AddString(LoadDbText(c.text).c_str());
    composeMask();
    m_preview.setMask(m_whole.GetString());
    // The base call has filled both fields by now, so from here on a change comes from the user
    // and onChange may act on it.
    m_writing = false;
    return TRUE;
}

void EditDescMask::onChange()
{
    // The fields' own changes while the members are written to them would read the other field too early.
    if (m_writing) return;
    UpdateData(TRUE);
    composeMask();
    m_preview.setMask(m_whole.GetString());
}

void EditDescMask::onCode()
{
    UpdateData(TRUE);
    const int count = m_codeSet == 1 ? static_cast<int>(std::size(kMeshCodes)) : static_cast<int>(std::size(kBarCodes));
    // m_code is -1 when no row is selected. The count depends on the code set, as the two arrays
    // differ in length.
    if (m_code < 0 || m_code >= count) return;
    const char16_t* code = (m_codeSet == 1 ? kMeshCodes : kBarCodes)[m_code].code;
    (m_target == 1 ? m_lower : m_upper) += code;
    // The code was appended to the end of the member chosen by m_target, not inserted at the
    // caret; the fields follow with UpdateData below.
    composeMask();
    m_preview.setMask(m_whole.GetString());
    // Field 1013 is written before 1014, so without the flag onChange would read the old text of
    // 1014 over a code just added to m_lower.
    m_writing = true;
    UpdateData(FALSE);
    m_writing = false;
}

void EditDescMask::onHelp() { ShowHelpTopic(m_hWnd, kHelpEdit); }

void EditDescMask::OnOK()
{
    if (!UpdateData(TRUE)) return;
    // Rebuilt from the fields just read, as SelDescMask::onAdd takes wholeMask() after IDOK.
    composeMask();
    EndDialog(IDOK);
}
