#include "support/read_only_file.h"

#include <QFile>

#include <csignal>
#include <fcntl.h>
#include <linux/fs.h>
#include <sys/ioctl.h>
#include <sys/resource.h>
#include <unistd.h>

namespace orv::test {

namespace {

bool set_immutable(const QString& path, bool on) {
    const int fd = ::open(QFile::encodeName(path).constData(), O_RDONLY);
    if (fd < 0) return false;
    int flags = 0;
    bool ok = ::ioctl(fd, FS_IOC_GETFLAGS, &flags) == 0;
    if (ok) {
        flags = on ? (flags | FS_IMMUTABLE_FL) : (flags & ~FS_IMMUTABLE_FL);
        ok = ::ioctl(fd, FS_IOC_SETFLAGS, &flags) == 0;
    }
    ::close(fd);
    return ok;
}

}  // namespace

ReadOnlyFile::ReadOnlyFile(const QString& path) : path_(path) {
    if (set_immutable(path_, true)) {
        immutable_ = true;
        return;
    }
    rlimit limit{};
    if (::getrlimit(RLIMIT_FSIZE, &limit) != 0) return;
    old_limit_ = limit.rlim_cur;
    // A write beyond the limit fails with EFBIG instead of ending the process.
    std::signal(SIGXFSZ, SIG_IGN);
    limit.rlim_cur = 0;
    size_limited_ = ::setrlimit(RLIMIT_FSIZE, &limit) == 0;
}

ReadOnlyFile::~ReadOnlyFile() { release(); }

void ReadOnlyFile::release() {
    if (immutable_) set_immutable(path_, false);
    if (size_limited_) {
        rlimit limit{};
        ::getrlimit(RLIMIT_FSIZE, &limit);
        limit.rlim_cur = old_limit_;
        ::setrlimit(RLIMIT_FSIZE, &limit);
    }
    immutable_ = size_limited_ = false;
}

}  // namespace orv::test
