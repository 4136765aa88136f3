// The yardstick for TIC to RSF: a plain C++ program that reads a TIC of
// one point a line and writes the RSF bytes ketrova writes for it, as fast
// as plain code goes: the file read in 1 MiB blocks, twice (the count of
// points heads the RSF), each field copied as its own digits when %.15G
// would write exactly those (a decimal of at most 15 digits), from_chars
// and to_chars otherwise, one output buffer. It handles only what the
// benchmark's input holds: four numbers a line, CR LF or LF line ends.
// Usage: tic_rsf_reference IN.tic OUT.rsf
#include <fcntl.h>
#include <unistd.h>

#include <charconv>
#include <cstdio>
#include <cstdlib>
#include <cstring>
#include <string>
#include <vector>

namespace {

constexpr std::size_t kChunk = 1 << 20;

class Output {
  public:
    explicit Output(int fd) : fd_(fd), buffer_(kChunk) {}
    ~Output() { Flush(); }
    char* Room(std::size_t size) {
        if (buffer_.size() - used_ < size) {
            Flush();
        }
        return buffer_.data() + used_;
    }
    void Advance(char* end) { used_ = static_cast<std::size_t>(end - buffer_.data()); }
    void Put(const char* text, std::size_t size) {
        std::memcpy(Room(size), text, size);
        used_ += size;
    }
    void Flush() {
        if (used_ > 0 && ::write(fd_, buffer_.data(), used_) != static_cast<ssize_t>(used_)) {
            std::perror("write");
        }
        used_ = 0;
    }

  private:
    int fd_;
    std::vector<char> buffer_;
    std::size_t used_ = 0;
};

// %.15G: to_chars' general form with precision 15 is printf's %g, so only
// the exponent letter and negative zero differ.
char* PutNumber(char* out, double value) {
    if (value == 0) {
        *out = '0';
        return out + 1;
    }
    char* end = std::to_chars(out, out + 40, value, std::chars_format::general, 15).ptr;
    for (char* p = out; p != end; ++p) {
        if (*p == 'e') {
            *p = 'E';
        }
    }
    return end;
}

const char* SkipBlanks(const char* p, const char* end) {
    while (p != end && (*p == ' ' || *p == '\t')) {
        ++p;
    }
    return p;
}

bool IsSpace(char c) {
    return c == ' ' || c == '\t' || c == '\r' || c == '\n';
}

// One field at p (blanks skipped); its %.15G text (without its sign when
// `magnitude`) goes to out. Returns the end of the field, null on a field
// that is no number.
const char* PutField(const char* p, const char* end, char*& out, bool magnitude) {
    while (p != end && IsSpace(*p)) {
        ++p;
    }
    const char* start = p;
    bool negative = p != end && *p == '-';
    if (p != end && (*p == '-' || *p == '+')) {
        ++p;
    }
    const char* digits = p;
    const char* point = nullptr;
    int significant = 0;
    bool leading = true;
    for (; p != end; ++p) {
        if (*p >= '0' && *p <= '9') {
            leading = leading && *p == '0';
            significant += !leading;
        } else if (*p == '.' && point == nullptr) {
            point = p;
        } else {
            break;
        }
    }
    bool plain = p != digits && (p != end && IsSpace(*p)) && significant <= 15 &&
                 (point == nullptr || p - point <= 5 || significant == 0);
    // Leading zeros after the point push a small value into %G's exponent
    // form: only values of at least 1E-4 are copied.
    if (plain && point != nullptr && significant != 0) {
        const char* first = digits;
        while (*first == '0' || *first == '.') {
            ++first;
        }
        plain = first < point || first - point <= 4;
    }
    if (plain) {
        const char* a = digits;
        const char* b = p;
        while (a != b && *a == '0') {
            ++a;
        }
        if (point != nullptr) {
            while (b[-1] == '0') {
                --b;
            }
            if (b[-1] == '.') {
                --b;
            }
        }
        if (a >= b) {
            *out++ = '0';
            return p;
        }
        if (negative && !magnitude) {
            *out++ = '-';
        }
        if (*a == '.') {
            *out++ = '0';
        }
        std::memcpy(out, a, static_cast<std::size_t>(b - a));
        out += b - a;
        return p;
    }
    double value = 0;
    auto result = std::from_chars(start, end, value);
    if (result.ec != std::errc()) {
        return nullptr;
    }
    out = PutNumber(out, magnitude && value < 0 ? -value : value);
    return result.ptr;
}

}  // namespace

int main(int argc, char** argv) {
    if (argc != 3) {
        std::fprintf(stderr, "usage: tic_rsf_reference IN.tic OUT.rsf\n");
        return 2;
    }
    int in = ::open(argv[1], O_RDONLY);
    if (in < 0) {
        std::perror(argv[1]);
        return 1;
    }
    std::vector<char> block(kChunk + 1);
    // Calls `each(begin, end)` for every whole line of the file.
    auto lines = [&](auto each) {
        ::lseek(in, 0, SEEK_SET);
        std::size_t kept = 0;
        for (;;) {
            ssize_t count = ::read(in, block.data() + kept, kChunk - kept);
            if (count < 0) {
                std::perror(argv[1]);
                std::exit(1);
            }
            std::size_t size = kept + static_cast<std::size_t>(count);
            const char* p = block.data();
            const char* stop = p + size;
            for (;;) {
                const char* lf = static_cast<const char*>(std::memchr(p, '\n', stop - p));
                if (lf == nullptr) {
                    break;
                }
                each(p, lf + 1);
                p = lf + 1;
            }
            kept = static_cast<std::size_t>(stop - p);
            std::memmove(block.data(), p, kept);
            if (count == 0) {
                if (kept > 0) {
                    block[kept] = '\n';
                    each(block.data(), block.data() + kept + 1);
                }
                return;
            }
        }
    };

    long long points = 0;
    lines([&](const char* p, const char* end) {
        const char* content = SkipBlanks(p, end);
        points += *content != '\r' && *content != '\n';
    });

    int out = ::open(argv[2], O_WRONLY | O_CREAT | O_TRUNC, 0666);
    if (out < 0) {
        std::perror(argv[2]);
        return 1;
    }
    {
        Output rsf(out);
        std::string header = "2 " + std::to_string(points) + "\r\n";
        rsf.Put(header.data(), header.size());
        long long label = 0;
        lines([&](const char* p, const char* end) {
            if (*SkipBlanks(p, end) == '\r' || *SkipBlanks(p, end) == '\n') {
                return;
            }
            // Columns are written in the order y x mapY mapX: the fields
            // go to their places in a line of their own first.
            char field[4][48];
            for (int i = 0; i < 4 && p != nullptr; ++i) {
                char* o = field[i];
                p = PutField(p, end, o, i == 1);
                *o = 0;
            }
            if (p == nullptr) {
                std::fprintf(stderr, "%s: not a number\n", argv[1]);
                std::exit(1);
            }
            char* o = rsf.Room(256);
            *o++ = '"';
            o = std::to_chars(o, o + 24, ++label).ptr;
            *o++ = '"';
            *o++ = ' ';
            o = ::stpcpy(o, field[1]);
            *o++ = ' ';
            o = ::stpcpy(o, field[0]);
            o = ::stpcpy(o, " 0.00 ");
            o = ::stpcpy(o, field[3]);
            *o++ = ' ';
            o = ::stpcpy(o, field[2]);
            o = ::stpcpy(o, " 0.00 1\r\n");
            rsf.Advance(o);
        });
    }
    ::close(in);
    return ::close(out) == 0 ? 0 : 1;
}
