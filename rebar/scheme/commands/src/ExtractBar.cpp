/*
 * Runs the command that takes bars out of formwork cuts and places their schemes in the drawing.
 * ExtractBar_cmd loads the dialog library, lists the marks still to be extracted and then loops: a
 * picked cut or a typed mark fills the SchemePlacement, and PlaceExtractedScheme drags the scheme
 * and its bubble into place. The jig holds pointers to the placement and the settings, so both
 * sides work on the same data. The placement must be reset after each success, because a
 * definition left in it makes the next pass place that definition again without asking.
 */
#include "ExtractBarCommand.h"

#include <cmath>
#include <string>

#include "BarSelection.h"
#include "DbDatabase.h"
#include "DbDictionary.h"
#include "DbHostAppServices.h"
#include "DrawingHelpers.h"
#include "FormworkLookups.h"
#include "LoadTextById.h"
#include "OvEd.h"
#include "OvEdSelectionSet.h"
#include "OvHost.h"
#include "PlacementCollection.h"
#include "ProcAddress.h"
#include "PvReoDbObjectPointer.h"
#include "SchemeCommand.h"
#include "SchemeCreation.h"
#include "SchemeJigs.h"
#include "SchemeMasks.h"
#include "SchemeRecords.h"
#include "SchemeTables.h"
#include "SummaryServices.h"
#include "TZConcreteLayer.h"
#include "TZDataIteming.h"
#include "UnitsAndInputs.h"
#include "YlRcBarBaseDefinition.h"
#include "YlRcBarCut.h"
#include "YlRcBarDefinition.h"
#include "YlRcBarItems.h"
#include "YlRcBarReference.h"
#include "YlRcBarSummary.h"
#include "YlRcBarSummaryCut.h"
#include "YlRcBarYardDefinition.h"
#include "YlRcFormworkCut.h"
#include "YlShBarDescription.h"
#include "sds.h"
#include "win/module.h"
#include "win/msgbox.h"

