/*
 * Parses a tile definition file by recursive descent and builds its trees while reading. The lexer
 * feeds two tokens of lookahead, and the rules lead from dcl_file down to attribute, with
 * m_current as the node that receives attributes and children. A definition's tree is handed to
 * the FileInfo once its first prototype is read, before its body. Names not yet defined become
 * NonDefinedNode references in the parser. An error marks the load as failed, after which
 * building() is false and the rules read on without adding nodes, unless syntaxError ends the
 * parse by raising code 4.
 */
#include "Grammer.h"

#include "AuditLevelProcessor.h"
#include "DclText.h"
#include "Errors.h"
#include "Parser.h"
#include "TileTree.h"
#include "TileTypes.h"

using namespace dcltok;

namespace {

bool defStart(int32_t k) { return isTileWord(k) || isContainerWord(k) || k == Ident; }
bool memberStart(int32_t k) { return defStart(k) || k == Colon; }

// Recovery sets of the rules.
bool setFile(int32_t k) { return k == Eof || defStart(k) || k == AtRateOf; }
bool setDefinition(int32_t k) { return k == Eof || defStart(k); }
bool setEnd(int32_t k) { return k == Eof; }
bool setHeader(int32_t k) { return k == LCurly; }
bool setMembers(int32_t k) { return k == RCurly; }
bool setMember(int32_t k) { return memberStart(k) || k == RCurly; }
bool setChild(int32_t k) { return setMember(k) || isAttributeWord(k); }
bool setAttribute(int32_t k) { return k == Semi; }
bool setPrototype(int32_t k) { return k == Colon || k == LCurly; }

// The display name of a required kind in a message.
std::string displayName(int32_t kind)
{
    switch (kind) {
    case Colon: return " :";
    case Semi: return " ;";
    case Equals: return " =";
    case LCurly: return " {";
    case RCurly: return " }";
    case AtRateOf: return " @";
    case Include: return " include";
    default: return tokenName(kind);
    }
}

}  // namespace

Grammer::Grammer(DLGLexer& lexer, std::string path, FileInfo* info, Parser& parser)
    : m_lexer(lexer), m_path(std::move(path)), m_info(info), m_parser(parser)
{
    // Both tokens are filled before any rule runs, since attribute_list decides on the pair.
    m_la[0] = m_lexer.next();
    m_la[1] = m_lexer.next();
}

Grammer::~Grammer() = default;

bool Grammer::building() const { return !m_parser.loadFailed(); }

void Grammer::consume()
{
    m_la[0] = std::move(m_la[1]);
    m_la[1] = m_lexer.next();
}

std::string Grammer::shownText() const
{
    // Texts are kept whole, but a message box shows the first of a long one: a hostile file's 100 MB string
    // would make a box of that size.
    constexpr size_t kShown = 1000;
    std::string shown;
    for (char c : la(0).text) {
        if (c == ' ' || static_cast<unsigned char>(c) == 255) continue;
        // A letter is not cut in two, but a run of stray continuation bytes ends the text too.
        const bool continuation = (static_cast<unsigned char>(c) & 0xC0) == 0x80;
        // At 1000 bytes an ordinary character ends the text, while continuation bytes are still
        // taken until 1003. The result is thus at most 1003 bytes and the three dots.
        if (shown.size() >= kShown && (!continuation || shown.size() >= kShown + 3)) {
            shown += "...";
            break;
        }
        shown += c;
    }
    return shown;
}

// A negative `required` means that no single token was expected, and the message then names none.
// For most tokens this does not return: the box is shown and the exception unwinds all the rules.
// The recover calls that follow it in the rules therefore matter only for the tokens of the first
// branch.
void Grammer::syntaxError(int32_t required)
{
    m_parser.setLoadFailed();
    const std::string& text = la(0).text;
    // A token with no text, or one starting with a byte of 128 or more, gets message 11 without
    // its text. Several such reports in a row show one box, and the caller goes on to recover.
    if (text.empty() || static_cast<unsigned char>(text[0]) >= 128) {
        if (!m_lastReportAtEnd)
            show(dcl::formatString(11, {m_path, std::to_string(la(0).line)}));
        m_lastReportAtEnd = true;
        return;
    }
    m_lastReportAtEnd = false;
    std::string message = dcl::formatString(4, {m_path, std::to_string(la(0).line), shownText()});
    if (required >= 0) message += dcl::loadString(8) + "\"" + displayName(required) + "\"";
    show(message);
    CExceptionManager::Raise(4);
}

