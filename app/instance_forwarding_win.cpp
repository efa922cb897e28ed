// A second start hands its command line to the running instance and ends.
#include <windows.h>

#include "app/shell.h"

// Null when no such window exists, which wWinMain takes as no running instance.
HWND FindRunningInstance() { return FindWindowW(kOwnerWindowClass, kOwnerWindowTitle); }

// The numbers go first and the request word last, so the receiver has the position and size before
// it gets the request.
void ForwardToRunningInstance(HWND owner, const LaunchRequest& request) {
    struct Message {
        UINT id;
        WPARAM wParam;
        LPARAM lParam;
        UINT timeout;
    };
    // Three slots are enough: position, size and the request that always follows.
    Message messages[3];
    int count = 0;
    if (request.flags & LaunchBit::FixedPos) {
        // Going through uint32_t stops sign extension in a 64-bit wParam: -5 travels as
        // 0xFFFFFFFB.
        messages[count++] = {kForwardFixedPos, static_cast<WPARAM>(static_cast<uint32_t>(request.fixedPosX)),
                             static_cast<LPARAM>(request.fixedPosY), 1000};
    }
    if (request.flags & LaunchBit::FixedSize) {
        messages[count++] = {kForwardFixedSize, static_cast<WPARAM>(static_cast<uint32_t>(request.fixedWidth)),
                             static_cast<LPARAM>(request.fixedHeight), 1000};
    }
    messages[count++] = {kForwardRequest, static_cast<WPARAM>(request.flags), 0, 5000};

    // Failures and time-outs are not reported: the second start ends either way.
    for (int i = 0; i < count; ++i) {
        const Message& m = messages[i];
        // Waiting is bounded per message, at worst 1 + 1 + 5 seconds; posting returns at once.
        if (request.flags & LaunchBit::WaitForInstance) {
            DWORD_PTR result = 0;
            SendMessageTimeoutW(owner, m.id, m.wParam, m.lParam, SMTO_NORMAL, m.timeout, &result);
        } else {
            PostMessageW(owner, m.id, m.wParam, m.lParam);
        }
    }
}
