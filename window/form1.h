#pragma once

#include "answerkey.h"
#include "inputguard.h"

#include <QWidget>

namespace quiz {
class Score;
}
namespace Ui {
class Form1;
}

class Announcement;
class QPushButton;

// The quiz window. It reads the pupil's answers and shows the result; the points come from the
// answer key and go into the score it is given.
class TForm1 : public QWidget
{
    Q_OBJECT

public:
    explicit TForm1(quiz::Score &score, QWidget *parent = nullptr);
    ~TForm1() override;

    void BitBtn1Click(QObject *Sender);
    void BitBtn2Click(QObject *Sender);
    void BitBtn3Click(QObject *Sender);
    void BitBtn4Click(QObject *Sender);
    void BitBtn5Click(QObject *Sender);
    void BitBtn6Click(QObject *Sender);
    void BitBtn8Click(QObject *Sender);
    void BitBtn9Click(QObject *Sender);
    void BitBtn10Click(QObject *Sender);
    void BitBtn11Click(QObject *Sender);

protected:
    void keyPressEvent(QKeyEvent *event) override;
    void showEvent(QShowEvent *event) override;
    void moveEvent(QMoveEvent *event) override;

private:
    void ConfirmPage(int page);
    void FinishQuiz();
    bool scoreAndLock(int page);
    QWidget *answerControl(int page) const;
    quiz::AnswerState answerState(int page) const;
    QWidget *tabSheet(int page) const;
    QPushButton *defaultButton() const;
    void setUpFonts();
    void setUpLockedLook();
    void setUpPictures();
    void describeEntryBoxes();
    void describePages();
    void orderPictures();
    void followAssistiveTechnology(bool active);
    QWidget *prompt(int page) const;
    QString answered(int page) const;
    QString inFront() const;
    void markLocked(int page);
    void fitFrame();
    bool placeInsideAvailableArea();

    Ui::Form1 *ui;
    quiz::Score &m_score;
    const quiz::AnswerKey m_key;
    Announcement *m_announcement;
    bool m_frameFitted = false;
    // A held Enter confirms one page: its repeats never reach the controls.
    InputGuard::Watch m_inputGuard{this};
};
