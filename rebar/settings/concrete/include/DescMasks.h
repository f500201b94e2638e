// The description masks: the list file kept per kind of mask (delivered file and user copy), the ".des"
// exchange files, the selection dialog SelDescMask (template 130) with its owner-drawn list, and the mask
// editor EditDescMask (template 129).
#pragma once

#include <cstdint>
#include <optional>
#include <string>
#include <string_view>
#include <vector>

#include "MaskSlide.h"
#include "ui/afx.h"

// A mask list file in the folder an environment variable names. Reading takes the user copy (the base name
// with "_UB" before the extension) when it exists, else the delivered file; writing always goes to the user
// copy, truncated first. Both are in the ANSI code page of the text module; the delivered file is read as
// text (a carriage return before a line feed is dropped), the user copy as it stands.
class TextListFile {
public:
    enum class Mode { kRead, kWrite };
    TextListFile(const char16_t* fileName, const char16_t* variable, Mode mode);
    TextListFile(const TextListFile&) = delete;
    TextListFile& operator=(const TextListFile&) = delete;
    ~TextListFile();

    // The content of a file read as the list reads it, for a reader over bytes of its own.
    static TextListFile fromBytes(std::string_view bytes, bool userCopy);
    TextListFile(TextListFile&&) noexcept;

    // Up to the next line feed (not stored), at most size - 1 characters. False once the stream failed: at
    // the end, with nothing open, or on a line that does not fit (which fails the stream for good).
    bool readLine(char16_t* buffer, int32_t size);
    // On a file opened for writing only: the text and, when asked, one line feed.
    bool writeLine(const char16_t* text, bool lineEnd);
    void close();

    // The user copy of the file name in the folder (empty without the variable).
    static std::u16string userCopyPath(const char16_t* fileName, const char16_t* variable);

private:
    TextListFile() = default;
    void load(std::string_view bytes, bool userCopy);
    std::u16string m_content;
    size_t m_position = 0;
    bool m_failed = true;
    std::FILE* m_output = nullptr;
};

inline constexpr const char16_t* kDesHeader = u"MOBREL DESCRIPTIONS rel.1";
// A ".des" file: UTF-16LE with its byte-order mark, the header line, one mask a line, CR LF after each.
std::string WriteDesBytes(const std::vector<std::u16string>& masks);
// The masks of a ".des" file's bytes, or nothing when its first line is not the header (letter case aside).
// A byte-order mark selects UTF-16LE or UTF-8, none means UTF-16LE; lines are read in pieces of at most 299
// characters, and a last line without its line end is not taken.
std::optional<std::vector<std::u16string>> ReadDesBytes(std::string_view bytes);

// The list file of a kind: 0 bars, 1 meshes, anything else bar descriptions.
const char16_t* MaskListFileName(int32_t kind);

class CMaskListBox : public CListBox {
public:
    CMaskListBox();
    ~CMaskListBox() override;
    int addMask(const CString& text, bool hasB, bool hasN);
    void resetMasks();
    void DrawItem(LPDRAWITEMSTRUCT item) override;

    // The bitmap drawn at the entry: 145 "&B", 146 "&N", 147 both, 0 none.
    UINT markerOf(int index) const;
    const std::vector<CString>& texts() const { return m_texts; }

private:
    std::vector<CString> m_texts;
    std::vector<uint32_t> m_hasB, m_hasN;
    // 145, 146, 147, each with red as the window colour and as the highlight colour.
    HBITMAP m_window[3] = {}, m_highlight[3] = {};
};

class SelDescMask : public CDialog {
public:
    static constexpr UINT IDD = 130;
    static constexpr int32_t kLineBuffer = 500, kMaxLines = 999;
    SelDescMask(const char16_t* mask, const char16_t* caption, int32_t optionFlag, int32_t markInCircle,
                int32_t withoutRefLine, CWnd* parent, int32_t kind);
    ~SelDescMask() override;

    const char16_t* selectedMask() const;
    void getOptions(int32_t* markInCircle, int32_t* withoutRefLine);
    const std::vector<CString>& masks() const { return m_masks; }
    int selectedIndex() const { return m_selected; }
    CMaskListBox& list() { return m_list; }

    // False when the file could not be written (the one there stays as it was).
    bool writeDesFile(const std::u16string& path) const;
    void readDesFile(const std::u16string& path);

protected:
    void DoDataExchange(CDataExchange* dx) override;
    BOOL OnInitDialog() override;
    void OnOK() override;

private:
    void refillList();
    void onAdd();
    void onDelete();
    void onWithoutRefLine();
    void onPick();
    void onExport();
    void onImport();
    void onHelp();
    // The path the user chose in the ".des" dialog, started in TZRCUDAT; empty on cancel.
    std::u16string chooseDesFile(bool open);
    void appendAndSelect(const CString& mask);

    CButton m_add;
    CWnd m_optionsFrame;
    CButton m_withoutRefLineCheck, m_second, m_first;
    CMaskListBox m_list;
    int m_selected = -1;
    int m_markInCircle;
    int m_withoutRefLine;
    CString m_caption;
    HICON m_icon = nullptr;
    std::vector<CString> m_masks;
    int32_t m_optionFlag;
    int32_t m_kind;

    DECLARE_MESSAGE_MAP()
};

class EditDescMask : public CDialog {
public:
    static constexpr UINT IDD = 129;
    EditDescMask(const char16_t* mask, int32_t codeSet, CWnd* parent);
    ~EditDescMask() override;

    CString wholeMask() const { return m_whole; }
    const CString& upperText() const { return m_upper; }
    const CString& lowerText() const { return m_lower; }
    int target() const { return m_target; }
    void composeMask();

protected:
    void DoDataExchange(CDataExchange* dx) override;
    BOOL OnInitDialog() override;
    void OnOK() override;

private:
    void onChange();
    void onUpperFocus() { m_target = 0; }
    void onLowerFocus() { m_target = 1; }
    void onCode();
    void onHelp();

    MaskSlide m_preview;
    CEdit m_lowerField, m_upperField;
    CListBox m_codes;
    int m_code = -1;
    CString m_upper, m_lower;
    HICON m_icon = nullptr;
    CString m_whole;
    int m_target = 0;
    int32_t m_codeSet;
    bool m_writing = true;

    DECLARE_MESSAGE_MAP()
};
