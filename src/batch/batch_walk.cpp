#include "batch/batch_walk.hpp"

#include <sys/stat.h>

#include <algorithm>
#include <cstdint>
#include <filesystem>
#include <system_error>
#include <utility>
#include <vector>

#include "text/text_case.hpp"

namespace ketrova {

namespace {

namespace fs = std::filesystem;

// One folder's names in a single buffer, each ended by NUL; a folder's
// name carries a "/" before the NUL so that it sorts as its files' paths do.
class PackedNames {
  public:
    void Add(std::string_view name, bool folder) {
        starts_.push_back(buffer_.size());
        buffer_ += name;
        if (folder) {
            buffer_ += '/';
        }
        buffer_ += '\0';
    }
    void Sort() {
        std::sort(starts_.begin(), starts_.end(),
                  [this](std::size_t a, std::size_t b) { return At(a) < At(b); });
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
    std::string_view At(std::size_t start) const {
        return std::string_view(buffer_.c_str() + start);
    }
    std::string buffer_;
    std::vector<std::size_t> starts_;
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

class Walker {
  public:
    Walker(const std::string& root, std::string_view code, bool recursive, const std::string& skip,
           const WalkVisitor& visitor)
        : root_(root),
          code_(code),
          recursive_(recursive),
          skip_(IdentityOf(skip)),
          visitor_(visitor) {}

    void Walk(const std::string& folder) {
        PackedNames names;
        if (!List(folder, names)) {
            return;
        }
        if (visitor_.enter) {
            visitor_.enter(folder);
        }
        std::vector<std::pair<std::size_t, std::size_t>> twins = names.Twins();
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
        std::error_code error;
        fs::directory_iterator entries(path.empty() ? "." : path, error);
        if (error) {
            ConversionError failure(path, 0, "cannot list the folder: " + error.message());
            if (folder.empty() || !visitor_.unlistable) {
                throw failure;
            }
            visitor_.unlistable(failure);
            return false;
        }
        for (const fs::directory_entry& entry : entries) {
            std::error_code ignored;
            std::string name = entry.path().filename().string();
            if (recursive_ && entry.is_directory(ignored) && !entry.is_symlink(ignored)) {
                if (!IsSkipped(path + name)) {
                    names.Add(name, true);
                }
            } else if (EndsInCode(name, code_) && entry.is_regular_file(ignored)) {
                names.Add(name, false);
            }
        }
        names.Sort();
        return true;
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
};

}  // namespace

void WalkBatchTree(const std::string& root, std::string_view code, bool recursive,
                   const std::string& skip, const WalkVisitor& visitor) {
    Walker(root, code, recursive, skip, visitor).Walk("");
}

}  // namespace ketrova
