#include "PvRenderDialog.h"

#include <algorithm>
#include <cmath>
#include <memory>
#include <new>

#include "DbAbstractViewportData.h"
#include "DbBlockTableRecord.h"
#include "DbCommandContext.h"
#include "DbDatabase.h"
#include "DbLayout.h"
#include "DbLight.h"
#include "DbSymbolTable.h"
#include "Gs.h"
#include "OrvaCommon.h"
#include "OrvaInterfaces.h"
#include "OvView.h"
#include "PvDialogText.h"
#include "PvRender.h"
#include "render/Camera.h"
#include "render/Light.h"
#include "render/Sampler.h"
#include "render/Scene.h"
#include "render/SceneCapture.h"
#include "sds.h"
#include "ui/afxdlgs.h"
#include "win/msgbox.h"
#include "win/path.h"
#include "win/process.h"
#include "win/text.h"

namespace {

constexpr double kPi = 3.14159265358979323846;
constexpr int64_t kMaxSide = 16384;

OdGePoint3d pointVar(const char16_t* name) {
  sds_resbuf rb{};
  if (sds_getvar(name, &rb) != RTNORM) return OdGePoint3d();
  return OdGePoint3d(rb.resval.rpoint[0], rb.resval.rpoint[1], rb.resval.rpoint[2]);
}

int shortVar(const char16_t* name) {
  sds_resbuf rb{};
  if (sds_getvar(name, &rb) != RTNORM) return 0;
  return rb.resval.rint;
}

OdGePoint3d singlePrecision(const OdGePoint3d& p) {
  return OdGePoint3d(static_cast<float>(p.x), static_cast<float>(p.y), static_cast<float>(p.z));
}

// Model space: the active viewport record's; a layout's floating viewport: the graphics view's that shows it.
OdGeVector3d viewUpVector(OdDbDatabase* db) {
  if (db->getTILEMODE()) {
    OdDbSymbolTablePtr viewports = db->getViewportTableId().safeOpenObject();
    OdDbObjectPtr active = viewports->getAt(OdString(u"*Active")).safeOpenObject();
    OdDbAbstractViewportDataPtr data = OdDbAbstractViewportData::cast(active);
    if (data.isNull()) throw OdError_NotThatKindOfClass();
    return data->upVector(active);
  }
  OdDbBlockTableRecordPtr paper = db->getActiveLayoutBTRId().safeOpenObject();
  OdDbLayoutPtr layout = paper->getLayoutId().safeOpenObject();
  OdDbObjectPtr viewport = layout->activeViewportId().safeOpenObject();
  OdDbAbstractViewportDataPtr data = OdDbAbstractViewportData::cast(viewport);
  if (data.isNull()) throw OdError_NotThatKindOfClass();
  OdGsView* view = data->gsView(viewport);
  if (!view) throw OdError(eNullObjectId);
  return view->upVector();
}

}  // namespace

BEGIN_MESSAGE_MAP(PvRenderDialog, CDialog)
  ON_BN_CLICKED(1002, OnRender)
  ON_BN_CLICKED(1018, OnSaveImage)
  ON_WM_MBUTTONDOWN()
  ON_WM_MOUSEMOVE()
  ON_WM_MBUTTONUP()
  ON_WM_MOUSEWHEEL()
END_MESSAGE_MAP()

PvRenderDialog::PvRenderDialog(OdEdCommandContext* commandContext, CWnd* parent)
    : CDialog(IDD, parent), context(commandContext), hostContext(dynamic_cast<OrvaEdCommandContext*>(commandContext)) {}

PvRenderDialog::~PvRenderDialog() = default;

OdDbDatabase* PvRenderDialog::database() const {
  OdDbCommandContext* dbContext = dynamic_cast<OdDbCommandContext*>(context);
  return dbContext ? dbContext->database() : nullptr;
}

void PvRenderDialog::DoDataExchange(CDataExchange* dx) {
  CDialog::DoDataExchange(dx);
  DDX_Control(dx, 1003, viewer);
  DDX_Control(dx, 1004, samplesEdit);
  DDX_Control(dx, 1005, widthEdit);
  DDX_Control(dx, 1006, heightEdit);
  DDX_Control(dx, 1024, samplesLabel);
  DDX_Control(dx, 1025, widthLabel);
  DDX_Control(dx, 1026, heightLabel);
  DDX_Control(dx, 1018, saveButton);
  DDX_Control(dx, 1002, renderButton);
  DDX_Control(dx, 2, cancelButton);
}

BOOL PvRenderDialog::OnInitDialog() {
  CDialog::OnInitDialog();
  samplesEdit.SetWindowText(u"1");
  widthEdit.SetWindowText(u"800");
  heightEdit.SetWindowText(u"600");
  PvPrompts::setDialogAndControlText(m_hWnd, IDD, kPvRenderContext, true);
  SetWindowText(pvRenderText(4000, u"Render").c_str());
  return TRUE;
}

