// The QR code of an address, through libqrencode, drawn with block characters.
#include "tools/serve/terminal_qr.h"

#include <qrencode.h>

#include <memory>

namespace drills {

std::string terminal_qr(std::string_view text)
{
    // Version 0 lets the library choose the size the text needs; the last argument keeps upper and
    // lower case apart.
    std::unique_ptr<QRcode, decltype(&QRcode_free)> code(
        QRcode_encodeString(std::string(text).c_str(), 0, QR_ECLEVEL_M, QR_MODE_8, 1), &QRcode_free);
    if (!code) return "";
    const int quiet = 2; // modules of light around the code
    const int width = code->width;
    // Whatever lies outside the code counts as light, which is how the quiet zone gets drawn.
    auto dark = [&](int x, int y) {
        if (x < 0 || y < 0 || x >= width || y >= width) return false;
        return (code->data[y * width + x] & 1) != 0;
    };
    std::string lines;
    for (int y = -quiet; y < width + quiet; y += 2) {
        for (int x = -quiet; x < width + quiet; x++) {
            // The number of rows is odd: a code 21 wide has rows -2 to 22, so the last line has no
            // lower row and draws at most its upper half.
            bool upper_light = !dark(x, y), lower_light = y + 1 < width + quiet && !dark(x, y + 1);
            lines += upper_light && lower_light ? "\u2588"
                     : upper_light              ? "\u2580"
                     : lower_light              ? "\u2584"
                                                : " ";
        }
        lines += '\n';
    }
    return lines;
}

} // namespace drills
