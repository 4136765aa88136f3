// `ketrova --version` alone is answered before any static constructor runs,
// the C++ runtime's own (its locale and streams) included: scripts ask it
// often, and it should cost no more than starting a process. glibc runs a
// program's .preinit_array first and hands it argc and argv.
#include <unistd.h>

#include <cerrno>

namespace {

bool IsVersionWord(const char* word) {
    const char* expected = "--version";
    while (*word != '\0' && *word == *expected) {
        ++word;
        ++expected;
    }
    return *word == '\0' && *expected == '\0';
}

void AnswerVersionFirst(int argc, char** argv, char**) {
    if (argc != 2 || argv == nullptr || argv[1] == nullptr || !IsVersionWord(argv[1])) {
        return;
    }
    static const char kText[] = "ketrova " KETROVA_VERSION "\n";
    const char* rest = kText;
    std::size_t left = sizeof kText - 1;
    while (left > 0) {
        ssize_t written = ::write(STDOUT_FILENO, rest, left);
        if (written < 0 && errno == EINTR) {
            continue;
        }
        if (written <= 0) {
            static const char kFailed[] = "ketrova: cannot write the version\n";
            (void)!::write(STDERR_FILENO, kFailed, sizeof kFailed - 1);
            ::_exit(1);
        }
        rest += written;
        left -= static_cast<std::size_t>(written);
    }
    ::_exit(0);
}

}  // namespace

__attribute__((section(".preinit_array"),
               used)) void (*const kAnswerVersionFirst)(int, char**, char**) = AnswerVersionFirst;
