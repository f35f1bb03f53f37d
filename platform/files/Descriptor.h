#pragma once

namespace platform {

// An open file descriptor, closed when this object ends.
class Descriptor final {
public:
    // -1 stands for an opening that failed.
    explicit Descriptor(int fd)
        : m_fd(fd)
    {}
    ~Descriptor();
    Descriptor(const Descriptor&) = delete;
    Descriptor& operator=(const Descriptor&) = delete;

    int fd() const { return m_fd; }

private:
    int m_fd;
};

} // namespace platform
