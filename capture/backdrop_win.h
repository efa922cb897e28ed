// The opaque backdrop slid under a window while it is captured with desktop composition,
// so that glass frames show no background.
#pragma once

bool RegisterBackdropWindowClass();
