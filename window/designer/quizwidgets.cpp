#include "quizwidgets.h"

#include "builtinpictures.h"
#include "classiclabel.h"
#include "classicstyle.h"
#include "confirmbutton.h"
#include "pagecontrol.h"
#include "panel.h"
#include "picturebox.h"
#include "radiogroup.h"
#include "tickbox.h"

#include <QEvent>
#include <QGuiApplication>
#include <QScreen>
#include <QStyleFactory>

namespace {

// Gives the widgets made inside a classic widget (a radio group's options) the same style.
class ClassicChildren : public QObject
{
public:
    ClassicChildren(QStyle *style, QObject *parent) : QObject(parent), m_style(style) {}

    bool eventFilter(QObject *watched, QEvent *event) override
    {
        if (event->type() == QEvent::ChildPolished && m_style) {
            auto *child = qobject_cast<QWidget *>(static_cast<QChildEvent *>(event)->child());
            if (child && !child->isWindow() && child->style() != m_style)
                child->setStyle(m_style);
        }
        return QObject::eventFilter(watched, event);
    }

private:
    QPointer<QStyle> m_style;
};

// A label that keeps the box it is given on the form. The program fits an auto-height label to
// its text once it shows it, in fonts it sets in code; fitted in Designer's fonts instead, the
// label would be saved at a height of Designer's making. Without Q_OBJECT it is a ClassicLabel
// to Designer and to the form it saves.
class DesignedClassicLabel : public ClassicLabel
{
public:
    using ClassicLabel::ClassicLabel;

protected:
    void showEvent(QShowEvent *event) override { QLabel::showEvent(event); }
    void changeEvent(QEvent *event) override { QLabel::changeEvent(event); }
};

QString plainDomXml(const QString &name, const QString &objectName)
{
    return QStringLiteral("<ui language=\"c++\"><widget class=\"%1\" name=\"%2\"/></ui>").arg(name, objectName);
}

} // namespace

QuizWidget::QuizWidget(const QString &name, const QString &includeFile, bool container,
                       const QString &domXml, Make make, QObject *parent)
    : QObject(parent), m_name(name), m_includeFile(includeFile), m_container(container), m_domXml(domXml),
      m_make(std::move(make))
{
}

QuizWidgets::QuizWidgets(QObject *parent) : QObject(parent)
{
    // The pupil sees the classic style; Designer keeps its own everywhere else.
    if (QStyle *windows = QStyleFactory::create(QStringLiteral("Windows")))
        m_style = new ClassicStyle(windows);

    const auto add = [this](const QString &name, const QString &header, bool container,
                            const QString &domXml, QuizWidget::Make make) {
        m_widgets << new QuizWidget(name, header, container, domXml, std::move(make), this);
    };
    const auto plain = [&add, this](const QString &name, const QString &header, bool container,
                                    QuizWidget::Make make) {
        QString objectName = name;
        objectName[0] = objectName[0].toLower();
        add(name, header, container, plainDomXml(name, objectName),
            [this, make](QWidget *parent) { return classic(make(parent)); });
    };

    add(QStringLiteral("PageControl"), QStringLiteral("pagecontrol.h"), true,
        QStringLiteral("<ui language=\"c++\"><widget class=\"PageControl\" name=\"pageControl\">"
                       "<widget class=\"QWidget\" name=\"tabSheet\"><attribute name=\"title\">"
                       "<string>TabSheet</string></attribute></widget></widget></ui>"),
        [this](QWidget *parent) { return classic(new PageControl(parent)); });
    plain(QStringLiteral("Panel"), QStringLiteral("panel.h"), false,
          [](QWidget *parent) { return new Panel(parent); });
    plain(QStringLiteral("ClassicLabel"), QStringLiteral("classiclabel.h"), false,
          [](QWidget *parent) { return new DesignedClassicLabel(parent); });
    plain(QStringLiteral("RadioGroup"), QStringLiteral("radiogroup.h"), true,
          [](QWidget *parent) { return new RadioGroup(parent); });
    plain(QStringLiteral("TickBox"), QStringLiteral("tickbox.h"), false,
          [](QWidget *parent) { return new TickBox(parent); });
    plain(QStringLiteral("ConfirmButton"), QStringLiteral("confirmbutton.h"), false,
          [](QWidget *parent) { return new ConfirmButton(parent); });
    // Designer names a box after it is made, and renames it at will: the picture follows the name.
    plain(QStringLiteral("PictureBox"), QStringLiteral("picturebox.h"), false, [](QWidget *parent) {
        auto *box = new PictureBox(parent);
        QObject::connect(box, &QObject::objectNameChanged, box, [box] {
            const QScreen *screen = box->screen() ? box->screen() : QGuiApplication::primaryScreen();
            showBuiltInPicture(box, screen ? qRound(screen->logicalDotsPerInchY()) : 96);
        });
        return box;
    });
}

QuizWidgets::~QuizWidgets()
{
    delete m_style;
}

QWidget *QuizWidgets::classic(QWidget *widget) const
{
    if (m_style) {
        widget->setStyle(m_style);
        widget->installEventFilter(new ClassicChildren(m_style, widget));
    }
    return widget;
}
