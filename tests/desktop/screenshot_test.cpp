// The AppStream screenshot: the file the metainfo names, at the size it states, which is the size
// of the window as it opens. A change to the window's size without a new screenshot shows here.
#include "quizwindow.h"

#include <QFile>
#include <QFileInfo>
#include <QImage>
#include <QUrl>
#include <QXmlStreamReader>

class ScreenshotTest : public QObject
{
    Q_OBJECT

    struct Declared
    {
        QString url;
        QSize size;
    };

    static Declared declaredScreenshot()
    {
        QFile file(QStringLiteral(DATA_DIR "/ru.shkola.testirovanie1.metainfo.xml"));
        if (!file.open(QIODevice::ReadOnly))
            return {};
        QXmlStreamReader xml(&file);
        while (!xml.atEnd()) {
            if (xml.readNext() == QXmlStreamReader::StartElement && xml.name() == u"image") {
                const QSize size(xml.attributes().value("width").toInt(), xml.attributes().value("height").toInt());
                return {xml.readElementText().trimmed(), size};
            }
        }
        return {};
    }

private slots:
    void metainfoNamesTheKeptScreenshotAtItsSize()
    {
        const Declared declared = declaredScreenshot();
        QVERIFY2(QUrl(declared.url).scheme() == u"https", qPrintable(declared.url));
        const QString kept = QStringLiteral(DATA_DIR "/") + QFileInfo(QUrl(declared.url).path()).fileName();
        const QImage shot(kept);
        QVERIFY2(!shot.isNull(), qPrintable(kept + " is missing: data/make-screenshot takes it"));
        QCOMPARE(shot.size(), declared.size);
    }

    void screenshotIsTheWindowAsItOpens()
    {
        const QImage shot(QStringLiteral(DATA_DIR "/screenshot-page1.png"));
        QuizWindow window;
        // Taken without a window manager, the picture is the whole window, as large as its designed frame.
        QCOMPARE(shot.size(), window.form.frameGeometry().size());
        // Page 1 in front: the sky-blue window around it, the pupil's first question.
        QCOMPARE(shot.pixelColor(shot.width() - 5, shot.height() - 5), QColor(166, 202, 240));
    }
};

QUIZ_TEST_MAIN(ScreenshotTest)
#include "screenshot_test.moc"
