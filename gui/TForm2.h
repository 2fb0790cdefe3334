// The about box: the program's name, version and maker, and two buttons that
// open the maker's home page and start a mail to the maker.
#pragma once

#include "gui/ModalForm.h"

class QFrame;
class QLabel;
class QPushButton;

class TForm2 : public ModalForm {
    Q_OBJECT

public:
    // `mainWindow` owns the box and places it.
    explicit TForm2(QWidget* mainWindow);

    // Controls.
    QLabel* Image1;
    QLabel* Label1;
    QLabel* Label2;
    QLabel* Label5;
    QLabel* Label3;
    QLabel* Label4;
    QFrame* Bevel1;
    QPushButton* Button1;
    QPushButton* Button2;
    QPushButton* cmdOK;

public slots:
    void FormShow() override;
    void cmdOKClick();
    void Button1Click();
    void Button2Click();
};
