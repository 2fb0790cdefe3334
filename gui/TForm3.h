// The detailed settings dialog: the seven detailed settings of the settings
// record on four pages, each with a button that puts its defaults back. It
// reads the settings when shown and writes them only when OK is pressed.
#pragma once

#include "gui/ModalForm.h"
#include "settings/SettingsRecord.h"

class QCheckBox;
class QComboBox;
class QLabel;
class QLineEdit;
class QPlainTextEdit;
class QPushButton;
class QTabWidget;

class TForm3 : public ModalForm {
    Q_OBJECT

public:
    // `settings` are the main window's detailed settings, read at every show
    // and written by OK; `mainWindow` owns the dialog and places it.
    TForm3(settings::DetailedSettings& settings, QWidget* mainWindow);

    // Controls, in their order on the form.
    QTabWidget* PageControl1;
    QWidget* TabSheet2;
    QLabel* Label1;
    QPlainTextEdit* txtMOKUJIFORMAT;
    QPushButton* cmdMOKUJIFORMAT;
    QLabel* Label2;
    QPlainTextEdit* txtMIDASHI;
    QPushButton* cmdMIDASHIDEF;
    QLabel* Label3;
    QLabel* Label4;
    QWidget* TabSheet1;
    QLabel* Label5;
    QPlainTextEdit* txtLINE;
    QPushButton* cmdLINEDEF;
    QComboBox* cmbTARGET;
    QLabel* Label6;
    QLabel* Label7;
    QLabel* Label8;
    QLabel* Label9;
    QWidget* TabSheet3;
    QLabel* Label10;
    QLabel* Label11;
    QLineEdit* txtLINKIDXFILE;
    QLabel* Label12;
    QLineEdit* txtLINKFILE;
    QPushButton* cmdFRAME;
    // Whether the link list page ends with the friend-link section.
    QCheckBox* chkFRIEND;
    QWidget* TabSheet4;
    QLabel* Label13;
    QPlainTextEdit* txtSTYLE;
    QPushButton* cmdSTYLE;
    QLabel* Label14;
    QPushButton* cmdALLDEF;
    QPushButton* cmdOK;
    QPushButton* cmdCANCEL;

    // The text of a memo as the settings hold it: CR LF line breaks, every
    // character as typed.
    static AnsiString MemoText(const QPlainTextEdit* memo);

public slots:
    void FormShow() override;
    void cmdOKClick();
    void cmdCANCELClick();
    void cmdMIDASHIDEFClick();
    void cmdMOKUJIFORMATClick();
    void cmdLINEDEFClick();
    void cmdFRAMEClick();
    void cmdSTYLEClick();
    void cmdALLDEFClick();

private:
    void BuildControls();

    settings::DetailedSettings& m_settings;
};
