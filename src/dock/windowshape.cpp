#include "windowshape.h"

#include "x11connection.h"

#include <QTransform>
#include <QWindow>

#include <xcb/shape.h>

#include <vector>

namespace {

void applyShape(xcb_connection_t *connection, xcb_window_t window, xcb_shape_kind_t kind, const QRegion &region)
{
    std::vector<xcb_rectangle_t> rectangles;
    for (const QRect &rect : region)
        rectangles.push_back({int16_t(rect.x()), int16_t(rect.y()), uint16_t(rect.width()), uint16_t(rect.height())});
    xcb_shape_rectangles(connection, XCB_SHAPE_SO_SET, kind, XCB_CLIP_ORDERING_UNSORTED, window, 0, 0,
                         uint32_t(rectangles.size()), rectangles.data());
}

}

void setWindowShape(QWindow *window, const std::optional<QRegion> &drawn, const QRegion &input)
{
    xcb_connection_t *connection = qtX11Connection();
    const xcb_query_extension_reply_t *shape = connection ? xcb_get_extension_data(connection, &xcb_shape_id) : nullptr;
    if (!shape || !shape->present) {
        window->setMask(input);
        return;
    }
    const QTransform toNative = QTransform::fromScale(window->devicePixelRatio(), window->devicePixelRatio());
    const auto id = xcb_window_t(window->winId());
    if (drawn)
        applyShape(connection, id, XCB_SHAPE_SK_BOUNDING, toNative.map(*drawn));
    else
        xcb_shape_mask(connection, XCB_SHAPE_SO_SET, XCB_SHAPE_SK_BOUNDING, id, 0, 0, XCB_NONE);
    applyShape(connection, id, XCB_SHAPE_SK_INPUT, toNative.map(input));
    xcb_flush(connection);
}
