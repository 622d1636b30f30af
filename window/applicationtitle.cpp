/*
 * Reduces an executable's path to a title: /opt/myQUIZ.v2.exe becomes "myquiz".
 */
#include "applicationtitle.h"

#include <QFileInfo>

QString applicationTitle(const QString &executablePath)
{
    QString name = QFileInfo(executablePath).fileName();
    name.truncate(name.indexOf(u'.') < 0 ? name.size() : name.indexOf(u'.'));
    return name.left(1) + name.mid(1).toLower();
}
