/*
 * Reads and writes single parts of a view's geometry and styles its layer. The functions keep no
 * state: the getters ask the view each time, and the setters change a local copy that takes effect
 * only when it is written back.
 */
#include "sdk/ui/UIView+Extension.h"

namespace UIViewExtension {

using platform::Point;
using platform::Rect;
using platform::Size;
using platform::View;

double x(const View& view) {
    return view.frame().origin.x;
}
void setX(View& view, double x) {
    Rect frame = view.frame();
    frame.origin.x = x;
    view.setFrame(frame);
}

double y(const View& view) {
    return view.frame().origin.y;
}
void setY(View& view, double y) {
    Rect frame = view.frame();
    frame.origin.y = y;
    view.setFrame(frame);
}

double centerX(const View& view) {
    return view.center().x;
}
// Moves the view without resizing it: a view 100 wide centred at 160 gets its left edge at 110.
void setCenterX(View& view, double centerX) {
    Point center = view.center();
    center.x = centerX;
    view.setCenter(center);
}

double centerY(const View& view) {
    return view.center().y;
}
void setCenterY(View& view, double centerY) {
    Point center = view.center();
    center.y = centerY;
    view.setCenter(center);
}

double width(const View& view) {
    return view.frame().size.width;
}
// The left edge stays, so the centre moves: at x = 10, going from 100 to 60 wide shifts it from 60
// to 40. Set the size before centring.
void setWidth(View& view, double width) {
    Rect frame = view.frame();
    frame.size.width = width;
    view.setFrame(frame);
}

double height(const View& view) {
    return view.frame().size.height;
}
void setHeight(View& view, double height) {
    Rect frame = view.frame();
    frame.size.height = height;
    view.setFrame(frame);
}

Size size(const View& view) {
    return view.frame().size;
}
void setSize(View& view, Size size) {
    Rect frame = view.frame();
    frame.size = size;
    view.setFrame(frame);
}

Point origin(const View& view) {
    return view.frame().origin;
}
void setOrigin(View& view, Point origin) {
    Rect frame = view.frame();
    frame.origin = origin;
    view.setFrame(frame);
}

// Both values are written at every call, so passing no colour also clears one set earlier.
void setLayerBorderWidth(View& view, double borderWidth, std::optional<platform::Color> borderColor) {
    view.layer()->setBorderWidth(borderWidth);
    view.layer()->setBorderColor(borderColor);
}

// Clipping stays on afterwards: a later radius of 0 squares the corners but still cuts off content
// outside the bounds.
void setLayerCornerRadius(View& view, double radius) {
    view.layer()->setCornerRadius(radius);
    view.layer()->setMasksToBounds(true);
}

} // namespace UIViewExtension