// Skips to a token of the set or to the end of the file, leaving that token unread. If the
// previous recovery consumed nothing, this one drops a single token whatever the set says;
// otherwise two rules could keep failing on the same token without end.
void Grammer::recover(TokenSet set)
{
    if (m_lastRecoveryEmpty) {
        consume();
        m_lastRecoveryEmpty = false;
        return;
    }
    size_t consumed = 0;
    while (la(0).kind != Eof && !set(la(0).kind)) {
        consume();
        ++consumed;
    }
    m_lastRecoveryEmpty = consumed == 0;
}

// There is no result to test: after a mismatch that does not raise, the rule goes on as if the
// token had been there.
void Grammer::match(int32_t kind, TokenSet recovery)
{
    if (la(0).kind == kind) {
        consume();
        return;
    }
    syntaxError(kind);
    recover(recovery);
}

// ---------------------------------------------------------------- rules

void Grammer::show(std::string message)
{
    // Any box makes the held message needless. The parameter is taken by value because dcl_file
    // passes m_unreported itself, and a reference would be emptied by this line before it is
    // shown.
    m_unreported.clear();
    ErrorMessage().ShowSyntaxMessage(message);
}

void Grammer::dcl_file()
{
    include_list();
    definition_list();
    // definition_list can stop short of the end when its recovery only dropped one token.
    if (la(0).kind != Eof) {
        syntaxError(Eof);
        recover(setFile);
    }
    if (!m_unreported.empty()) show(m_unreported);
}

void Grammer::include_list()
{
    while (la(0).kind == AtRateOf) include_directive();
    // This rule also runs after each definition, so includes may stand between definitions; what
    // follows them must start a definition or be the end of the file.
    if (!setDefinition(la(0).kind)) {
        syntaxError(-1);
        recover(setDefinition);
    }
}

void Grammer::include_directive()
{
    match(AtRateOf, setFile);
    match(Include, setFile);
    if (la(0).kind != StringLiteral) {
        syntaxError(StringLiteral);
        recover(setFile);
        return;
    }
    // Path and line are copied because consume overwrites the token they come from.
    const std::string path = la(0).text;
    const int32_t line = la(0).line;
    consume();
    // Once the load has failed, includes are still read as syntax but their files are not opened.
    if (building()) {
        int32_t number = 0;
        m_parser.ReadFile(path, &number, 1, line);
    }
}

void Grammer::definition_list()
{
    while (defStart(la(0).kind)) definition();
    if (la(0).kind != Eof) {
        syntaxError(-1);
        recover(setEnd);
    }
}

void Grammer::definition()
{
    definition_header();
    match(LCurly, setDefinition);
    ++m_depth;
    attribute_list();
    member_list();
    match(RCurly, setDefinition);
    --m_depth;
    // The checks need both the node and m_definitionName, so they come before the two are cleared.
    // m_current is null when the header made no node; the body was still read, to keep the place
    // in the file.
    if (m_current) closingChecks(m_current);
    m_current = nullptr;
    m_definitionName.clear();
    include_list();
}

