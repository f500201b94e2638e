// Mesh settings (no fields of their own) and mesh drawing settings.
#pragma once

#include "TZData.h"

// Declares no fields of its own, yet overrides save and load: TZDataConcrete calls them in its
// fixed sequence, between the bar settings and the bar drawing settings.
class TZDataNet : public TZData {
public:
    TZDataNet() = default;
    ~TZDataNet() override;

    bool save(TZFiler& filer) const override;
    bool load(TZFiler& filer) override;
    const char16_t* className() const override { return u"TZDataNet"; }
};

// Owns its four texts through raw pointers, while the integers are plain values open to the
// caller.
class TZDataNetDraw : public TZData {
public:
    TZDataNetDraw();
    ~TZDataNetDraw() override;

    bool save(TZFiler& filer) const override;
    bool load(TZFiler& filer) override;
    const char16_t* className() const override { return u"TZDataNetDraw"; }
    // Use this to copy the settings: each text buffer must have one owner, and a member-wise copy
    // would put the same pointer into two objects.
    TZDataNetDraw& copyFrom(const TZDataNetDraw& other);
    void freeTexts();

    // The getters lend the inner pointer; it is good only until that text is next set or freed.
    const char16_t* getNetInCutLineType() const { return NetInCutLineType; }
    const char16_t* getBinderNetInCutLineType() const { return BinderNetInCutLineType; }
    const char16_t* getNetInCutMask() const { return NetInCutMask; }
    const char16_t* getBinderNetInCutMask() const { return BinderNetInCutMask; }
    // assignText stores a copy, so the caller keeps its own text; passing null clears the member.
    void setNetInCutLineType(const char16_t* text) { assignText(NetInCutLineType, text); }
    void setBinderNetInCutLineType(const char16_t* text) { assignText(BinderNetInCutLineType, text); }
    void setNetInCutMask(const char16_t* text) { assignText(NetInCutMask, text); }
    void setBinderNetInCutMask(const char16_t* text) { assignText(BinderNetInCutMask, text); }

private:
    char16_t* NetInCutLineType = nullptr;
    char16_t* BinderNetInCutLineType = nullptr;
    char16_t* NetInCutMask = nullptr;
    char16_t* BinderNetInCutMask = nullptr;

public:
    int32_t NetDraw = 0;
    int32_t NetDrawInView = 0;
    int32_t NetRowDrawInView = 0;
    int32_t NetDrawInCut = 0;
    int32_t BinderNetDraw = 0;
    int32_t BinderNetDrawInView = 0;
    int32_t BinderNetRowDrawInView = 0;
    int32_t BinderNetDrawInCut = 0;
};
