#include "batch/batch_walk.hpp"

#include <dirent.h>
#include <fcntl.h>
#include <sys/stat.h>

#include <algorithm>
#include <cerrno>
#include <cstdint>
#include <memory>
#include <system_error>
#include <utility>
#include <vector>

#include "text/text_case.hpp"

namespace ketrova {

namespace {

// One folder's names in a single buffer; a folder's name carries a "/" at
// its end so that it sorts as its files' paths do.
class PackedNames {
  public:
    void Add(std::string_view name, bool folder) {
        starts_.push_back({static_cast<std::uint32_t>(buffer_.size()),
                           static_cast<std::uint32_t>(name.size() + (folder ? 1 : 0))});
        buffer_ += name;
        if (folder) {
            buffer_ += '/';
        }
    }
    void Sort() {
        std::sort(starts_.begin(), starts_.end(),
                  [this](const Name& a, const Name& b) { return At(a) < At(b); });
    }
    std::size_t Size() const { return starts_.size(); }
    std::string_view operator[](std::size_t i) const { return At(starts_[i]); }

    // After Sort(): for each file whose name less its last three letters
    // equals an earlier one's, that earlier file's position. Twins are
    // rare; finding them costs a few bytes a name for a moment.
    std::vector<std::pair<std::size_t, std::size_t>> Twins() const {
        std::vector<std::uint32_t> byStem;
        byStem.reserve(starts_.size());
        for (std::size_t i = 0; i < starts_.size(); ++i) {
            if ((*this)[i].back() != '/') {
                byStem.push_back(static_cast<std::uint32_t>(i));
            }
        }
        auto stem = [this](std::uint32_t i) {
            std::string_view name = (*this)[i];
            return name.substr(0, name.size() - std::min<std::size_t>(3, name.size()));
        };
        std::stable_sort(byStem.begin(), byStem.end(),
                         [&stem](std::uint32_t a, std::uint32_t b) { return stem(a) < stem(b); });
        std::vector<std::pair<std::size_t, std::size_t>> twins;
        for (std::size_t i = 1, first = 0; i < byStem.size(); ++i) {
            if (stem(byStem[i]) == stem(byStem[first])) {
                twins.emplace_back(byStem[i], byStem[first]);
            } else {
                first = i;
            }
        }
        std::sort(twins.begin(), twins.end());
        return twins;
    }

  private:
    // Where a name starts in the buffer, and its length: no name is
    // measured again in the sorts.
    struct Name {
        std::uint32_t start;
        std::uint32_t size;
    };
    std::string_view At(const Name& name) const {
        return std::string_view(buffer_.data() + name.start, name.size);
    }
    std::string buffer_;
    std::vector<Name> starts_;
};

bool EndsInCode(std::string_view name, std::string_view code) {
    return name.size() >= code.size() && InCapitals(name.substr(name.size() - code.size())) == code;
}

struct Identity {
    dev_t device = 0;
    ino_t inode = 0;
    bool known = false;
};

Identity IdentityOf(const std::string& path) {
    struct stat info {};
    if (path.empty() || ::stat(path.c_str(), &info) != 0) {
        return {};
    }
    return {info.st_dev, info.st_ino, true};
}

using Twins = std::vector<std::pair<std::size_t, std::size_t>>;

}  // namespace

struct WalkRootListing::Names {
    PackedNames names;
    Twins twins;
};

WalkRootListing::WalkRootListing() = default;
WalkRootListing::~WalkRootListing() = default;

namespace {

class Walker {
  public:
    Walker(const std::string& root, std::string_view code, bool recursive, const std::string& skip,
           const WalkVisitor& visitor, WalkRootListing* kept)
        : root_(root),
          code_(code),
          recursive_(recursive),
          skip_(IdentityOf(skip)),
          visitor_(visitor),
          kept_(kept) {}

