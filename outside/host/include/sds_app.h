// SDS applications: modules that export SDS_EntryPoint and talk to the host through sds_link, and the
// sds_ functions they use beyond sds.h. Kept apart from sds.h so that the modules that do not use them
// do not see them.
//
// "/ld <module>" of a module exporting SDS_EntryPoint starts it on a stack of its own as a coroutine of
// the host's thread: control passes to the host at each sds_link and back with the next request, so the
// application's handlers and the host's commands run on one thread. Requests: 100 once it is loaded, 102
// for each call of one of its LISP functions, 16 when the host quits. Its LISP names come from the
// profile: key "Applications\<module file name>", value "LispFunctions" (REG_MULTI_SZ), the name of
// function code i at place i.
#pragma once

#include <cstdint>
#include <string>
#include <vector>

#include "sds.h"

// Requests of sds_link.
#define SDS_RQXLOAD 100
#define SDS_RQSUBR 102
#define SDS_RQQUIT 16

extern "C" {
// The application's globals: its module's full path, at most capacity - 1 characters.
ORVA_HOST_API int32_t SDS_GetGlobals(char16_t* appName, int32_t capacity);
ORVA_HOST_API int32_t sds_init(int32_t argc, char16_t** argv);
// Hands control to the host with the reply to the last request (1 result, 3 error) and answers the next
// request; -5001 when the caller is no running application.
ORVA_HOST_API int32_t sds_link(int32_t reply);
// Ends the application: control goes back to the host for good.
ORVA_HOST_API void sds_exit(int32_t status);
// Fails the running LISP call with a message on the command line.
ORVA_HOST_API int32_t sds_fail(const char16_t* message);

// sds_ssget with a prompt of the caller's in place of "Select objects: ".
ORVA_HOST_API int32_t sds_ssgetwithprompt(const char16_t* prompt, const struct sds_resbuf* filter, sds_name result);
// A temporary vector from one point to another (user coordinates) in a colour index; headless it is
// counted (ovhost::temporaryVectors).
ORVA_HOST_API int32_t sds_grdraw(const sds_point from, const sds_point to, int32_t color, int32_t highlight);
// 0 while script input is queued, else 1.
ORVA_HOST_API int32_t sds_isuiqueueempty();
// 1 when the name names a live object, else 0.
ORVA_HOST_API int32_t sds_isvalid(const sds_name entity);
// The record of a symbol table ("LAYER", "BLOCK", ...) by name; RTERROR when there is none.
ORVA_HOST_API int32_t sds_tblobjname(const char16_t* table, const char16_t* name, sds_name result);
// Removes the key from the dictionary (the object is erased); RTERROR when it is not there.
ORVA_HOST_API int32_t sds_dictdel(const sds_name dict, const char16_t* key);
// Zeroed host memory for texts of result buffers (freed with sds_free or sds_relrb).
ORVA_HOST_API void* sds_calloc(size_t count, size_t size);
// An image definition: 1 load, 0 unload, 2 reload; its loaded state (group 280) follows. RTERROR for
// another object and when the file cannot be read (the definition stays unloaded).
ORVA_HOST_API int32_t sds_imageLoad(const sds_name definition, int32_t mode);
// Angles as text and back in the unit (AUNITS, -1 current) and precision (AUPREC, -1 current).
ORVA_HOST_API int32_t sds_angtof(const char16_t* text, int32_t unit, sds_real* result);
ORVA_HOST_API int32_t sds_angtos(sds_real angle, int32_t unit, int32_t precision, char16_t* result, int32_t capacity);
}

namespace ovhost {
// The running SDS applications, by file path, in the order they were loaded.
ORVA_HOST_API std::vector<std::u16string> sdsApplications();
// A request handed to the application of that path as the host hands its own: the reply, -1 when no such
// application runs (for tests: the quit request while the host goes on).
ORVA_HOST_API int32_t sdsRequest(const std::u16string& path, int32_t request);
// sds_redraw calls of entities since start: the entity's handle and the mode.
struct EntityRedraw {
  std::u16string handle;
  int32_t mode;
};
ORVA_HOST_API std::vector<EntityRedraw> entityRedraws();
ORVA_HOST_API void clearEntityRedraws();
// sds_grdraw calls since start.
ORVA_HOST_API int32_t temporaryVectors();
}  // namespace ovhost