namespace {

constexpr char16_t kDialogLibrary[] = u"PvReoBarSummary.dll";
constexpr int kStop = 16;
// CollectExtractableMarks and FindFirstFormworkReference return these; 0 is success in both.
constexpr int32_t kNoNamedObjects = 20, kNoFormworkReference = 21;
// The loop in ExtractBar_cmd goes on while its status is kPicked or kTyped; any other value ends
// it.
constexpr int32_t kPicked = 0, kTyped = 23, kEnded = 444;
constexpr double kPi = 3.141592653589793;
// SelectByCrossing copies a typed text of up to 499 characters: the buffer takes the longest.
constexpr int kKeywordRoom = 500;

using ItemDialog = int32_t (*)(SchemeData*, SchemeSettings*, SchemeLineSettings*, TZDataItemingBar*, void*);
using ParamDialog = int32_t (*)(SchemeData*, SchemeSettings*, SchemeLineSettings*, TZDataItemingBar*);
using DeleteItem = int32_t (*)(const char16_t*);
using HideDialog = int32_t (*)();
using EnableParameters = int32_t (*)(int32_t);

// Only the low four bits of the scheme type count: 0x21 passes, 0x12 does not. A scheme that
// cannot be opened counts as no match.
bool IsSchemeOfType1(const OdDbObjectId& id, bool nonExtendedOnly) {
  PvReoDbObjectPointer<YlRcBarSummary> scheme(id, OdDb::kForRead);
  if (scheme.openStatus() != eOk) return false;
  if ((scheme.object()->getSchemeType() & 0xF) != 1) return false;
  return !nonExtendedOnly || !scheme.object()->getExtended();
}

bool HasSchemeOfType1(const YlRcBarDefinition* definition) {
  const OdArray<OdDbObjectId>* schemes = definition->getBarSummary();
  if (!schemes) return false;
  for (const OdDbObjectId& id : *schemes)
    if (IsSchemeOfType1(id, false)) return true;
  return false;
}

// The bars of the formwork cut that stand for the definition, in the cut's order.
void BarsOfDefinitionInCut(const OdDbObjectId& formworkCut, const OdDbObjectId& definition,
                           OdArray<OdDbObjectId>& bars, bool firstOnly) {
  PvReoDbObjectPointer<YlRcFormworkCut> cut(formworkCut, OdDb::kForRead);
  if (cut.openStatus() != eOk) return;
  OdArray<OdDbObjectId> references;
  cut.object()->getReferenceIdArray(references);
  for (const OdDbObjectId& id : references) {
    PvReoDbObjectPointer<YlRcBarReference> bar(id, OdDb::kForRead);
    // A cut can hold bars of several definitions, so each reference is opened and compared by
    // definition id; those that do not open are passed over.
    if (bar.openStatus() != eOk || bar.object()->getBarDefinitionId() != definition) continue;
    bars.append(id);
    if (firstOnly) return;
  }
}

// The formwork cuts of the definition, in its order.
OdArray<OdDbObjectId> FormworkCutsOf(const OdDbObjectId& definition) {
  OdArray<OdDbObjectId> cuts;
  PvReoDbObjectPointer<YlRcBarDefinition> def(definition, OdDb::kForRead);
  if (def.openStatus() != eOk) return cuts;
  OdDbObjectId cut;
  // The index runs up until getFormworkCut returns something other than 0, which marks the end of
  // the list.
  for (int32_t i = 0; def.object()->getFormworkCut(i, &cut) == 0; ++i) cuts.append(cut);
  return cuts;
}

// Whether any formwork cut of the candidate definition holds a bar of it.
bool InSomeFormworkCut(const OdDbObjectId& candidate) {
  for (const OdDbObjectId& cut : FormworkCutsOf(candidate)) {
    OdArray<OdDbObjectId> bars;
    BarsOfDefinitionInCut(cut, candidate, bars, true);
    if (!bars.isEmpty()) return true;
  }
  return false;
}

void Message(const char16_t* text) { MessageBoxW(nullptr, text, u"", MB_ICONINFORMATION); }

OdDbDatabase* WorkingDatabase() {
  return oddbHostAppServices() ? oddbHostAppServices()->workingDatabase() : nullptr;
}

OdGeVector3d UcsXDirection() {
  const sds_point unitX = {1, 0, 0};
  sds_point x = {1, 0, 0};
  // The last argument converts a displacement, not a point: the UCS rotation applies, but a
  // shifted UCS origin does not bend the direction.
  ovdbUcs2Wcs(unitX, x, true);
  return OdGeVector3d(x[0], x[1], x[2]);
}

// Target, input and prompt must be set before drag() starts, as the one jig serves the scheme, the
// bubble and the angle in turn.
OvEdJig::DragStatus Drag(TZDragScheme& jig, int target, int input, const std::u16string& prompt) {
  jig.m_target = target;
  jig.m_input = input;
  jig.setDispPrompt(prompt.c_str());
  const OvEdJig::DragStatus status = jig.drag();
  ovPrintf(u"\n");
  return status;
}

// The carriage return goes in front only when there is a text; a null prompt stays an empty
// string.
std::u16string JigPrompt(const char16_t* text) { return text ? u"\r" + std::u16string(text) : std::u16string(); }

}  // namespace

// Works in two sieves: definitions gets every bar definition of the dictionary, and marks those
// without a scheme of type 1 that also have a bar in some formwork cut. Returns 0, kNoNamedObjects
// or the status of the failed open; an empty marks list is still success.
int32_t CollectExtractableMarks(OdArray<OdDbObjectId>& definitions, OdArray<OdDbObjectId>& marks) {
  OdDbDatabase* db = WorkingDatabase();
  OdDbObjectPtr named;
  if (!db || db->getNamedObjectsDictionaryId().openObject(named, OdDb::kForRead) != eOk || !OdDbDictionary::cast(named).get())
    return kNoNamedObjects;
  const OdDbObjectId dictionaryId = OdDbDictionary::cast(named)->getAt(YlRcBarDefinition::m_barDefDictName);
  OdDbObjectPtr opened;
  if (const OdResult status = dictionaryId.openObject(opened, OdDb::kForRead); status != eOk) return status;
  const OdDbDictionary* dictionary = OdDbDictionary::cast(opened).get();
  if (!dictionary) return eNotThatKindOfClass;
  definitions.clear();
  for (OdDbDictionaryIteratorPtr it = dictionary->newIterator(); !it->done(); it->next()) {
    OdDbObjectPtr entry;
    // The dictionary may hold entries of other classes; the cast keeps them out of the list.
    if (it->objectId().openObject(entry, OdDb::kForRead) == eOk && YlRcBarDefinition::cast(entry).get())
      definitions.append(it->objectId());
  }
  OdArray<OdDbObjectId> kept;
  for (const OdDbObjectId& id : definitions) {
    PvReoDbObjectPointer<YlRcBarDefinition> def(id, OdDb::kForRead);
    if (def.openStatus() == eOk && !HasSchemeOfType1(def.object())) kept.append(id);
  }
  marks.clear();
  for (const OdDbObjectId& id : kept) {
    OdArray<OdDbObjectId> candidates;
    {
      PvReoDbObjectPointer<YlRcBarDefinition> def(id, OdDb::kForRead);
      if (def.openStatus() != eOk) continue;
      // A base definition is judged by its yards, any other definition by itself. With yards A and
      // B, a bar of B in a cut is enough to list the base, and it is the base's id that goes into
      // marks.
      if (const YlRcBarBaseDefinition* base = YlRcBarBaseDefinition::cast(def.object()).get()) {
        for (const YlRcDefToYard& yard : base->getMembers()) candidates.append(yard.yardId);
      } else {
        candidates.append(id);
      }
    }
    for (const OdDbObjectId& candidate : candidates)
      if (InSomeFormworkCut(candidate)) {
        marks.append(id);
        // One hit is enough; going on would list the same mark once for each further candidate
        // found.
        break;
      }
  }
  return 0;
}

