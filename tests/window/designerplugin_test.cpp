// Qt Designer's plugin: it offers every custom widget the form declares, as the form declares it,
// and what it makes is the real widget, showing what the pupil sees.
#include "picturefile.h"

#include <QtUiPlugin/QDesignerCustomWidgetCollectionInterface>
#include <QtUiPlugin/QDesignerCustomWidgetInterface>

#include <QFile>
#include <QGuiApplication>
#include <QHash>
#include <QPainter>
#include <QPluginLoader>
#include <QRadioButton>
#include <QScreen>
#include <QStyle>
#include <QTest>
#include <QXmlStreamReader>

#include <memory>

namespace {

struct Declared
{
    QString extends;
    QString header;
    bool container = false;
};

// The <customwidgets> section of the form, which uic and a Designer without the plugin read.
QHash<QString, Declared> declaredWidgets()
{
    QFile file(QStringLiteral(FORM_FILE));
    if (!file.open(QIODevice::ReadOnly))
        return {};
    QHash<QString, Declared> widgets;
    QXmlStreamReader xml(&file);
    QString name;
    Declared declared;
    while (!xml.atEnd()) {
        xml.readNext();
        if (xml.isStartElement()) {
            const auto tag = xml.name();
            if (tag == QLatin1String("customwidget"))
                name.clear(), declared = {};
            else if (tag == QLatin1String("class"))
                name = xml.readElementText();
            else if (tag == QLatin1String("extends"))
                declared.extends = xml.readElementText();
            else if (tag == QLatin1String("header"))
                declared.header = xml.readElementText();
            else if (tag == QLatin1String("container"))
                declared.container = xml.readElementText() == QLatin1String("1");
        } else if (xml.isEndElement() && xml.name() == QLatin1String("customwidget")) {
            widgets.insert(name, declared);
        }
    }
    return xml.hasError() ? QHash<QString, Declared>() : widgets;
}

// The widget's own drawing over a plain colour that none of the pictures or glyphs use.
QImage rendered(QWidget *widget)
{
    QImage image(widget->size(), QImage::Format_RGB32);
    image.fill(Qt::magenta);
    widget->render(&image, QPoint(), QRegion(), QWidget::DrawChildren);
    return image;
}

int logicalDpi()
{
    return qRound(QGuiApplication::primaryScreen()->logicalDotsPerInchY());
}

} // namespace

class DesignerPluginTest : public QObject
{
    Q_OBJECT

    QPluginLoader m_loader{QStringLiteral(PLUGIN_FILE)};
    QHash<QString, QDesignerCustomWidgetInterface *> m_widgets;
    QWidget m_form;

    QWidget *create(const char *name)
    {
        QDesignerCustomWidgetInterface *widget = m_widgets.value(QLatin1String(name));
        return widget ? widget->createWidget(&m_form) : nullptr;
    }

private slots:
    void initTestCase()
    {
        auto *collection = qobject_cast<QDesignerCustomWidgetCollectionInterface *>(m_loader.instance());
        QVERIFY2(collection, qPrintable(m_loader.errorString()));
        for (QDesignerCustomWidgetInterface *widget : collection->customWidgets())
            m_widgets.insert(widget->name(), widget);
        m_form.show();
    }

    // A form saved with the plugin declares its widgets as one saved without it.
    void offersEveryDeclaredWidgetAsDeclared()
    {
        const QHash<QString, Declared> declared = declaredWidgets();
        QVERIFY(!declared.isEmpty());
        QCOMPARE(QStringList(m_widgets.keys()).count(), declared.size());
        for (auto it = declared.cbegin(); it != declared.cend(); ++it) {
            QDesignerCustomWidgetInterface *plugin = m_widgets.value(it.key());
            QVERIFY2(plugin, qPrintable(it.key()));
            QCOMPARE(plugin->includeFile(), it->header);
            QCOMPARE(plugin->isContainer(), it->container);

            QXmlStreamReader dom(plugin->domXml());
            while (!dom.atEnd() && !(dom.readNext() == QXmlStreamReader::StartElement &&
                                     dom.name() == QLatin1String("widget"))) {
            }
            QCOMPARE(dom.attributes().value(QLatin1String("class")).toString(), it.key());

            std::unique_ptr<QWidget> widget(plugin->createWidget(&m_form));
            QVERIFY(widget);
            QCOMPARE(QString::fromLatin1(widget->metaObject()->className()), it.key());
            QCOMPARE(QString::fromLatin1(widget->metaObject()->superClass()->className()), it->extends);
            // Drawn in the classic style, whatever style Designer itself runs in.
            QCOMPARE(widget->style()->metaObject()->className(), "ClassicStyle");
        }
    }

