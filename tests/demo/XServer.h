#pragma once
// An X server of the test's own: Xvfb on a display number it picks itself, made the DISPLAY while
// the object lives and stopped with it.

#include <sys/types.h>

#include <string>

namespace pettest {

class XServer {
public:
    // Starts Xvfb with one screen of width x height at 24 bits; Running() tells whether it came up
    // within a few seconds.
    explicit XServer(int width = 1280, int height = 1024);
    ~XServer();
    XServer(const XServer&) = delete;
    XServer& operator=(const XServer&) = delete;

    bool Running() const { return !display_.empty(); }
    // ":N", empty when the server did not start.
    const std::string& Display() const { return display_; }

private:
    pid_t pid_ = -1;
    std::string display_;
    bool hadDisplay_ = false;
    std::string previousDisplay_;
};

}  // namespace pettest
