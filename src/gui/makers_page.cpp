#include "gui/makers_page.hpp"

#include <string>

#include "app/install_layout.hpp"
#include "gui/qt_text.hpp"
#include "gui/settings_keys.hpp"

namespace ketrova {

QUrl MakersPageAddress(SettingsStore& settings) {
    // An installed window has its README beside it; the build tree's page
    // names the source tree, which a package's user does not have.
    std::string readme = InstalledReadmePath();
    QString fallback = readme.empty() ? QStringLiteral(KETROVA_HOME_PAGE)
                                      : QUrl::fromLocalFile(Text(readme)).toString();
    return QUrl(settings.Read(kSettingsApplication, kLinksSection, kHomePageKey, fallback));
}

}  // namespace ketrova