void Grammer::definition_header()
{
    m_current = nullptr;
    const int32_t k = la(0).kind;
    // A container word standing first defines a base tile and takes no prototype. Only `tile`
    // itself is marked as no container, and `dialog` gets its own tree kind, under which
    // prototype_ref later looks it up.
    if (isContainerWord(k)) {
        const std::string word = la(0).text;
        consume();
        if (!building()) return;
        m_parser.charge(1);
        auto node = std::make_unique<TreeNode>();
        Tile& tile = node->tile();
        tile.m_tileName = word;
        tile.m_container = word == "tile" ? 0 : 1;
        tile.m_dialog = 0;
        if (tile.TestPredefined(word)) tile.m_typeName = word;
        m_definitionName = word;
        // The plain pointer is taken before the node moves into its tree, which owns it from then
        // on.
        TreeNode* made = node.get();
        m_info->addTree(std::make_unique<Tree>(std::move(node), word == "dialog" ? Tree::BaseDialog : Tree::PrototypeDefinition));
        m_current = made;
        return;
    }
    if (k != Ident && !isTileWord(k)) {
        syntaxError(-1);
        recover(setHeader);
        return;
    }
    const std::string name = la(0).text;
    consume();
    m_definitionName = name;
    std::unique_ptr<TreeNode> node = prototype_ref(0);
    if (node) {
        // A second definition of a name is shown and fails the load, but parsing continues. A
        // reference may hold the plain address of this node, so references are dropped before the
        // node is freed.
        if (m_parser.NameKnown(name)) {
            show(dcl::formatString(5, {m_path, std::to_string(la(0).line), name}));
            m_parser.setLoadFailed();
            m_parser.DropReferencesTo(node.get());
            node.reset();
        } else {
            Tile& tile = node->tile();
            tile.m_tileName = name;
            // `main : dialog {` gives the prototype name "dialog", so m_dialog is 1 and the tree
            // becomes a DialogDefinition. With `main : row {` it is a PrototypeDefinition.
            tile.m_dialog = tile.m_prototypeName == "dialog" ? 1 : 0;
            if (tile.TestPredefined(name)) tile.m_typeName = name;
            TreeNode* made = node.get();
            const int32_t kind = tile.m_dialog ? Tree::DialogDefinition : Tree::PrototypeDefinition;
            m_info->addTree(std::make_unique<Tree>(std::move(node), kind));
            m_current = made;
        }
    }
    while (la(0).kind == Colon) prototype_ref(2);
}

// Modes 0 and 1 make a new node from the first prototype and pass it to the caller. Mode 2 adds
// one more prototype to m_current and returns null even on success, so null is not by itself a
// sign of failure.
std::unique_ptr<TreeNode> Grammer::prototype_ref(int32_t mode)
{
    if (la(0).kind != Colon) {
        syntaxError(Colon);
        recover(setPrototype);
        return nullptr;
    }
    consume();
    const int32_t k = la(0).kind;
    if (!isTileWord(k) && k != Ident && !isContainerWord(k)) {
        syntaxError(Ident);
        recover(setPrototype);
        return nullptr;
    }
    const std::string p = la(0).text;
    consume();
    if (!building()) return nullptr;
    const int32_t kind = p == "dialog" ? Tree::BaseDialog : Tree::PrototypeDefinition;
    TreeNode* found = nullptr;
    if (mode == 0 || mode == 1) {
        m_parser.charge(1);
        auto node = std::make_unique<TreeNode>();
        Tile& tile = node->tile();
        if (m_parser.FindTileDefinition(p, kind, found) == DCL_OK) {
            if (tile.TestPredefined(p)) tile.m_typeName = p;
            tile.m_prototypeName = p;
            tile.ApplyPrototype(found->tile(), 0, &m_parser);
        } else {
            tile.QueuePrototype(p);
            tile.m_prototypeName = p;
            // The reference keeps a plain pointer to the node. It stays valid when the caller
            // moves the unique_ptr into a tree or a parent, because the node itself does not move.
            m_parser.AddReference(
                std::make_unique<NonDefinedNode>(m_path, la(0).line, NonDefinedNode::FirstPrototype, node.get(), p));
            node->m_complete = 0;
        }
        return node;
    }
    if (!m_current) return nullptr;
    Tile& tile = m_current->tile();
    tile.QueuePrototype(p);
    // Prototypes take effect in the order written. In `x : later : known`, where `later` is still
    // undefined, `later` heads the queue, so `known` becomes a reference too although it could be
    // found now.
    if (tile.QueueHead() == p && m_parser.FindTileDefinition(p, kind, found) == DCL_OK)
        tile.ApplyPrototype(found->tile(), 2, &m_parser);
    else
        m_parser.AddReference(
            std::make_unique<NonDefinedNode>(m_path, la(0).line, NonDefinedNode::FurtherPrototype, m_current, p));
    return nullptr;
}

