/*
 * Runs a capture from request to stored image. TakeSnapshot refuses nested calls, settles the
 * mode, empties the current image, lets RunCapturePath fill a local CaptureResult and moves that
 * into CurrentImage only on success. The busy flag, the last mode and the observer are shared by
 * the functions here and last as long as the process.
 */
#include "capture/snapshot_controller.h"

#include <mmsystem.h>

#include "base/process.h"
#include "capture/capture_templates_win.h"
#include "capture/object_selection_win.h"
#include "capture/region_selection_win.h"
#include "resources/resource_ids.h"
#include "settings/settings.h"

namespace {

bool g_busy = false;
void (*g_busyObserver)() = nullptr;
int g_lastMode = -1;  // read from Flags on first use

bool RunCapturePath(CaptureMode mode, CaptureResult& result) {
    // The main window selects the template when it starts; a capture before that needs one too.
    EnsureCaptureTemplateSelected();
    if (mode == CaptureMode::Object || mode == CaptureMode::Region) {
        // The selection dialogs must follow the pointer without lag.
        const DWORD previousClass = GetPriorityClass(GetCurrentProcess());
        // A process already at high priority is neither changed nor restored, so a class set
        // elsewhere survives the capture.
        const bool raise = previousClass != HIGH_PRIORITY_CLASS;
        if (raise) SetPriorityClass(GetCurrentProcess(), HIGH_PRIORITY_CLASS);
        ScopeExit restore([&] {
            if (raise) SetPriorityClass(GetCurrentProcess(), previousClass);
        });
        return mode == CaptureMode::Object ? CaptureObject(result) : CaptureRegion(result);
    }
    return CaptureScreenOrWindow(GetForegroundWindow(), mode, result);
}

void PlayShutterSound() {
    // SND_ASYNC lets the capture finish while the sound plays, and SND_NODEFAULT keeps it silent
    // if the resource cannot be found.
    PlaySoundW(MAKEINTRESOURCEW(IDW_SHUTTER), g_process.module, SND_RESOURCE | SND_ASYNC | SND_NODEFAULT | SND_NOWAIT);
}

}  // namespace

CaptureMode LastCaptureMode() {
    // Negative means not yet known; once a mode has been set or captured, the start mode in Flags
    // is no longer consulted.
    if (g_lastMode < 0) g_lastMode = static_cast<int>(StartModeOf(g_settings.Flags));
    return CaptureModeOf(g_lastMode);
}

void SetLastCaptureMode(CaptureMode mode) { g_lastMode = ModeNumber(mode); }

bool IsSnapshotBusy() { return g_busy; }

void SetSnapshotBusyObserver(void (*observer)()) { g_busyObserver = observer; }

SnapshotOutcome TakeSnapshot(int requestedMode, bool quiet) {
    if (g_busy) return SnapshotOutcome::Busy;
    // Set before the observer and the capture path run, because their message loops can call back
    // into TakeSnapshot.
    g_busy = true;
    ScopeExit clearBusy([] { g_busy = false; });

    // Stored before the capture runs, so a failed or cancelled attempt still changes the last
    // mode.
    if (IsCaptureMode(requestedMode)) g_lastMode = requestedMode;
    const CaptureMode mode = LastCaptureMode();
    DiscardCurrentImage();

    CaptureResult result;
    result.fillColor = g_settings.BgColor;
    if (g_busyObserver) g_busyObserver();
    const bool captured = RunCapturePath(mode, result);

    if (captured) {
        if (!quiet && (g_settings.Flags & FlagsBit::PlaySound)) PlayShutterSound();
        // The handles are moved because CaptureResult owns them; after a failure they are released
        // with the local result.
        CurrentImage.imageBitmap = std::move(result.imageBitmap);
        CurrentImage.shape = std::move(result.shape);
        CurrentImage.cursor = std::move(result.cursor);
        CurrentImage.cursorX = result.cursorX;
        CurrentImage.cursorY = result.cursorY;
        CurrentImage.title = result.title;
        CurrentImage.className = result.className;
        GetLocalTime(&CurrentImage.captureTime);
    }

    return captured ? SnapshotOutcome::Captured : SnapshotOutcome::Failed;
}
