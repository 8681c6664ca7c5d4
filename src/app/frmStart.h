#pragma once

#include "Form.h"
#include "RecordCursor.h"

// The main menu: how many riddles the database holds, the way to every
// screen, and the end of the program.
class frmStart : public Form
{
    Q_OBJECT
public:
    frmStart();

protected:
    void OnLoad() override;
    void OnActivate() override;

private:
    void ShowScreen(const QString &name);
    void CloseProgram();

    RecordCursor DataStart{QStringLiteral("DataStart")};
};