void Grammer::member_list()
{
    while (memberStart(la(0).kind)) member();
    if (la(0).kind != RCurly) {
        syntaxError(-1);
        recover(setMembers);
    }
}

void Grammer::member()
{
    if (la(0).kind == Colon) {
        inline_child();
        return;
    }
    child_ref();
    attribute_list();
}

// Counts the children put into a node that is complete and no container. An incomplete node is
// passed over, since its first prototype is not yet resolved and may still settle what it is. The
// report waits for closingChecks.
void Grammer::containerCheck()
{
    if (m_current && m_current->m_complete == 1 && m_current->tile().m_container == 0) {
        ++m_pendingContainers[m_current];
        m_parser.setLevel1();
    }
}

void Grammer::child_ref()
{
    const std::string name = la(0).text;
    consume();
    if (building() && m_current) {
        containerCheck();
        m_parser.charge(1);
        auto node = std::make_unique<TreeNode>();
        TreeNode* found = nullptr;
        if (m_parser.FindTileDefinition(name, Tree::PrototypeDefinition, found) == DCL_OK) {
            // The child is a copy of the definition's whole tree, so a change to it leaves the
            // definition and other uses alone.
            TreeNode::DeepCopy(*node, *found, 0, &m_parser);
        } else {
            m_parser.AddReference(
                std::make_unique<NonDefinedNode>(m_path, la(0).line, NonDefinedNode::Child, node.get(), name));
            node->tile().QueuePrototype(name);
            node->m_complete = 0;
        }
        m_current->AddChild(std::move(node));
    }
    // The semicolon is required even if no child was added. Attributes after it are read by member
    // and go to m_current, the enclosing node, not to the child.
    match(Semi, setChild);
}

void Grammer::inline_child()
{
    std::unique_ptr<TreeNode> child = prototype_ref(1);
    // The parent is kept on the call stack: while the child's body is read m_current is the child,
    // and it is set back after the closing brace.
    TreeNode* parent = m_current;
    bool pushed = false;
    if (child && building() && m_current) {
        containerCheck();
        TreeNode* made = child.get();
        m_current->AddChild(std::move(child));
        m_current = made;
        pushed = true;
    } else if (child) {
        // With no node to hold the child it is discarded, references first, because they point at
        // it.
        m_parser.DropReferencesTo(child.get());
        child.reset();
    }
    while (la(0).kind == Colon) prototype_ref(2);
    // m_depth counts the open bodies, the definition's included. inline_child and member_list call
    // each other once per level, so this bound keeps a deeply nested file from exhausting the
    // stack.
    if (la(0).kind == LCurly && m_depth >= MaxDepth) syntaxError(-1);
    match(LCurly, setMember);
    ++m_depth;
    attribute_list();
    member_list();
    match(RCurly, setMember);
    --m_depth;
    if (pushed) {
        closingChecks(m_current);
        m_current = parent;
    }
    // Settings written after the child's closing brace belong to the parent again.
    attribute_list();
}

