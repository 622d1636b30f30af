#include "classiclook.h"

#include <QApplication>
#include <QFont>
#include <QStyle>
#include <QStyleFactory>

void setUpClassicLook(QApplication &app)
{
    // Liberation fonts are metric-compatible with the faces the layout was measured in.
    QFont::insertSubstitution(QStringLiteral("MS Sans Serif"), QStringLiteral("Liberation Sans"));
    QFont::insertSubstitution(QStringLiteral("Times New Roman"), QStringLiteral("Liberation Serif"));
    if (QStyle *style = QStyleFactory::create(QStringLiteral("Windows"))) {
        app.setStyle(style);
        // Without this the desktop's palette would stay in force under the classic style.
        app.setPalette(style->standardPalette());
    }
}
