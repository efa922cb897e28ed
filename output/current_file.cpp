/*
 * Defines the single record that the header declares for the program.
 */
#include "output/current_file.h"

CurrentFileRecord CurrentFile;
