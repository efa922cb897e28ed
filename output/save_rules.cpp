/*
 * Holds no state: one function turns an event into a timer delay, the other turns a format and its
 * options into the look of two dialog controls.
 */
#include "output/save_rules.h"

#include "output/image_formats.h"
#include "settings/settings.h"

uint32_t AutoOutputDelay(AutoOutputEvent event, uint32_t flags, bool hasFile, bool saved) {
    const bool either = (flags & (FlagsBit::AutoSave | FlagsBit::AutoCopy)) != 0;
    switch (event) {
    case AutoOutputEvent::Captured: return either ? 100 : 0;
    // Switching saving on saves an image that has no file yet or changed since.
    case AutoOutputEvent::AutoSaveSwitchedOn: return (!hasFile || !saved) ? 10 : 0;
    case AutoOutputEvent::AutoCopySwitchedOn: return 10;
    case AutoOutputEvent::EffectsChanged:
    case AutoOutputEvent::SettingsClosed: return either ? 200 : 0;
    }
    return 0;
}

SaveAsRowState SaveAsRowFor(int32_t format, uint32_t options) {
    const SavePlan plan = PlanSave(format, options);
    SaveAsRowState row;
    row.eightBit = plan.eightBit;
    row.depthButtonEnabled = format != ImageFormat::Jpeg && format != ImageFormat::Gif;
    // Enabling follows the plan while the tick follows the options bit, so a PNG planned at 8 bpp
    // greys the box but keeps its tick.
    row.transparencyEnabled = (format == ImageFormat::Png || format == ImageFormat::Tiff) && !plan.eightBit;
    row.transparencyChecked = (options & ImageOptionsBit::SaveTransparency) != 0;
    return row;
}
