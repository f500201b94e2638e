/*
 * Gives every on-screen tile its default behaviour and turns image tile colour texts into screen
 * colours. The operations at the front are fallbacks which a kind of control overrides where it
 * has more to offer; 5100 reports success and DCL_ERROR that the tile does not support the
 * request. Layout stores a rectangle in m_rect, and PlacementRectangle and Place derive the
 * control's box from it. An event goes through Raise, which picks the callback, to Deliver, which
 * builds the packet, makes the call and frees the packet. The colour functions stand apart from
 * the tiles and ask the host program only for colours they cannot settle themselves.
 */
#include "ScreenObject.h"

#include <algorithm>
#include <cctype>
#include <cstring>
#include <optional>
#include <vector>

#include "DclText.h"
#include "HostBinding.h"
#include "ListOfAttributes.h"
#include "Main.h"
#include "TileTree.h"
#include "sds.h"

namespace dclctl {

int32_t NextControlId()
{
    // A command carries its control's id in 16 bits, and LabelId is the labels': past 0xfffe the ids
    // start again at 1000, or a session's later dialogs would send their clicks to no control.
    static int32_t counter = 999;
    // With LabelId at 65535 the last id given is 65534: a counter at 65533 moves to 65534, and the
    // next call returns 1000. Ids can therefore repeat in a long session.
    counter = counter >= int32_t(LabelId) - 1 ? 1000 : counter + 1;
    return counter;
}

std::string windowText(HWND window)
{
    const int n = GetWindowTextLengthW(window);
    std::u16string text(size_t(std::max(n, 0)) + 1, u'\0');
    // The length asked for beforehand is only an upper bound, so the text is cut to the count
    // really copied; otherwise trailing null characters would stay in it.
    text.resize(size_t(std::max(GetWindowTextW(window, text.data(), n + 1), 0)));
    std::string out;
    // When the conversion fails, the loop below keeps only ASCII: each UTF-16 unit from 0x80 up
    // turns into '?', so a character outside the basic plane gives two.
    if (dcl::toAnsi(text.c_str(), out)) return out;
    // A character the code page cannot hold is shown as '?': the value stays readable.
    for (char16_t c : text) out += c < 0x80 ? char(c) : '?';
    return out;
}

void setWindowText(HWND window, const std::string& text) { SetWindowTextW(window, dcl::fromAnsi(text).c_str()); }

}  // namespace dclctl

ScreenObject::ScreenObject() = default;

ScreenObject::~ScreenObject()
{
    // The main state holds plain pointers to the tile whose list or image is being worked on.
    // Clearing them here keeps a later list or image call from reaching a deleted object.
    if (dclMain().m_listTile == this) dclMain().m_listTile = nullptr;
    if (dclMain().m_imageTile == this) dclMain().m_imageTile = nullptr;
}

int32_t ScreenObject::Spare(int32_t, int32_t, int32_t, int32_t, std::string& text)
{
    text.clear();
    return 5100;
}

int32_t ScreenObject::Reserved1() { return 5100; }
int32_t ScreenObject::Reserved2() { return 5100; }
int32_t ScreenObject::GetListItem(std::string&, int32_t) { return DCL_ERROR; }

int32_t ScreenObject::ValueCopy(std::string& text, int32_t& length)
{
    text = m_identity.m_text;
    length = int32_t(text.size());
    return 5100;
}

int32_t ScreenObject::AddListItem(std::string& text)
{
    text.clear();
    return DCL_ERROR;
}

int32_t ScreenObject::ClientData(void* data)
{
    m_clientData = data;
    return 5100;
}

int32_t ScreenObject::Action(DclCallback callback)
{
    // A null callback leaves the tile's own action as it was.
    if (callback) m_action = callback;
    m_inheritedAction = 0;
    if (TreeNode* n = node())
        for (const auto& child : n->children()) {
            ScreenObject* o = child->tile().screenObject();
            // Only direct children are reached, and one that already has an action, its own or
            // inherited earlier, keeps it. The mark set below tells an action handed down from one
            // set on the tile itself.
            if (o && !o->m_action) {
                o->m_action = callback;
                o->m_inheritedAction = 1;
            }
        }
    return 5100;
}

int32_t ScreenObject::SetValue(const std::string&, const std::string& value)
{
    m_value = value;
    return 5100;
}

int32_t ScreenObject::GetAttribute(const std::string& name, std::string& text, int32_t)
{
    if (!m_attributes) return DCL_ERROR;
    for (const TileAttributes& r : m_attributes->records()) {
        // The first record of that name wins; the length argument is not used, so the text is
        // never cut here.
        if (r.m_name == name) {
            text = ValueText(r);
            return 5100;
        }
        if (name == "is_enabled") text = "true";
    }
    return DCL_ERROR;
}

