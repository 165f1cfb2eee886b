#pragma once
// The main window in authoring mode on a small plan in a temporary folder, with the
// dialogs answered and the desktop faked.
#include <gtest/gtest.h>

#include <functional>
#include <memory>

#include <QApplication>
#include <QDir>
#include <QLineEdit>
#include <QTemporaryDir>
#include <QTreeView>

#include "formula/dialogs.h"
#include "launcher/guidesettings.h"
#include "launcher/plan.h"
#include "launcher/starterform.h"
#include "launcher/starterlogic.h"
#include "tests/support/fakedesktop.h"

class Authoring : public ::testing::Test {
protected:
    void SetUp() override
    {
        saved_ = Guide;
        Guide = TGuideSettings();
        SetLauncherFolder(dir.path() + QStringLiteral("/"));
        SetLauncherScreenWidth(1024);
        AuthoringMode = false;
    }
    void TearDown() override
    {
        form.reset();
        Guide = saved_;
        SetLauncherFolder(QString());
        SetLauncherScreenWidth(0);
        AuthoringMode = false;
    }

    QString path(const QString& name) const { return QDir(dir.path()).filePath(name); }

    // Saves a plan whose top items are made by build, and opens it in authoring mode.
    void Open(const std::function<void(tstartplanning&)>& build)
    {
        tstartplanning plan;
        qDeleteAll(plan.Root->Children);
        plan.Root->Children.clear();
        build(plan);
        plan.FullPath = path(QStringLiteral("les.brv"));
        ASSERT_TRUE(plan.SaveToFile());
        form = std::make_unique<TstarterForm>(QStringList{QStringLiteral("MARPEL"), plan.FullPath});
        form->resize(1000, 700);
        form->show();
        QApplication::processEvents();
        ASSERT_TRUE(AuthoringMode);
    }

    // A new item of the plan under parent (the root when null).
    static tstarter* Add(tstartplanning& plan, const QString& name, tstarter* parent = nullptr, qint32 kind = pkNone)
    {
        auto* item = new tstarter(&plan);
        item->Name = name;
        item->Kind = kind;
        (parent ? parent : plan.Root.get())->Children.append(item);
        return item;
    }

    // Whether a node of the view is being renamed in place.
    static bool Renaming(QTreeView* view)
    {
        const auto* edit = view->viewport()->findChild<QLineEdit*>();
        return edit && edit->isVisible();
    }

    tstarter* Top(int i) const { return CurrentPlan->Root->Children.at(i); }

    QTemporaryDir dir;
    TDialogScript dialogs;
    TFakeDesktop desktop;
    std::unique_ptr<TstarterForm> form;

private:
    TGuideSettings saved_;
};
