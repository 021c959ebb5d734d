/*
 * Runs Xvfb as a child process and points DISPLAY at it. The constructor forks, then waits on a
 * pipe for the display number the server chose. Only a complete number fills the display name and
 * changes the environment, so a non-empty name means the server is up. The destructor stops the
 * child and puts back the DISPLAY saved at the start.
 */
#include "tests/demo/XServer.h"

#include <fcntl.h>
#include <poll.h>
#include <signal.h>
#include <sys/wait.h>
#include <unistd.h>

#include <cstdlib>
#include <string>

namespace pettest {

XServer::XServer(int width, int height) {
    if (const char* display = std::getenv("DISPLAY")) {
        hadDisplay_ = true;
        previousDisplay_ = display;
    }
    int fds[2];
    if (pipe(fds) != 0)
        return;
    const std::string screen = std::to_string(width) + "x" + std::to_string(height) + "x24";
    const std::string displayFd = std::to_string(fds[1]);
    pid_ = fork();
    if (pid_ == 0) {
        // The server writes the display number it took to the pipe's end it inherits.
        close(fds[0]);
        const int quiet = open("/dev/null", O_WRONLY);
        if (quiet >= 0) {
            dup2(quiet, STDOUT_FILENO);
            dup2(quiet, STDERR_FILENO);
        }
        execlp("Xvfb", "Xvfb", "-displayfd", displayFd.c_str(), "-screen", "0", screen.c_str(), "-nolisten", "tcp",
               "-noreset", static_cast<char*>(nullptr));
        // Reached only when exec fails. _exit skips the exit handlers and stream buffers copied
        // from the parent.
        _exit(127);
    }
    // With the parent's write end closed, a server that dies gives end of file here and ends the
    // wait early.
    close(fds[1]);
    if (pid_ < 0) {
        close(fds[0]);
        return;
    }
    std::string number;
    pollfd wait{fds[0], POLLIN, 0};
    // The number may come in pieces, so reading goes on to the newline: "7\n" becomes ":7". Each
    // wait lasts up to ten seconds.
    while (number.find('\n') == std::string::npos && poll(&wait, 1, 10000) > 0) {
        char text[16];
        const ssize_t got = read(fds[0], text, sizeof text);
        if (got <= 0)
            break;
        number.append(text, static_cast<size_t>(got));
    }
    close(fds[0]);
    if (number.empty() || number.find('\n') == std::string::npos)
        return;
    display_ = number.substr(0, number.find('\n'));
    display_.insert(display_.begin(), ':');
    setenv("DISPLAY", display_.c_str(), 1);
}

XServer::~XServer() {
    // Also stops a child that never reported its number. Waiting for it leaves no zombie process.
    if (pid_ > 0) {
        kill(pid_, SIGTERM);
        int status = 0;
        waitpid(pid_, &status, 0);
    }
    if (hadDisplay_)
        setenv("DISPLAY", previousDisplay_.c_str(), 1);
    else
        unsetenv("DISPLAY");
}

}  // namespace pettest
