// Work that needs file modes to matter: root ignores them, so it runs in a child process that
// has given up root first.
#pragma once
#include <sys/wait.h>
#include <unistd.h>

#include <functional>
#include <string>

// The text `body` returns, computed in a forked child running as nobody (uid and gid 65534)
// when the tests run as root; "child could not drop root" when the child failed to.
inline std::string asNobody(const std::function<std::string()>& body) {
    int fds[2];
    if (::pipe(fds) != 0) return "no pipe";
    const pid_t pid = ::fork();
    if (pid == 0) {
        ::close(fds[0]);
        if (::geteuid() == 0 && (::setgid(65534) != 0 || ::setuid(65534) != 0)) ::_exit(3);
        const std::string msg = body();
        (void)!::write(fds[1], msg.data(), msg.size());
        ::_exit(0);
    }
    ::close(fds[1]);
    std::string msg;
    char buf[512];
    for (ssize_t n; (n = ::read(fds[0], buf, sizeof buf)) > 0;) msg.append(buf, size_t(n));
    ::close(fds[0]);
    int status = 0;
    ::waitpid(pid, &status, 0);
    return WIFEXITED(status) && WEXITSTATUS(status) == 0 ? msg : "child could not drop root";
}
