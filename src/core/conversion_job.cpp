#include "core/conversion_job.hpp"

namespace ketrova {

void CopyJobForWorker(const ConversionJob& from, ConversionJob& to) {
    to.SrcPath = from.SrcPath;
    to.DstPath = from.DstPath;
    to.SrcTitle = from.SrcTitle;
    to.DstTitle = from.DstTitle;
    to.SrcBase = from.SrcBase;
    to.DstBase = from.DstBase;
    to.SrcType = from.SrcType;
    to.DstExt = from.DstExt;
    to.SrcDir = from.SrcDir;
    to.DstDir = from.DstDir;
    to.DstFilter = from.DstFilter;
    to.SavedDstText = from.SavedDstText;
    to.GeoCalcDb = from.GeoCalcDb;
    to.GeoCalcDbPath = from.GeoCalcDbPath;
    to.ReprojDstX1 = from.ReprojDstX1;
    to.ReprojDstY1 = from.ReprojDstY1;
    to.ReprojDstX2 = from.ReprojDstX2;
    to.ReprojDstY2 = from.ReprojDstY2;
    to.ReprojSrcX1 = from.ReprojSrcX1;
    to.ReprojSrcY1 = from.ReprojSrcY1;
    to.ReprojSrcX2 = from.ReprojSrcX2;
    to.ReprojSrcY2 = from.ReprojSrcY2;
    to.OsDescription = from.OsDescription;
    to.TempFilePath = from.TempFilePath;
    to.ImageWidthPx = from.ImageWidthPx;
    to.ImageHeightPx = from.ImageHeightPx;
    to.PrgBatch.value = from.PrgBatch.value;
}

}  // namespace ketrova
