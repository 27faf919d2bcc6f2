// Looks at the X server the way a user's eyes and other programs would, for
// the end-to-end scripts:
//   x11probe digest WINDOW          a checksum of the window's pixels
//   x11probe hotkey-free            exit 0 when no client holds Control-Alt-T
#include <xcb/xcb.h>
#include <xcb/xcb_keysyms.h>

#include <cstdint>
#include <cstdio>
#include <cstdlib>
#include <memory>
#include <string>

namespace {

struct FreeDeleter {
    void operator()(void *p) const { std::free(p); }
};
template <typename T> using Reply = std::unique_ptr<T, FreeDeleter>;

// The window's pixels, 32 bits each (blue, green, red, alpha in memory).
struct Pixels {
    int width = 0;
    int height = 0;
    Reply<xcb_get_image_reply_t> reply;
};

bool grab(xcb_connection_t *c, xcb_window_t window, Pixels &pixels)
{
    Reply<xcb_get_geometry_reply_t> geometry(xcb_get_geometry_reply(c, xcb_get_geometry(c, window), nullptr));
    if (!geometry)
        return false;
    pixels.width = geometry->width;
    pixels.height = geometry->height;
    pixels.reply.reset(xcb_get_image_reply(
        c, xcb_get_image(c, XCB_IMAGE_FORMAT_Z_PIXMAP, window, 0, 0, geometry->width, geometry->height, ~0u),
        nullptr));
    return pixels.reply && xcb_get_image_data_length(pixels.reply.get()) >= pixels.width * pixels.height * 4;
}

int digest(const Pixels &pixels)
{
    uint64_t hash = 1469598103934665603ull;
    const uint8_t *data = xcb_get_image_data(pixels.reply.get());
    for (int i = 0; i < pixels.width * pixels.height * 4; ++i)
        hash = (hash ^ data[i]) * 1099511628211ull;
    std::printf("%016llx\n", static_cast<unsigned long long>(hash));
    return 0;
}

int hotkeyFree(xcb_connection_t *c)
{
    const xcb_window_t root = xcb_setup_roots_iterator(xcb_get_setup(c)).data->root;
    xcb_key_symbols_t *symbols = xcb_key_symbols_alloc(c);
    xcb_keycode_t *codes = xcb_key_symbols_get_keycode(symbols, 't');
    const xcb_keycode_t code = codes ? codes[0] : 0;
    std::free(codes);
    xcb_key_symbols_free(symbols);
    if (!code)
        return 2;
    const uint16_t modifiers = XCB_MOD_MASK_CONTROL | XCB_MOD_MASK_1;
    Reply<xcb_generic_error_t> error(xcb_request_check(
        c, xcb_grab_key_checked(c, 1, root, modifiers, code, XCB_GRAB_MODE_ASYNC, XCB_GRAB_MODE_ASYNC)));
    if (error)
        return 1;
    xcb_ungrab_key(c, code, root, modifiers);
    xcb_flush(c);
    return 0;
}

}

int main(int argc, char **argv)
{
    if (argc < 2)
        return 2;
    xcb_connection_t *c = xcb_connect(nullptr, nullptr);
    if (xcb_connection_has_error(c))
        return 2;
    const std::string command = argv[1];
    int status = 2;
    if (command == "hotkey-free") {
        status = hotkeyFree(c);
    } else if (argc >= 3) {
        Pixels pixels;
        if (grab(c, xcb_window_t(std::strtoul(argv[2], nullptr, 0)), pixels)) {
            if (command == "digest")
                status = digest(pixels);
        }
    }
    xcb_disconnect(c);
    return status;
}