int32_t ScreenObject::GetValue(std::string&, int32_t) { return 1; }
int32_t ScreenObject::Mode(int32_t) { return DCL_ERROR; }

int32_t ScreenObject::Dimensions(int32_t& width, int32_t& height)
{
    const RECT r = PlacementRectangle();
    // The results are the greatest coordinates inside the tile, not its size: a box 100 wide
    // answers 99. The rectangle comes from a virtual call, so a kind that overrides
    // PlacementRectangle changes this answer too.
    width = r.right - r.left - 1;
    height = r.bottom - r.top - 1;
    return 5100;
}

CWnd* ScreenObject::Window() { return nullptr; }

RECT ScreenObject::PlacementRectangle()
{
    // The control fills its tile rectangle unless the width or height is fixed; then the
    // attribute's size is taken, with a negative one counted as 0.
    int32_t w = m_rect.right - m_rect.left, h = m_rect.bottom - m_rect.top;
    if (m_attributes) {
        if (m_attributes->fixedWidth() == 1) w = std::max(m_attributes->width(), 0);
        if (m_attributes->fixedHeight() == 1) h = std::max(m_attributes->height(), 0);
    }
    return Place(w, h);
}

RECT ScreenObject::Place(int32_t w, int32_t h) const
{
    const int32_t align = m_attributes ? m_attributes->alignment() : dclalign::Other;
    int32_t dx = 0, dy = 0;
    // The alignment works across the parent's layout and m_position (1 start, 2 middle, 3 end)
    // along it. With m_rect from 10 to 110 and a box 40 wide, the left edge is 10 at the start, 60
    // - 20 = 40 centred and 70 at the end.
    if (m_parentLayout != dclctl::Horizontal) {
        dx = align == dclalign::Right      ? m_rect.right - w
             : align == dclalign::Centered ? (m_rect.left + m_rect.right) / 2 - w / 2
                                           : m_rect.left;
        switch (m_position) {
        case 1: dy = m_rect.top; break;
        case 2: dy = (m_rect.top + m_rect.bottom) / 2 - h / 2; break;
        case 3: dy = m_rect.bottom - h; break;
        // Any other position code, including the initial 0, gives a box at the origin, outside the
        // reckoning with m_rect.
        default: return RECT{0, 0, w, h};
        }
    } else {
        switch (m_position) {
        case 1: dx = m_rect.left; break;
        case 2: dx = (m_rect.left + m_rect.right) / 2 - w / 2; break;
        case 3: dx = m_rect.right - w; break;
        default: return RECT{0, 0, w, h};
        }
        // An alignment of Other means centred in a horizontal parent, whereas in the other branch
        // it falls to the left edge.
        dy = align == dclalign::Centered || align == dclalign::Other ? (m_rect.top + m_rect.bottom) / 2 - h / 2
             : align == dclalign::Bottom                             ? m_rect.bottom - h
                                                                     : m_rect.top;
    }
    return RECT{dx, dy, dx + w, dy + h};
}

int32_t ScreenObject::Focus() { return DCL_ERROR; }

int32_t ScreenObject::SetTileRectangle(int32_t x, int32_t y, int32_t width, int32_t height)
{
    m_rect = RECT{x, y, x + width, y + height};
    return 5100;
}

std::string ScreenObject::LabelWithMnemonic() const
{
    if (!m_attributes) return {};
    std::string label = m_attributes->label();
    if (!m_attributes->isNotFalse("is_tab_stop")) return label;
    std::string mnemonic = m_attributes->text("mnemonic");
    // Leading blanks are dropped; for an all-blank text the search gives npos, and the minimum
    // turns that into erasing everything.
    mnemonic.erase(0, std::min(mnemonic.find_first_not_of(" \t\r\n"), mnemonic.size()));
    if (mnemonic.empty() || label.empty()) return label;
    // Only the mnemonic's first character counts, and case matters: "Save As" with "A" becomes
    // "Save &As", passing over the small a. A character not in the label leaves it unmarked.
    const size_t at = label.find(mnemonic[0]);
    if (at != std::string::npos) label.insert(at, 1, '&');
    return label;
}

