// Private messages that windows of several layers answer.
#pragma once

#include <windows.h>

// Sent to every open window of the program after the language changed: fetch your texts again.
constexpr UINT kReloadTexts = 0x464;
