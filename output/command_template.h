// Command lines of the after-save command and the external tools: the template with the
// capture's date and time and the image path filled in, and the split into the program and
// its parameters that the shell is given.
#pragma once

#include <string>

#include "output/file_name_template.h"

// Expands "%DATE%"/"%date%", "%TIME%"/"%time%" and "%IMGPATH%"/"%imgpath%" (only these exact
// forms), "%%" and lone '%' into one percent sign. The image path is put in double quotes
// unless the placeholder already stands directly between two.
std::wstring ExpandCommandTemplate(const std::wstring& commandTemplate, const TemplateTime& time,
                                   const std::wstring& imagePath);

struct CommandSplit {
    std::wstring program;     // empty: nothing to start
    std::wstring parameters;  // empty when nothing follows the program
};

// Leading blanks skipped; a program in double quotes runs to the closing quote (or the end);
// an unquoted text that names an existing file or folder as a whole is the program;
// otherwise the program ends at the first blank. The parameters are the rest, leading blanks
// skipped.
CommandSplit SplitCommandLine(const std::wstring& commandLine, PathExistsProbe exists, void* context);
