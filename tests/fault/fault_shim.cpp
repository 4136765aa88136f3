// Fails one system call of a run, chosen by the environment, so that the
// fault test can check what the program does with each failure in turn.
//
//   KETROVA_FAULT_DIR   only files under this folder (absolute, or names
//                       relative to the working folder) are counted
//   KETROVA_FAULT_OP    open, read, write, close or rename (also linkat)
//   KETROVA_FAULT_NTH   the 1-based call of that kind that fails (EIO; a
//                       write fails with ENOSPC)
//   KETROVA_FAULT_COUNT a file that receives "op count" lines at exit, so
//                       that a clean run tells how many calls there are
//   KETROVA_FAULT_OPENS a file that receives the name of every file opened
//                       under the folder, one a line: a source opened twice
//                       shows there twice
#include <dlfcn.h>
#include <errno.h>
#include <fcntl.h>
#include <stdarg.h>
#include <stdio.h>
#include <stdlib.h>
#include <string.h>
#include <sys/types.h>
#include <unistd.h>

extern "C" {

enum { kOpen, kRead, kWrite, kClose, kRename, kOps };
static const char* const kNames[kOps] = {"open", "read", "write", "close", "rename"};
static long counts[kOps];
static char watched[4096];  // fds opened under the folder
static int failOp = -1;
static long failNth;
static const char* folder;
static int ready;

static void Setup(void) {
    if (ready) {
        return;
    }
    ready = 1;
    folder = getenv("KETROVA_FAULT_DIR");
    const char* op = getenv("KETROVA_FAULT_OP");
    const char* nth = getenv("KETROVA_FAULT_NTH");
    for (int i = 0; op != NULL && i < kOps; ++i) {
        if (strcmp(op, kNames[i]) == 0) {
            failOp = i;
        }
    }
    failNth = nth != NULL ? atol(nth) : 0;
}

static int Under(const char* path) {
    Setup();
    if (folder == NULL || path == NULL) {
        return 0;
    }
    if (path[0] != '/') {
        return 1;  // relative names: the test runs inside its folder
    }
    return strncmp(path, folder, strlen(folder)) == 0;
}

static int Watched(int fd) {
    return fd >= 0 && fd < (int)sizeof(watched) && watched[fd];
}

// Counts the call; true when it is the one to fail.
static int Strike(int op) {
    Setup();
    ++counts[op];
    return op == failOp && counts[op] == failNth;
}

static int OpenCommon(int dirfd, const char* path, int flags, mode_t mode, int at) {
    static int (*realOpenat)(int, const char*, int, ...);
    if (realOpenat == NULL) {
        realOpenat = (int (*)(int, const char*, int, ...))dlsym(RTLD_NEXT, "openat");
    }
    int under = Under(path);
    if (under && Strike(kOpen)) {
        errno = EIO;
        return -1;
    }
    int fd = realOpenat(at ? dirfd : AT_FDCWD, path, flags, mode);
    if (fd >= 0 && fd < (int)sizeof(watched)) {
        watched[fd] = (char)under;
    }
    const char* trace = getenv("KETROVA_FAULT_OPENS");
    if (under && fd >= 0 && trace != NULL) {
        int saved = errno;
        int out = realOpenat(AT_FDCWD, trace, O_WRONLY | O_CREAT | O_APPEND | O_CLOEXEC, 0644);
        if (out >= 0) {
            ssize_t (*realWrite)(int, const void*, size_t) =
                (ssize_t(*)(int, const void*, size_t))dlsym(RTLD_NEXT, "write");
            int (*realClose)(int) = (int (*)(int))dlsym(RTLD_NEXT, "close");
            (void)realWrite(out, path, strlen(path));
            (void)realWrite(out, "\n", 1);
            realClose(out);
        }
        errno = saved;
    }
    return fd;
}

static mode_t ModeOf(int flags, va_list args) {
    return (flags & (O_CREAT | O_TMPFILE)) != 0 ? (mode_t)va_arg(args, int) : 0;
}

int open(const char* path, int flags, ...) {
    va_list args;
    va_start(args, flags);
    mode_t mode = ModeOf(flags, args);
    va_end(args);
    return OpenCommon(AT_FDCWD, path, flags, mode, 0);
}
int open64(const char* path, int flags, ...) {
    va_list args;
    va_start(args, flags);
    mode_t mode = ModeOf(flags, args);
    va_end(args);
    return OpenCommon(AT_FDCWD, path, flags, mode, 0);
}
int openat(int dirfd, const char* path, int flags, ...) {
    va_list args;
    va_start(args, flags);
    mode_t mode = ModeOf(flags, args);
    va_end(args);
    return OpenCommon(dirfd, path, flags, mode, 1);
}
int openat64(int dirfd, const char* path, int flags, ...) {
    va_list args;
    va_start(args, flags);
    mode_t mode = ModeOf(flags, args);
    va_end(args);
    return OpenCommon(dirfd, path, flags, mode, 1);
}

ssize_t read(int fd, void* buffer, size_t size) {
    static ssize_t (*real)(int, void*, size_t);
    if (real == NULL) {
        real = (ssize_t(*)(int, void*, size_t))dlsym(RTLD_NEXT, "read");
    }
    if (Watched(fd) && Strike(kRead)) {
        errno = EIO;
        return -1;
    }
    return real(fd, buffer, size);
}

ssize_t write(int fd, const void* buffer, size_t size) {
    static ssize_t (*real)(int, const void*, size_t);
    if (real == NULL) {
        real = (ssize_t(*)(int, const void*, size_t))dlsym(RTLD_NEXT, "write");
    }
    if (Watched(fd) && Strike(kWrite)) {
        errno = ENOSPC;
        return -1;
    }
    return real(fd, buffer, size);
}

int close(int fd) {
    static int (*real)(int);
    if (real == NULL) {
        real = (int (*)(int))dlsym(RTLD_NEXT, "close");
    }
    int was = Watched(fd);
    if (fd >= 0 && fd < (int)sizeof(watched)) {
        watched[fd] = 0;
    }
    int result = real(fd);
    // The descriptor is gone either way, as after a real failed close.
    if (was && Strike(kClose)) {
        errno = EIO;
        return -1;
    }
    return result;
}

int rename(const char* from, const char* to) {
    static int (*real)(const char*, const char*);
    if (real == NULL) {
        real = (int (*)(const char*, const char*))dlsym(RTLD_NEXT, "rename");
    }
    if ((Under(from) || Under(to)) && Strike(kRename)) {
        errno = EIO;
        return -1;
    }
    return real(from, to);
}

// Naming an unnamed new file puts it in place as a rename does: counted
// and failed as one.
int linkat(int fromDir, const char* from, int toDir, const char* to, int flags) {
    static int (*real)(int, const char*, int, const char*, int);
    if (real == NULL) {
        real = (int (*)(int, const char*, int, const char*, int))dlsym(RTLD_NEXT, "linkat");
    }
    if (Under(to) && Strike(kRename)) {
        errno = EIO;
        return -1;
    }
    return real(fromDir, from, toDir, to, flags);
}

__attribute__((destructor)) static void Report(void) {
    const char* path = getenv("KETROVA_FAULT_COUNT");
    long total = 0;
    for (int i = 0; i < kOps; ++i) {
        total += counts[i];
    }
    // Processes that touched nothing of the folder (timeout, the shell)
    // leave the count of the program's run alone.
    if (path == NULL || total == 0) {
        return;
    }
    static int (*realOpenat)(int, const char*, int, ...);
    realOpenat = (int (*)(int, const char*, int, ...))dlsym(RTLD_NEXT, "openat");
    int fd = realOpenat(AT_FDCWD, path, O_WRONLY | O_CREAT | O_TRUNC | O_CLOEXEC, 0644);
    if (fd < 0) {
        return;
    }
    char line[64];
    for (int i = 0; i < kOps; ++i) {
        int length = snprintf(line, sizeof(line), "%s %ld\n", kNames[i], counts[i]);
        ssize_t (*realWrite)(int, const void*, size_t) =
            (ssize_t(*)(int, const void*, size_t))dlsym(RTLD_NEXT, "write");
        (void)realWrite(fd, line, (size_t)length);
    }
    int (*realClose)(int) = (int (*)(int))dlsym(RTLD_NEXT, "close");
    realClose(fd);
}

}  // extern "C"
