#include "classiclook.h"

#include "classicstyle.h"

#include <QApplication>
#include <QFont>
#include <QStyle>
#include <QStyleFactory>

namespace {

// Liberation fonts are metric-compatible with the faces the layout was measured in.
const QString sansStandIn = QStringLiteral("Liberation Sans");
const QString serifStandIn = QStringLiteral("Liberation Serif");

} // namespace

void setUpClassicLook(QApplication &app)
{
    QFont::insertSubstitution(QStringLiteral("MS Sans Serif"), sansStandIn);
    QFont::insertSubstitution(QStringLiteral("Times New Roman"), serifStandIn);
    if (QStyle *windows = QStyleFactory::create(QStringLiteral("Windows"))) {
        auto *style = new ClassicStyle(windows);
        app.setStyle(style);
        // Without this the desktop's palette would stay in force under the classic style.
        app.setPalette(style->standardPalette());
    }
    // The pages are made before they join the page area, and an entry box lays out its text as it
    // is made, in the application's font: in the pages' font it loads no face that nothing shows.
    QApplication::setFont(designedFont(QStringLiteral("Times New Roman"), 19));
}

QFont designedFont(const QString &family, int pixels, bool bold)
{
    QFont font(family == QLatin1String("MS Sans Serif") ? sansStandIn : serifStandIn);
    font.setPixelSize(pixels);
    font.setBold(bold);
    return font;
}