    void radioGroupShowsItsOptions()
    {
        std::unique_ptr<QWidget> group(create("RadioGroup"));
        QVERIFY(group);
        group->resize(300, 200);
        group->show(); // Designer shows what it makes, which polishes it
        const QStringList items{QStringLiteral("Машина"), QStringLiteral("Корабль"), QStringLiteral("Мотоцикл")};
        QVERIFY(group->setProperty("items", items));
        const QList<QRadioButton *> options = group->findChildren<QRadioButton *>();
        QStringList texts;
        for (const QRadioButton *option : options) {
            texts << option->text();
            QVERIFY(!option->isChecked());
            QVERIFY(option->isVisibleTo(group.get()));
            QCOMPARE(option->style(), group->style());
        }
        QCOMPARE(texts, items);
        QVERIFY(group->setProperty("items", QStringList{QStringLiteral("Да")}));
        QCOMPARE(group->findChildren<QRadioButton *>().size(), 1);
    }

    // The program fits an auto-height label in its own fonts when it shows it; a Designer save
    // must keep the designed box rather than a fit in Designer's fonts.
    void autoHeightLabelKeepsItsDesignedBox()
    {
        std::unique_ptr<QWidget> label(create("ClassicLabel"));
        QVERIFY(label);
        label->setGeometry(40, 16, 300, 495);
        QVERIFY(label->setProperty("text", QStringLiteral("Тест окончен. Нажмите кнопку, чтобы узнать оценку.")));
        QVERIFY(label->setProperty("autoHeight", true));
        label->show();
        QCOMPARE(label->height(), 495);
        QFont font = label->font();
        font.setPixelSize(48);
        label->setFont(font);
        QCOMPARE(label->height(), 495);
        QCOMPARE(label->property("autoHeight").toBool(), true);
    }

    void pictureBoxShowsThePictureNamedAfterIt_data()
    {
        QTest::addColumn<QString>("name");
        QTest::addColumn<QString>("file"); // empty: the box stays empty
        QTest::newRow("JPEG") << QStringLiteral("Image1") << QStringLiteral("Image1.jpg");
        QTest::newRow("metafile") << QStringLiteral("Image24") << QStringLiteral("Image24.wmf");
        QTest::newRow("no such picture") << QStringLiteral("Image") << QString();
        QTest::newRow("Designer's default name") << QStringLiteral("pictureBox") << QString();
    }

    void pictureBoxShowsThePictureNamedAfterIt()
    {
        QFETCH(QString, name);
        QFETCH(QString, file);
        std::unique_ptr<QWidget> box(create("PictureBox"));
        QVERIFY(box);
        box->resize(400, 400);
        QImage empty(box->size(), QImage::Format_RGB32);
        empty.fill(Qt::magenta);
        QCOMPARE(rendered(box.get()), empty);

        // Named as Designer names it, after making it; a second name replaces the first picture.
        box->setObjectName(QStringLiteral("Image2"));
        box->setObjectName(name);
        QImage expected = empty;
        if (!file.isEmpty()) {
            const std::unique_ptr<Picture> picture =
                loadPicture(QStringLiteral(PICTURES_DIR "/") + file, logicalDpi());
            QVERIFY(picture);
            QPainter painter(&expected);
            picture->draw(painter, QPoint(0, 0));
        }
        QCOMPARE(rendered(box.get()), expected);
    }

    void confirmButtonShowsTheTick()
    {
        std::unique_ptr<QWidget> button(create("ConfirmButton"));
        QVERIFY(button);
        button->resize(260, 44);
        QVERIFY(button->setProperty("text", QStringLiteral("Я выбрал правильный ответ")));
        const QImage image = rendered(button.get());
        int tick = 0; // the glyph's green, which neither the bevel nor the caption has
        for (int y = 0; y < image.height(); ++y)
            for (int x = 0; x < image.width(); ++x) {
                const QRgb pixel = image.pixel(x, y);
                tick += qGreen(pixel) >= 100 && qRed(pixel) < 60 && qBlue(pixel) < 60;
            }
        QVERIFY2(tick > 20, qPrintable(QString::number(tick)));
    }
};

QTEST_MAIN(DesignerPluginTest)
#include "designerplugin_test.moc"
