// The floor of a desktop start, timed beside a drill by bench/desktop: a plain Xlib program
// that opens a full-screen window, puts one 640 x 350 picture scaled into the screen's
// largest centred 4:3 box with a single XShmPutImage, prints when it was presented (the line
// a drill prints under DRILLS_TRACE_FIRST_FRAME) and exits. Nothing a real program could
// leave out is left out, nothing more is done.
#include <X11/Xatom.h>
#include <X11/Xlib.h>
#include <X11/Xutil.h>
#include <X11/extensions/XShm.h>
#include <sys/ipc.h>
#include <sys/shm.h>

#include <cstdint>
#include <cstdio>
#include <ctime>
#include <vector>

namespace {

constexpr int picture_width = 640;
constexpr int picture_height = 350;

// A picture of 16 colours in bands and blocks, so that the scaling has work to do.
std::vector<std::uint32_t> test_picture()
{
    std::vector<std::uint32_t> picture(std::size_t(picture_width) * picture_height);
    for (int y = 0; y < picture_height; ++y)
        for (int x = 0; x < picture_width; ++x) {
            int colour = (x / 40 + y / 25) % 16;
            std::uint32_t strong = (colour & 7) ? 0xAA : 0, weak = (colour & 8) ? 0x55 : 0;
            picture[std::size_t(y) * picture_width + x] = (colour & 4 ? strong : 0) << 16 |
                                                          (colour & 2 ? strong : 0) << 8 |
                                                          (colour & 1 ? strong : 0) | weak * 0x010101;
        }
    return picture;
}

} // namespace

int main()
{
    ::Display* display = XOpenDisplay(nullptr);
    if (!display) {
        std::fprintf(stderr, "x11-floor: cannot open the display\n");
        return 1;
    }
    int screen = DefaultScreen(display);
    int width = DisplayWidth(display, screen);
    int height = DisplayHeight(display, screen);
    Window window = XCreateSimpleWindow(display, RootWindow(display, screen), 0, 0, unsigned(width),
                                        unsigned(height), 0, 0, BlackPixel(display, screen));
    XSelectInput(display, window, StructureNotifyMask);
    Atom state = XInternAtom(display, "_NET_WM_STATE", False);
    Atom full_screen = XInternAtom(display, "_NET_WM_STATE_FULLSCREEN", False);
    XChangeProperty(display, window, state, XA_ATOM, 32, PropModeReplace,
                    reinterpret_cast<unsigned char*>(&full_screen), 1);
    XMapWindow(display, window);

    // The picture is made while the window manager maps the window.
    XShmSegmentInfo segment{};
    XImage* image =
        XShmCreateImage(display, DefaultVisual(display, screen), unsigned(DefaultDepth(display, screen)),
                        ZPixmap, nullptr, &segment, unsigned(width), unsigned(height));
    if (!image || image->bits_per_pixel != 32) {
        std::fprintf(stderr, "x11-floor: needs a 32-bit shared-memory image\n");
        return 1;
    }
    segment.shmid =
        shmget(IPC_PRIVATE, std::size_t(image->bytes_per_line) * unsigned(height), IPC_CREAT | 0600);
    segment.shmaddr = image->data = static_cast<char*>(shmat(segment.shmid, nullptr, 0));
    segment.readOnly = False;
    XShmAttach(display, &segment);
    XSync(display, False);
    shmctl(segment.shmid, IPC_RMID, nullptr); // gone once both sides have let go of it

    int box_height = width * 3 >= height * 4 ? height : width * 3 / 4;
    int box_width = box_height * 4 / 3;
    int box_x = (width - box_width) / 2, box_y = (height - box_height) / 2;
    std::vector<std::uint32_t> picture = test_picture();
    for (int y = 0; y < height; ++y) {
        auto* row =
            reinterpret_cast<std::uint32_t*>(image->data + std::size_t(y) * unsigned(image->bytes_per_line));
        int from_y = (y - box_y) * picture_height / box_height;
        for (int x = 0; x < width; ++x) {
            int from_x = (x - box_x) * picture_width / box_width;
            bool inside = y >= box_y && y < box_y + box_height && x >= box_x && x < box_x + box_width;
            row[x] = inside ? picture[std::size_t(from_y) * picture_width + std::size_t(from_x)] : 0;
        }
    }

    XEvent event;
    do XWindowEvent(display, window, StructureNotifyMask, &event);
    while (event.type != MapNotify);
    XShmPutImage(display, window, DefaultGC(display, screen), image, 0, 0, 0, 0, unsigned(width),
                 unsigned(height), False);
    XSync(display, False);
    timespec now{};
    clock_gettime(CLOCK_REALTIME, &now);
    std::fprintf(stderr, "first frame presented at %lld.%09ld\n", static_cast<long long>(now.tv_sec),
                 now.tv_nsec);

    XShmDetach(display, &segment);
    shmdt(segment.shmaddr);
    XCloseDisplay(display);
    return 0;
}