// The reference is cleared first, so a result of kNoFormworkReference goes with a null id, not
// with one from an earlier call. The first cut holding a bar of the definition wins.
int32_t FindFirstFormworkReference(const OdDbObjectId& definition, OdDbObjectId& reference) {
  reference = OdDbObjectId();
  const OdArray<OdDbObjectId> cuts = FormworkCutsOf(definition);
  for (const OdDbObjectId& cut : cuts) {
    OdArray<OdDbObjectId> bars;
    BarsOfDefinitionInCut(cut, definition, bars, true);
    if (!bars.isEmpty()) {
      reference = bars[0];
      break;
    }
  }
  return reference.isNull() ? kNoFormworkReference : 0;
}

// Compares the distances from the point to the first and last vertex: 2 to the start and 5 to the
// end gives true, and a tie counts as the start. Row cuts and cuts without usable vertices also
// give true.
bool IsPickNearBarStart(const YlRcBarCut* cut, const OdGePoint3d& point) {
  if (!cut || cut->isKindOf(YlRcBarRowCut::desc())) return true;
  const YlRcBarVertexArray* vertices = cut->getVertices();
  if (!vertices || vertices->length() == 0) return true;
  const YlRcBarVertex* first = (*vertices)[0];
  const YlRcBarVertex* last = (*vertices)[vertices->length() - 1];
  if (!first || !last) return true;
  return first->point.distanceTo(point) <= last->point.distanceTo(point);
}

// Unlike HasSchemeOfType1, this leaves extended schemes out, so a definition with nothing but
// extended ones gives false.
bool HasNonExtendedScheme(const OdDbObjectId& definition) {
  PvReoDbObjectPointer<YlRcBarDefinition> def(definition, OdDb::kForRead);
  if (def.openStatus() != eOk) return false;
  const OdArray<OdDbObjectId>* schemes = def.object()->getBarSummary();
  if (!schemes) return false;
  for (const OdDbObjectId& id : *schemes)
    if (IsSchemeOfType1(id, true)) return true;
  return false;
}