DclCallbackPacket* ScreenObject::MakeCallbackPacket()
{
    auto* packet = new DclCallbackPacket{};
    packet->clientData = m_clientData;
    // The handle is a separate heap cell holding the ScreenObject address. The control classes
    // have several bases, so the pointer read from it must be cast back to ScreenObject*, not
    // straight to a derived class.
    packet->tile = new void*(this);
    packet->reason = -1;
    const RECT r = PlacementRectangle();
    packet->x = r.left;
    packet->y = r.top;
    return packet;
}

void ScreenObject::FreeCallbackPacket(DclCallbackPacket* packet)
{
    if (!packet) return;
    // This frees the handle cell, not the tile it points to. The client data and the dialog cell
    // are borrowed and stay untouched.
    delete packet->tile;
    delete[] packet->value;
    delete packet;
}

std::string ScreenObject::ValueText(const TileAttributes& record) { return record.m_value; }

TreeNode* ScreenObject::node() const
{
    // Null until the attributes are set and have an owner, so callers must test the result.
    return m_attributes && m_attributes->m_owner ? m_attributes->m_owner->m_owner : nullptr;
}

Dialog* ScreenObject::dialog() const
{
    TreeNode* n = node();
    if (!n) return nullptr;
    while (n->parent()) n = n->parent();
    // The cast also gives null when the root has no screen object or holds one that is not a
    // Dialog.
    return dynamic_cast<Dialog*>(n->tile().screenObject());
}

void ScreenObject::Deliver(DclCallback callback, int32_t reason, const std::string& value, const POINT* point)
{
    Dialog* d = dialog();
    if (!callback || !d) return;
    // Starting from null lets the handler below free the packet whether or not it was made.
    DclCallbackPacket* packet = nullptr;
    try {
        packet = MakeCallbackPacket();
        packet->dialog = d->m_cell;
        packet->reason = reason;
        const std::u16string text = dcl::fromAnsi(value);
        packet->value = new char16_t[text.size() + 1];
        std::memcpy(packet->value, text.c_str(), (text.size() + 1) * sizeof(char16_t));
        if (point) {
            packet->x = point->x;
            packet->y = point->y;
        }
    } catch (...) {
        // A failed allocation drops the event.
        FreeCallbackPacket(packet);
        return;
    }
    // An exception from the callback stops here, so the packet is still freed and nothing is
    // thrown into the window procedure. The callback must copy whatever it wants to keep from the
    // packet.
    try {
        callback(packet);
    } catch (...) {
    }
    FreeCallbackPacket(packet);
}

void ScreenObject::Raise(int32_t reason, const std::string& value, const POINT* point)
{
    Dialog* d = dialog();
    // Events that controls send while the dialog is being set up or closed are dropped here;
    // Deliver itself does not look at m_running.
    if (!d || !d->m_running) return;
    Deliver(m_action ? m_action : d->m_defaultCallback, reason, value, point);
}

void ScreenObject::MakeFont(bool fixedWidth)
{
    // The font is made once per tile, so a later call with another fixedWidth changes nothing.
    // CreatePointFont takes tenths of a point, hence 80.
    if (m_font.m_hObject) return;
    const std::u16string face = dcl::fromAnsi(dcl::loadString(fixedWidth ? 61222 : 61221));
    m_font.CreatePointFont(80, face.c_str());
}

// ---------------------------------------------------------------- colours of image tiles

