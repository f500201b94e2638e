// The OpenGL previews of the edit dialogs and the factory that fills them. A preview registers itself as
// the one being filled, asks the edit plug-in to describe the bar (its points through a callback of this
// library) and gets the objects around the bar from the viewer bridge, which calls newGLObj of this
// library. Everything runs on the host's main thread and fills never nest, so at most one preview is
// registered at a time.
#pragma once

#include <cstdarg>
#include <cstdint>
#include <vector>

#include "COpenGLBtn.h"

class GLArrow;

// The end anchor dialog's preview: the bar's polyline and an arrow at each anchored end, which a click turns
// round.
class CAnchorGL : public COpenGLBtn {
public:
    CAnchorGL() : COpenGLBtn(false, false) {}

    // The bar angles (the arrows' directions) and the stored angles (in the bar's plane) both take the pair.
    void setAngles(double start, double end);
    // The stored angles, each turned by pi when its arrow was turned.
    void getAngles(double& start, double& end);
    // The scene emptied and filled anew by the edit plug-in; false when the plug-in cannot be bound, the bar
    // cannot be read or the call throws.
    bool loadBar(void* objectId);
    // The first point starts the polyline after a pick marker of -1 (the bar itself answers no pick);
    // every further point adds a line from the last one. False without a scene or when a line cannot be made.
    bool addPoint(const GLVector& point);
    // 0 no arrow, 1 the start arrow, 2 the end arrow, 3 both; the arrows are built on first need.
    void showArrows(int32_t mode);
    void setLocked(bool on) { locked = on; }
    // The camera to the view axes and the extents, without repainting.
    void fitView();

    const GLVector& startPoint() const { return first; }
    const GLVector& lastPoint() const { return last; }
    GLArrow* startArrowEntity() const { return startArrow; }
    GLArrow* endArrowEntity() const { return endArrow; }

protected:
    afx_msg void OnLButtonDown(UINT flags, CPoint point);
    afx_msg void OnLButtonDblClk(UINT flags, CPoint point) { OnLButtonDown(flags, point); }
    DECLARE_MESSAGE_MAP()

    bool started = false;
    bool locked = false;
    GLVector first, last;
    double barStart = 0, barEnd = 0;
    double storedStart = 0, storedEnd = 0;
    GLArrow* startArrow = nullptr;
    GLArrow* endArrow = nullptr;
};

// What the vertex preview tells its dialog (through the dialog's PreTranslateMessage) when a bend was clicked.
constexpr UINT kMsgVertexPicked = 0x80C8;

// The vertex dialog's preview: the bar's polyline with a pickable marker on each bend.
class CChangeVertexGL : public COpenGLBtn {
public:
    CChangeVertexGL() : COpenGLBtn(false, false) {}

    // The scene emptied and filled anew by the edit plug-in, then centred; false when the plug-in cannot be
    // bound, the bar cannot be read or the call throws.
    bool buildPreview(void* objectId);
    // As CAnchorGL::addPoint; a point with the vertex flag is a bend and is kept in `vertices()`.
    void addPreviewPoint(const GLVector& point, uint8_t vertex);
    // Marker i (pick name i) on bend i.
    void addVertexMarkers();
    void fitView();
    uint32_t getSelectedVertex() const { return selectedVertex; }
    // On: the selected bend is highlighted and clicks select; off: nothing is highlighted, clicks are ignored.
    void setVertexPicking(bool on);

    const std::vector<GLVector>& vertices() const { return vertexPoints; }

protected:
    afx_msg void OnLButtonDown(UINT flags, CPoint point);
    afx_msg void OnLButtonDblClk(UINT flags, CPoint point) { OnLButtonDown(flags, point); }
    DECLARE_MESSAGE_MAP()

    uint32_t selectedVertex = 0;
    bool started = false;
    bool picking = true;
    GLVector last;
    std::vector<GLVector> vertexPoints;
};

// The preview being filled, null outside a fill.
extern CAnchorGL* currentAnchorPreview;
extern CChangeVertexGL* currentVertexPreview;

// The point callbacks handed to the edit plug-in's EditBarPreview: each forwards to its preview being
// filled and does nothing otherwise. The anchor preview ignores the vertex flag.
extern "C" void AnchorPreviewPoint(const double* point, int32_t vertex);
extern "C" void VertexPreviewPoint(const double* point, int32_t vertex);

// newGLObj's work: one request of the viewer bridge (kind first, then its arguments) into the preview being
// filled. A request with a null address or a negative count, or one of an unknown kind, builds nothing;
// without a preview being filled the entity is discarded. Nothing is thrown.
void AddPreviewObject(int32_t kind, va_list& args);
// The same with the arguments as newGLObj takes them.
void AddPreviewObjects(int32_t kind, ...);
