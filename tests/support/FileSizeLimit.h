#pragma once

#include <QByteArray>

#include <csignal>
#include <functional>
#include <optional>

#include <sys/resource.h>
#include <sys/wait.h>
#include <unistd.h>

namespace kel::test {

// Runs `body` in a child process in which no file may grow past `limit`
// bytes: a write beyond it fails with EFBIG, exactly as on a full disk
// (SIGXFSZ is ignored so the write fails instead of killing the process).
// Needs no root. Returns what `body` returned, or nothing when the child did
// not end normally.
inline std::optional<QByteArray> RunWithFileSizeLimit(rlim_t limit,
                                                      const std::function<QByteArray()>& body) {
    int fds[2];
    if (pipe(fds) != 0) return std::nullopt;
    const pid_t pid = fork();
    if (pid < 0) return std::nullopt;
    if (pid == 0) {
        close(fds[0]);
        std::signal(SIGXFSZ, SIG_IGN);
        const rlimit rl{limit, limit};
        if (setrlimit(RLIMIT_FSIZE, &rl) != 0) _exit(2);
        const QByteArray out = body();
        qsizetype done = 0;
        while (done < out.size()) {
            const ssize_t n = write(fds[1], out.constData() + done, size_t(out.size() - done));
            if (n <= 0) _exit(3);
            done += n;
        }
        close(fds[1]);
        _exit(0);  // no destructors, no exit handlers of the parent's copy
    }
    close(fds[1]);
    QByteArray result;
    char buffer[4096];
    for (;;) {
        const ssize_t n = read(fds[0], buffer, sizeof buffer);
        if (n <= 0) break;
        result.append(buffer, n);
    }
    close(fds[0]);
    int status = 0;
    if (waitpid(pid, &status, 0) != pid) return std::nullopt;
    if (!WIFEXITED(status) || WEXITSTATUS(status) != 0) return std::nullopt;
    return result;
}

}  // namespace kel::test
