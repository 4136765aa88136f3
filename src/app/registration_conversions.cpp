#include "app/registration_conversions.hpp"

#include "app/source_types.hpp"
#include "convert/control_point_outputs.hpp"
#include "formats/world_file.hpp"
#include "text/text_case.hpp"

namespace ketrova {

namespace {

using RegistrationOutput = void (*)(ConversionJob&, const ConversionOptions&, const Registration&);

template <RegistrationOutput Output>
void ConvertRegistration(ConversionJob& job, const ConversionOptions& options) {
    Output(job, options, ReadSourceRegistration(job));
}

}  // namespace

void ConvertToQgisPoints(ConversionJob& job, const ConversionOptions& options) {
    ConvertRegistration<WriteQgisPointsOf>(job, options);
}

void ConvertToPointCsv(ConversionJob& job, const ConversionOptions& options) {
    ConvertRegistration<WritePointCsvOf>(job, options);
}

void ConvertToMapInfoTab(ConversionJob& job, const ConversionOptions& options) {
    ConvertRegistration<WriteMapInfoTabOf>(job, options);
}

void ConvertToGcpVrt(ConversionJob& job, const ConversionOptions& options) {
    ConvertRegistration<WriteGcpVrtOf>(job, options);
}

void ConvertToPointLayer(ConversionJob& job, const ConversionOptions& options) {
    ConvertRegistration<WritePointLayerOf>(job, options);
}

void ConvertPointsToTic(ConversionJob& job, const ConversionOptions& options) {
    ConvertRegistration<WriteTicOf>(job, options);
}

void ConvertPointsToRsf(ConversionJob& job, const ConversionOptions& options) {
    ConvertRegistration<WriteRsfOf>(job, options);
}

void ConvertRsfToWorld(ConversionJob& job, const ConversionOptions& options) {
    ConvertRegistration<WriteFittedWorldOf>(job, options);
}

void ConvertPointsToWorld(ConversionJob& job, const ConversionOptions& options) {
    ConvertRegistration<WriteFittedWorldOf>(job, options);
}

std::string RsfToWorldRefusal(const ConversionJob& job, const ConversionOptions& options) {
    if (IsFitPixelSize(options.PixelSizeText)) {
        return {};
    }
    return std::string(EqualsIgnoringCase(job.SrcType, "RSF") ? "an RSF" : "a .points file") +
           " becomes a world file only by a fit of all its points: give --pixel-size fit";
}

}  // namespace ketrova
