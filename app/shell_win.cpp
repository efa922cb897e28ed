/*
 * Defines the one shell state that the other files share.
 */
#include "app/shell.h"

ShellState g_shell;
