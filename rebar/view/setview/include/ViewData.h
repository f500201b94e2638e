// The records of one cut and one element of the view settings lists, items of a list owned by the page.
#pragma once

#include <cstdint>
#include <string>

#include "CSeznam.h"

// A text field that may be unset (null) as well as empty.
class OwnedText {
public:
    const char16_t* get() const { return m_set ? m_text.c_str() : nullptr; }
    // A null text leaves the field unchanged.
    void set(const char16_t* text)
    {
        if (!text) return;
        m_text = text;
        m_set = true;
    }

private:
    std::u16string m_text;
    bool m_set = false;
};

class CCutData : public CSeznam {
public:
    const char16_t* getName() const { return name.get(); }
    void setName(const char16_t* text) { name.set(text); }
    // Toggles `changed` on every change, so that a cut set back to its first state is unchanged.
    void setVisible(int32_t state)
    {
        if (visible == state) return;
        visible = state;
        changed = !changed;
    }

    int32_t sceneName = -1;  // the number of the cut's group in the preview scene, -1 for none
    int32_t visible = 0;
    bool changed = false;
    OwnedText name;
};

class CElementData : public CSeznam {
public:
    const char16_t* getName() const { return name.get(); }
    const char16_t* getConcreteClass() const { return concreteClass.get(); }
    void setName(const char16_t* text) { name.set(text); }
    void setConcreteClass(const char16_t* text) { concreteClass.set(text); }

    bool workOut = false;
    bool changed = false;
    bool nameChanged = false;
    bool visible = false;
    double count = 0;
    int32_t index = 0;  // the element's position in the formwork plug-in's element list
    OwnedText name;
    OwnedText concreteClass;
};
