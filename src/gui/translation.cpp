#include "gui/translation.hpp"

#include <QCoreApplication>
#include <QDir>
#include <QTranslator>

namespace ketrova {

QStringList TranslationFolders() {
    const QString program = QCoreApplication::applicationDirPath();
    return {program, program + QStringLiteral("/../share/ketrova/translations")};
}

bool InstallTranslation(QCoreApplication& application, QTranslator& translator,
                        const QLocale& locale, const QStringList& folders) {
    for (const QString& folder : folders) {
        if (translator.load(locale, QStringLiteral("ketrova"), QStringLiteral("_"),
                            QDir::cleanPath(folder))) {
            return application.installTranslator(&translator);
        }
    }
    return false;
}

}  // namespace ketrova
