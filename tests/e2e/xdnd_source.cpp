/*
 * Acts as an XDND drag source on its own X connection: DropFilesAt finds a target, announces a
 * drag and then serves the target's events until it reports the end, refuses or runs out of time.
 * The atoms are interned once per drop and passed to the helpers. The file list travels outside
 * the messages: the target asks for it through the selection, which a small window made here owns,
 * so that window and the connection must last until the loop ends. Messages go out in the order
 * enter, position, drop, and the drop waits for an accepting status.
 */
#include "xdnd_source.h"

#include <X11/Xatom.h>
#include <X11/Xlib.h>

#include <chrono>
#include <cstring>

namespace {

constexpr long kXdndVersion = 5;

// Atom numbers belong to one X server, so they are looked up for each connection. False as the
// last argument creates a missing atom, so a name no client has used yet still gets a valid
// number.
struct Atoms {
    Atom aware, selection, enter, position, status, drop, finished, actionCopy, uriList;
    explicit Atoms(Display* display)
        : aware(XInternAtom(display, "XdndAware", False)),
          selection(XInternAtom(display, "XdndSelection", False)),
          enter(XInternAtom(display, "XdndEnter", False)),
          position(XInternAtom(display, "XdndPosition", False)),
          status(XInternAtom(display, "XdndStatus", False)),
          drop(XInternAtom(display, "XdndDrop", False)),
          finished(XInternAtom(display, "XdndFinished", False)),
          actionCopy(XInternAtom(display, "XdndActionCopy", False)),
          uriList(XInternAtom(display, "text/uri-list", False)) {}
};

// Reading a single 32-bit unit is enough, since only the property's presence matters here and not
// the version it holds. A missing property still returns Success, but with type None, hence the
// test of all three values.
bool IsDropAware(Display* display, Window window, Atom aware) {
    Atom type = None;
    int format = 0;
    unsigned long count = 0;
    unsigned long remaining = 0;
    unsigned char* data = nullptr;
    const int status = XGetWindowProperty(display, window, aware, 0, 1, False, AnyPropertyType, &type, &format,
                                          &count, &remaining, &data);
    if (data) XFree(data);
    return status == Success && type != None && count > 0;
}

// The deepest drop-aware window under the root point, as a drag source finds its target.
Window DropTargetAt(Display* display, Window root, int x, int y, Atom aware) {
    Window found = None;
    Window current = root;
    // Each round goes one window level down; the limit keeps the walk finite even if the window
    // tree changes meanwhile.
    for (int depth = 0; depth < 32; ++depth) {
        Window child = None;
        int childX = 0;
        int childY = 0;
        if (!XTranslateCoordinates(display, root, current, x, y, &childX, &childY, &child) || child == None) break;
        // The walk goes on below a match, so a deeper aware window replaces its ancestor, and an
        // unaware child leaves the ancestor as the target.
        if (IsDropAware(display, child, aware)) found = child;
        current = child;
    }
    return found;
}

// Format 32 means five longs on the client side, even where a long has 64 bits. With NoEventMask
// the server delivers the event to the client that created the target window, whatever events that
// client selected.
void SendClientMessage(Display* display, Window target, Atom type, const long (&data)[5]) {
    XEvent event = {};
    event.xclient.type = ClientMessage;
    event.xclient.display = display;
    event.xclient.window = target;
    event.xclient.message_type = type;
    event.xclient.format = 32;
    for (int i = 0; i < 5; ++i) event.xclient.data.l[i] = data[i];
    XSendEvent(display, target, False, NoEventMask, &event);
    XFlush(display);
}

// Hands the file list to whoever asks for the selection while the drop runs.
void AnswerSelectionRequest(Display* display, const XSelectionRequestEvent& request, const Atoms& atoms,
                            const std::string& uris) {
    XEvent reply = {};
    reply.xselection.type = SelectionNotify;
    reply.xselection.display = display;
    reply.xselection.requestor = request.requestor;
    reply.xselection.selection = request.selection;
    reply.xselection.target = request.target;
    reply.xselection.time = request.time;
    // None tells the requestor that the conversion was refused; it stays so for any other
    // selection or data type.
    reply.xselection.property = None;
    if (request.selection == atoms.selection && request.target == atoms.uriList) {
        // Old clients may leave the property None; the convention is then to use the target atom
        // as the property's name.
        const Atom property = request.property != None ? request.property : request.target;
        // The data must be in place before the notify event is sent, because the requestor reads
        // the property as soon as that event arrives.
        XChangeProperty(display, request.requestor, property, atoms.uriList, 8, PropModeReplace,
                        reinterpret_cast<const unsigned char*>(uris.data()), static_cast<int>(uris.size()));
        reply.xselection.property = property;
    }
    XSendEvent(display, request.requestor, False, NoEventMask, &reply);
    XFlush(display);
}

std::string FileUri(const std::string& path) {
    static const char kHex[] = "0123456789ABCDEF";
    std::string uri = "file://";
    for (unsigned char c : path) {
        const bool plain = (c >= 'a' && c <= 'z') || (c >= 'A' && c <= 'Z') || (c >= '0' && c <= '9') ||
                           std::strchr("/-._~", c) != nullptr;
        if (plain) {
            uri += static_cast<char>(c);
        } else {
            uri += '%';
            uri += kHex[c >> 4];
            uri += kHex[c & 0xF];
        }
    }
    return uri;
}

}  // namespace

