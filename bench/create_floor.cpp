// The kernel's floor for a batch's outputs: FILES small files made in one
// folder on THREADS threads, each the way ketrova's writer makes a new
// destination (an unnamed file in the folder, one write, the name given by
// linkat), and nothing else: no source read, no scratch file. Prints the
// seconds taken.
// Usage: create_floor FOLDER FILES THREADS
#include <fcntl.h>
#include <sys/stat.h>
#include <unistd.h>

#include <chrono>
#include <cstdio>
#include <cstdlib>
#include <string>
#include <thread>
#include <vector>

namespace {

// The size of the sample's TIC, written at once as the writer does.
constexpr char kTic[] =
    "102.5 -88 4391520.25 6120310.5\r\n92.25 -1850 4401730 6120295.75\r\n"
    "1411 -1846 4401745.5 6113688\r\n1407.5 -98 4391534 6113702.25\r\n";

bool MakeOne(const std::string& folder, int index) {
    std::string path = folder + "/f" + std::to_string(index) + ".tic";
    int fd = ::open(folder.c_str(), O_TMPFILE | O_RDWR | O_CLOEXEC, 0666);
    if (fd < 0) {
        return false;
    }
    bool ok = ::write(fd, kTic, sizeof kTic - 1) == static_cast<ssize_t>(sizeof kTic - 1);
    if (ok && ::linkat(fd, "", AT_FDCWD, path.c_str(), AT_EMPTY_PATH) != 0) {
        std::string self = "/proc/self/fd/" + std::to_string(fd);
        ok = ::linkat(AT_FDCWD, self.c_str(), AT_FDCWD, path.c_str(), AT_SYMLINK_FOLLOW) == 0;
    }
    return ::close(fd) == 0 && ok;
}

}  // namespace

int main(int argc, char** argv) {
    if (argc != 4) {
        std::fprintf(stderr, "usage: create_floor FOLDER FILES THREADS\n");
        return 2;
    }
    const std::string folder = argv[1];
    const int files = std::atoi(argv[2]);
    const int threads = std::atoi(argv[3]);
    std::vector<int> failed(static_cast<std::size_t>(threads), 0);
    auto start = std::chrono::steady_clock::now();
    std::vector<std::thread> workers;
    for (int t = 0; t < threads; ++t) {
        workers.emplace_back([&, t] {
            for (int i = t; i < files; i += threads) {
                failed[static_cast<std::size_t>(t)] += MakeOne(folder, i) ? 0 : 1;
            }
        });
    }
    for (std::thread& worker : workers) {
        worker.join();
    }
    std::chrono::duration<double> took = std::chrono::steady_clock::now() - start;
    for (int count : failed) {
        if (count != 0) {
            std::fprintf(stderr, "create_floor: %d files not made\n", count);
            return 1;
        }
    }
    std::printf("%.3f\n", took.count());
    return 0;
}
