// The classic style puts back kept pixels for the marks, bevels and frames it has drawn before;
// what it puts back must be exactly what the Windows style draws in that place, at any scale and
// offset.
#include "classicstyle.h"

#include <QApplication>
#include <QFrame>
#include <QLineEdit>
#include <QPainter>
#include <QProxyStyle>
#include <QRadioButton>
#include <QStyleFactory>
#include <QStyleOptionButton>
#include <QTest>

#include <cmath>
#include <memory>

namespace {

enum Part { Radio, Check, Bevel, GroupFrame, PanelFrame, EntryFrame };

const QColor activeCaption(153, 180, 209);

QImage drawn(QStyle &style, Part part, QStyle::State state, const QPoint &at, qreal scale,
             QImage::Format format, QWidget *widget)
{
    QImage image(QSize(120, 80) * scale, format);
    image.setDevicePixelRatio(scale);
    image.fill(activeCaption);
    QPainter painter(&image);
    painter.translate(3, 2); // as a widget's offset in the window would
    QStyleOptionButton option;
    option.initFrom(widget);
    option.state = state;
    option.palette = widget->palette();
    option.palette.setCurrentColorGroup(state & QStyle::State_Enabled ? QPalette::Active : QPalette::Disabled);
    if (part == GroupFrame || part == PanelFrame) {
        QStyleOptionFrame frame;
        frame.QStyleOption::operator=(option);
        frame.rect = QRect(at, QSize(91, 67));
        frame.lineWidth = 1;
        frame.frameShape = QFrame::Panel;
        if (part == GroupFrame)
            style.drawPrimitive(QStyle::PE_FrameGroupBox, &frame, &painter, widget);
        else
            style.drawControl(QStyle::CE_ShapedFrame, &frame, &painter, widget);
        // what the widget paints inside its frame afterwards
        painter.fillRect(QRect(at + QPoint(20, 20), QSize(30, 9)), Qt::black);
    } else if (part == EntryFrame) {
        // an entry box fills its inside itself and frames it over whatever lies beneath
        QStyleOptionFrame frame;
        frame.QStyleOption::operator=(option);
        frame.rect = QRect(at, QSize(91, 27));
        frame.lineWidth = 2;
        frame.state |= QStyle::State_Sunken;
        style.drawPrimitive(QStyle::PE_PanelLineEdit, &frame, &painter, widget);
    } else if (part == Bevel) {
        option.rect = QRect(at, QSize(97, 49));
        option.features = QStyleOptionButton::DefaultButton;
        style.drawControl(QStyle::CE_PushButtonBevel, &option, &painter, widget);
    } else {
        option.rect = QRect(at, QSize(13, 13));
        style.drawPrimitive(part == Radio ? QStyle::PE_IndicatorRadioButton : QStyle::PE_IndicatorCheckBox,
                            &option, &painter, widget);
    }
    return image;
}

} // namespace

class ClassicStyleTest : public QObject
{
    Q_OBJECT

private slots:
    void keptPixelsMatchTheStyle_data()
    {
        QTest::addColumn<int>("part");
        QTest::addColumn<int>("state");
        QTest::addColumn<QPoint>("at");
        QTest::addColumn<qreal>("scale");
        QTest::addColumn<int>("format");
        const QStyle::State on = QStyle::State_Enabled | QStyle::State_On;
        const QStyle::State off = QStyle::State_Enabled | QStyle::State_Off;
        const struct { const char *name; QStyle::State state; } states[] = {
            {"off", off}, {"on", on}, {"pressed", off | QStyle::State_Sunken},
            {"focused", on | QStyle::State_HasFocus}, {"disabled on", QStyle::State_On},
            {"disabled off", QStyle::State_Off},
        };
        const char *parts[] = {"radio", "check", "bevel", "group frame", "panel frame", "entry frame"};
        for (int part : {Radio, Check, Bevel, GroupFrame, PanelFrame, EntryFrame})
            for (const auto &state : states)
                for (qreal scale : {1.0, 1.5, 2.0})
                    for (const QPoint &at : {QPoint(0, 0), QPoint(8, 14), QPoint(7, 3)})
                        for (auto format : {QImage::Format_RGB32, QImage::Format_ARGB32_Premultiplied})
                            QTest::addRow("%s %s x%.1f at %d,%d %s", parts[part], state.name, scale, at.x(),
                                          at.y(), format == QImage::Format_RGB32 ? "RGB32" : "ARGB32PM")
                                << part << int(state.state) << at << scale << int(format);
    }

