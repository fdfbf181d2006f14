// The icons as shapes on a 16 x 16 grid, filled by the centre of each
// pixel: at 16 pixels that is the design's picture exactly (every edge of
// the shapes passes between pixel centres), and at 24, 32 and 48 pixels the
// same picture, sharp, instead of a blurred enlargement.
#include "editor/icons.h"

#include <vector>

#include <wx/image.h>

namespace {

struct Point {
    double x;
    double y;
};

struct Shape {
    std::vector<Point> outline;  // a polygon, filled even-odd
    unsigned char red, green, blue;
};

constexpr unsigned char kRed[] = {0xCD, 0x13, 0x13};
constexpr unsigned char kBlue[] = {0x18, 0xAB, 0xFF};
constexpr unsigned char kLightBlue[] = {0x6A, 0xC9, 0xFF};

Shape Filled(std::vector<Point> outline, const unsigned char (&colour)[3])
{
    return {std::move(outline), colour[0], colour[1], colour[2]};
}

Shape Rectangle(double left, double top, double right, double bottom, const unsigned char (&colour)[3])
{
    return Filled({{left, top}, {right, top}, {right, bottom}, {left, bottom}}, colour);
}

// Drawn in order; a later shape covers an earlier one.
const std::vector<Shape>& DeleteShapes()
{
    static const std::vector<Shape> shapes = {
        Filled({{2, 2}, {4.5, 2}, {8, 5.5}, {11.5, 2}, {14, 2}, {14, 4.5}, {10.5, 8}, {14, 11.5},
                {14, 14}, {11.5, 14}, {8, 10.5}, {4.5, 14}, {2, 14}, {2, 11.5}, {5.5, 8}, {2, 4.5}},
               kRed),
    };
    return shapes;
}

// The plus, lit from the top left.
const std::vector<Shape>& AddShapes()
{
    static const std::vector<Shape> shapes = {
        Rectangle(6, 2, 10, 14, kBlue),
        Rectangle(2, 6, 14, 10, kBlue),
        Rectangle(6, 2, 9, 3, kLightBlue),
        Rectangle(6, 3, 7, 4, kLightBlue),
        Rectangle(6, 11, 7, 14, kLightBlue),
        Rectangle(2, 6, 6, 7, kLightBlue),
        Rectangle(11, 6, 14, 7, kLightBlue),
        Rectangle(2, 7, 3, 9, kLightBlue),
    };
    return shapes;
}

constexpr unsigned char kWhite[] = {0xFF, 0xFF, 0xFF};

// The plus with a mark in its lower right corner: a red disc with a white
// "!", which tells that the trigger cannot be sent as it is, without colour
// alone telling it.
const std::vector<Shape>& MarkedAddShapes()
{
    static const std::vector<Shape> shapes = [] {
        std::vector<Shape> marked = AddShapes();
        marked.push_back(Filled({{11, 7}, {14, 7}, {16, 9}, {16, 14}, {14, 16}, {11, 16}, {9, 14},
                                 {9, 9}},
                                kRed));
        marked.push_back(Rectangle(12, 8.5, 13, 12.5, kWhite));
        marked.push_back(Rectangle(12, 13.5, 13, 14.5, kWhite));
        return marked;
    }();
    return shapes;
}

bool Inside(const std::vector<Point>& outline, Point point)
{
    bool inside = false;
    for (size_t i = 0, j = outline.size() - 1; i < outline.size(); j = i++) {
        const Point& a = outline[i];
        const Point& b = outline[j];
        if ((a.y > point.y) != (b.y > point.y) &&
            point.x < (b.x - a.x) * (point.y - a.y) / (b.y - a.y) + a.x)
            inside = !inside;
    }
    return inside;
}

wxBitmap Draw(const std::vector<Shape>& shapes, int size)
{
    wxImage image(size, size);
    image.InitAlpha();
    for (int y = 0; y < size; ++y) {
        for (int x = 0; x < size; ++x) {
            image.SetAlpha(x, y, wxIMAGE_ALPHA_TRANSPARENT);
            const Point centre{(x + 0.5) * 16.0 / size, (y + 0.5) * 16.0 / size};
            for (const Shape& shape : shapes) {
                if (Inside(shape.outline, centre)) {
                    image.SetRGB(x, y, shape.red, shape.green, shape.blue);
                    image.SetAlpha(x, y, wxIMAGE_ALPHA_OPAQUE);
                }
            }
        }
    }
    return wxBitmap(image);
}

wxBitmapBundle Bundle(const std::vector<Shape>& shapes)
{
    wxVector<wxBitmap> bitmaps;
    for (const int size : {16, 24, 32, 48})
        bitmaps.push_back(Draw(shapes, size));
    return wxBitmapBundle::FromBitmaps(bitmaps);
}

}  // namespace

wxBitmap DeleteIcon(int size)
{
    return Draw(DeleteShapes(), size);
}

wxBitmap AddIcon(int size)
{
    return Draw(AddShapes(), size);
}

wxBitmapBundle DeleteIcons()
{
    return Bundle(DeleteShapes());
}

wxBitmapBundle AddIcons()
{
    return Bundle(AddShapes());
}

wxBitmap MarkedAddIcon(int size)
{
    return Draw(MarkedAddShapes(), size);
}

wxBitmapBundle MarkedAddIcons()
{
    return Bundle(MarkedAddShapes());
}
