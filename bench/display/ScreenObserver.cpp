// Watches the screen from outside the program that draws on it, as a viewer would: reads the root window's
// pixels many times a second, finds where the drifting picture stands, and prints how many distinct
// positions it took per second, the longest time it stood still and its largest jump.
//
// The picture is whatever is not black. Its top-left corner is found once on the whole screen; a patch of
// its top rows (static in both the saver and the floor program) is then looked for near its last place in a
// small window around it, so that each sample costs the server little.
//
// Usage: screen-observer <settle s> <observe s> [samples per s]
// It waits until something is drawn, lets it run <settle s>, then samples for <observe s>.
#include <xcb/xcb.h>

#include <algorithm>
#include <chrono>
#include <cstdint>
#include <cstdio>
#include <cstdlib>
#include <memory>
#include <optional>
#include <thread>
#include <vector>

namespace {

using Clock = std::chrono::steady_clock;

constexpr int kPatchWidth = 256;
constexpr int kPatchHeight = 32;
// How far the picture may have gone since the last sample before the whole screen is searched.
constexpr int kMargin = 24;

struct Point {
    int x = 0, y = 0;
    bool operator==(const Point&) const = default;
};

struct Rect {
    int x = 0, y = 0, width = 0, height = 0;
};

// Pixels of one grabbed area, one 32-bit word each, colour in the low 24 bits.
struct Pixels {
    Rect area;
    std::vector<std::uint32_t> words;

    std::uint32_t at(int x, int y) const
    {
        return words[static_cast<std::size_t>(y - area.y) * area.width + (x - area.x)] & 0xffffff;
    }
};

struct Sample {
    double seconds;
    std::optional<Point> position;
};

class Screen final {
public:
    Screen()
        : m_connection(xcb_connect(nullptr, nullptr))
    {
        if (xcb_connection_has_error(m_connection))
            return;
        const xcb_screen_t* screen = xcb_setup_roots_iterator(xcb_get_setup(m_connection)).data;
        m_root = screen->root;
        m_size = {0, 0, screen->width_in_pixels, screen->height_in_pixels};
    }
    ~Screen() { xcb_disconnect(m_connection); }
    Screen(const Screen&) = delete;
    Screen& operator=(const Screen&) = delete;

    bool ready() const { return m_root != 0; }
    Rect size() const { return m_size; }

    // The area clipped to the screen; empty words when the server could not give it.
    Pixels grab(Rect area) const
    {
        const int left = std::max(area.x, 0);
        const int top = std::max(area.y, 0);
        const int right = std::min(area.x + area.width, m_size.width);
        const int bottom = std::min(area.y + area.height, m_size.height);
        Pixels pixels{{left, top, right - left, bottom - top}, {}};
        if (pixels.area.width <= 0 || pixels.area.height <= 0)
            return pixels;
        const auto cookie =
            xcb_get_image(m_connection, XCB_IMAGE_FORMAT_Z_PIXMAP, m_root, static_cast<std::int16_t>(left),
                          static_cast<std::int16_t>(top), static_cast<std::uint16_t>(pixels.area.width),
                          static_cast<std::uint16_t>(pixels.area.height), ~0u);
        std::unique_ptr<xcb_get_image_reply_t, decltype(&std::free)> reply(
            xcb_get_image_reply(m_connection, cookie, nullptr), &std::free);
        if (!reply)
            return pixels;
        const auto* data = reinterpret_cast<const std::uint32_t*>(xcb_get_image_data(reply.get()));
        const auto count = static_cast<std::size_t>(xcb_get_image_data_length(reply.get()) / 4);
        if (count == static_cast<std::size_t>(pixels.area.width) * pixels.area.height)
            pixels.words.assign(data, data + count);
        return pixels;
    }

private:
    xcb_connection_t* m_connection;
    xcb_window_t m_root = 0;
    Rect m_size;
};

// The smallest rectangle around everything that is not black.
std::optional<Rect> drawnArea(const Pixels& pixels)
{
    if (pixels.words.empty())
        return std::nullopt;
    const Rect& a = pixels.area;
    int left = a.x + a.width, top = a.y + a.height, right = a.x - 1, bottom = a.y - 1;
    for (int y = a.y; y < a.y + a.height; ++y) {
        for (int x = a.x; x < a.x + a.width; ++x) {
            if (pixels.at(x, y) != 0) {
                left = std::min(left, x);
                right = std::max(right, x);
                top = std::min(top, y);
                bottom = std::max(bottom, y);
            }
        }
    }
    if (right < left)
        return std::nullopt;
    return Rect{left, top, right - left + 1, bottom - top + 1};
}

class Patch final {
public:
    Patch(const Pixels& screen, Point corner, int width, int height)
        : m_width(width)
        , m_height(height)
    {
        for (int y = 0; y < height; ++y) {
            for (int x = 0; x < width; ++x)
                m_words.push_back(screen.at(corner.x + x, corner.y + y));
        }
    }

    int width() const { return m_width; }
    int height() const { return m_height; }

    bool standsAt(const Pixels& pixels, Point corner) const
    {
        const Rect& a = pixels.area;
        if (corner.x < a.x || corner.y < a.y || corner.x + m_width > a.x + a.width ||
            corner.y + m_height > a.y + a.height)
            return false;
        for (int y = 0; y < m_height; ++y) {
            for (int x = 0; x < m_width; ++x) {
                if (pixels.at(corner.x + x, corner.y + y) !=
                    m_words[static_cast<std::size_t>(y) * m_width + x])
                    return false;
            }
        }
        return true;
    }