    void keptPixelsMatchTheStyle()
    {
        QFETCH(int, part);
        QFETCH(int, state);
        QFETCH(QPoint, at);
        QFETCH(qreal, scale);
        QFETCH(int, format);
        std::unique_ptr<QStyle> windows(QStyleFactory::create(QStringLiteral("Windows")));
        QVERIFY(windows);
        ClassicStyle classic(QStyleFactory::create(QStringLiteral("Windows")));
        // an option button or a frame fills its background, which shows in the corners of a
        // round mark and inside a frame
        QRadioButton widget;
        QPalette palette = windows->standardPalette();
        palette.setColor(QPalette::Window, activeCaption);
        widget.setPalette(palette);
        widget.setBackgroundRole(QPalette::Window);
        widget.setAutoFillBackground(true);

        // The Windows style draws an entry box's inner bottom and right line in the background
        // colour; the classic edge draws it in the light 3-D grey. Beyond the standard density its
        // lines are a logical pixel deep where the Windows style's are one device pixel: there the
        // reference is the classic edge drawn straight, never kept.
        struct StraightEdge : QProxyStyle
        {
            using QProxyStyle::QProxyStyle;
            void drawPrimitive(PrimitiveElement element, const QStyleOption *option, QPainter *painter,
                               const QWidget *widget) const override
            {
                if (element == PE_FrameLineEdit && (option->state & State_Sunken))
                    ClassicStyle::drawSunkenEdge(*option, painter);
                else
                    QProxyStyle::drawPrimitive(element, option, painter, widget);
            }
        };
        if (part == EntryFrame && scale != 1.0)
            windows.reset(new StraightEdge(QStyleFactory::create(QStringLiteral("Windows"))));
        QRadioButton reference;
        QPalette referencePalette = palette;
        if (part == EntryFrame && scale == 1.0)
            for (auto group : {QPalette::Active, QPalette::Inactive, QPalette::Disabled})
                referencePalette.setColor(group, QPalette::Window, palette.color(group, QPalette::Midlight));
        reference.setPalette(referencePalette);
        reference.setBackgroundRole(QPalette::Window);
        reference.setAutoFillBackground(true);

        const auto draw = [&](QStyle &style, QWidget *on) {
            return drawn(style, Part(part), QStyle::State(state), at, scale, QImage::Format(format), on);
        };
        const QImage expected = draw(*windows, &reference);
        QCOMPARE(draw(classic, &widget), expected); // drawn and kept
        QCOMPARE(draw(classic, &widget), expected); // put back
    }

    // The classic sunken edge: dark grey and black at the top and left, white and the light 3-D
    // grey at the bottom and right; none of it in the colour around the box.
    void entryEdgeIsTheClassicSunkenOne()
    {
        ClassicStyle classic(QStyleFactory::create(QStringLiteral("Windows")));
        QRadioButton widget;
        QPalette palette = classic.standardPalette();
        palette.setColor(QPalette::Window, QColor(166, 202, 240));
        widget.setPalette(palette);
        const QImage image = drawn(classic, EntryFrame, QStyle::State_Enabled, QPoint(0, 0), 1.0,
                                   QImage::Format_RGB32, &widget);
        QVERIFY(palette.color(QPalette::Midlight) != palette.color(QPalette::Window));
        // the box is 91 x 27 at 3, 2
        const struct { QPoint at; QPalette::ColorRole role; } lines[] = {
            {{3 + 45, 2}, QPalette::Dark},        {{3 + 45, 3}, QPalette::Shadow},
            {{3, 2 + 13}, QPalette::Dark},        {{4, 2 + 13}, QPalette::Shadow},
            {{3 + 45, 2 + 26}, QPalette::Light},  {{3 + 45, 2 + 25}, QPalette::Midlight},
            {{3 + 90, 2 + 13}, QPalette::Light},  {{3 + 89, 2 + 13}, QPalette::Midlight},
        };
        for (const auto &line : lines)
            QCOMPARE(image.pixelColor(line.at), palette.color(line.role));
    }

