#include "YlSDocument.h"

namespace {

struct ViewKey {
    int32_t view;
    bool variant;
    int32_t text;
};
// In the order the views are created and searched.
const ViewKey kViews[] = {{0, false, 324}, {2, false, 325}, {2, true, 329}, {4, true, 327},
                          {1, false, 326}, {1, true, 330},  {3, true, 328}};

}  // namespace

YlSDocument::YlSDocument()
{
    m_root = new YlSHandleMobrel(this);
    for (const ViewKey& key : kViews) m_viewHandles.push_back(new YlSHandleView(this, key.view, key.variant));
}

YlSDocument::~YlSDocument()
{
    delete m_root;
    m_root = nullptr;
    for (YlSHandleView* view : m_viewHandles) delete view;
    m_viewHandles.clear();
    m_profileDb.close();
}

YlSHandleView* YlSDocument::findViewHandleByKey(int32_t view, bool variant) const
{
    for (YlSHandleView* handle : m_viewHandles)
        if (handle->view == view && handle->variant == variant) return handle;
    return nullptr;
}
