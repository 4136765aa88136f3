#pragma once

#include <QCoreApplication>
#include <QFile>
#include <QString>
#include <string>
#include <string_view>

namespace ketrova {

// The job and the tables hold text as the file system's bytes; the window
// shows it as Qt text. One conversion each way, for names and captions alike.
inline std::string Bytes(const QString& text) {
    return QFile::encodeName(text).toStdString();
}

inline QString Text(std::string_view bytes) {
    return QFile::decodeName(QByteArray(bytes.data(), static_cast<qsizetype>(bytes.size())));
}

// Every text the window shows goes through Qt's translation (tr), in one
// context, so that the captions the tables in app/ give are translated too.
inline QString Tr(const char* text) {
    return QCoreApplication::translate("Ketrova", text);
}
inline QString Tr(std::string_view text) {
    return Tr(std::string(text).c_str());
}

}  // namespace ketrova
