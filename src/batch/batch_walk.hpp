#pragma once

#include <functional>
#include <memory>
#include <string>
#include <string_view>

#include "core/conversion_error.hpp"

namespace ketrova {

// What a walk over a batch's source tree tells its caller, in the order
// of the files' paths relative to the root (byte order, so "s1/a.tab"
// comes between "r.tab" and "t.tab"). A folder's events come between its
// Enter and its Leave; `folder` is relative to the root and ends with "/"
// ("" for the root itself).
struct WalkVisitor {
    std::function<void(const std::string& folder)> enter;
    // `twinOf`: an earlier file of the same folder whose name differs from
    // this one only in the case of its last three letters (a.tab, a.TAB),
    // so that both would give one output; "" when there is none.
    std::function<void(const std::string& folder, std::string_view name, std::string_view twinOf)>
        file;
    std::function<void(const std::string& folder)> leave;
    // A sub-folder that cannot be listed: the walk goes on without it.
    std::function<void(const ConversionError& error)> unlistable;
    // The sub-folder the walk leaves out (the batch's destination folder,
    // inside its source tree), relative to the root with its "/".
    std::function<void(const std::string& folder)> skipped;
};

// The sorted names of a walk's root folder, which the first walk given
// it keeps for the next: a batch walks its tree twice (to count, then to
// convert), and so lists its root once and converts the files it counted.
struct WalkRootListing {
    WalkRootListing();
    ~WalkRootListing();
    WalkRootListing(const WalkRootListing&) = delete;
    WalkRootListing& operator=(const WalkRootListing&) = delete;

    struct Names;
    std::unique_ptr<Names> names;  // empty until a walk lists the root
};

// Walks `root` (ending with "/"), one folder at a time: only one folder's
// matching names are held at each depth, packed, so a folder of a million
// files costs a few dozen bytes a name. Files are those whose names end in
// `code` (three capitals), compared in capitals; links to files count as
// files. With `recursive`, sub-folders are walked too, but never through a
// symbolic link (no loops), and never the folder `skip` names (the
// batch's own destination, so that its outputs are not taken as sources).
// The root that cannot be listed is a ConversionError.
void WalkBatchTree(const std::string& root, std::string_view code, bool recursive,
                   const std::string& skip, const WalkVisitor& visitor,
                   WalkRootListing* kept = nullptr);

}  // namespace ketrova
