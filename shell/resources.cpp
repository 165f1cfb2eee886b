/*
 * Runs the program's main loop: show a tile menu, read the code it left in MenuResult, open that
 * topic, show the menu again. Menu and topic both run modally, so one is closed before the next
 * appears.
 */
#include "shell/resources.h"

#include <QCoreApplication>
#include <QLabel>
#include <QPixmap>

#include "formula/globals.h"
#include "shell/analysistopic.h"
#include "shell/documents.h"
#include "shell/menuform.h"
#include "shell/profiles.h"
#include "shell/programstate.h"
#include "shell/registry.h"

TresourcesForm* ResourcesForm = nullptr;

namespace {
TresourcesForm::TMenuRunner& Runner()
{
    static TresourcesForm::TMenuRunner runner;
    return runner;
}

void RunMenu(int mode)
{
    if (Runner()) {
        Runner()(mode);
        return;
    }
    auto* menu = new Tmenuform();
    menu->Mode = mode;
    menu->vulmenu();
    menu->ShowModal(); // frees itself when it closes
}
} // namespace

QFont MakeSymbolFont()
{
    QFont font(QStringLiteral("Symbol"));
    font.setPixelSize(11);
    return font;
}

TresourcesForm::TresourcesForm(QWidget* parent)
    : QWidget(parent)
{
    setWindowTitle(QStringLiteral("resourcesForm"));
    Label1 = new QLabel(this);
    Label1->setFont(MakeSymbolFont());
    Label1->hide();
    loadjpegfromexe();
    // The first form made becomes the global one; the destructor clears the pointer only for that
    // form.
    if (!ResourcesForm)
        ResourcesForm = this;
}

TresourcesForm::~TresourcesForm()
{
    if (ResourcesForm == this)
        ResourcesForm = nullptr;
}

void TresourcesForm::loadjpegfromexe()
{
    // The tile menu draws its whole picture into this one shared bitmap.
    if (!MenuBitmap)
        MenuBitmap = new QPixmap();
}

void TresourcesForm::SetMenuRunner(TMenuRunner runner)
{
    Runner() = std::move(runner);
}

void TresourcesForm::hoofdmenu(bool showTitle)
{
    const int profiles = ProfileCount();
    // With two or more profiles the chooser comes first and showTitle has no effect.
    if (profiles >= 2)
        MenuMode = tcQuit; // the profile chooser
    else
        MenuMode = showTitle ? tcTitleScreen : tcMainMenu;
    DirectStartCode = 0;
    for (;;) {
        // MenuMode is read afresh each round, so whatever ran in between can choose the next menu.
        RunMenu(MenuMode);
        if (MenuResult == tcQuit)
            break;
        OpenTopic(MenuResult);
    }
}

void TresourcesForm::startmenu(int code)
{
    do {
        RunMenu(code);
        // Zero and negative results open nothing and end the loop.
        if (MenuResult > 0)
            OpenTopic(MenuResult);
    } while (MenuResult > 0);
}

void TresourcesForm::OpenTopic(int code)
{
    // Made once, before the first topic opens, even when the code turns out to name no topic.
    if (!MainSymbolFont)
        MainSymbolFont = std::make_unique<QFont>(ResourcesForm ? ResourcesForm->Label1->font() : MakeSymbolFont());
    const TTopicCode topic = TopicOfCode(code);
    if (topic < 0)
        return;
    // An analysis window goes before an opener registered for the same topic.
    if (AnalysisWindowRegistered(topic)) {
        OpenAnalysisTopic(topic, false);
        return;
    }
    if (const TTopicOpener* opener = FindTopicOpener(topic)) {
        const TTopicOpener open = *opener; // the opener may re-register while it runs
        if (topic == tcFindFormula)
            PrepareExerciseList(QCoreApplication::applicationDirPath());
        open(topic);
    }
}

int TresourcesForm::OpenTeacherMenu()
{
    const auto& opener = TeacherMenuOpener();
    // 0 when no layer has installed a teacher menu.
    return opener ? opener() : 0;
}