void Grammer::attribute_list()
{
    auto endsFirst = [](int32_t k) { return isTileWord(k) || isContainerWord(k) || k == Colon || k == RCurly || k == Ident; };
    auto endsSecond = [](int32_t k) {
        return k == Eof || isTileWord(k) || isContainerWord(k) || isAttributeWord(k) || k == Colon || k == Semi ||
               k == RCurly || k == AtRateOf || k == Ident;
    };
    // An include directive inside a body is a failed decision, so ATRATEOF does not let the pair decide.
    auto fairFirst = [](int32_t k) {
        return k == Eof || isTileWord(k) || isContainerWord(k) || isAttributeWord(k) || k == Colon || k == Semi ||
               k == Equals || k == RCurly || k == Ident;
    };
    auto fairSecond = [](int32_t k) {
        return isTileWord(k) || isContainerWord(k) || isAttributeWord(k) || k == Colon || k == RCurly || k == Ident;
    };
    for (;;) {
        const int32_t k0 = la(0).kind, k1 = la(1).kind;
        // One token is not enough here: an identifier starts a setting in `foo = 1;` but names a
        // child in `foo;`. Only the following equals sign tells them apart.
        if ((isAttributeWord(k0) || k0 == Ident) && k1 == Equals) {
            attribute();
            match(Semi, setMember);
            continue;
        }
        // The list ends without error when the pair can begin a member or close the body; nothing
        // is consumed, and the caller's rule takes over.
        if (endsFirst(k0) && endsSecond(k1)) return;
        const std::string& text = la(0).text;
        if (!fairFirst(k0) || text.empty() || static_cast<unsigned char>(text[0]) >= 128) {
            syntaxError(-1);
        } else {
            // Unlike syntaxError, this branch raises nothing, so parsing goes on after the
            // recovery and can report further places.
            m_parser.setLoadFailed();
            m_lastReportAtEnd = false;
            const std::string message = dcl::formatString(4, {m_path, std::to_string(la(0).line), shownText()}) + "\n";
            if (fairSecond(k1)) {
                show(message);
            } else if (m_unreported.empty()) {
                // The recovery may report this place itself (a setting named by a tile word); when nothing
                // else is shown before the file ends (`;;`, `= 5;`), the failed load still says where.
                m_unreported = message;
            }
        }
        recover(setMember);
        return;
    }
}

void Grammer::attribute()
{
    const std::string name = la(0).text;
    consume();
    match(Equals, setAttribute);
    const int32_t k = la(0).kind;
    // The kind is stored as a digit text and the value as written: `width = 12;` gives name
    // "width", kind "1", value "12". Other tokens have no kind and are an error.
    const char* kind = k == IntLit ? "1" : k == RealLit ? "2" : k == StringLiteral ? "3"
                     : (k == Ident || isValueWord(k)) ? "4" : nullptr;
    if (!kind) {
        syntaxError(-1);
        recover(setAttribute);
        return;
    }
    const std::string value = la(0).text;
    consume();
    // The tokens are consumed before this test, so a failed load still moves forward through the
    // file.
    if (!building() || !m_current) return;
    m_parser.charge(1);
    m_current->tile().m_attributes.Add(TileAttributes(name, kind, value), 0, &m_parser);
    // The hint is held until the body closes, because BuildHint is given the whole tile and later
    // settings are not in it yet.
    if (isValueWord(k) && m_parser.catalogue().isRedundant(name, dclkind::Keyword, value))
        m_pendingValues[m_current].push_back(std::make_unique<TileAttributes>(name, kind, value));
}

// Runs when a body closes, for inline children before m_current returns to the parent. Both maps
// are keyed by the node's address, and entries are erased once reported so that none is reported
// again.
void Grammer::closingChecks(TreeNode* node)
{
    if (auto it = m_pendingValues.find(node); it != m_pendingValues.end()) {
        for (const auto& setting : it->second) AuditLevelProcessor::BuildHint(m_parser, m_definitionName, node->tile(), *setting);
        m_pendingValues.erase(it);
    }
    if (auto it = m_pendingContainers.find(node); it != m_pendingContainers.end()) {
        // One report is made per misplaced child. The key is read only now, so it is found even
        // when it is written after the children.
        for (int32_t i = 0; i < it->second; ++i)
            AuditLevelProcessor(m_parser, m_definitionName, node->tile().m_typeName, node->tile().m_attributes.text("key"))
                .Report(auditstr::LevelOne, auditstr::ChildOfLeaf, 1);
        m_pendingContainers.erase(it);
    }
}