// Places one scheme and its bubble for the definition in the jig's placement. Returns 0 when the
// scheme is placed and entered in its definition, -1 when a step fails, and otherwise the status
// of the drag that ended early. The jig must have been set up with its placement and settings. Its
// scheme pointer is not owning, so each exit after it is set puts it back to null.
int32_t PlaceExtractedScheme(TZDragScheme& jig) {
  SchemePlacement* placement = jig.m_placement;
  SchemeSettings* settings = jig.m_settings;
  SchemeLineSettings* lines = jig.m_lines;
  if (!placement || !settings || !lines || !jig.m_itemSettings) {
    Message(u"Null params");
    return -1;
  }
  OdDbObjectId schemeLayer, numLayer, posLayer, descLayer;
  {
    // The manager lives just for this block; what is needed later are the four layer ids, checked
    // together below.
    TZConcreteLayer manager;
    if (!manager.module) {
      Message(u"LibLayer");
      return -1;
    }
    schemeLayer = manager.makeConcreteLayer(settings->SchemeLayer, 5, 0, nullptr);
    numLayer = manager.makeConcreteLayer(settings->NumLayer, 7, 0, nullptr);
    posLayer = manager.makeConcreteLayer(settings->PosLayer, 8, 0, nullptr);
    descLayer = manager.makeConcreteLayer(settings->DescLayer, 11, 0, nullptr);
  }
  if (schemeLayer.isNull() || numLayer.isNull() || posLayer.isNull() || descLayer.isNull()) {
    Message(u"Layer");
    return -1;
  }
  OdDbObjectId textStyle, lineTextStyle, linetype, lineLinetype;
  if (FindTextStyleOrStandard(settings->SegTStyle, &textStyle) != 0 ||
      FindTextStyleOrStandard(lines->SegTStyle, &lineTextStyle) != 0) {
    Message(u"TextStyle");
    return -1;
  }
  if (FindOrLoadLinetype(u"DASHED", &linetype) != 0 || FindOrLoadLinetype(u"DASHED", &lineLinetype) != 0) {
    Message(u"Linetype");
    return -1;
  }
  YlRcBarSummaryPtr scheme;
  {
    // The definition is open only while the scheme is built from it, and is closed again before
    // the drags.
    PvReoDbObjectPointer<YlRcBarDefinition> definition(placement->definition, OdDb::kForRead);
    if (definition.openStatus() != eOk) {
      Message(u"YlRcBarDefinition");
      return -1;
    }
    const int orientation = ClassifyPlaneOrientation(placement->placement);
    scheme.attach(NewSchemeForDefinition(definition.object(), *settings, *lines, *placement, placement->placement,
                                         textStyle, linetype, lineTextStyle, lineLinetype, orientation));
  }
  if (scheme.isNull()) {
    Message(u"PvReoBarSummary");
    return -1;
  }
  jig.m_scheme = scheme.get();
  scheme->createScheme();
  scheme->setLayer(schemeLayer, true);

  jig.m_atCut = placement->source.isValid();
  // The matrix applied to the origin gives the cut's position, flattened to the drawing plane: a
  // placement moved by (4, 2, 3) gives (4, 2, 0).
  jig.m_cutPoint = placement->placement * OdGePoint3d::kOrigin;
  jig.m_cutPoint.z = 0.0;
  // The scheme was never in the drawing: the smart pointer deletes it.
  const OvEdJig::DragStatus positioned = Drag(jig, 0, 0, JigPrompt(settings->JigPrompts[0]));
  if (positioned != OvEdJig::kNormal) {
    jig.m_scheme = nullptr;
    return positioned;
  }
  char16_t mask[kSchemeMaskChars] = {};
  // The mask and direction are read while this pointer still holds the scheme; the bubble further
  // down needs both after it has let go.
  scheme->getMaskString(mask);
  OdGeVector3d direction;
  scheme->getSchemeDir(direction);
  // From here on the scheme belongs to the drawing and is known by placement->scheme, so giving it
  // up later takes an erase and not just a dropped pointer.
  if (AppendEntityToSpace(scheme.get(), placement->scheme, u"*Model_Space", 1) != 0) {
    jig.m_scheme = nullptr;
    return -1;
  }
  scheme.release();

  OdSmartPtr<YlShBarDescription> bubble;
  try {
    bubble = YlShBarDescription::createObject();
  } catch (const OdError&) {
  }
  if (bubble.isNull()) {
    jig.m_scheme = nullptr;
    return -1;
  }
  bubble->setSummaryData(*jig.m_itemSettings, settings->Mask, OdDbObjectId());
  bubble->setLayers(posLayer, posLayer, numLayer, descLayer);
  bubble->setLayer(posLayer, true);
  bubble->setMaskStrings(mask, nullptr);
  // Only the plan part of the direction counts: (0, 1, 5) becomes (0, 1, 0) and gives an angle of
  // pi/2. A direction straight along Z has no plan part and leaves the angle at 0.
  const OdGeVector3d flat(direction.x, direction.y, 0.0);
  double angle = 0.0;
  if (settings->AngType != 0) {
    if (!flat.isZeroLength()) angle = OdGeVector3d::kXAxis.angleTo(flat, OdGeVector3d::kZAxis);
  } else {
    // With AngType 0 the angle is measured from the UCS X axis: a UCS turned by 0.5 and an AngAxis
    // of 0.25 give 0.75, in radians.
    const OdGeVector3d x = UcsXDirection();
    const OdGeVector3d xFlat(x.x, x.y, 0.0);
    angle = (xFlat.isZeroLength() ? 0.0 : OdGeVector3d::kXAxis.angleTo(xFlat, OdGeVector3d::kZAxis)) +
            settings->AngAxis;
  }
  bubble->setAngle(angle);
  // The jig gets the same angle as the bubble, so that its drag starts from what is shown.
  jig.setAngles(angle);

  PvReoDbObjectPointer<YlRcBarSummary> placed(placement->scheme, OdDb::kForWrite);
  if (placed.openStatus() != eOk) {
    jig.m_scheme = nullptr;
    return -1;
  }
  jig.m_scheme = placed.object();
  jig.m_bubble = bubble.get();
  // The scheme takes the bubble's reference.
  placed.object()->setBubble(bubble.detach());
  // Asked before appendToDefinition below, so the answer rests on the schemes the definition has
  // had so far.
  placed.object()->setExtended(HasNonExtendedScheme(placed.object()->getBarDefId()));
  int32_t status = 0;
  // When there is no bubble to draw, both drags are skipped and the status stays 0, so the scheme
  // goes straight on to its definition.
  if (placed.object()->drawBubble()) {
    status = Drag(jig, 1, 0, JigPrompt(settings->JigPrompts[1]));
    if (status == 0) {
      std::u16string prompt;
      if (settings->JigPrompts[2]) {
        char16_t degrees[64] = {};
        // The jig keeps radians while the prompt offers degrees: pi/2 is shown as 90.
        UnitsAndInputs().formatujDouble(degrees, 180.0 * jig.m_defaultAngle / kPi, 3);
        prompt = u"\r" + std::u16string(settings->JigPrompts[2]) + u" <" + degrees + u">:";
      }
      status = Drag(jig, 1, 1, prompt);
      // Enter keeps the angle the prompt offered.
      if (status == OvEdJig::kNull) {
        jig.m_bubble->setAngle(jig.m_defaultAngle);
        status = 0;
      }
    }
  }
  // Both pointers are cleared before the scheme is closed or erased, so the jig does not keep
  // pointing at it.
  jig.m_bubble = nullptr;
  jig.m_scheme = nullptr;
  if (status == 0) {
    if (placed.object()->appendToDefinition(true) != 0) {
      // A scheme its definition did not take is removed again, and its id is cleared so that the
      // placement does not name an erased object.
      placed.object()->erase();
      placement->scheme = OdDbObjectId();
      return -1;
    }
  } else if (status < 0) {
    placed.object()->erase();
  }
  return status;
}

