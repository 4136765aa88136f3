#pragma once

#include <cstdint>
#include <memory>
#include <string>
#include <string_view>

namespace ketrova {

struct PlainText;

// One destination file, written whole and buffered. Every line ends with
// CR LF.
//
// An output (Replace) is written into a new file of its own beside the
// destination and renamed over it by Close(), so a run killed at any
// moment leaves the old file or the new one, never a mix. When the writer
// goes out of scope without Close() (an error elsewhere stopped the run),
// what was written is put in place all the same (when nothing was, an old
// file stays); when the output itself
// fails (a write, the close, the rename), the new file is removed and the
// destination stays as it was. A destination that is not a regular file (a
// device, a pipe) is written directly: from the new file at the end when
// one could be made beside it, else as the lines come.
class TextWriter {
  public:
    enum class Mode {
        Replace,  // create, or replace an existing file whole
        Append,
        // A scratch file: whatever stands at the path is removed and a new
        // file made in its place, never through a symbolic link. (Emptying
        // a file in place also costs a forced write-back on ext4.) A
        // scratch file of our own from the run before (a regular file of
        // this user's with no other name) is written over from its start
        // and cut to its new length instead: a batch would otherwise spend
        // most of its time removing and making the same file.
        Scratch,
    };

    explicit TextWriter(std::string path, Mode mode = Mode::Replace);
    ~TextWriter();
    TextWriter(const TextWriter&) = delete;
    TextWriter& operator=(const TextWriter&) = delete;

    const std::string& Path() const { return path_; }

    TextWriter& Put(std::string_view text);
    TextWriter& Put(char c);
    TextWriter& PutPlain(double value);
    // The value's PlainNumber text as read with it, or formatted when none.
    TextWriter& PutPlain(double value, const PlainText& text);
    TextWriter& PutStr(double value);
    TextWriter& PutPrint(double value);
    TextWriter& PutInteger(std::int64_t value);
    TextWriter& EndLine() { return Put("\r\n"); }
    TextWriter& PutLine(std::string_view text) { return Put(text).EndLine(); }

    // Flushes and closes; a failure to write is a ConversionError.
    void Close();
    // Drops what was written: the new file goes and the destination stays
    // as it was (a destination written directly keeps what reached it).
    void Discard();

  private:
    void OpenBeside();
    void OpenBesideLookingFirst();
    bool ReuseScratch();
    // Each returns 0, or the errno of the failure (`what` names the step).
    int NameUnnamed(int fd, bool replaceWhenEmpty, const char*& what);
    int ReplaceByName(int fd);  // through a name beside finalPath_
    int CopyInto(int fd, const std::string& target, const char*& what);
    int CopyData(int from, int to);
    void Flush();
    void WriteAll(const char* data, std::size_t size);
    char* Room(std::size_t size);
    // Closes the file; puts the new file in place when `keep`, removes it
    // otherwise; an old file gives way to an empty new one only when
    // `replaceWhenEmpty`. Errors are thrown only when `report`.
    void Finish(bool keep, bool report, bool replaceWhenEmpty);

    std::string path_;
    // The new file beside the destination; empty when written directly.
    std::string partPath_;
    // Where the new file goes: the destination, or a link's target.
    std::string finalPath_;
    int fd_ = -1;
    std::unique_ptr<char[]> buffer_;
    std::size_t used_ = 0;
    std::uint64_t written_ = 0;
    bool replacing_ = false;  // an old file stands at the destination
    bool reusing_ = false;    // a scratch file written over: cut to length at the end
    std::uint64_t oldSize_ = 0;
    bool unnamed_ = false;  // an O_TMPFILE file, linked to its name at the end
    bool failed_ = false;   // the output itself failed: nothing is put in place
};

}  // namespace ketrova