namespace dclctl {
namespace {

using GetVar = int32_t (*)(const char16_t*, sds_resbuf*);
using ColourIndex = int32_t (*)(int32_t);

// The host's colour functions, looked up at each use; a host lacking one maps as a host program whose
// module cannot be found.
struct HostColours {
    GetVar getVar = reinterpret_cast<GetVar>(dclhost::programFunction("sds_getvar"));
    ColourIndex colourIndex = reinterpret_cast<ColourIndex>(dclhost::programFunction("sds_getColorIndex"));
    ColourIndex rgb = reinterpret_cast<ColourIndex>(dclhost::programFunction("sds_getrgbvalue"));
    // Must be true before background() is called, as that uses two of the pointers untested.
    bool complete() const { return getVar && colourIndex && rgb; }
    // The host's background colour index (0 when the variable cannot be read).
    int32_t background() const
    {
        sds_resbuf value{};
        if (getVar(u"BKGCOLOR", &value) != 5100) return 0;
        return colourIndex(value.resval.rlong);
    }
};

// The two tables run in parallel, and the place is the colour number. COLORREF keeps red in the
// low byte, so red, number 1, is 0x0000FF.
const char* const kNames[] = {"black", "red", "yellow", "green", "cyan", "blue", "magenta", "white"};
const COLORREF kColours[] = {0x000000, 0x0000FF, 0x00FFFF, 0x00FF00, 0xFFFF00, 0xFF0000, 0xFF00FF, 0xFFFFFF};

// The colour number of a text: a name or digits; -1 when it is neither.
bool numberOf(const std::string& text, int64_t& number)
{
    for (int i = 0; i < 8; ++i)
        if (text == kNames[i]) {
            number = i;
            return true;
        }
    size_t i = text.find_first_not_of(" \t");
    if (i == std::string::npos) return false;
    bool negative = false;
    if (text[i] == '-' || text[i] == '+') negative = text[i++] == '-';
    if (i >= text.size() || !std::isdigit(static_cast<unsigned char>(text[i]))) return false;
    int64_t v = 0;
    // Capping at 2^40 after each digit keeps the next multiplication by ten within 64 bits however
    // long the text is. Reading stops at the first non-digit, so "12abc" gives 12.
    for (; i < text.size() && std::isdigit(static_cast<unsigned char>(text[i])); ++i) v = std::min<int64_t>(v * 10 + (text[i] - '0'), 1LL << 40);
    number = negative ? -v : v;
    return true;
}

bool dialogColour(const std::string& colour, HDC dc, COLORREF& out)
{
    if (colour == "dialog_line") {
        out = 0x000000;  // the pen a window's context starts with
        return true;
    }
    if (colour == "dialog_foreground") {
        // SetTextColor returns the colour it replaces, so setting black reads the current one, and
        // the second call puts it back. Without that call the dialog's context would stay changed.
        out = dc ? SetTextColor(dc, 0) : 0;
        if (dc) SetTextColor(dc, out);
        return true;
    }
    if (colour == "dialog_background") {
        out = dc ? SetBkColor(dc, 0xFFFFFF) : 0xFFFFFF;
        if (dc) SetBkColor(dc, out);
        return true;
    }
    return false;
}

}  // namespace

COLORREF normalColour(const std::string& colour, HDC dc)
{
    COLORREF out = 0;
    if (dialogColour(colour, dc, out)) return out;
    // The host's functions are looked up only for colours that need them: a line in one of the eight
    // basic colours costs no search of the program's module.
    std::optional<HostColours> looked;
    auto host = [&]() -> const HostColours& {
        if (!looked) looked.emplace();
        return *looked;
    };
    auto backgroundComplement = [&](int32_t index) -> COLORREF {
        // Each channel is inverted: a host value of 0x0000FF gives 0xFFFF00. The mask drops any
        // bits above the 24 of the colour first.
        return 0xFFFFFF - (COLORREF(host().rgb(index)) & 0xFFFFFF);
    };
    int64_t n = 0;
    if (colour == "graphics_background" || (numberOf(colour, n) && n == -2)) {
        if (!host().complete()) return 0x000000;
        int32_t index = host().background();
        if (index == 256) return COLORREF(host().rgb(256)) & 0xFFFFFF;
        return backgroundComplement(index == 0 ? 7 : index);
    }
    if (!numberOf(colour, n) || n < 0) return 0xFFFFFF;
    // Basic colours return before the comparison with the background, so they are shown as they
    // are even when they match it.
    if (n <= 7) return kColours[n];
    if (n == 256) return 0x000000;
    if (!host().complete()) return 0xFFFFFF;
    const int32_t background = host().background();
    // From here n is 8 or more and not 256. Numbers above 256, and one equal to the background
    // index, take the background's complement; the rest, 8 to 255, go to the host, so the
    // narrowing cast loses nothing.
    if (n > 256) return backgroundComplement(background);
    if (n == background) return backgroundComplement(background);
    return COLORREF(host().rgb(int32_t(n))) & 0xFFFFFF;
}

COLORREF highlightedColour(const std::string& colour, HDC dc)
{
    COLORREF out = 0;
    if (dialogColour(colour, dc, out)) return out;
    if (colour == "graphics_background") return 0xFFFFFF;
    int64_t n = 0;
    if (!numberOf(colour, n) || n == 0) return 0x000000;
    // Colours 1 to 7 are inverted, so red 0x0000FF is highlighted as cyan 0xFFFF00; 0 has already
    // been answered with black.
    if (n >= 0 && n <= 7) return 0xFFFFFF - kColours[n];
    const HostColours host;
    // Only the rgb function is needed here, so the other two may be absent. numberOf can return
    // values up to 2^40, and the range test keeps the cast from turning one into an unrelated
    // index.
    if (!host.rgb || n < INT32_MIN || n > INT32_MAX) return 0x000000;
    return COLORREF(host.rgb(int32_t(n))) & 0xFFFFFF;
}

}  // namespace dclctl