// Sets everything up, then repeats choosing and placing until the user ends it or a step fails.
// The early returns before the item list opens need no clean-up beyond freeing the library.
void ExtractBar_cmd() {
  try {
    HMODULE library = LoadLibraryW(kDialogLibrary);
    if (!library) {
      CallMsgBoxByIdWithName(5640, kStop, kDialogLibrary);
      return;
    }
    const auto showItems = GetProcAs<ItemDialog>(library, "showDlgItemExt");
    const auto showParameters = GetProcAs<ParamDialog>(library, "showDlgParamExt");
    const auto deleteItem = GetProcAs<DeleteItem>(library, "deleteBarItem");
    const auto hideItems = GetProcAs<HideDialog>(library, "hideDlgItemExt");
    const auto enableParameters = GetProcAs<EnableParameters>(library, "enableDlgParameters");
    // All five functions must be found before any is called; a library lacking one is freed at
    // once.
    if (!showItems || !showParameters || !deleteItem || !hideItems || !enableParameters) {
      CallMsgBoxByIdWithName(0, kStop, kDialogLibrary);
      FreeLibrary(library);
      return;
    }
    struct Freed {
      HMODULE library;
      ~Freed() { FreeLibrary(library); }
    } freed{library};

    char16_t firstPrompt[300] = {u'\n'}, laterPrompt[300] = {u'\n'};
    // The text goes in behind the newline already at index 0, which leaves 299 of the 300
    // characters.
    LoadTextById(5900, firstPrompt + 1, 299);
    LoadTextById(5909, laterPrompt + 1, 299);
    char16_t schemePrompt[300] = {}, bubblePrompt[300] = {}, anglePrompt[300] = {};
    LoadTextById(5901, schemePrompt, 300);
    LoadTextById(5902, bubblePrompt, 300);
    LoadTextById(5932, anglePrompt, 300);
    SchemeData data;
    SchemeSettings settings;
    SchemeLineSettings lines;
    TZDataItemingBar itemSettings;
    // The settings keep bare pointers to these local buffers, so the buffers must live as long as
    // the jig uses the settings.
    settings.JigPrompts[0] = schemePrompt;
    settings.JigPrompts[1] = bubblePrompt;
    settings.JigPrompts[2] = anglePrompt;
    LoadSchemeItemingSettings(itemSettings);
    LoadSchemeMasks(&settings);
    OdArray<OdDbObjectId> definitions, marks;
    if (CollectExtractableMarks(definitions, marks) != 0) {
      CallMsgBoxByIdWithName(5551, kStop);
      return;
    }
    data.ViewWnd = static_cast<HWND>(sds_getviewhwnd());
    // -2: the item list is open already (a run that ended without closing it); this run goes on with it.
    const int32_t opened = showItems(&data, &settings, &lines, &itemSettings, &marks);
    if (opened != 1 && opened != -2) return;

    FixItemingTextStyles(itemSettings);
    OvApDocManager* documents = ovDocManagerPtr();
    if (documents) documents->disableDocumentActivation();
    // The pick-first set served the first pass: emptied as the command ends, a next run asks for its cut.
    struct Reenabled {
      OvApDocManager* documents;
      HideDialog hide;
      // Locals are destroyed in reverse order, so this runs before Freed unloads the library that
      // hide points into. It covers each way out of the loop, exceptions included.
      ~Reenabled() {
        if (documents) documents->enableDocumentActivation();
        hide();
        sds_sssetfirst(nullptr, nullptr);
      }
    } reenabled{documents, hideItems};

    OdArray<OdDbObjectId> formworks;
    CollectModelSpaceFormworks(formworks);
    // The model space formworks are gathered once, before the loop, and serve as the element
    // filter for the whole run.
    settings.ElemFilter = formworks;
    OdArray<OdRxClass*> classes;
    classes.append(YlRcBarSummaryCut::desc());
    ovPrintf(u"\n");
    SchemePlacement placement;
    TZDragScheme jig;
    jig.setup(&placement, &settings, &lines, &itemSettings);

    OdArray<OdDbObjectId> cuts;
    // A preselected bar cut or scheme at a cut serves the first pass.
    if (sds_name set = {0, 0}; sds_ssget(u"_I", nullptr, nullptr, nullptr, set) == RTNORM) {
      OdArray<OdDbObjectId> ids;
      SelectionToIds(set, ids);
      // The selection set is freed as soon as its ids are copied, before the loop over them can
      // throw.
      sds_ssfree(set);
      for (const OdDbObjectId& id : ids) {
        OdDbObjectPtr object;
        if (id.openObject(object, OdDb::kForRead) != eOk) continue;
        if (object->isKindOf(YlRcBarSummaryCut::desc()) || object->isKindOf(YlRcBarCut::desc())) cuts.append(id);
      }
    }

    OdGePoint3d picked;
    char16_t typed[kKeywordRoom] = {};
    bool firstPass = true, headAtStart = true;
    int32_t status = 0;
    while (status == kPicked || status == kTyped) {
      // A choice is asked for only when no definition is pending. After a change of parameters the
      // definition is still there, and the pass goes straight to placing.
      if (!jig.m_scheme && placement.definition.isNull()) {
        if (!cuts.isEmpty()) {
          status = kPicked;
        } else {
          // Emptied first, so that a mark from the previous pass is not taken for a new entry.
          typed[0] = 0;
          settings.ItemListActive = true;
          ovPrintf(u"\n");
          OdDbObjectIdArray chosen;
          status = CallSelectByCrossing(firstPass ? firstPrompt : laterPrompt, &chosen, &picked, nullptr, nullptr, 1,
                                        YlRcBarCut::desc(), 1, 0, &classes, u"DBOX", typed, nullptr, 1, nullptr, 0);
          ovPrintf(u"\n");
          if (status != kPicked && status != kTyped) break;
          cuts = chosen;
          // DBOX is the keyword for the parameters dialog, not a mark. The status stays kTyped, so
          // continue leads back to the same question, and the masks are stored only when the
          // dialog returns 1.
          if (status == kTyped && std::u16string(typed) == u"DBOX") {
            if (showParameters(&data, &settings, &lines, &itemSettings) == 1) StoreSchemeMasks(&settings);
            continue;
          }
          settings.ItemListActive = false;
        }
        if (!cuts.isEmpty() && status == kPicked) {
          placement.source = cuts[0];
          {
            // If the picked object is a scheme at a cut, the source is switched to the bar cut
            // behind it. A bar cut picked directly does not open as a scheme and stays the source.
            PvReoDbObjectPointer<YlRcBarSummary> scheme(placement.source, OdDb::kForRead);
            if (scheme.openStatus() == eOk && scheme.object()->isKindOf(YlRcBarSummaryCut::desc()))
              placement.source = scheme.object()->getBarCutId();
          }
          {
            PvReoDbObjectPointer<YlRcBarCut> cut(placement.source, OdDb::kForRead);
            if (cut.openStatus() == eOk) {
              placement.definition = cut.object()->getDefId();
              placement.addReferenceIds(cut.object()->getRefId(), cut.object()->getRefId());
              GetCutPlacementMatrix(cut.object(), placement.placement);
              headAtStart = IsPickNearBarStart(cut.object(), picked);
            }
          }
          OdDbObjectId base;
          {
            PvReoDbObjectPointer<YlRcBarDefinition> def(placement.definition, OdDb::kForRead);
            if (def.openStatus() == eOk) {
              // The mark goes into typed as if it had been entered by hand, since deleteItem later
              // finds the list entry by that text. At most 499 characters are copied, leaving room
              // for the terminator.
              const OdChar* nr = def.object()->getNrItem();
              int n = 0;
              for (; nr && nr[n] && n < kKeywordRoom - 1; ++n) typed[n] = nr[n];
              typed[n] = 0;
              if (const YlRcBarYardDefinition* yard = YlRcBarYardDefinition::cast(def.object()).get())
                base = yard->resolvedBaseId();
            }
          }
          // A bar in a cut may belong to a yard; the scheme is made for its base definition, the
          // one the item list shows.
          if (!base.isNull()) placement.definition = base;
        } else if (typed[0] && status == kTyped) {
          OdDbObjectId definition;
          // A mark that matches no definition ends the command.
          if (GetBarDefinitionIdByName(typed, definition) != 0) break;
          placement.definition = definition;
          OdDbObjectId reference;
          // A missing reference is no obstacle here: the placement then goes on without reference
          // ids.
          if (FindFirstFormworkReference(definition, reference) == 0) placement.addReferenceIds(reference, reference);
          PvReoDbObjectPointer<YlRcBarDefinition> def(definition, OdDb::kForRead);
          if (def.openStatus() == eOk) {
            if (def.object()->isKindOf(YlRcBarYardDefinition::desc())) {
              // A yard definition cannot be extracted by its typed mark: the definition is cleared
              // and the loop ends.
              placement.definition = OdDbObjectId();
              break;
            }
            // Without a cut the position comes from the definition's own matrix; the source stays
            // null, so the jig is told that it is not at a cut.
            placement.placement = def.object()->getBaseMatrix();
          }
        }
        jig.setHeadAtStart(headAtStart);
        // The preselected cuts serve one pass only; left in place, they would be taken again after
        // the next success.
        cuts.clear();
      }
      // Reached without a definition when the picked cut did not open or nothing usable was typed;
      // there is nothing to place then.
      if (!placement.definition.isValid()) break;
      const int32_t placed = PlaceExtractedScheme(jig);
      firstPass = false;
      if (placed == 0) {
        // The extracted mark leaves the item list, then the placement is wiped so that the next
        // pass asks anew and carries over no reference ids or matrix.
        deleteItem(typed);
        placement.scheme = placement.definition = placement.source = OdDbObjectId();
        placement.referencesA.clear();
        placement.referencesB.clear();
        placement.placement = OdGeMatrix3d::kIdentity;
        status = kPicked;
      } else if (placed == 1) {
        // The definition is kept on purpose: with status kTyped the next pass skips the question
        // and places the same mark with the changed settings.
        if (showParameters(&data, &settings, &lines, &itemSettings) == 1) StoreSchemeMasks(&settings);
        status = kTyped;
      } else {
        // A cancelled drag or a failed step ends the loop, and the guards above then restore the
        // host.
        status = kEnded;
      }
    }
    (void)enableParameters;
  } catch (const OdError&) {
    // a command called by name: a kit error ends it, the drawing as the last step left it
  }
}
