/*
 * Defines the shared image and file records and empties them together.
 */
#include "capture/current_image.h"

CurrentImageRecord CurrentImage;
CurrentFileRecord CurrentFile;

void DiscardCurrentImage() {
    CurrentImage = CurrentImageRecord();
    ClearCurrentFile();
}
