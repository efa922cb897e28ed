/*
 * Defines the one settings record, holding its member defaults until loaded.
 */
#include "settings/settings.h"

Settings g_settings;