void PvRenderDialog::OnRender() {
  const int64_t samples = pvLeadingInteger(pvWindowText(samplesEdit));
  const int64_t width = pvLeadingInteger(pvWindowText(widthEdit)), height = pvLeadingInteger(pvWindowText(heightEdit));
  // A count below 1 is 1 (a negative one would be a huge unsigned count); a picture needs a width and a
  // height of at least 1, else nothing is rendered and the dialog stays. Nor is one rendered that the
  // viewer could not show (a Direct2D bitmap is at most 16384 a side): its float picture alone would take
  // gigabytes.
  sampleCount = samples < 1 ? 1u : static_cast<uint32_t>(std::min<int64_t>(samples, INT32_MAX));
  if (width < 1 || height < 1 || width > kMaxSide || height > kMaxSide) return;
  try {
    renderPicture(width, height);
  } catch (const std::bad_alloc&) {
    // A picture too large for the memory there is: said, and the dialog stays for a smaller one.
    SetWindowText(pvRenderText(4000, u"Render").c_str());
    const std::u16string message =
        win::format(pvRenderText(4023, u"There is not enough memory to render a picture of %d x %d.").c_str(),
                    static_cast<int>(width), static_cast<int>(height));
    MessageBoxW(m_hWnd, message.c_str(), pvRenderText(305, u"Error").c_str(), MB_OK | MB_ICONERROR);
  }
}

