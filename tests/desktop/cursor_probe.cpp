// Prints how many pixels of the X pointer's present image are not transparent: 0 when a
// program has hidden the pointer over its window.
#include <X11/Xlib.h>
#include <X11/extensions/Xfixes.h>

#include <cstdio>

int main()
{
    Display* display = XOpenDisplay(nullptr);
    if (!display) {
        std::fprintf(stderr, "cursor_probe: cannot open the display\n");
        return 1;
    }
    XFixesCursorImage* image = XFixesGetCursorImage(display);
    if (!image) {
        std::fprintf(stderr, "cursor_probe: no cursor image\n");
        return 1;
    }
    int opaque = 0;
    for (int i = 0; i < image->width * image->height; ++i) opaque += (image->pixels[i] >> 24 & 0xFF) != 0;
    std::printf("%d\n", opaque);
    XFree(image);
    XCloseDisplay(display);
    return 0;
}
