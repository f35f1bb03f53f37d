// Stands in for another program's window that hosts the saver: the preview pane of a settings dialog or the
// screen-saver daemon's window. Prints the new window's id; destroys it and exits when standard input closes.
// Usage: foreign-parent-window [width] [height] [input-only | pixmap]
// The last argument makes something that has an id like a window's but cannot hold one: a window that only
// takes input, or a pixmap.
#include <xcb/xcb.h>

#include <cstdio>
#include <cstdlib>
#include <cstring>
#include <unistd.h>

int main(int argc, char** argv)
{
    const int width = argc > 1 ? std::atoi(argv[1]) : 320;
    const int height = argc > 2 ? std::atoi(argv[2]) : 240;
    const char* kind = argc > 3 ? argv[3] : "";
    xcb_connection_t* connection = xcb_connect(nullptr, nullptr);
    if (xcb_connection_has_error(connection))
        return 1;
    xcb_screen_t* screen = xcb_setup_roots_iterator(xcb_get_setup(connection)).data;
    const xcb_window_t id = xcb_generate_id(connection);
    const bool pixmap = std::strcmp(kind, "pixmap") == 0;
    if (pixmap) {
        xcb_create_pixmap(connection, screen->root_depth, id, screen->root, width, height);
    } else if (std::strcmp(kind, "input-only") == 0) {
        xcb_create_window(connection, 0, id, screen->root, 10, 10, width, height, 0,
                          XCB_WINDOW_CLASS_INPUT_ONLY, XCB_COPY_FROM_PARENT, 0, nullptr);
        xcb_map_window(connection, id);
    } else {
        const uint32_t values[] = {screen->white_pixel};
        xcb_create_window(connection, XCB_COPY_FROM_PARENT, id, screen->root, 10, 10, width, height, 0,
                          XCB_WINDOW_CLASS_INPUT_OUTPUT, screen->root_visual, XCB_CW_BACK_PIXEL, values);
        xcb_map_window(connection, id);
    }
    xcb_flush(connection);
    std::printf("%u\n", id);
    std::fflush(stdout);
    char byte;
    while (read(STDIN_FILENO, &byte, 1) > 0) {
    }
    if (pixmap)
        xcb_free_pixmap(connection, id);
    else
        xcb_destroy_window(connection, id);
    xcb_flush(connection);
    xcb_disconnect(connection);
    return 0;
}
