/*
 * Holds the process record; both level tests answer false until osLevel is filled.
 */
#include "base/process.h"

#include "base/os_level.h"

ProcessRecord g_process;

bool IsVistaLevel() { return (g_process.osLevel & OsLevelBit::Vista) != 0; }
bool IsWin7Level() { return (g_process.osLevel & OsLevelBit::Win7) != 0; }
