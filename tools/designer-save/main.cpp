// Saves a form exactly as Qt Designer does when it is opened and saved with no edit, using
// Designer's own components, so the round trip can be checked without a display.
//   designer-save FORM          rewrites FORM as Designer would save it
//   designer-save --check FORM  exits 1 (and names the first line that differs) if a save would change FORM

#include <QApplication>
#include <QFile>
#include <QtDesigner/QDesignerComponents>
#include <QtDesigner/QDesignerFormEditorInterface>
#include <QtDesigner/QDesignerFormWindowInterface>
#include <QtDesigner/QDesignerFormWindowManagerInterface>
#include <QtDesigner/QDesignerIntegration>

#include <cstdio>
#include <unistd.h>

namespace {

QByteArray designerSave(const QString &path)
{
    QDesignerComponents::initializeResources();
    QDesignerFormEditorInterface *core = QDesignerComponents::createFormEditor(nullptr);
    QDesignerComponents::initializePlugins(core);
    core->setWidgetBox(QDesignerComponents::createWidgetBox(core, nullptr));
    core->setPropertyEditor(QDesignerComponents::createPropertyEditor(core, nullptr));
    core->setObjectInspector(QDesignerComponents::createObjectInspector(core, nullptr));
    new QDesignerIntegration(core);

    // Designer shows the form in a window of the form's own size before anything is saved; the
    // layouts settle the geometry it writes (the top-level form at 0, 0, for one).
    auto *host = new QWidget;
    QDesignerFormWindowInterface *form = core->formWindowManager()->createFormWindow(host);
    QFile file(path);
    if (!file.open(QIODevice::ReadOnly)) {
        std::fprintf(stderr, "designer-save: cannot read %s\n", qPrintable(path));
        return {};
    }
    form->setFileName(path);
    QString error;
    if (!form->setContents(&file, &error)) {
        std::fprintf(stderr, "designer-save: %s: %s\n", qPrintable(path), qPrintable(error));
        return {};
    }
    const QSize designed = form->mainContainer()->size();
    form->resize(designed);
    host->resize(designed);
    host->show();
    QCoreApplication::processEvents();
    return form->contents().toUtf8();
}

int firstDifferentLine(const QByteArray &a, const QByteArray &b)
{
    const QList<QByteArray> left = a.split('\n'), right = b.split('\n');
    for (qsizetype i = 0; i < std::max(left.size(), right.size()); ++i)
        if (i >= left.size() || i >= right.size() || left[i] != right[i])
            return int(i + 1);
    return 0;
}

} // namespace

int main(int argc, char **argv)
{
    QApplication app(argc, argv);
    const QStringList args = app.arguments().mid(1);
    const bool check = !args.isEmpty() && args.first() == QLatin1String("--check");
    if (args.size() != (check ? 2 : 1)) {
        std::fprintf(stderr, "usage: designer-save [--check] FORM\n");
        return 2;
    }
    const QString path = args.last();
    const QByteArray saved = designerSave(path);
    int status = saved.isEmpty() ? 2 : 0;
    if (status == 0) {
        QFile file(path);
        if (check) {
            file.open(QIODevice::ReadOnly);
            const QByteArray current = file.readAll();
            if (current != saved) {
                std::fprintf(stderr, "designer-save: a save from Designer would change %s from line %d; "
                             "run designer-save on it\n", qPrintable(path), firstDifferentLine(current, saved));
                status = 1;
            }
        } else if (!file.open(QIODevice::WriteOnly | QIODevice::Truncate) || file.write(saved) != saved.size()) {
            std::fprintf(stderr, "designer-save: cannot write %s\n", qPrintable(path));
            status = 2;
        }
    }
    // Designer's components expect its workbench to tear them down, and crash without it.
    std::fflush(nullptr);
    _exit(status);
}
