// The three modules the scheme dialog library binds at load, each with its names (the lacking build leaves
// out the last one of its module); the names are only looked up, never called.
#define EXPORT extern "C" __attribute__((visibility("default")))

#if defined(DOUBLE_COMMON)
EXPORT void FillComboAllDiameter() {}
#ifndef DOUBLE_LACKING
EXPORT void DeleteComboLayer() {}
#endif
#elif defined(DOUBLE_PLUGIN)
EXPORT void dragXline() {}
#ifndef DOUBLE_LACKING
EXPORT void acadColorDlg() {}
#endif
#elif defined(DOUBLE_CONCRETE)
#ifndef DOUBLE_LACKING
EXPORT void SelDescriptionMask() {}
#endif
#endif
