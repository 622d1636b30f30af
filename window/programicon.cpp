#include "programicon.h"

#include <QPixmap>

// Written by data/icons/make-icons beside the PNG the desktop shows.
#include "ru.shkola.testirovanie1.xpm"

QIcon programIcon()
{
    return QIcon(QPixmap(testirovanie1_xpm));
}
