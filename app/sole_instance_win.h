// Whether this process is the only running instance of the program. The owner window cannot
// tell: an instance that is ending has destroyed its owner window before it saves its
// settings, and /nocheckrun starts instances that never look. A named mutex that lives as
// long as the process can.
#pragma once

#include "base/win32_handles.h"

constexpr wchar_t kInstanceMutexName[] = L"Local\\_Kq37__Vistrel_Instance_";

struct InstanceMark {
    unique_handle mutex;  // kept until the process ends
    bool sole = false;    // no other instance held the mark when this one took it
};

// Takes the mark for this process; called once this process has become an instance.
InstanceMark MarkRunningInstance();
