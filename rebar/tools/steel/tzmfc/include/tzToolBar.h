// A toolbar built from a list of button objects (normal, separator, drop-down with a radio menu), with its
// own image list of icons from the current resource module, tooltips answered by the buttons, and
// callbacks its owner registers for the commands of controls placed on it.
#pragma once

#include <memory>
#include <string>
#include <vector>

#include "ui/afx.h"

namespace tzMFC {

class tzNoCopy {
protected:
    tzNoCopy() = default;
    ~tzNoCopy() = default;

public:
    tzNoCopy(const tzNoCopy&) = delete;
    tzNoCopy& operator=(const tzNoCopy&) = delete;
};

// A tooltip from a text, or from a string resource when the value is below 0x10000.
std::u16string tooltipText(const char16_t* textOrId);

class tzToolBar : public CToolBar {
    DECLARE_DYNAMIC(tzToolBar)
public:
    class button : tzNoCopy {
    public:
        virtual int kind() const = 0;  // 0 normal, 1 separator, 2 drop-down
        virtual bool handlesCommand(UINT id) const = 0;
        virtual ~button() = default;
    };
    class buttonNormal : public button {
    public:
        buttonNormal(UINT command, UINT style, UINT check, const char16_t* tooltip, UINT icon)
            : m_command(command), m_style(style), m_check(check), m_tooltip(tooltipText(tooltip)), m_icon(icon) {}
        int kind() const override { return 0; }
        bool handlesCommand(UINT id) const override { return id == m_command; }

        int m_image = -1;  // -1 not loaded yet, -2 loading failed
        UINT m_command;
        UINT m_style;  // toolbar button style bits; 2 a check button
        UINT m_check;
        std::u16string m_tooltip;
        UINT m_icon;
    };
    class buttonSeparator : public button {
    public:
        explicit buttonSeparator(int width) : m_width(width) {}
        int kind() const override { return 1; }
        bool handlesCommand(UINT) const override { return false; }
        int m_width;
    };
    class buttonDropDown : public button {
    public:
        // The items end with null; a selected index past them selects the first.
        buttonDropDown(bool menuAtLeft, size_t selected, buttonNormal* first, ...);
        int kind() const override { return 2; }
        bool handlesCommand(UINT id) const override { return id == m_command; }

        std::vector<std::unique_ptr<buttonNormal>> m_items;
        size_t m_selected = 0;
        UINT m_command = 0;
        bool m_menuAtLeft = false;
        bool m_imagesInMenu = false;
        bool m_explicitCommand = false;  // else the toolbar gives it a command
        UINT m_style = 0x80;
        UINT m_check = 0;
        std::u16string m_tooltip;
    };
    // Owns its buttons and the list chained after it.
    struct buttonList {
        std::vector<std::unique_ptr<button>> buttons;
        std::unique_ptr<buttonList> next;
    };
    // (user object, the message's word parameter, its long parameter, the entry's index) → the result of the
    // toolbar's command handling.
    using CommandFunction = BOOL (*)(void* user, WPARAM wParam, LPARAM lParam, size_t index);

    tzToolBar() = default;
    ~tzToolBar() override;

    // Makes the window and its buttons; takes the list over in every case. False when the toolbar has a
    // window already or it cannot be made, and then nothing is left behind.
    bool createButtons(CFrameWnd* owner, DWORD style, DWORD extraStyle, UINT id, buttonList* list, CSize iconSize);
    void addCommandCallback(UINT command, void* user, CommandFunction function);
    // The style and, when the item is one of its items, the selected item of the drop-down at that index.
    void setDropDownState(int index, size_t selected, UINT style);
    // The image of the icon resource, loaded once into the image list; -1 when there is none.
    int iconIndex(UINT icon, int& cached);

    buttonList* activeList() const { return m_active; }
    CImageList& images() { return m_images; }
    CSize iconSize() const { return m_iconSize; }

protected:
    BOOL OnCommand(WPARAM wParam, LPARAM lParam) override;
    void OnDropDown(NMHDR* header, LRESULT* result);
    void OnToolTipText(UINT id, NMHDR* header, LRESULT* result);
    void OnMeasureItem(int id, LPMEASUREITEMSTRUCT measure);
    void OnDrawItem(int id, LPDRAWITEMSTRUCT draw);
    void refreshDropDown(int index, buttonDropDown& dropDown);
    button* buttonFor(UINT command) const;
    DECLARE_MESSAGE_MAP()

    CSize m_iconSize{16, 15};
    CImageList m_images;
    buttonList* m_active = nullptr;
    std::unique_ptr<buttonList> m_owned;
    struct Callback {
        UINT command;
        void* user;
        CommandFunction function;
    };
    std::vector<std::unique_ptr<Callback>> m_callbacks;
};

}  // namespace tzMFC
