#include "batch/batch_run.hpp"

#include <algorithm>
#include <map>

#include "core/conversion_error.hpp"
#include "system/file_probe.hpp"
#include "system/folder_listing.hpp"
#include "system/folder_making.hpp"
#include "text/numbers.hpp"
#include "text/text_case.hpp"

namespace ketrova {

namespace {

std::string LastThreeInCapitals(const std::string& name) {
    return InCapitals(name.size() >= 3 ? std::string_view(name).substr(name.size() - 3) : name);
}

std::string DestinationName(const ListedFile& file, const ConversionJob& job) {
    // The last three letters are the extension, except for ".points" (type
    // NTS), which goes whole.
    std::size_t cut = 3;
    if (file.name.size() > 7 &&
        EqualsIgnoringCase(std::string_view(file.name).substr(file.name.size() - 7), ".points")) {
        cut = 6;
    }
    return file.name.substr(0, file.name.size() - std::min<std::size_t>(cut, file.name.size())) +
           job.DstExt;
}

std::vector<ListedFile> Matching(std::vector<ListedFile> files, std::string_view code) {
    std::erase_if(files,
                  [code](const ListedFile& f) { return LastThreeInCapitals(f.name) != code; });
    return files;
}

}  // namespace

float NextProgress(ProgressRule rule, float value, double& runningSum, std::int64_t count) {
    // A count of 0 with files still visited (RSF pairs only, none paired)
    // steps as for one file instead of dividing by zero.
    double n = static_cast<double>(std::max<std::int64_t>(count, 1));
    double v = value;
    double next = 0;
    switch (rule) {
        case ProgressRule::LessATenth:
            next = v + (100 / n - 0.1);
            break;
        case ProgressRule::RunningSum:
            runningSum += 100 / n;
            runningSum = std::min(runningSum, 100.0);
            next = runningSum;
            break;
        case ProgressRule::Whole:
            next = v + 100 / n;
            break;
        case ProgressRule::NinetyNine:
            next = v + 99 / n;
            break;
        case ProgressRule::WholeRounded:
            next = RoundHalfEven(v + 100 / n);
            break;
    }
    return std::clamp(static_cast<float>(next), 0.0f, 100.0f);
}

void RunBatch(ConversionJob& job, const ConversionOptions& options, std::string_view code,
              Conversion conversion, const BatchRule& rule) {
    std::vector<ListedFile> files = Matching(ListFolderFiles(job.SrcDir), code);
    std::int64_t count = 0;
    for (const ListedFile& file : files) {
        count += rule.counts == nullptr || rule.counts(file.path, options);
    }
    job.PrgBatch.value = 0;
    if (rule.listsAnew) {
        files = Matching(ListFolderFiles(job.SrcDir), code);
    }
    // The listing is taken before the pass, so what the batch writes into
    // the source folder is not visited; and no source is written over.
    if (rule.writesDstPath) {
        for (const ListedFile& file : files) {
            std::string destination = job.DstDir + DestinationName(file, job);
            if (SameFile(file.path, destination)) {
                throw ConversionError(file.path, 0,
                                      "the batch would write this file over itself; choose "
                                      "another destination folder");
            }
        }
    }

    // The destination folder may be new (a --batch-dir or a folder typed in).
    MakeFolders(job.DstDir);
    double runningSum = 0;
    std::int64_t done = 0;
    // Sources that differ only in case (a.tab, a.TAB) map to one output:
    // the first converts, the second would write over it and is refused.
    std::map<std::string, std::string> writtenBy;
    for (const ListedFile& file : files) {
        std::string destinationName = DestinationName(file, job);
        if (rule.writesDstPath) {
            auto [entry, first] = writtenBy.emplace(destinationName, file.name);
            if (!first) {
                throw ConversionError(file.path, 0,
                                      "would write " + QuoteNameForMessage(destinationName) +
                                          ", the output of " + QuoteNameForMessage(entry->second) +
                                          " in this batch; rename one of the two");
            }
        }
        job.SrcPath = file.path;
        job.DstPath = job.DstDir + destinationName;
        if (rule.setsSrcBase) {
            job.SrcBase =
                file.name.substr(0, file.name.size() - std::min<std::size_t>(4, file.name.size()));
        }
        if (rule.setsDstBase) {
            job.DstBase = destinationName.substr(
                0, destinationName.size() - std::min<std::size_t>(4, destinationName.size()));
        }
        conversion(job, options);
        job.PrgBatch.value = NextProgress(rule.progress, job.PrgBatch.value, runningSum, count);
        ++done;
        if (job.PrgBatch.shown) {
            job.PrgBatch.shown(job.PrgBatch.value, done, static_cast<std::int64_t>(files.size()),
                               file.name);
        }
    }
}

}  // namespace ketrova
