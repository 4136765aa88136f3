#include "reproject/crs_search.hpp"

#include <algorithm>
#include <memory>

#include "core/conversion_error.hpp"
#include "reproject/crs_text.hpp"
#include "system/proj_library.hpp"
#include "text/text_reader.hpp"

namespace ketrova {

namespace {

char Lower(char c) {
    return c >= 'A' && c <= 'Z' ? static_cast<char>(c - 'A' + 'a') : c;
}

}  // namespace

bool NameHolds(std::string_view name, std::string_view text) {
    auto equal = [](char a, char b) { return Lower(a) == Lower(b); };
    return std::search(name.begin(), name.end(), text.begin(), text.end(), equal) != name.end();
}

std::string CrsTextProblem(std::string_view text) {
    std::string definition;
    try {
        definition = CrsDefinitionText(text);
    } catch (const ConversionError& error) {
        return error.what();
    }
    std::string unknown = "unknown coordinate system " + QuoteForMessage(text);
    std::string reason;
    const ProjLibrary* proj = Proj(&reason);
    if (proj == nullptr) {
        return unknown + ": " + reason;
    }
    if (definition.empty()) {
        return unknown;
    }
    auto destroyContext = [proj](PJ_CONTEXT* context) { proj->context_destroy(context); };
    std::unique_ptr<PJ_CONTEXT, decltype(destroyContext)> context(proj->context_create(),
                                                                  destroyContext);
    // PROJ's own messages would go to stderr; the reason is its error code.
    proj->log_func(context.get(), nullptr, [](void*, int, const char*) {});
    auto destroy = [proj](PJ* object) { proj->destroy(object); };
    std::unique_ptr<PJ, decltype(destroy)> crs(proj->create(context.get(), definition.c_str()),
                                               destroy);
    if (crs == nullptr) {
        return unknown + ": " +
               proj->context_errno_string(context.get(), proj->context_errno(context.get()));
    }
    if (!proj->is_crs(crs.get())) {
        return unknown + ": PROJ reads it as no coordinate reference system";
    }
    return {};
}

std::vector<FoundCrs> SearchCrs(std::string_view text) {
    std::string reason;
    const ProjLibrary* proj = Proj(&reason);
    if (proj == nullptr) {
        throw ConversionError("", 0, reason);
    }
    auto destroyContext = [proj](PJ_CONTEXT* context) { proj->context_destroy(context); };
    std::unique_ptr<PJ_CONTEXT, decltype(destroyContext)> context(proj->context_create(),
                                                                  destroyContext);
    if (context == nullptr) {
        throw ConversionError("", 0, "cannot set up a PROJ context");
    }
    auto destroyList = [proj](PROJ_CRS_INFO** list) { proj->crs_info_list_destroy(list); };
    int count = 0;
    std::unique_ptr<PROJ_CRS_INFO*, decltype(destroyList)> list(
        proj->get_crs_info_list_from_database(context.get(), nullptr, nullptr, &count),
        destroyList);
    std::vector<FoundCrs> found;
    for (int i = 0; list != nullptr && i < count; ++i) {
        const PROJ_CRS_INFO* info = list.get()[i];
        if (info->name != nullptr && NameHolds(info->name, text)) {
            found.push_back({std::string(info->auth_name) + ":" + info->code, info->name});
        }
    }
    return found;
}

}  // namespace ketrova