void PvRenderDialog::renderPicture(int64_t width, int64_t height) {
  OdDbDatabase* db = database();
  if (!db) return;

  // The view: up vector, centre, direction, shadows; the camera distance from the viewport's field. The
  // active view is taken first: the host binds a floating viewport to it when asked for it.
  OdGsView* view = ovGetActiveView();
  if (!view) throw OdError(eNullObjectId);
  const OdGeVector3d up = viewUpVector(db);
  const OdGePoint3d viewCenter = pointVar(u"VIEWCTR");
  OdGeVector3d viewDir = pointVar(u"VIEWDIR").asVector();
  if (!viewDir.isZeroLength()) viewDir.normalize(OdGeContext::gTol);
  const int shadows = shortVar(u"VSSHADOWS");
  const bool castShadows = shadows == 1 || shadows == 2;

  OdGsClientViewInfo info;
  view->clientViewInfo(info);
  OdDbObjectId viewportId(info.viewportObjectId);
  OdDbObjectPtr viewport = viewportId.safeOpenObject(OdDb::kForWrite, true);
  OdDbAbstractViewportDataPtr viewportData = OdDbAbstractViewportData::cast(viewport);
  if (viewportData.isNull()) throw OdError_NotThatKindOfClass();
  const double fw = viewportData->fieldWidth(viewport), fh = viewportData->fieldHeight(viewport);
  const double d = std::sqrt(fw * fw + fh * fh) * viewportData->lensLength(viewport) / 42.0;
  const OdGeVector3d standOff = (view->position() - view->target()) + viewportData->direction(viewport) * d;
  viewport.release();

  auto scene = std::make_unique<Scene>();
  scene->imagePlane.hres = static_cast<int32_t>(width);
  scene->imagePlane.vres = static_cast<int32_t>(height);
  scene->imagePlane.pixelSize = 1.0f;
  scene->imagePlane.gamma = 1.0f;
  scene->imagePlane.invGamma = 1.0f;
  scene->imagePlane.maxDepth = 10;
  scene->imagePlane.setSampler(sampleCount == 1 ? static_cast<Sampler*>(new BasicSampler)
                                                : new MultiJittered(static_cast<int32_t>(sampleCount)));
  scene->background = kBlack;
  scene->tracer = new RayCast(scene.get());
  scene->setAmbient(new Ambient(0.4f, kWhite));

  // The drawing's point and spot lights; their colour, state and other settings are not read.
  bool lit = false;
  {
    OdDbBlockTableRecordPtr modelSpace = db->getModelSpaceId().safeOpenObject();
    for (OdDbObjectIteratorPtr it = modelSpace->newIterator(); !it->done(); it->step()) {
      OdDbLightPtr light = OdDbLight::cast(it->entity());
      if (light.isNull()) continue;
      // A drawing file may hold a negative factor (the prompt and the setter refuse one): it counts as 0
      // here, so that no light takes light away, and the light keeps what it holds.
      const float scale = static_cast<float>(std::max(light->intensity(), 0.0) + 1.0);
      if (light->lightType() == OdDbLight::kPointLight) {
        auto* point = new PointLight;
        point->location = light->position();
        point->radianceScale = scale;
        point->color = kWhite;
        point->setCastsShadows(castShadows);
        scene->addLight(point);
        lit = true;
      } else if (light->lightType() == OdDbLight::kSpotLight) {
        auto* spot = new PvSpotLight;
        spot->location = light->position();
        spot->target = light->targetLocation();
        spot->radianceScale = scale;
        spot->color = kWhite;
        spot->hotspotHalfAngle = light->hotspotAngle() / kPi * 180.0 * 0.5;
        spot->falloffHalfAngle = light->falloffAngle() / kPi * 180.0 * 0.5;
        spot->setCastsShadows(castShadows);
        scene->addLight(spot);
        lit = true;
      }
    }
  }
  auto grid = std::make_shared<PvGrid>();
  auto materials = std::make_shared<CapturedMaterials>();
  SetWindowText(pvRenderText(4001, u"Generating scene...").c_str());
  const size_t triangles = captureModelSpace(db, grid, materials);
  if (triangles == 0) {
    EndDialog(0);
    return;
  }
  grid->setupCells();
  scene->addObject(grid);

  // The point looked at: VIEWCTR holds only where the view is centred in plan (the host keeps its z 0,
  // and the graphics view's target stays at the origin), so it is taken at the middle height of what is
  // rendered. A storey or a slab at an elevation is then seen as the same one at z 0; an eye at the
  // centre's own height stood behind or beside it and saw nothing.
  const BoundingBox extents = grid->getBoundingBox();
  const OdGePoint3d lookAt(viewCenter.x, viewCenter.y, (extents.z0 + extents.z1) / 2);
  const OdGePoint3d eye = lookAt + standOff;
  if (!lit) {
    // Off the view centre: the view direction turned by 45 radians about Z.
    auto* fallback = new PointLight;
    OdGeVector3d turned = viewDir;
    turned.rotateBy(45.0, OdGeVector3d::kZAxis);
    fallback->location = lookAt + turned * d;
    fallback->radianceScale = 4.0f;
    fallback->color = kWhite;
    fallback->setCastsShadows(castShadows);
    scene->addLight(fallback);
  }

  auto* camera = new PvPerspectiveCamera;
  camera->eye = singlePrecision(eye);
  camera->lookAt = singlePrecision(lookAt);
  camera->viewDistance = 700.0f;
  camera->zoom = 1.0f;
  camera->up = up;
  camera->computeUvw();
  scene->camera = camera;
  scene->openImage(scene->imagePlane.hres, scene->imagePlane.vres);
  std::unique_ptr<BmpImage> image(scene->image);
  SetWindowText(pvRenderText(4002, u"Rendering...").c_str());
  LARGE_INTEGER first{}, second{}, frequency{};
  QueryPerformanceCounter(&first);
  scene->camera->renderScene(*scene);
  QueryPerformanceCounter(&second);
  QueryPerformanceFrequency(&frequency);
  const double ms = frequency.QuadPart > 0
                        ? static_cast<double>(second.QuadPart - first.QuadPart) * 1000.0 / static_cast<double>(frequency.QuadPart)
                        : 0.0;
  SetWindowText(win::format(pvRenderText(4003, u"Rendered %d triangles in %lf ms").c_str(),
                            static_cast<int>(triangles), ms).c_str());

  std::unique_ptr<uint8_t[]> pixels;
  image->toBgrx(pixels);
  viewer.setImage(std::move(pixels), image->getWidth(), image->getHeight());
  latestImage = std::move(image);
  scene.reset();
  viewer.Invalidate(TRUE);
}

void PvRenderDialog::OnSaveImage() {
  if (!latestImage) return;
  CFileDialog save(FALSE, u"bmp", nullptr, OFN_HIDEREADONLY | OFN_OVERWRITEPROMPT, u"BMP Files(*.bmp)|*.bmp||", this);
  if (save.DoModal() != IDOK) return;
  const std::u16string path(save.GetPathName().GetString());
  if (!latestImage->saveBmp(win::hostPath(path))) {
    // The picture was not written: say so, naming the file.
    const std::u16string message = u"The image could not be saved to " + path;
    MessageBoxW(m_hWnd, message.c_str(), pvRenderText(305, u"Error").c_str(), MB_OK | MB_ICONERROR);
  }
}

void PvRenderDialog::OnMButtonDown(UINT, CPoint point) {
  panning = true;
  lastX = point.x;
  lastY = point.y;
  Default();
}

void PvRenderDialog::OnMouseMove(UINT, CPoint point) {
  if (panning) {
    viewer.panX += static_cast<float>(point.x - lastX);
    viewer.panY += static_cast<float>(point.y - lastY);
    viewer.Invalidate(TRUE);
    lastX = point.x;
    lastY = point.y;
  }
  Default();
}

void PvRenderDialog::OnMButtonUp(UINT, CPoint) {
  panning = false;
  Default();
}

BOOL PvRenderDialog::OnMouseWheel(UINT, short, CPoint) {
  Default();
  return TRUE;
}
