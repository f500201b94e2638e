// The host's C interface: status numbers, result buffers, prompts, entities, selection sets, system
// variables. Texts are UTF-16 (char16_t); a function answers one of the status numbers below.
#pragma once

#include <cstdint>

#include "OvHost.h"

// Status numbers.
#define RTNORM 5100
#define RTNONE 5000
#define RTERROR (-5001)
#define RTCAN (-5002)
#define RTREJ (-5003)
#define RTFAIL (-5004)
#define RTKWORD (-5005)
#define RTINPUTTRUNCATED (-5008)

// Result-buffer types (besides DXF group codes).
#define RTREAL 5001
#define RTPOINT 5002
#define RTSHORT 5003
#define RTANG 5004
#define RTSTR 5005
#define RTENAME 5006
#define RTPICKS 5007
#define RTORINT 5008
#define RT3DPOINT 5009
#define RTLONG 5010
#define RTVOID 5014
#define RTLB 5016
#define RTLE 5017
#define RTDOTE 5018
#define RTNIL 5019
#define RTT 5021
#define RTDXF0 5020

// sds_initget control bits.
#define RSG_NONULL 0x0001
#define RSG_NOZERO 0x0002
#define RSG_NONEG 0x0004
#define RSG_NOLIM 0x0008
#define RSG_3D 0x0010
#define RSG_DASH 0x0020
#define RSG_2D 0x0040
#define RSG_OTHER 0x0080

typedef double sds_real;
typedef sds_real sds_point[3];
typedef int64_t sds_name[2];
typedef sds_real sds_matrix[4][4];

struct sds_binary {
  int16_t clen;
  char* buf;
};

union sds_u_val {
  sds_real rreal;
  sds_real rpoint[3];
  int16_t rint;
  char16_t* rstring;
  int64_t rlname[2];
  int32_t rlong;
  int64_t mnInt64;
  struct sds_binary rbinary;
};

struct sds_resbuf {
  struct sds_resbuf* rbnext;
  int16_t restype;
  union sds_u_val resval;
};

