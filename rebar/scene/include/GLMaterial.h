// Materials, the material library and lights.
//
// Entities name their colours by index into their scene's GLMatLib: they select an index and apply it as
// the current colour (unlit passes) or as the lighting material (shaded pass); the library skips the
// OpenGL calls when the selected material was already sent the same way.
#pragma once

#include "GLMath.h"
#include "GLObject.h"

class GLTexture : public GLObject {
    GL_DECLARE_CLASS(GLTexture)
    GLTexture() = default;
    // The record is empty.
    virtual bool write(GLOstream&) { return true; }
    virtual bool read(GLIstream&) { return true; }
};

// Stream record: diffuse, ambient, specular, emission (four floats each), shininess (float), a flag byte
// (1: a texture record follows), then the texture's record: 69 bytes without the texture.
class GLMaterial : public GLObject {
    GL_DECLARE_CLASS(GLMaterial)
    GLMaterial() = default;
    explicit GLMaterial(const float diffuse[4]);
    // Takes over the texture.
    GLMaterial(const float diffuse[4], const float ambient[4], const float specular[4], const float emission[4],
               float shininess, GLTexture* texture);
    GLMaterial(const GLMaterial& o);
    GLMaterial& operator=(const GLMaterial& o);
    ~GLMaterial() override;

    virtual bool write(GLOstream& out);
    virtual bool read(GLIstream& in);

    void applyAsColor() const;
    void applyAsLight(int32_t number) const;
    void applyAsMaterial(uint32_t face) const;

    float diffuse[4] = {0.8f, 0.8f, 0.8f, 1.0f};
    float ambient[4] = {0.2f, 0.2f, 0.2f, 1.0f};
    float specular[4] = {0.1f, 0.1f, 0.1f, 1.0f};
    float emission[4] = {0.0f, 0.0f, 0.0f, 1.0f};
    float shininess = 0.0f;
    GLTexture* texture = nullptr;
};

class GLMatLib : public GLObject {
    GL_DECLARE_CLASS(GLMatLib)
    GLMatLib() = default;
    GLMatLib(const GLMatLib&) = delete;
    GLMatLib& operator=(const GLMatLib&) = delete;
    ~GLMatLib() override;

    // Takes the material over; 0 for null, else the new count.
    uint32_t add(GLMaterial* material);
    GLMaterial* getMaterial(int32_t index) const;
    uint32_t getCount() const { return materialList ? materialList->getCount() : 0; }
    void select(int32_t index);
    int32_t getSelected() const { return current; }
    void applyColor();
    void applyMaterial(uint32_t face);
    void applyLight(int32_t number);
    void reset();
    // Appends the standard materials of "GLOBJECT.GLR" (resource 107 of type "Binary"): false when the
    // resource is missing or too short for its count; GLException 1005 when the library does not load.
    bool loadFromResource();
    // The same from the resource's bytes: a count, two unused integers, then count RGBA float records.
    bool loadFromData(const void* data, uint64_t size);

private:
    GLMaterial* selected() const;

    GLObjectArray* materialList = nullptr;
    int32_t current = -1;
    bool colorApplied = false;
    bool materialApplied = false;
    bool lightApplied = false;
};

// Stream record of every light: number (4 bytes), fixedInScene (1 byte).
class GLLight : public GLObject {
    GL_DECLARE_ABSTRACT_CLASS(GLLight)
    explicit GLLight(int32_t number = -1) : number(number) {}

    virtual void applyPosition() = 0;
    virtual void applyParameters() = 0;
    // Both transfer the five bytes and answer false.
    virtual bool write(GLOstream& out);
    virtual bool read(GLIstream& in);

    void setEnabled(bool on);
    bool isEnabled() const { return enabled; }
    void setMaterial(const GLMaterial& m);
    void getMaterial(GLMaterial& out) const { out = material; }
    void setFixedInScene(bool fixed) { fixedInScene = fixed; }
    bool isFixedInScene() const { return fixedInScene; }
    int32_t getNumber() const { return number; }
    bool areParametersApplied() const { return parametersApplied; }

protected:
    int32_t number = -1;
    bool fixedInScene = true;
    bool parametersApplied = false;
    bool enabled = true;
    GLMaterial material;
};

class GLOmniLight : public GLLight {
    GL_DECLARE_CLASS(GLOmniLight)
    explicit GLOmniLight(int32_t number = -1) : GLLight(number) {}
    void applyPosition() override;
    void applyParameters() override;

    void setPosition(const GLVector& p) { position = p; }
    void getPosition(GLVector& out) const { out = position; }
    void setDirectional(bool on) { directional = on; }
    bool isDirectional() const { return directional; }

protected:
    GLVector position;
    bool directional = false;
    float spotExponent = 0.0f;
};

class GLDirectionLight : public GLOmniLight {
    GL_DECLARE_CLASS(GLDirectionLight)
    explicit GLDirectionLight(int32_t number = -1) : GLOmniLight(number) { directional = true; }
    void applyPosition() override;
    void applyParameters() override;

    void setSpotDirection(const GLVector& d) { spotDirection = d; }
    void getSpotDirection(GLVector& out) const { out = spotDirection; }
    void setSpotCutoff(float degrees) { spotCutoff = degrees; }
    void getSpotCutoff(float& out) const { out = spotCutoff; }
    void setSpotExponent(float e) { spotExponent = e; }
    void getSpotExponent(float& out) const { out = spotExponent; }

private:
    GLVector spotDirection;
    float spotCutoff = 180.0f;
};
