// Drawings for the edit engine's tests: marks with references on layers, formwork cuts and elements, cut
// views with bar and row cuts, schemes, in a scratch drawing of the host that runs PvReoEdit.orx.
#pragma once

#include <gtest/gtest.h>

#include <initializer_list>
#include <string>
#include <vector>

#include "BarEditParams.h"
#include "EditEngine.h"
#include "YlRcBarCut.h"
#include "YlRcBarDefinition.h"
#include "YlRcBarReference.h"
#include "definition_env.h"
#include "win/module.h"

inline OdArray<OdDbObjectId> list(std::initializer_list<OdDbObjectId> ids) {
  OdArray<OdDbObjectId> out;
  for (const OdDbObjectId& id : ids) out.append(id);
  return out;
}

// The vertices of the bar behind a reference where it lies (world, drawing units).
std::vector<OdGePoint3d> PlacedVertices(const OdDbObjectId& reference);
// What a message box by text id says: the text database's text when one is loaded, else the id, which the
// message without a text names.
std::u16string SaidForText(int32_t id);

class EditScene : public ::testing::Test {
protected:
  static void SetUpTestSuite();
  void SetUp() override;

  OdDbDatabase* db() const { return scene ? scene : drawing.get(); }
  // A layer of that name (made when missing), locked or not, in the colour given; without change an existing
  // layer stays as it is.
  OdDbObjectId layer(const char16_t* name, bool locked = false, int16_t colorIndex = 7, bool change = true);
  // A stored definition under the mark; its grade text and name given. A mark lies in a formwork cut of the
  // scene's (its changes are refused without one) unless told otherwise.
  OdDbObjectId store(YlRcBarDefinitionPtr definition, const char16_t* mark, const char16_t* grade = u"B500B",
                     const char16_t* name = u"21;x", bool inFormwork = true);
  // A plain mark through the points (storage units), diameter d, bends of radius `fillet` at inner vertices.
  OdDbObjectId mark(const char16_t* mark, std::initializer_list<V> points, double d = 0.01, double fillet = 0.0,
                    const char16_t* grade = u"B500B");
  // A ring mark of ring diameter D and sweep `angle`.
  OdDbObjectId ring(const char16_t* mark, double D, double angle, double d = 0.01);
  // A reference of the definition in model space, in the formwork cut (null: none), on the layer.
  OdDbObjectId reference(const OdDbObjectId& definition, const OdDbObjectId& formworkCut = OdDbObjectId(),
                         const char16_t* layerName = u"0", int16_t colorIndex = 256, double linetypeScale = 1.0);
  // A formwork element of the concrete class with one formwork cut; the cut's id.
  OdDbObjectId formworkCut(const char16_t* concreteClass = u"C30/37");
  OdDbObjectId formworkOf(const OdDbObjectId& formworkCut);
  // A bar cut of the reference in a cut view of the element, on the layer; its placement in the view.
  OdDbObjectId barCut(const OdDbObjectId& reference, const OdDbObjectId& formworkCut,
                      const OdGeMatrix3d& placement = OdGeMatrix3d::kIdentity, const char16_t* layerName = u"0");
  OdDbObjectId append(OdDbEntity* entity);
  // A cut of the row that draws its bars shifted up y, `spacing` apart, all of them shown.
  OdDbObjectId rowCut(const OdDbObjectId& row, int bars, double spacing);

  // The record filled for the selection.
  BarEditParams fill(std::initializer_list<OdDbObjectId> selection, bool rowOption = false);

  ScratchDrawing drawing;
  // Set before anything is made: the scene lies there instead (the host's current document, where picks look).
  OdDbDatabase* scene = nullptr;
  BarEditWork work;
  OdDbObjectId home;  // the formwork cut every mark lies in
};

// The scene with the tests' edit dialogs and item manager loaded (by full path, so that the engine's calls
// by file name find them): the dialogs answer -1 and the item manager refuses until told otherwise.
class ModuleScene : public EditScene {
protected:
  void SetUp() override;
  void TearDown() override;
  void answer(int32_t value);
  std::vector<std::string> dialogCalls();
  // A mark of the bar dictionary lying in the scene's formwork cut.
  OdDbObjectId dictMark(int32_t number, std::initializer_list<V> points, double d = 0.01);
  // The mark text of a definition, erased or not.
  static std::u16string markOf(const OdDbObjectId& definition);
  static bool erased(const OdDbObjectId& id);

  HMODULE dialogs = nullptr;
  HMODULE items = nullptr;
};

