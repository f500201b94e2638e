/*
 * Holds the explorer's fixed data as tables made when the module loads, and looks up its texts.
 * The column arrays come first and ExplorerCategoryTable points at them, one row per category in
 * the order of the category numbers: the dimension-style list is made with 7 and the
 * external-reference list with 8, and their rows stand at those indexes. English titles sit beside
 * string numbers, the pair that ExplorerText takes as fallback and id. The category table is the
 * one that is not const, because its last two fields are filled at run time.
 */
#include "ExplorerCategoryTable.h"

#include "DbBlockTableRecord.h"
#include "DbLayout.h"
#include "DbSymbolTable.h"
#include "DbTextStyleTableRecord.h"
#include "OrvaCommon.h"
#include "ui/registered_messages.h"

OvString ExplorerText(int32_t id, const char16_t* fallback) {
  const __ResourceString text(uint32_t(id), u"ORVAEXPLORERRES");
  // A missing number can come back as this marker text and not as an empty string, so both are
  // tested; without the second test the marker itself would be shown as a title.
  if (text.str().empty() || text.str() == u"String $$$@@@ not in DB") return OvString(fallback ? fallback : u"");
  return OvString(std::u16string_view(text.str()));
}

namespace {

constexpr int32_t L = 0, R = 1, C = 2;

// In this array and the ones below, a column's fourth value is its id within the category and
// equals its position in the array. A column put in the middle therefore shifts the ids after it,
// and code that names columns by id has to follow.
const ExplorerColumnInfo kLayers[] = {
    {10038, u"Layer Name", 112, 0, L},      {10039, u"Color", 70, 1, L},          {10040, u"Linetype", 80, 2, L},
    {10041, u"On/Off", 60, 3, C},           {10042, u"Locked", 60, 4, C},         {10043, u"All Viewports", 75, 5, C},
    {10044, u"Lineweight", 80, 6, L},       {10194, u"Transparency", 80, 7, L},   {10045, u"Print Style", 80, 8, L},
    {10046, u"Print", 45, 9, C},            {10047, u"Current Viewport", 60, 10, L},
    {10048, u"New Viewports", 60, 11, L},   {10082, u"Description", 90, 12, L}};
const ExplorerColumnInfo kLinetypes[] = {
    {10049, u"Linetype Name", 112, 0, L}, {10050, u"Description", 150, 1, L}, {10051, u"Appearance", 280, 2, L}};
const ExplorerColumnInfo kTextStyles[] = {
    {10052, u"Text Style Name", 112, 0, L}, {10053, u"Height", 60, 1, R},    {10054, u"Width Factor", 60, 2, R},
    {10055, u"Oblique Angle", 60, 3, R},    {10056, u"Font Name", 180, 4, L}, {10057, u"Style", 75, 5, L},
    {10059, u"Language", 75, 6, L},         {10058, u"Bigfont", 85, 7, L},    {10060, u"Backwards", 75, 8, C},
    {10061, u"Upside down", 75, 9, C},      {10062, u"Vertically", 75, 10, C}};
const ExplorerColumnInfo kUcs[] = {{10063, u"UCS Name", 112, 0, L},
                                   {10064, u"Origin (WCS)", 130, 1, L},
                                   {10065, u"X Axis Direction (WCS)", 130, 2, L},
                                   {10066, u"Y Axis Direction (WCS)", 130, 3, L}};
const ExplorerColumnInfo kViews[] = {{10067, u"View Name", 125, 0, L},
                                     {10053, u"Height", 100, 1, L},
                                     {10068, u"Width", 100, 2, L},
                                     {10069, u"View Direction", 140, 3, L}};
const ExplorerColumnInfo kLayouts[] = {
    {25125, u"Layout Name", 225, 0, L}, {25126, u"Block name", 225, 1, L}, {25131, u"Page Setup", 80, 2, C}};
const ExplorerColumnInfo kBlocks[] = {
    {10070, u"Block Name", 112, 0, L}, {10071, u"References", 70, 1, L}, {10072, u"Insertion Point", 125, 2, L}};
const ExplorerColumnInfo kDimStyles[] = {{10074, u"Dimension Style Name", 225, 0, L}, {10130, u"Edit", 70, 1, C}};
const ExplorerColumnInfo kReferences[] = {
    {41101, u"XRef Name", 112, 0, L}, {41102, u"Status", 80, 1, L}, {41103, u"References", 70, 2, L},
    {41104, u"Size", 70, 3, R},       {41105, u"Type", 70, 4, L},   {41106, u"Date", 70, 5, L},
    {41107, u"Saved Path", 260, 6, L}};
// The layer columns again with five viewport columns put in before the description. Ids 0 to 11
// mean the same as in kLayers, but the description is 17 here and 12 there, so an id can be read
// only together with its category.
const ExplorerColumnInfo kLayoutLayers[] = {
    {10038, u"Layer Name", 112, 0, L},      {10039, u"Color", 70, 1, L},          {10040, u"Linetype", 80, 2, L},
    {10041, u"On/Off", 60, 3, C},           {10042, u"Locked", 60, 4, C},         {10043, u"All Viewports", 75, 5, C},
    {10044, u"Lineweight", 80, 6, L},       {10194, u"Transparency", 80, 7, L},   {10045, u"Print Style", 80, 8, L},
    {10046, u"Print", 45, 9, C},            {10047, u"Current Viewport", 60, 10, L},
    {10048, u"New Viewports", 60, 11, L},   {10190, u"VP Color", 70, 12, L},      {10191, u"VP Linetype", 80, 13, L},
    {10192, u"VP Lineweight", 80, 14, L},   {10195, u"VP Transparency", 80, 15, L},
    {10193, u"VP Print Style", 80, 16, L},  {10082, u"Description", 90, 17, L}};

// Gives the table a plain function address to store, so that desc() runs when the entry is used
// and not while the table is being made.
template <class T>
OdRxClass* descOf() {
  return T::desc();
}

// Takes the length from the array's type, so a category's column count follows its array when
// columns are added or removed.
template <size_t N>
constexpr int32_t count(const ExplorerColumnInfo (&)[N]) {
  return int32_t(N);
}

}  // namespace

