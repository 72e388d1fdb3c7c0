// Scaling of the 640 x 350 picture to the box a backend shows it in. Two steps on each axis:
// nearest-neighbour by a whole factor, then the rest with a linear blend of the two nearest
// pixels. Nearest-neighbour alone by a factor such as 2.74 makes some rows two screen pixels
// tall and others three, so thin strokes look uneven; here every row and column gets the same
// thickness and edges stay sharp. Where the box is a whole multiple of the picture, it is
// plain pixel replication.
#pragma once

#include <cstdint>
#include <vector>

namespace drills {

// A rectangle of box pixels: [x, x + width) x [y, y + height).
struct BoxArea {
    int x = 0;
    int y = 0;
    int width = 0;
    int height = 0;
};

class PictureScale {
  public:
    PictureScale(int box_width, int box_height);

    int box_width() const { return int(m_columns.size()); }
    int box_height() const { return int(m_rows.size()); }

    // Writes the box pixels of `area` from `picture` (640 x 350 pixels of 32 bits, in any
    // byte order: each byte is blended on its own) into `box`, whose rows are `pitch` pixels
    // apart and whose first pixel is the box's top left corner.
    void scale(const std::uint32_t* picture, std::uint32_t* box, int pitch, BoxArea area) const;

    // The box pixels that the picture pixels [x, x + width) x [y, y + height) reach.
    BoxArea reach(int x, int y, int width, int height) const;

  private:
    // One box pixel along an axis: picture pixel `first`, blended with `second` by weight/256.
    struct Tap {
        int first = 0;
        int second = 0;
        int weight = 0;
    };
    static std::vector<Tap> taps(int picture_size, int box_size);

    std::vector<Tap> m_columns;
    std::vector<Tap> m_rows;
};

} // namespace drills
