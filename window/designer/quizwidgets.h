/*
 * Offers the quiz form's controls to Qt Designer as a plugin. The collection's constructor builds
 * one entry per control, each holding a factory function, and Designer takes the list from it.
 * When Designer asks an entry for a widget, the factory makes the real control and passes it
 * through the collection's shared style.
 */
#pragma once

#include <QtUiPlugin/QDesignerCustomWidgetCollectionInterface>
#include <QtUiPlugin/QDesignerCustomWidgetInterface>

#include <QObject>
#include <QPointer>

#include <functional>

class QStyle;

// One of the form's own widgets as Designer offers it: the real widget, so that the form shows
// what the pupil sees.
class QuizWidget : public QObject, public QDesignerCustomWidgetInterface
{
    Q_OBJECT
    Q_INTERFACES(QDesignerCustomWidgetInterface)

public:
    using Make = std::function<QWidget *(QWidget *parent)>;
    QuizWidget(const QString &name, const QString &includeFile, bool container, const QString &domXml,
               Make make, QObject *parent);

    QString name() const override { return m_name; }
    QString group() const override { return QStringLiteral("Тестирование №1"); }
    QString toolTip() const override { return {}; }
    QString whatsThis() const override { return {}; }
    QString includeFile() const override { return m_includeFile; }
    QIcon icon() const override { return {}; }
    bool isContainer() const override { return m_container; }
    QWidget *createWidget(QWidget *parent) override { return m_make(parent); }
    bool isInitialized() const override { return m_initialized; }
    void initialize(QDesignerFormEditorInterface *) override { m_initialized = true; }
    // Names the new object after its class with the first letter lowered, as TickBox gives
    // tickBox; PageControl's text also adds a first tab sheet.
    QString domXml() const override { return m_domXml; }

private:
    QString m_name;
    QString m_includeFile;
    bool m_container;
    QString m_domXml;
    Make m_make;
    bool m_initialized = false;
};

class QuizWidgets : public QObject, public QDesignerCustomWidgetCollectionInterface
{
    Q_OBJECT
    Q_PLUGIN_METADATA(IID "org.qt-project.Qt.QDesignerCustomWidgetCollectionInterface")
    Q_INTERFACES(QDesignerCustomWidgetCollectionInterface)

public:
    explicit QuizWidgets(QObject *parent = nullptr);
    // Deletes the style, since setStyle() leaves ownership with the caller; the entries go
    // afterwards as QObject children.
    ~QuizWidgets() override;

    QList<QDesignerCustomWidgetInterface *> customWidgets() const override { return m_widgets; }

private:
    // Returns the widget it was given, unchanged if no style could be created; an event filter
    // passes the style on to children polished later.
    QWidget *classic(QWidget *widget) const;

    QList<QDesignerCustomWidgetInterface *> m_widgets;
    QPointer<QStyle> m_style;
};