// The row order is the category number, so a new category goes at the end and
// kExplorerCategoryCount grows with it. The record class does not identify a category: blocks and
// external references both give the block table record, and rows 0 and 9 both give the layer
// record.
ExplorerCategoryInfo ExplorerCategoryTable[kExplorerCategoryCount] = {
    {10031, "Layers", 10032, 10033, descOf<OdDbLayerTableRecord>, 10100, "NewLayer", count(kLayers), kLayers, nullptr, nullptr},
    {10032, "Linetypes", 10034, 10035, descOf<OdDbLinetypeTableRecord>, 10101, "NewLinetype", count(kLinetypes), kLinetypes, nullptr, nullptr},
    {10033, "Text Styles", 10036, 10037, descOf<OdDbTextStyleTableRecord>, 10102, "NewStyle", count(kTextStyles), kTextStyles, nullptr, nullptr},
    {10034, "Coordinate Systems", 10038, 10039, descOf<OdDbUCSTableRecord>, 10103, "NewUCS", count(kUcs), kUcs, nullptr, nullptr},
    {10035, "Views", 10040, 10041, descOf<OdDbViewTableRecord>, 10104, "NewView", count(kViews), kViews, nullptr, nullptr},
    {10196, "Layouts", 10024, 10023, descOf<OdDbLayout>, 25124, "NewLayout", count(kLayouts), kLayouts, nullptr, nullptr},
    {10036, "Blocks", 10042, 10043, descOf<OdDbBlockTableRecord>, 10105, "NewBlock", count(kBlocks), kBlocks, nullptr, nullptr},
    {10037, "Dimension Styles", 10044, 10045, descOf<OdDbDimStyleTableRecord>, 10106, "NewDimstyle",
     count(kDimStyles), kDimStyles, nullptr, nullptr},
    {41100, "External References", 41108, 41109, descOf<OdDbBlockTableRecord>, 10105, "NewBlock",
     count(kReferences), kReferences, nullptr, nullptr},
    {10031, "Layers", 10032, 10033, descOf<OdDbLayerTableRecord>, 10100, "NewLayer", count(kLayoutLayers), kLayoutLayers, nullptr, nullptr},
};

// Only X and Y are stored; Z is their cross product. For front, (1,0,0) x (0,0,1) gives (0,-1,0),
// the direction of the Front view below. World and top have the same axes and differ only in the
// last field, 0 against 1.
const StandardUcsInfo StandardUcsTable[kStandardUcsCount] = {
    {10142, u"      *WORLD*", {0, 0, 0}, {1, 0, 0}, {0, 1, 0}, 0},
    {10143, u"      *TOP*", {0, 0, 0}, {1, 0, 0}, {0, 1, 0}, 1},
    {10144, u"      *BOTTOM*", {0, 0, 0}, {-1, 0, 0}, {0, 1, 0}, 2},
    {10145, u"      *FRONT*", {0, 0, 0}, {1, 0, 0}, {0, 0, 1}, 3},
    {10146, u"      *BACK*", {0, 0, 0}, {1, 0, 0}, {0, 0, -1}, 4},
    {10147, u"      *LEFT*", {0, 0, 0}, {0, -1, 0}, {0, 0, 1}, 5},
    {10148, u"      *RIGHT*", {0, 0, 0}, {0, 1, 0}, {0, 0, 1}, 6},
};

// Right is +X, rear is +Y and aerial is +Z. The six straight views have unit directions and a
// picture; the eight corner views have length 1.732 and no picture, so code that compares
// directions has to allow for the length.
const StandardViewInfo StandardViewTable[kStandardViewCount] = {
    {u"Top", {0, 0, 1}, 10153, 10164},
    {u"Front", {0, -1, 0}, 10154, 10165},
    {u"Right Side", {1, 0, 0}, 10155, 10166},
    {u"Left Side", {-1, 0, 0}, 10156, 10167},
    {u"Back", {0, 1, 0}, 10157, 10168},
    {u"Bottom", {0, 0, -1}, 10158, 10169},
    {u"Aerial, Right Front", {1, -1, 1}, 10159, 0},
    {u"Aerial, Left Front", {-1, -1, 1}, 10161, 0},
    {u"Aerial, Right Rear", {1, 1, 1}, 10163, 0},
    {u"Aerial, Left Rear", {-1, 1, 1}, 10164, 0},
    {u"Below, Right Front", {1, -1, -1}, 10165, 0},
    {u"Below, Left Front", {-1, -1, -1}, 10166, 0},
    {u"Below, Right Rear", {1, 1, -1}, 10167, 0},
    {u"Below, Left Rear", {-1, 1, -1}, 10168, 0},
};

// Windows gives the same number to every module that registers the same text, so sender and
// receiver agree by the text alone. The numbers are known only at run time and cannot be case
// labels in a switch.
const unsigned WM_BLOCKSELCHANGE = RegisterWindowMessageW(u"WM_BLOCKSELCHANGE");
const unsigned WM_XREFSELCHANGE = RegisterWindowMessageW(u"WM_XREFSELCHANGE");
const unsigned WM_LAYOUTSELCHANGE = RegisterWindowMessageW(u"WM_LAYOUTSELCHANGE");
const unsigned WM_ORVAEXPLREFRESH = RegisterWindowMessageW(u"WM_ORVAEXPLREFRESH");
