/*
 * Reads an XML text into a tree of nodes and writes such a tree back. Opening a file for reading
 * parses it at once: read() calls readNext() until the root is complete, and readNext() turns the
 * tokens of the stream into nodes. The stack m_open holds the path from the root to the innermost
 * open element, and it decides where text, children and closing tags belong. Both directions first
 * make sure that the stream has an encoder. Errors go to the stream, from which the last code and
 * text can be asked.
 */
#include "OrvaXML.h"
#include "XMLChars.h"
#include "XMLStream.h"
#include "win/file.h"

namespace {
bool blankText(const std::u16string& text)
{
    for (char16_t c : text)
        if (!isXmlSpace(c)) return false;
    return true;
}
}  // namespace

XMLDocument::XMLDocument(int flags) : m_stream(new XMLStream), m_flags(flags) { m_root.setDocument(this); }

XMLDocument::~XMLDocument()
{
    if (m_file && m_ownsFile) std::fclose(m_file);
    delete m_stream;
}

int XMLDocument::lastErrorCode() const { return m_stream->m_errorCode; }
const OrvaXMLString& XMLDocument::lastErrorText() const { return m_stream->m_errorText; }

// Macros for the reading of a file must be set before setFile(), which parses the text before it
// returns.
void XMLDocument::addPredefinedMacro(const OrvaXMLString& name, const OrvaXMLString& value) { m_macros[name] = value; }

bool XMLDocument::removePredefinedMacro(const OrvaXMLString& name) { return m_macros.erase(name) > 0; }

bool XMLDocument::setFile(const OrvaXMLString& path, bool forReading, bool ownFile)
{
    if (m_file) std::fclose(m_file);
    m_file = nullptr;
    m_open.clear();
    m_reading = forReading;
    m_fileName = path;
    m_ownsFile = ownFile;
    m_file = win::openTextFile(path.str(), forReading ? u"r" : u"w");
    // The entity table starts afresh with each file: the five standard names, and the carriage
    // return reference, which becomes a space.
    m_entities.clear();
    m_entities[OrvaXMLString(u"lt")] = OrvaXMLString(u"<");
    m_entities[OrvaXMLString(u"gt")] = OrvaXMLString(u">");
    m_entities[OrvaXMLString(u"apos")] = OrvaXMLString(u"'");
    m_entities[OrvaXMLString(u"quot")] = OrvaXMLString(u"\"");
    m_entities[OrvaXMLString(u"amp")] = OrvaXMLString(u"&");
    m_entities[OrvaXMLString(u"#xD")] = OrvaXMLString(u" ");
    m_stream->m_entities = &m_entities;
    m_stream->m_inTag = false;
    // Without an encoder here, beSureEncoder() chooses a new one that is attached to the new file.
    m_stream->setEncoder(nullptr);
    if (!m_file) return false;
    return forReading ? read() : true;
}

// Does nothing if an encoder is already set. A given name wins; without one, a file being read is
// examined, while a file being written gets what byName() returns for an empty name, which is
// UTF-8.
bool XMLDocument::beSureEncoder(OrvaXMLString name)
{
    if (m_stream->m_encoder || !m_file) return m_stream->m_encoder != nullptr;
    Encoding* encoder = name.length() > 0 || !m_reading ? Encoding::byName(name.str()) : Encoding::detect(m_file);
    if (!encoder) return false;
    encoder->attachFile(m_file);
    // The wrapper takes over the encoder below it and works on m_macros itself, so a define or
    // undef in the text changes this document's table.
    if (isNeedInsertPreProcessor()) encoder = new EncodingPreProc(encoder, &m_macros);
    m_stream->setEncoder(encoder);
    return m_stream->m_encoder != nullptr;
}

bool XMLDocument::setEncoding(const OrvaXMLString& name)
{
    m_stream->setEncoder(nullptr);
    return beSureEncoder(name);
}

bool XMLDocument::read()
{
    while (!m_root.m_complete)
        if (!readNext()) {
            // Marking the root complete on failure keeps the loop from being entered again.
            m_root.m_complete = true;
            return false;
        }
    return true;
}