    // The nearest place to `near`, at most `reach` away on either axis, where the patch stands.
    std::optional<Point> find(const Pixels& pixels, Point near, int reach) const
    {
        for (int ring = 0; ring <= reach; ++ring) {
            // The ring's top and bottom rows, then its left and right columns between them.
            for (int dx = -ring; dx <= ring; ++dx) {
                for (const int dy : {-ring, ring}) {
                    if (standsAt(pixels, {near.x + dx, near.y + dy}))
                        return Point{near.x + dx, near.y + dy};
                }
            }
            for (int dy = -ring + 1; dy <= ring - 1; ++dy) {
                for (const int dx : {-ring, ring}) {
                    if (standsAt(pixels, {near.x + dx, near.y + dy}))
                        return Point{near.x + dx, near.y + dy};
                }
            }
        }
        return std::nullopt;
    }

private:
    int m_width, m_height;
    std::vector<std::uint32_t> m_words;
};

double secondsSince(Clock::time_point start)
{
    return std::chrono::duration<double>(Clock::now() - start).count();
}

struct Figures {
    int samples = 0;
    int lost = 0;
    double positionsPerSecond = 0;
    double longestStillMs = 0;
    int largestJump = 0;
};

// A position counts as still from the first sample that shows it until the first sample that shows another.
Figures figuresOf(const std::vector<Sample>& samples)
{
    Figures figures;
    figures.samples = static_cast<int>(samples.size());
    std::vector<const Sample*> seen;
    for (const Sample& sample : samples) {
        if (sample.position)
            seen.push_back(&sample);
        else
            ++figures.lost;
    }
    if (seen.size() < 2)
        return figures;
    int positions = 1;
    double stillSince = seen.front()->seconds;
    for (std::size_t i = 1; i < seen.size(); ++i) {
        const Point from = *seen[i - 1]->position;
        const Point to = *seen[i]->position;
        if (from == to)
            continue;
        ++positions;
        figures.largestJump =
            std::max({figures.largestJump, std::abs(to.x - from.x), std::abs(to.y - from.y)});
        figures.longestStillMs = std::max(figures.longestStillMs, (seen[i]->seconds - stillSince) * 1000.0);
        stillSince = seen[i]->seconds;
    }
    // The last position has no end yet; it counts only when it is longer than every finished one.
    figures.longestStillMs = std::max(figures.longestStillMs, (seen.back()->seconds - stillSince) * 1000.0);
    figures.positionsPerSecond = positions / (seen.back()->seconds - seen.front()->seconds);
    return figures;
}

} // namespace

int main(int argc, char** argv)
{
    if (argc < 3) {
        std::fprintf(stderr, "usage: %s <settle s> <observe s> [samples per s]\n", argv[0]);
        return 2;
    }
    const double settle = std::atof(argv[1]);
    const double observe = std::atof(argv[2]);
    const double rate = argc > 3 ? std::atof(argv[3]) : 100.0;
    Screen screen;
    if (!screen.ready())
        return 1;

    const auto waitStart = Clock::now();
    while (!drawnArea(screen.grab(screen.size()))) {
        if (secondsSince(waitStart) > 30) {
            std::fprintf(stderr, "nothing was drawn on the screen\n");
            return 1;
        }
        std::this_thread::sleep_for(std::chrono::milliseconds(100));
    }
    std::this_thread::sleep_for(std::chrono::duration<double>(settle));

    const Pixels whole = screen.grab(screen.size());
    const std::optional<Rect> drawn = drawnArea(whole);
    if (!drawn)
        return 1;
    Point last{drawn->x, drawn->y};
    const Patch patch(whole, last, std::min(kPatchWidth, drawn->width),
                      std::min(kPatchHeight, drawn->height));

    std::vector<Sample> samples;
    const auto period =
        std::chrono::duration_cast<Clock::duration>(std::chrono::duration<double>(1.0 / rate));
    const auto start = Clock::now();
    auto next = start;
    while (secondsSince(start) < observe) {
        const double before = secondsSince(start);
        const Pixels near = screen.grab(
            {last.x - kMargin, last.y - kMargin, patch.width() + 2 * kMargin, patch.height() + 2 * kMargin});
        std::optional<Point> found = patch.find(near, last, kMargin);
        const double after = secondsSince(start);
        if (!found) {
            const Rect all = screen.size();
            found = patch.find(screen.grab(all), last, std::max(all.width, all.height));
        }
        // The server read the pixels somewhere between the request and the reply.
        samples.push_back({(before + after) / 2, found});
        if (found)
            last = *found;
        next += period;
        std::this_thread::sleep_until(next);
    }

    const Figures figures = figuresOf(samples);
    std::printf("samples_per_s %.1f\n", figures.samples / observe);
    std::printf("lost_samples %d\n", figures.lost);
    std::printf("positions_per_s %.1f\n", figures.positionsPerSecond);
    std::printf("longest_still_ms %.0f\n", figures.longestStillMs);
    std::printf("largest_jump_px %d\n", figures.largestJump);
    return 0;
}
