#include "batch/batch_run.hpp"

#include <algorithm>

#include "core/conversion_error.hpp"
#include "system/file_probe.hpp"
#include "system/folder_listing.hpp"
#include "system/folder_making.hpp"
#include "text/numbers.hpp"

namespace ketrova {

namespace {

std::string LastThreeInCapitals(const std::string& name) {
    std::string code = name.size() >= 3 ? name.substr(name.size() - 3) : name;
    for (char& c : code) {
        if (c >= 'a' && c <= 'z') {
            c = static_cast<char>(c - 'a' + 'A');
        }
    }
    return code;
}

std::string DestinationName(const ListedFile& file, const ConversionJob& job) {
    return file.name.substr(0, file.name.size() - std::min<std::size_t>(3, file.name.size())) +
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

void RunBatch(ConversionJob& job, const ConversionOptions& options, const BatchDriver& driver) {
    std::vector<ListedFile> files = Matching(ListFolderFiles(job.SrcDir), driver.code);
    std::int64_t count = 0;
    for (const ListedFile& file : files) {
        count += driver.counts == nullptr || driver.counts(file.path, options);
    }
    job.PrgBatch.value = 0;
    if (driver.listsAnew) {
        files = Matching(ListFolderFiles(job.SrcDir), driver.code);
    }
    // The listing is taken before the pass, so what the batch writes into
    // the source folder is not visited; and no source is written over.
    if (driver.writesDstPath) {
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
    for (const ListedFile& file : files) {
        std::string destinationName = DestinationName(file, job);
        job.SrcPath = file.path;
        job.DstPath = job.DstDir + destinationName;
        if (driver.setsSrcBase) {
            job.SrcBase =
                file.name.substr(0, file.name.size() - std::min<std::size_t>(4, file.name.size()));
        }
        if (driver.setsDstBase) {
            job.DstBase = destinationName.substr(
                0, destinationName.size() - std::min<std::size_t>(4, destinationName.size()));
        }
        driver.conversion(job, options);
        job.PrgBatch.value = NextProgress(driver.progress, job.PrgBatch.value, runningSum, count);
        ++done;
        if (job.PrgBatch.shown) {
            job.PrgBatch.shown(job.PrgBatch.value, done, static_cast<std::int64_t>(files.size()),
                               file.name);
        }
    }
}

}  // namespace ketrova