    // At any density each line of the edge is about one logical pixel deep, the four lines are all
    // there on every side, and the white field starts right inside them: read from outside in
    // across the middle of each side of a real entry box, drawn at whole and half device pixels.
    void entryEdgeScales_data()
    {
        QTest::addColumn<qreal>("scale");
        QTest::addColumn<QPoint>("at");
        for (qreal scale : {1.0, 1.5, 2.0})
            for (const QPoint &at : {QPoint(4, 4), QPoint(5, 3), QPoint(3, 5)})
                QTest::addRow("x%.1f at %d,%d", scale, at.x(), at.y()) << scale << at;
    }

    void entryEdgeScales()
    {
        QFETCH(qreal, scale);
        QFETCH(QPoint, at);
        const QColor sky(166, 202, 240);
        ClassicStyle classic(QStyleFactory::create(QStringLiteral("Windows")));
        QPalette palette = classic.standardPalette();
        palette.setColor(QPalette::Window, sky);
        QLineEdit entry;
        entry.setStyle(&classic);
        entry.setPalette(palette);
        entry.resize(265, 29); // the pages' entry box
        QImage image((QSizeF(275, 39) * scale).toSize(), QImage::Format_RGB32);
        image.setDevicePixelRatio(scale);
        image.fill(sky);
        for (int pass = 0; pass < 2; ++pass) // drawn, then put back from what the style kept
            entry.render(&image, at, QRegion(), QWidget::DrawChildren);

        const QColor outerFirst = palette.color(QPalette::Dark), innerFirst = palette.color(QPalette::Shadow);
        const QColor outerLast = palette.color(QPalette::Light), innerLast = palette.color(QPalette::Midlight);
        const QColor field = palette.color(QPalette::Base);
        const QPoint middle = (QPointF(at + QPoint(265 / 2, 29 / 2)) * scale).toPoint();
        struct Side { const char *name; QPoint from; QPoint step; QColor outer, inner; };
        const Side sides[] = {
            {"top", {middle.x(), 0}, {0, 1}, outerFirst, innerFirst},
            {"left", {0, middle.y()}, {1, 0}, outerFirst, innerFirst},
            {"bottom", {middle.x(), image.height() - 1}, {0, -1}, outerLast, innerLast},
            {"right", {image.width() - 1, middle.y()}, {-1, 0}, outerLast, innerLast},
        };
        for (const Side &side : sides) {
            // The runs of one colour met from outside in: the background, the two lines, the field.
            QList<std::pair<QColor, int>> runs;
            for (QPoint p = side.from; image.rect().contains(p) && runs.size() < 4; p += side.step) {
                const QColor c = image.pixelColor(p);
                if (runs.isEmpty() || runs.back().first != c)
                    runs.append({c, 0});
                ++runs.back().second;
            }
            const QString seen = [&] {
                QStringList parts;
                for (const auto &[c, n] : runs)
                    parts << QStringLiteral("%1 x%2").arg(c.name()).arg(n);
                return parts.join(QStringLiteral(", "));
            }();
            QVERIFY2(runs.size() == 4 && runs[0].first == sky && runs[1].first == side.outer
                         && runs[2].first == side.inner && runs[3].first == field,
                     qPrintable(QStringLiteral("%1 side: %2").arg(side.name, seen)));
            for (int line : {1, 2})
                QVERIFY2(runs[line].second >= std::floor(scale) && runs[line].second <= std::ceil(scale),
                         qPrintable(QStringLiteral("%1 side, line %2: %3").arg(side.name).arg(line).arg(seen)));
            const int depth = runs[1].second + runs[2].second;
            QVERIFY2(depth >= std::floor(2 * scale) && depth <= std::ceil(2 * scale),
                     qPrintable(QStringLiteral("%1 side, edge depth: %2").arg(side.name, seen)));
        }
    }
};

QTEST_MAIN(ClassicStyleTest)
#include "classicstyle_test.moc"
