#include "app/sole_instance_win.h"

InstanceMark MarkRunningInstance() {
    InstanceMark mark;
    mark.mutex.reset(CreateMutexW(nullptr, FALSE, kInstanceMutexName));
    // Without the mutex nothing is known about other instances, so this one does not count
    // as the sole one.
    mark.sole = mark.mutex && GetLastError() != ERROR_ALREADY_EXISTS;
    return mark;
}
