// Choosing the active capture template on the running system.
#pragma once

// Fills g_captureTemplate: the stored values when the user chose them, else the built-in row
// for the skinning product found running, else the default row. Call at start-up, after the
// settings change and when the visual theme changes.
void SelectCaptureTemplate();
// Selects the template once if nothing has selected one yet (the first capture before the
// main window has done it).
void EnsureCaptureTemplateSelected();
