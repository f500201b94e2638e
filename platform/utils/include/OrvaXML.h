// The XML library: a string type, a node tree and a document that reads a file into the tree or writes
// the tree into a file, through a text encoding and (while reading) a conditional preprocessor.
//
// The reader takes nested elements, attributes in single or double quotes, character data, comments and
// processing instructions (skipped) and the entities lt, gt, apos, quot, amp and #xD. Nodes of a document
// being read read on when they are asked about their children.
#pragma once

#include <cstdint>
#include <cstdio>
#include <map>
#include <string>
#include <vector>

#include "OrvaUtilsApi.h"

// UTF-16 text with a present flag: a string the library makes is present; one that is not reads as
// empty text. Comparisons look at the characters only, so a missing string equals an empty one.
class ORVA_UTILS_API OrvaXMLString {
public:
    OrvaXMLString() = default;  // not present
    OrvaXMLString(const char16_t* text);  // present (null: not present)
    OrvaXMLString(const char16_t* text, size_t length);
    OrvaXMLString(const std::u16string& text) : m_text(text), m_present(true) {}

    bool isPresent() const { return m_present; }
    int length() const;
    const char16_t* c_str() const { return m_text.c_str(); }
    const std::u16string& str() const { return m_text; }
    char16_t operator[](size_t i) const { return m_text[i]; }

    // Replaces the text by the formatted one (wide %s arguments), whatever its length.
    void format(const char16_t* fmt, ...);

    OrvaXMLString& operator+=(const OrvaXMLString& text);
    OrvaXMLString& operator+=(char16_t c);
    bool operator==(const OrvaXMLString& other) const { return m_text == other.m_text; }
    bool operator!=(const OrvaXMLString& other) const { return m_text != other.m_text; }
    // By 16-bit code units, a shorter string first on a common prefix.
    bool operator<(const OrvaXMLString& other) const { return m_text < other.m_text; }

private:
    std::u16string m_text;
    bool m_present = false;
};

class XMLDocument;
class XMLStream;

using XMLAttributeMap = std::map<OrvaXMLString, OrvaXMLString>;

class ORVA_UTILS_API XMLNode {
public:
    class ORVA_UTILS_API attrIterator {
    public:
        explicit attrIterator(XMLAttributeMap::const_iterator at) : m_at(at) {}
        attrIterator& operator++()
        {
            ++m_at;
            return *this;
        }
        attrIterator operator++(int)
        {
            attrIterator old = *this;
            ++m_at;
            return old;
        }
        bool operator==(const attrIterator& other) const { return m_at == other.m_at; }
        bool operator!=(const attrIterator& other) const { return m_at != other.m_at; }
        const XMLAttributeMap::value_type* operator->() const { return &*m_at; }

    private:
        XMLAttributeMap::const_iterator m_at;
    };

    explicit XMLNode(const OrvaXMLString& name);
    XMLNode(const OrvaXMLString& name, const OrvaXMLString& value);
    // Nodes are not copied member by member (two would share one subtree); clone copies.
    XMLNode(const XMLNode&) = delete;
    XMLNode& operator=(const XMLNode&) = delete;

    // Deletes the node with its subtree; with detach, first takes it out of its parent's children.
    void destroy(bool detach);
    // A new node of this name, then reset from this node.
    XMLNode* clone(bool deep) const;
    // Name and value of other; with deep, also a copy of its attributes and deep clones of its children.
    void reset(const XMLNode& other, bool deep);

    OrvaXMLString& name() { return m_name; }
    const OrvaXMLString& name() const { return m_name; }
    OrvaXMLString& value() { return m_value; }

    // False (the value replaced) when the attribute was there.
    bool addAttribute(const OrvaXMLString& name, const OrvaXMLString& value);
    // The value, or a shared missing string for an attribute the node lacks.
    OrvaXMLString* attribute(const OrvaXMLString& name);
    int nAttribute() const;
    attrIterator attrBegin() const;
    attrIterator attrEnd() const;

    void addChild(XMLNode* child);
    std::vector<XMLNode*>::const_iterator childBegin() const { return m_children.begin(); }
    std::vector<XMLNode*>::const_iterator childEnd() const { return m_children.end(); }
    int nChild();
    XMLNode* childNode(int index);
    // The last child of that name.
    XMLNode* childNode(const OrvaXMLString& name);
    XMLNode* childNode(const OrvaXMLString& name, const OrvaXMLString& attrName, const OrvaXMLString& attrValue);
    // This node's children by childNode(name), then each child's subtree in order.
    XMLNode* findChildNode(const OrvaXMLString& name);
    // The children's children by childNode(name, attrName, attrValue), then each child's subtree in order.
    XMLNode* findChildNode(const OrvaXMLString& name, const OrvaXMLString& attrName, const OrvaXMLString& attrValue);
    void eraseAllChildren();

private:
    friend class XMLDocument;
    XMLNode();
    ~XMLNode();
    void eraseAttr(OrvaXMLString& name);
    void eraseChild(int index);
    void readRemain();
    void setComplete(bool complete) { m_complete = complete; }
    void setDocument(XMLDocument* document) { m_document = document; }
    void setParent(XMLNode* parent) { m_parent = parent; }
    static void deleteTree(std::vector<XMLNode*>& nodes);

    // The first two members are read by inline code of the importing modules.
    OrvaXMLString m_name;
    OrvaXMLString m_value;
    XMLAttributeMap* m_attributes;
    std::vector<XMLNode*> m_children;
    bool m_complete;
    XMLDocument* m_document = nullptr;
    XMLNode* m_parent = nullptr;
};

class ORVA_UTILS_API XMLDocument {
public:
    // Flag 1: read without the preprocessor; flag 4: keep text of white space only inside elements.
    explicit XMLDocument(int flags = 0);
    ~XMLDocument();
    XMLDocument(const XMLDocument&) = delete;
    XMLDocument& operator=(const XMLDocument&) = delete;

    XMLNode& rootNode() { return m_root; }
    // Opens the file (text mode) and, for reading, reads it whole.
    bool setFile(const OrvaXMLString& path, bool forReading, bool ownFile);
    // The encoding ("ASCII", "UTF-8", "UCS-2", "Unicode", "UTF-16", "UTF-16LE", "UTF-16BE") of the open file.
    bool setEncoding(const OrvaXMLString& name);
    // Reads until the root element is complete.
    bool read();
    // The declaration and the tree; flag 2 leaves out the line break before each element.
    bool write(int flags);
    int lastErrorCode() const;
    const OrvaXMLString& lastErrorText() const;
    // Macros the preprocessor knows from the start of the next file read.
    void addPredefinedMacro(const OrvaXMLString& name, const OrvaXMLString& value);
    bool removePredefinedMacro(const OrvaXMLString& name);

protected:
    friend class XMLNode;
    // One reading step: up to and including the next end tag.
    bool readNext();
    bool isNeedInsertPreProcessor() const { return m_reading && !(m_flags & 1); }

private:
    bool beSureEncoder(OrvaXMLString name);
    bool writeTree(bool lineBreaks);

    XMLNode m_root;  // first: the document and its root node share an address
    OrvaXMLString m_fileName;
    FILE* m_file = nullptr;
    std::vector<XMLNode*> m_open;  // elements whose start tag has been read and whose end has not
    XMLStream* m_stream;
    bool m_reading = false;
    bool m_ownsFile = false;
    std::map<OrvaXMLString, OrvaXMLString> m_entities;
    int32_t m_flags;
    std::map<OrvaXMLString, OrvaXMLString> m_macros;
};