extern "C" {
// ---- result buffers
ORVA_HOST_API struct sds_resbuf* sds_newrb(int32_t type);
ORVA_HOST_API int32_t sds_relrb(struct sds_resbuf* rb);
// Pairs of (type, value) ending with 0; RTSTR takes a text, RTPOINT/RT3DPOINT a point, RTSHORT an int,
// RTLONG an int32, RTREAL a double, RTENAME an sds_name, DXF codes by their kind.
ORVA_HOST_API struct sds_resbuf* sds_buildlist(int32_t type, ...);

// ---- output and input
ORVA_HOST_API int32_t sds_printf(const char16_t* format, ...);
ORVA_HOST_API int32_t sds_prompt(const char16_t* text);
ORVA_HOST_API int32_t sds_initget(int32_t flags, const char16_t* keywords);
ORVA_HOST_API int32_t sds_getpoint(const sds_point base, const char16_t* prompt, sds_point result);
ORVA_HOST_API int32_t sds_getcorner(const sds_point base, const char16_t* prompt, sds_point result);
ORVA_HOST_API int32_t sds_getdist(const sds_point base, const char16_t* prompt, sds_real* result);
ORVA_HOST_API int32_t sds_getangle(const sds_point base, const char16_t* prompt, sds_real* result);
ORVA_HOST_API int32_t sds_getorient(const sds_point base, const char16_t* prompt, sds_real* result);
ORVA_HOST_API int32_t sds_getreal(const char16_t* prompt, sds_real* result);
ORVA_HOST_API int32_t sds_getint(const char16_t* prompt, int32_t* result);
// cronly: 1 allows blanks in the answer. resultCapacity in characters (sds_getstring: 512 when 0).
ORVA_HOST_API int32_t sds_getstring(int32_t cronly, const char16_t* prompt, char16_t* result, int32_t resultCapacity);
ORVA_HOST_API int32_t sds_getkword(const char16_t* prompt, char16_t* result, int32_t resultCapacity);
// The keyword (global form) or arbitrary text of the last prompt that answered RTKWORD.
ORVA_HOST_API int32_t sds_getinput(char16_t* result, int32_t resultCapacity);
ORVA_HOST_API int32_t sds_alert(const char16_t* text);
ORVA_HOST_API int32_t sds_getmainhwnd(void** handle);
ORVA_HOST_API void* sds_getviewhwnd();

// ---- commands
// Queues a command with its answers (pairs of type and value as sds_buildlist, ending with 0 or RTNONE).
ORVA_HOST_API int32_t sds_command(int32_t type, ...);
// The loaded applications: one RTSTR per kit module, by file name (the caller releases the list); null
// when none is loaded.
ORVA_HOST_API struct sds_resbuf* sds_arxloaded(void);
ORVA_HOST_API int32_t sds_cmd(const struct sds_resbuf* args);
// Queues the text as typed lines (a line per "\n").
ORVA_HOST_API int32_t sds_sendmessage(const char16_t* text);

// ---- system variables and environment
// A text value is a new copy on the C heap: the caller frees it (free, or sds_relrb of a buffer from sds_newrb).
ORVA_HOST_API int32_t sds_getvar(const char16_t* name, struct sds_resbuf* result);
ORVA_HOST_API int32_t sds_setvar(const char16_t* name, const struct sds_resbuf* value);
ORVA_HOST_API int32_t sds_getenv(const char16_t* name, char16_t* result, int32_t resultCapacity);
ORVA_HOST_API int32_t sds_setenv(const char16_t* name, const char16_t* value);
ORVA_HOST_API int32_t sds_getsym(const char16_t* name, struct sds_resbuf** value);
ORVA_HOST_API int32_t sds_putsym(const char16_t* name, const struct sds_resbuf* value);
ORVA_HOST_API int32_t sds_findfile(const char16_t* name, char16_t* result, int32_t resultCapacity);

// ---- geometry helpers
ORVA_HOST_API int32_t sds_polar(const sds_point base, sds_real angle, sds_real distance, sds_point result);
ORVA_HOST_API sds_real sds_angle(const sds_point from, const sds_point to);
ORVA_HOST_API sds_real sds_distance(const sds_point from, const sds_point to);
// from/to: RTSHORT 0 world, 1 user, 2 display; RTENAME an entity's system. disp: the point is a direction.
ORVA_HOST_API int32_t sds_trans(const sds_point point, const struct sds_resbuf* from, const struct sds_resbuf* to,
                                int32_t disp, sds_point result);
// RTNORM when the text matches one of the comma-separated patterns (# digit, @ letter, . other,
// * any run, ? any one, ~ not, [...] class, ` escape), else RTERROR.
ORVA_HOST_API int32_t sds_wcmatch(const char16_t* text, const char16_t* pattern);

// ---- entities
ORVA_HOST_API int32_t sds_entsel(const char16_t* prompt, sds_name entity, sds_point pickPoint);
ORVA_HOST_API int32_t sds_nentselp(const char16_t* prompt, sds_name entity, sds_point pickPoint, int32_t pickFlag,
                                   sds_matrix xform, struct sds_resbuf** containers);
ORVA_HOST_API int32_t sds_entlast(sds_name entity);
ORVA_HOST_API int32_t sds_entnext(const sds_name entity, sds_name next);
ORVA_HOST_API int32_t sds_handent(const char16_t* handle, sds_name entity);
ORVA_HOST_API int32_t sds_enthandle(const sds_name entity, char16_t* handle, int32_t capacity);
ORVA_HOST_API struct sds_resbuf* sds_entget(const sds_name entity);
ORVA_HOST_API struct sds_resbuf* sds_entgetx(const sds_name entity, const struct sds_resbuf* apps);
ORVA_HOST_API int32_t sds_entmod(const struct sds_resbuf* list);
ORVA_HOST_API int32_t sds_entmake(const struct sds_resbuf* list);
ORVA_HOST_API int32_t sds_entmakex(const struct sds_resbuf* list, sds_name result);
ORVA_HOST_API int32_t sds_entdel(const sds_name entity);
ORVA_HOST_API int32_t sds_entupd(const sds_name entity);
// Redraws the entity (mode 3 highlights it, 4 takes the highlight off; other modes draw nothing
// headless), or with a null name the whole drawing, which counts as a redraw of every view
// (ovhost::redrawAllCount).
ORVA_HOST_API int32_t sds_redraw(const sds_name entity, int32_t mode);
// Registers an application name in the current drawing's regapp table: RTNORM when added, RTERROR
// without a drawing, for an empty name or when the name is registered already.
ORVA_HOST_API int32_t sds_regapp(const char16_t* appname);
ORVA_HOST_API int32_t sds_namedobjdict(sds_name result);
ORVA_HOST_API struct sds_resbuf* sds_dictsearch(const sds_name dict, const char16_t* key, int32_t next);
ORVA_HOST_API int32_t sds_dictadd(const sds_name dict, const char16_t* key, const sds_name object);

// ---- selection sets
ORVA_HOST_API int32_t sds_ssget(const char16_t* mode, const void* point1, const void* point2,
                                const struct sds_resbuf* filter, sds_name result);
ORVA_HOST_API int32_t sds_ssadd(const sds_name entity, const sds_name set, sds_name result);
ORVA_HOST_API int32_t sds_ssdel(const sds_name entity, const sds_name set);
ORVA_HOST_API int32_t sds_ssname(const sds_name set, int64_t index, sds_name entity);
ORVA_HOST_API int32_t sds_sslength(const sds_name set, int64_t* length);
ORVA_HOST_API int32_t sds_ssfree(sds_name set);
// The keyword routine of keyword-mode selections ("...:K", the keyword list as the second point argument):
// called with the global form of a keyword typed at the selection prompt, while the selection still waits;
// the selection goes on until Enter (which the routine may send to the view window). Null removes it;
// without a routine a typed keyword fails the selection. Returns the routine replaced.
typedef int32_t (*sds_sskeywordroutine)(const char16_t* keyword);
ORVA_HOST_API sds_sskeywordroutine sds_setsskeywordroutine(sds_sskeywordroutine routine);
// Drags the set: each waiting "drag x,y" line is a sample (the set draws itself and the callback gets the
// point and an identity matrix); then the answer is read as sds_getpoint reads it, with the prompt and the
// keywords of the last sds_initget.
ORVA_HOST_API int32_t sds_draggen(const sds_name set, const char16_t* prompt, int32_t cursor,
                                  int32_t (*sample)(sds_point point, sds_matrix xform), sds_point result);
ORVA_HOST_API int32_t sds_ssmemb(const sds_name entity, const sds_name set);
ORVA_HOST_API int32_t sds_sssetfirst(const sds_name gripSet, const sds_name pickSet);
ORVA_HOST_API int32_t sds_ssgetfirst(struct sds_resbuf** gripSet, struct sds_resbuf** pickSet);
// ---- services of the dialog and raster engines
// The colour index of a BKGCOLOR value (a kit colour: its index, or the nearest index of a true colour;
// 7 for by-layer, by-block and none).
ORVA_HOST_API int32_t sds_getColorIndex(int32_t backgroundColor);
// The RGB value of a colour index, red in the low byte; 0 for an index outside 0 to 255.
ORVA_HOST_API int32_t sds_getrgbvalue(int32_t colorIndex);
// Draws a slide into the rectangle (a RECT*) of the device context (an HDC of the UI): a slide is a
// drawing file found by sds_findfile (the name as given, then with ".dwg"), its model space zoomed to the
// rectangle with a margin. RTNORM, or RTERROR for a slide not found or not readable.
ORVA_HOST_API int32_t OrvaDrawSlide(const char16_t* slide, void* dc, const void* rect);
// A value of the profile's Config key: RTNORM with the text (cut to the capacity), RTERROR when the value
// does not exist. sds_setcfg keeps the value in the key (and for the rest of the session).
ORVA_HOST_API int32_t sds_getcfg(const char16_t* name, char16_t* result, int32_t resultCapacity);
ORVA_HOST_API int32_t sds_setcfg(const char16_t* name, const char16_t* value);
// Temporary vectors: a list of RTSHORT colours, each followed by pairs of points (from, to), drawn in the
// colour before them through the matrix (null: none). Drawing a vector that is shown removes it.
ORVA_HOST_API int32_t sds_grvecs(const struct sds_resbuf* vectors, sds_matrix transform);
// sds_entmod, then, when `regenerate` is non-zero, the entity is drawn again (sds_entupd).
ORVA_HOST_API int32_t sds_entmod_ex(const struct sds_resbuf* list, int32_t regenerate);
// Frees memory the host handed out (texts of result buffers, lists).
ORVA_HOST_API void sds_free(void* memory);
// The entity's handle as text, within the capacity; RTERROR when it does not fit.
ORVA_HOST_API int32_t sds_enthandle_s(const sds_name entity, char16_t* handle, int32_t capacity);
// A point of the current UCS as pixel coordinates of the view window (SCREENSIZE pixels showing VIEWSIZE
// units about VIEWCTR, y growing downwards), without limiting them to the window.
ORVA_HOST_API int32_t sds_unlimit_ucs2pix_double(const sds_point point, double* x, double* y);
// Makes a view list current: 10 centre, 40 height, 41 width, 11 direction, 12 target, 50 twist, as a
// view table record gives them. The viewport is not used: the host has one view.
ORVA_HOST_API int32_t sds_setview(const struct sds_resbuf* view, int32_t viewport);
}

