// The PIA item tree of plot files and its text form: labelled items nested in named blocks.
//
// CPIAParser reads a container file (PIAFile.h) into a tree; CPIAOutput writes a tree into one. Blocks
// share their children through OdSharedPtr: copying a block copies the references.
#pragma once

#include <cstdint>
#include <string>
#include <unordered_map>
#include <vector>

#include "OdSharedPtr.h"
#include "OrvaUtilsApi.h"
#include "PIAFile.h"

class ORVA_UTILS_API CPItem {
public:
    enum EType : int32_t { eBin = 0, eBlock = 1, eBool = 2, eStr = 3, eNum = 4 };

    virtual ~CPItem();
    CPItem(const CPItem& other);
    CPItem& operator=(const CPItem& other);

    EType type() const { return m_type; }
    const std::u16string& label() const { return m_label; }
    // "eBin", "eBlock", "eBool", "eStr", "eNum", or "UNKNOWN".
    std::u16string typeToStr() const;

protected:
    CPItem(EType type, const std::u16string& label);

    EType m_type;
    std::u16string m_label;
};

class ORVA_UTILS_API CPBool : public CPItem {
public:
    CPBool(const char16_t* label, bool value);
    bool value() const { return m_value; }
    void setValue(bool value) { m_value = value; }

protected:
    bool m_value;
};

class ORVA_UTILS_API CPStr : public CPItem {
public:
    CPStr(const std::u16string& label, const std::u16string& value);
    const std::u16string& value() const { return m_value; }
    void setValue(const std::u16string& value) { m_value = value; }

protected:
    std::u16string m_value;
};

// Binary data in a text form of the caller's choosing (no line ends, no backslashes).
class ORVA_UTILS_API CPBin : public CPItem {
public:
    CPBin(const char16_t* label, const std::u16string& value);
    const std::u16string& value() const { return m_value; }
    void setValue(const std::u16string& value) { m_value = value; }

protected:
    std::u16string m_value;
};

// A number, kept as the text that was read or formatted.
class ORVA_UTILS_API CPNum : public CPItem {
public:
    CPNum(const std::u16string& label, const std::u16string& text);
    CPNum(const std::u16string& label, int value);
    // precision >= 0: fixed with that many decimals; negative: the general form with 6 significant digits.
    CPNum(const std::u16string& label, double value, int precision);

    const std::u16string& value() const { return m_value; }
    void setValue(const std::u16string& text) { m_value = text; }
    // The text scanned as one "%d" (leading digits; 1.5 gives 1); false, out unchanged, when none.
    bool getInt(int& out) const;
    // The text scanned as one "%f" into a float, widened: 0.1 gives (double)0.1f.
    bool getDbl(double& out) const;

protected:
    std::u16string m_value;
};

class ORVA_UTILS_API CPBlock : public CPItem {
public:
    explicit CPBlock(const char16_t* label);
    CPBlock(const CPBlock& other) = default;
    CPBlock& operator=(const CPBlock& other) = default;
    ~CPBlock() override;

    uint32_t size() const { return static_cast<uint32_t>(m_children.size()); }
    // The child at index (0-based, below size()).
    const OdSharedPtr<CPItem>& data(int index) const { return m_children[static_cast<size_t>(index)]; }
    // Appends the reference; false, nothing added, when a child of that label and kind exists.
    bool add(const OdSharedPtr<CPItem>& item);
    const CPItem* find(const char16_t* label, EType kind) const;

    bool getStr(std::u16string& out, const char16_t* label) const;
    bool getBool(bool& out, const char16_t* label) const;
    bool getInt(int& out, const char16_t* label) const;
    bool getDbl(double& out, const char16_t* label) const;

protected:
    std::vector<OdSharedPtr<CPItem>> m_children;

private:
    // Kind and label of every child, once the block is large enough for a linear search to hurt.
    std::unordered_map<std::u16string, size_t> m_index;
};

class ORVA_UTILS_API CPIAParser {
public:
    CPIAParser();
    ~CPIAParser();
    CPIAParser(const CPIAParser&) = delete;
    CPIAParser& operator=(const CPIAParser&) = delete;

    // Replaces the tree by the one read from the container; true when the whole text was accepted.
    bool read(const char16_t* fileName);
    // The root block (owned by the parser), null before any read.
    CPBlock* root() { return m_root; }
    void clear();

protected:
    CPBlock* m_root = nullptr;
    CPBlock* m_current = nullptr;
    CPIAFileIn m_file;
};

class ORVA_UTILS_API CPIAOutput {
public:
    CPIAOutput();
    CPIAOutput(const CPIAOutput&) = delete;
    CPIAOutput& operator=(const CPIAOutput&) = delete;

    bool write(const CPBlock* root, const char16_t* fileName);

protected:
    // Blanks for the indent level at the start of the line buffer; the position behind them.
    void doIndent();
    char16_t* buf();
    bool writeBlock(const CPBlock* block);
    bool writeBin(const CPBin* item);

    CPIAFileOut m_file;
    char16_t m_buffer[512];
    int32_t m_indent = 0;
};
