#include "accountbubblemodel.h"

#include "accountbubble.h"
#include "chat.h"
#include "claudecodelauncher.h"
#include "colours.h"
#include "usagesectionmodel.h"

#include <QClipboard>
#include <QGuiApplication>

AccountBubbleModel::AccountBubbleModel(QObject *parent)
    : AccountViewModel(parent)
{
}

QString AccountBubbleModel::name() const
{
    const std::optional<Account> shown = account();
    return shown ? shown->name : QString();
}

QString AccountBubbleModel::badge() const
{
    const std::optional<Account> shown = account();
    return shown ? shown->badge : QString();
}

QColor AccountBubbleModel::color() const
{
    const std::optional<Account> shown = account();
    return shown ? accountColor(shown->id) : QColor();
}

QString AccountBubbleModel::plan() const
{
    const AccountRuntime state = runtime();
    return state.profile ? state.profile->plan.value_or(QString()) : QString();
}

QString AccountBubbleModel::subtitle() const
{
    const std::optional<Account> shown = account();
    return shown ? AccountBubble::subtitle(*shown, runtime()) : QString();
}

bool AccountBubbleModel::showsLabelMismatch() const
{
    return AccountBubble::showsLabelMismatch(runtime());
}

bool AccountBubbleModel::showsLoadingRow() const
{
    return AccountBubble::showsLoadingRow(runtime());
}

QString AccountBubbleModel::chatSiteName() const
{
    return ::chatSiteName;
}

void AccountBubbleModel::openClaudeCode() const
{
    if (const std::optional<Account> shown = account())
        ::openClaudeCode(*shown);
}

void AccountBubbleModel::openClaudeCodeInFolder() const
{
    if (const std::optional<Account> shown = account())
        ::openClaudeCodeInFolder(*shown);
}

void AccountBubbleModel::openChat() const
{
    if (const std::optional<Account> shown = account())
        ::openChat(*shown);
}

void AccountBubbleModel::copyTerminalCommand() const
{
    if (const std::optional<Account> shown = account())
        QGuiApplication::clipboard()->setText(terminalCommand(*shown));
}

void AccountBubbleModel::editAccount() const
{
    const std::optional<Account> shown = account();
    if (shown && dock())
        dock()->setScreen(Screen::edit(*shown, false));
}

void AccountBubbleModel::redraw()
{
    const std::optional<Account> shown = account();
    const bool stale = shown && store()->isStale(shown->id);
    const QList<AccountBubble::Section> sections = AccountBubble::usageSections(runtime(), stale);

    QList<QObject *> shownSections;
    for (const AccountBubble::Section &section : sections) {
        auto existing = std::find_if(m_sectionModels.begin(), m_sectionModels.end(),
                                     [&](UsageSectionModel *model) { return model->title() == section.title; });
        UsageSectionModel *model = existing != m_sectionModels.end() ? *existing : nullptr;
        if (!model) {
            model = new UsageSectionModel(this);
            model->setTitle(section.title);
            m_sectionModels.append(model);
        }
        model->setWindow(section.window);
        model->setStaleSince(section.staleSince);
        shownSections.append(model);
    }
    m_shownSections->setRows(shownSections);
    AccountViewModel::redraw();
}