XdndDropResult DropFilesAt(int x, int y, const std::vector<std::string>& unixPaths, int timeoutMs) {
    XdndDropResult result;
    Display* display = XOpenDisplay(nullptr);
    if (!display) {
        result.error = "cannot open the X display";
        return result;
    }
    const Atoms atoms(display);
    const Window root = DefaultRootWindow(display);
    const Window target = DropTargetAt(display, root, x, y, atoms.aware);
    if (target == None) {
        result.error = "no drop-aware window at the point";
        XCloseDisplay(display);
        return result;
    }
    // Never mapped, so it cannot cover the target; it only owns the selection and receives the
    // replies.
    const Window source = XCreateSimpleWindow(display, root, -10, -10, 1, 1, 0, 0, 0);
    // Ownership comes before the enter message, since a target may ask for the data as soon as it
    // knows of the drag.
    XSetSelectionOwner(display, atoms.selection, source, CurrentTime);
    std::string uris;
    for (const std::string& path : unixPaths) uris += FileUri(path) + "\r\n";

    // The protocol version sits in the top byte, 5 giving 0x05000000. Bit 0 stays clear, which
    // says that the types offered fit in the three slots that follow.
    const long enter[5] = {static_cast<long>(source), kXdndVersion << 24, static_cast<long>(atoms.uriList), 0, 0};
    SendClientMessage(display, target, atoms.enter, enter);
    // The root point is packed into one value: x = 100, y = 50 gives 0x00640032. The mask keeps a
    // negative y from overwriting x.
    const long position[5] = {static_cast<long>(source), 0, (static_cast<long>(x) << 16) | (y & 0xFFFF), CurrentTime,
                              static_cast<long>(atoms.actionCopy)};
    SendClientMessage(display, target, atoms.position, position);

    bool dropSent = false;
    const auto deadline = std::chrono::steady_clock::now() + std::chrono::milliseconds(timeoutMs);
    while (!result.finished && std::chrono::steady_clock::now() < deadline) {
        // XNextEvent would block past the deadline when no event comes, so the queue is polled
        // with pauses of 10 ms.
        if (!XPending(display)) {
            struct timespec pause = {0, 10 * 1000 * 1000};
            nanosleep(&pause, nullptr);
            continue;
        }
        XEvent event;
        XNextEvent(display, &event);
        if (event.type == SelectionRequest) {
            // Requests are answered before the drop as well as after it, as the target chooses
            // when to fetch the list.
            AnswerSelectionRequest(display, event.xselectionrequest, atoms, uris);
        } else if (event.type == ClientMessage && event.xclient.message_type == atoms.status && !dropSent) {
            // Bit 0 of the status is the target's consent. The first status decides: a refusal
            // ends the loop, and dropSent keeps later ones from causing a second drop.
            result.accepted = (event.xclient.data.l[1] & 1) != 0;
            if (!result.accepted) break;
            const long drop[5] = {static_cast<long>(source), 0, CurrentTime, 0, 0};
            SendClientMessage(display, target, atoms.drop, drop);
            dropSent = true;
        } else if (event.type == ClientMessage && event.xclient.message_type == atoms.finished) {
            result.finished = true;
        }
    }
    // A time-out before any status also ends up here; a time-out after the drop was sent gives the
    // other message.
    if (!result.accepted) {
        result.error = "the target did not accept the drop";
    } else if (!result.finished) {
        result.error = "the target did not finish the drop";
    }
    XDestroyWindow(display, source);
    XCloseDisplay(display);
    return result;
}
