// The settings stores of the configuration library: one set of typed operations (integers, doubles, their
// arrays, texts, text lists, binary blocks) over an INI section (prf_store), two INI sections (def_store)
// or an open registry key (reg_store). Reads answer false and never throw; a missing, unreadable or
// "$EMPTY$" value leaves the caller's default.
//
// Every block, array or text a read hands out is allocated by the store and freed by the caller with
// ini_store::release. A failed read leaves the out pointer null and the out count or length 0.
#pragma once

#include <cstdint>

#include "win/types.h"

// The INI text that stands for a missing value.
inline constexpr char16_t kIniEmptyMarker[] = u"$EMPTY$";
// Binary blocks longer than this are not read back from INI text.
inline constexpr uint32_t kIniMaxBinary = 32767;

class ini_store {
public:
    ini_store() = default;
    ini_store(const ini_store&) = delete;
    ini_store& operator=(const ini_store&) = delete;
    virtual ~ini_store();

    virtual void close() = 0;
    virtual bool get_int(const char16_t* key, int32_t* value);
    virtual bool set_int(const char16_t* key, int32_t value);
    virtual bool get_int_array(const char16_t* key, int32_t** values, uint32_t* count);
    virtual bool set_int_array(const char16_t* key, const int32_t* values, uint32_t count);
    virtual bool get_double(const char16_t* key, double* value);
    virtual bool set_double(const char16_t* key, double value);
    virtual bool get_double_array(const char16_t* key, double** values, uint32_t* count);
    virtual bool set_double_array(const char16_t* key, const double* values, uint32_t count);
    virtual bool get_string(const char16_t* key, char16_t** text, const char16_t* marker) = 0;
    virtual bool set_string(const char16_t* key, const char16_t* text) = 0;
    // One block: the table of `count` text pointers, then the zero-terminated texts.
    virtual bool get_string_list(const char16_t* key, char16_t*** texts, uint32_t* count);
    virtual bool set_string_list(const char16_t* key, const char16_t* const* texts, uint32_t count);
    virtual bool get_binary(const char16_t* key, void** data, uint32_t* size) = 0;
    virtual bool set_binary(const char16_t* key, const void* data, uint32_t size) = 0;

    void set_text_mode(bool textMode) { m_textMode = textMode; }
    bool text_mode() const { return m_textMode; }

    // Frees what a read handed out.
    static void release(void* block);

protected:
    // The key with "_UNICODE" appended, under which a text list lives; null when memory runs out.
    static char16_t* list_key(const char16_t* key);

    bool m_textMode = true;
};

// One section of one INI file.
class prf_store : public ini_store {
public:
    prf_store() = default;
    ~prf_store() override;

    // Closes, then keeps copies of both texts; false (and closed) when either is null. The file need not exist.
    bool open(const char16_t* file, const char16_t* section);
    bool is_open() const { return m_file != nullptr && m_section != nullptr; }
    // The store is open and its section holds at least one entry.
    bool has_section() const;
    const char16_t* file() const { return m_file; }
    const char16_t* section() const { return m_section; }

    void close() override;
    bool get_string(const char16_t* key, char16_t** text, const char16_t* marker) override;
    bool set_string(const char16_t* key, const char16_t* text) override;
    bool get_binary(const char16_t* key, void** data, uint32_t* size) override;
    bool set_binary(const char16_t* key, const void* data, uint32_t size) override;
    // Reads a binary block into the caller's buffer of *size bytes; *size becomes the stored length. A
    // block longer than the buffer is refused and the buffer left untouched.
    virtual bool get_binary_into(const char16_t* key, void** buffer, uint32_t* size);

protected:
    // The profile-string primitives on any file and section pair.
    static bool read_text(const char16_t* file, const char16_t* section, const char16_t* key,
                          const char16_t* fallback, char16_t** text);
    static bool read_binary(const char16_t* file, const char16_t* section, const char16_t* key, void** data,
                            uint32_t* size);
    static bool write_binary(const char16_t* file, const char16_t* section, const char16_t* key,
                             const void* data, uint32_t size);

    char16_t* m_file = nullptr;
    char16_t* m_section = nullptr;
};

// A primary and a secondary INI section read in that order. Not used by the system; kept for the family.
class def_store : public prf_store {
public:
    def_store(const char16_t* primaryFile, const char16_t* primarySection, const char16_t* secondaryFile,
              const char16_t* secondarySection);
    ~def_store() override;

    void close() override;
    bool get_string(const char16_t* key, char16_t** text, const char16_t* marker) override;
    bool set_string(const char16_t* key, const char16_t* text) override;
    bool get_binary(const char16_t* key, void** data, uint32_t* size) override;
    bool set_binary(const char16_t* key, const void* data, uint32_t size) override;
    bool get_binary_into(const char16_t* key, void** buffer, uint32_t* size) override;

private:
    char16_t* m_primaryFile = nullptr;
    char16_t* m_primarySection = nullptr;
    char16_t* m_secondaryFile = nullptr;
    char16_t* m_secondarySection = nullptr;
};

// One open registry key; keys of the typed operations are value names.
class reg_store : public ini_store {
public:
    reg_store() = default;
    ~reg_store() override;

    // view: 0, KEY_WOW64_64KEY (256) or KEY_WOW64_32KEY (512), added to the access rights.
    bool open(HKEY root, const char16_t* subkey, bool create, uint32_t view);
    bool is_open() const { return m_key != nullptr; }

    void close() override;
    bool get_int(const char16_t* key, int32_t* value) override;
    bool set_int(const char16_t* key, int32_t value) override;
    bool get_string(const char16_t* key, char16_t** text, const char16_t* marker) override;
    bool set_string(const char16_t* key, const char16_t* text) override;
    bool get_binary(const char16_t* key, void** data, uint32_t* size) override;
    bool set_binary(const char16_t* key, const void* data, uint32_t size) override;

private:
    // The value's bytes and type, in one allocation with two zero bytes after them.
    bool query(const char16_t* key, void** data, uint32_t* size, DWORD* type);

    HKEY m_key = nullptr;
};