// Handles tokens until a closing tag has been matched, then returns true. For <a><b/><c></c></a>
// the first call returns after </c> and the second after </a>, which completes the root and ends
// read().
bool XMLDocument::readNext()
{
    if (!m_reading || !m_file || !beSureEncoder(OrvaXMLString())) return false;
    XMLStream& in = *m_stream;
    OrvaXMLString text, message;
    auto unexpected = [&](int kind) {
        message.format(u"unexpected token %i\n", kind);
        in.error(message);
        return false;
    };
    auto lexical = [&]() {
        in.error(OrvaXMLString(u"Bad lexical token (lexical error)\n"));
        return false;
    };
    XMLStream::Token t = in.nextToken(text);
    for (;;) {
        // Taken anew for each token, as the cases below push and pop m_open.
        const size_t depth = m_open.size();
        switch (t) {
        case XMLStream::kText:
            // Blank text is dropped, except inside an element when flag 4 is set. Other text
            // outside the root is an error.
            if ((!(m_flags & 4) || depth == 0) && blankText(text.str())) {
            } else if (depth == 0) {
                return unexpected(0);
            } else {
                // Pieces of text around children join in one value: <a>x<b/>y</a> gives a the
                // value "xy".
                m_open.back()->m_value += text;
            }
            t = in.nextToken(text);
            continue;
        case XMLStream::kSkipped:
            t = in.nextToken(text);
            continue;
        case XMLStream::kEndTag:
            // Only the innermost open element can be closed, so <a><b></a> fails here.
            if (depth == 0 || !(text == m_open.back()->m_name)) {
                message.format(u"Closing of unopen tag: %s\n", text.c_str());
                in.error(message);
                return false;
            }
            m_open.back()->m_complete = true;
            m_open.pop_back();
            return true;
        case XMLStream::kStartTag: {
            XMLNode* node;
            if (depth > 0) {
                node = new XMLNode(text);
                // The parent gets the node before its attributes and content are read; it stays
                // incomplete until its end is seen.
                node->m_complete = false;
                m_open.back()->addChild(node);
            } else {
                // The root is a member of the document, so the first element fills it and nothing
                // is allocated.
                node = &m_root;
                node->m_name = text;
            }
            node->m_document = this;
            m_open.push_back(node);
            for (;;) {
                t = in.nextToken(text);
                if (t == XMLStream::kAttribute) {
                    // A repeated attribute is reported, but parsing goes on.
                    if (!node->addAttribute(text, in.m_attrValue)) {
                        message.format(u"Double attribute %s\n", text.c_str());
                        in.error(message);
                    }
                    continue;
                }
                if (t == XMLStream::kTagEnd) break;
                if (t == XMLStream::kEmptyEnd) {
                    node->m_complete = true;
                    // An empty element never gets a closing tag token, so it must leave the stack
                    // here.
                    m_open.pop_back();
                    break;
                }
                if (t == XMLStream::kLexicalError) return lexical();
                return unexpected(t);
            }
            t = in.nextToken(text);
            continue;
        }
        case XMLStream::kEndOfFile:
            message.format(u"Unexpected end of file '%s'\n", m_fileName.c_str());
            in.error(message);
            return false;
        case XMLStream::kLexicalError: return lexical();
        default: return unexpected(t);
        }
    }
}

bool XMLDocument::write(int flags)
{
    if (!m_file || !beSureEncoder(OrvaXMLString())) return false;
    if (!m_stream->put(u"<?xml version=\"1.0\" encoding=\"UTF-8\"?>", 0)) return false;
    // Flag 2 turns off the line breaks, which otherwise come before each opening tag.
    return writeTree(!(flags & 2));
}

// The tree without recursion: a frame is a node and the next of its children to write.
bool XMLDocument::writeTree(bool lineBreaks)
{
    XMLStream& out = *m_stream;
    // The text of a node is written right after its opening tag, before any child. Markup goes to
    // put() with 0, names and text with 1, attribute values with 2.
    auto open = [&](const XMLNode* node) {
        if (lineBreaks && !out.put(u"\n", 0)) return false;
        if (!out.put(u"<", 0) || !out.put(node->m_name.str(), 1)) return false;
        for (const auto& [name, value] : *node->m_attributes)
            if (!out.put(u" ", 0) || !out.put(name.str(), 1) || !out.put(u"=\"", 0) || !out.put(value.str(), 2) ||
                !out.put(u"\"", 0))
                return false;
        return out.put(u">", 0) && out.put(node->m_value.str(), 1);
    };
    auto close = [&](const XMLNode* node) { return out.put(u"</", 0) && out.put(node->m_name.str(), 1) && out.put(u">", 0); };
    if (!open(&m_root)) return false;
    std::vector<std::pair<const XMLNode*, size_t>> frames{{&m_root, 0}};
    while (!frames.empty()) {
        auto& [node, next] = frames.back();
        if (next < node->m_children.size()) {
            // The index moves on before the new frame is added, because emplace_back may move the
            // frames and leave node and next dangling.
            const XMLNode* child = node->m_children[next++];
            if (!open(child)) return false;
            frames.emplace_back(child, 0);
            continue;
        }
        // node refers into the frame that pop_back removes, so the pointer is copied first. A root
        // a with one child b comes out as <a>, <b>, </b>, </a>.
        const XMLNode* done = node;
        frames.pop_back();
        if (!close(done)) return false;
    }
    return true;
}
