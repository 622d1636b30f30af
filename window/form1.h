#pragma once

#include "answerkey.h"
#include "inputguard.h"

#include <QWidget>

#include <bitset>

namespace quiz {
class Score;
}
namespace Ui {
class Form1;
}

class ScreenReader;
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

private:
    void ConfirmPage(int page);
    void FinishQuiz();
    bool score(int page);
    void lock(int page);
    QWidget *answerControl(int page) const;
    quiz::AnswerState answerState(int page) const;
    QWidget *tabSheet(int page) const;
    int pageOf(QObject *control) const;
    QPushButton *defaultButton() const;
    void setUpFonts();
    void setUpLockedLook();
    void setUpPictures();

    Ui::Form1 *ui;
    quiz::Score &m_score;
    const quiz::AnswerKey m_key;
    ScreenReader *m_screenReader;
    std::bitset<quiz::AnswerKey::pageCount + 1> m_scored; // by page number
    // A held Enter confirms one page: its repeats never reach the controls.
    InputGuard::Watch m_inputGuard{this};
};
