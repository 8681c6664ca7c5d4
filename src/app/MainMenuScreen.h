#pragma once

#include "platform/Form.h"

class BoundLabel;
class PictureButton;

// The main menu: how many riddles the database holds, the way to every
// screen, and the end of the program.
class MainMenuScreen : public Form
{
    Q_OBJECT
public:
    MainMenuScreen();

protected:
    void OnLoad() override;
    void OnActivate() override;

private:
    void ShowScreen(const QString &name);
    void CloseProgram();

    // The controls the code uses, in the order of the table.
    struct Ui
    {
        BoundLabel *lblCount = nullptr;
        PictureButton *cmdSelectAnswer = nullptr;
        PictureButton *cmdSelectAuthor = nullptr;
        PictureButton *cmdRandom = nullptr;
        PictureButton *cmdEdit = nullptr;
        PictureButton *cmdAddNew = nullptr;
        PictureButton *cmdImport = nullptr;
        PictureButton *cmdFAQ = nullptr;
        PictureButton *cmdAbout = nullptr;
        PictureButton *cmdClose = nullptr;
    };

    Ui m_ui;
};