    void Walk(const std::string& folder) {
        WalkRootListing::Names here;
        WalkRootListing::Names* listing = &here;
        if (folder.empty() && kept_ != nullptr && kept_->names) {
            listing = kept_->names.get();
        } else {
            if (!List(folder, here.names)) {
                return;
            }
            here.twins = here.names.Twins();
            if (folder.empty() && kept_ != nullptr) {
                kept_->names = std::make_unique<WalkRootListing::Names>(std::move(here));
                listing = kept_->names.get();
            }
        }
        if (visitor_.enter) {
            visitor_.enter(folder);
        }
        const PackedNames& names = listing->names;
        const Twins& twins = listing->twins;
        auto twin = twins.begin();
        for (std::size_t i = 0; i < names.Size(); ++i) {
            std::string_view name = names[i];
            if (name.back() == '/') {
                Walk(folder + std::string(name));
                continue;
            }
            std::string_view twinOf;
            if (twin != twins.end() && twin->first == i) {
                twinOf = names[twin->second];
                ++twin;
            }
            visitor_.file(folder, name, twinOf);
        }
        if (visitor_.leave) {
            visitor_.leave(folder);
        }
    }

  private:
    bool List(const std::string& folder, PackedNames& names) {
        std::string path = root_ + folder;
        // readdir's entry types spare a look at each file in a folder of
        // 100,000 sources.
        std::unique_ptr<DIR, int (*)(DIR*)> entries(::opendir(path.empty() ? "." : path.c_str()),
                                                    ::closedir);
        if (!entries) {
            return Unlistable(folder, path, errno);
        }
        const int at = ::dirfd(entries.get());
        for (;;) {
            errno = 0;
            const dirent* entry = ::readdir(entries.get());
            if (entry == nullptr) {
                if (errno != 0) {
                    return Unlistable(folder, path, errno);
                }
                break;
            }
            std::string_view name = entry->d_name;
            if (name == "." || name == "..") {
                continue;
            }
            Kind kind = KindOf(at, entry);
            if (recursive_ && kind == Kind::Folder) {
                if (!IsSkipped(path + std::string(name))) {
                    names.Add(name, true);
                } else if (visitor_.skipped) {
                    visitor_.skipped(folder + std::string(name) + "/");
                }
            } else if (EndsInCode(name, code_) && IsRegularFile(at, entry, kind)) {
                names.Add(name, false);
            }
        }
        names.Sort();
        return true;
    }

    bool Unlistable(const std::string& folder, const std::string& path, int reason) {
        ConversionError failure(
            path, 0, "cannot list the folder: " + std::system_category().message(reason));
        if (folder.empty() || !visitor_.unlistable) {
            throw failure;
        }
        visitor_.unlistable(failure);
        return false;
    }

    // A folder is a folder itself, never a link to one (the walk follows
    // no links to folders); a file may be a link to a regular file.
    enum class Kind { Folder, Regular, Link, Other };
    static Kind KindOf(int at, const dirent* entry) {
        unsigned char type = entry->d_type;
        if (type == DT_UNKNOWN) {
            struct stat info {};
            if (::fstatat(at, entry->d_name, &info, AT_SYMLINK_NOFOLLOW) != 0) {
                return Kind::Other;
            }
            type = S_ISDIR(info.st_mode)   ? DT_DIR
                   : S_ISREG(info.st_mode) ? DT_REG
                   : S_ISLNK(info.st_mode) ? DT_LNK
                                           : DT_UNKNOWN;
        }
        return type == DT_DIR   ? Kind::Folder
               : type == DT_REG ? Kind::Regular
               : type == DT_LNK ? Kind::Link
                                : Kind::Other;
    }
    static bool IsRegularFile(int at, const dirent* entry, Kind kind) {
        if (kind != Kind::Link) {
            return kind == Kind::Regular;
        }
        struct stat info {};
        return ::fstatat(at, entry->d_name, &info, 0) == 0 && S_ISREG(info.st_mode);
    }

    bool IsSkipped(const std::string& path) const {
        if (!skip_.known) {
            return false;
        }
        Identity here = IdentityOf(path);
        return here.known && here.device == skip_.device && here.inode == skip_.inode;
    }

    const std::string& root_;
    std::string_view code_;
    bool recursive_;
    Identity skip_;
    const WalkVisitor& visitor_;
    WalkRootListing* kept_;
};

}  // namespace

void WalkBatchTree(const std::string& root, std::string_view code, bool recursive,
                   const std::string& skip, const WalkVisitor& visitor, WalkRootListing* kept) {
    Walker(root, code, recursive, skip, visitor, kept).Walk("");
}

}  // namespace ketrova
