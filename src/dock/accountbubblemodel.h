#pragma once

#include "accountviewmodel.h"
#include "objectlistmodel.h"

#include <QColor>
#include <QList>
#include <QObject>

class UsageSectionModel;

// The account card: who the account is, its usage rows of the last reading,
// and the actions of its buttons and menu.
class AccountBubbleModel : public AccountViewModel {
    Q_OBJECT
    QML_ELEMENT
    Q_PROPERTY(QString name READ name NOTIFY changed)
    Q_PROPERTY(QString badge READ badge NOTIFY changed)
    Q_PROPERTY(QColor color READ color NOTIFY changed)
    Q_PROPERTY(QString plan READ plan NOTIFY changed)
    Q_PROPERTY(QString subtitle READ subtitle NOTIFY changed)
    Q_PROPERTY(bool showsLabelMismatch READ showsLabelMismatch NOTIFY changed)
    Q_PROPERTY(ObjectListModel *sections READ sections CONSTANT)
    Q_PROPERTY(bool showsLoadingRow READ showsLoadingRow NOTIFY changed)
    Q_PROPERTY(QString chatSiteName READ chatSiteName CONSTANT)

public:
    explicit AccountBubbleModel(QObject *parent = nullptr);

    QString name() const;
    QString badge() const;
    QColor color() const;
    // The plan of the login; empty without one.
    QString plan() const;
    QString subtitle() const;
    bool showsLabelMismatch() const;
    // The usage rows shown, in order: rows of UsageSectionModel.
    ObjectListModel *sections() const { return m_shownSections; }
    bool showsLoadingRow() const;
    QString chatSiteName() const;

    Q_INVOKABLE void openClaudeCode() const;
    Q_INVOKABLE void openClaudeCodeInFolder() const;
    Q_INVOKABLE void openChat() const;
    // Replaces the clipboard's text with the terminal command only.
    Q_INVOKABLE void copyTerminalCommand() const;
    Q_INVOKABLE void editAccount() const;

protected:
    void redraw() override;

private:
    // One row per title, kept so that each keeps its redraw timer.
    QList<UsageSectionModel *> m_sectionModels;
    ObjectListModel *m_shownSections = new ObjectListModel(this);
};
