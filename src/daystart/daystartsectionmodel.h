#pragma once

#include "accountstore.h"
#include "daystartviewmodel.h"
#include "onceperturn.h"

#include <QPointer>
#include <QVariantList>

// The settings' "Start of day" and "Location" boxes: the greeting's settings
// bound both ways, the derived texts, which rows show, and the actions of the
// chips and buttons. While shown, the last-run line is redrawn every 60 s.
class DayStartSectionModel : public DayStartViewModel {
    Q_OBJECT
    QML_ELEMENT
    Q_PROPERTY(AccountStore *store READ store WRITE setStore NOTIFY storeChanged)
    Q_PROPERTY(int redrawInterval READ redrawInterval WRITE setRedrawInterval NOTIFY redrawIntervalChanged)
    Q_PROPERTY(bool enabled READ enabled WRITE setEnabled NOTIFY changed)
    Q_PROPERTY(bool weekdaysOnly READ weekdaysOnly WRITE setWeekdaysOnly NOTIFY changed)
    Q_PROPERTY(QString message READ message WRITE setMessage NOTIFY changed)
    Q_PROPERTY(bool showLocation READ showLocation WRITE setShowLocation NOTIFY changed)
    Q_PROPERTY(QString sendTimeText READ sendTimeText NOTIFY changed)
    Q_PROPERTY(QString helloPreview READ helloPreview NOTIFY changed)
    Q_PROPERTY(bool showsAccounts READ showsAccounts NOTIFY changed)
    Q_PROPERTY(QVariantList accounts READ accounts NOTIFY accountsChanged)
    Q_PROPERTY(bool isSending READ isSending NOTIFY changed)
    Q_PROPERTY(QString lastRunLine READ lastRunLine NOTIFY changed)
    Q_PROPERTY(QString footnote READ footnote NOTIFY changed)
    Q_PROPERTY(bool showsStopWaking READ showsStopWaking NOTIFY changed)
    Q_PROPERTY(QString locationText READ locationText NOTIFY changed)

public:
    static constexpr int defaultRedrawInterval = 60'000;

    explicit DayStartSectionModel(QObject *parent = nullptr);

    AccountStore *store() const { return m_store; }
    void setStore(AccountStore *store);
    int redrawInterval() const { return shownRedraw()->interval(); }
    void setRedrawInterval(int milliseconds);

    bool enabled() const;
    void setEnabled(bool enabled);
    bool weekdaysOnly() const;
    void setWeekdaysOnly(bool weekdaysOnly);
    QString message() const;
    void setMessage(const QString &message);
    bool showLocation() const;
    void setShowLocation(bool showLocation);

    // The send time in the time field, "HH:mm".
    QString sendTimeText() const;
    QString helloPreview() const;
    bool showsAccounts() const;
    // One chip per account, in the store's order: id, name, on and colour.
    QVariantList accounts() const;
    bool isSending() const;
    // The age of the last run and its results; empty unless both exist.
    QString lastRunLine() const;
    QString footnote() const;
    bool showsStopWaking() const;
    QString locationText() const;

    // Stores a typed send time; false (nothing stored) for text that is no time.
    // The time as the field showed it, left without a change, stores nothing.
    Q_INVOKABLE bool pickTime(const QString &text);
    Q_INVOKABLE void toggleAccount(const QString &id);
    Q_INVOKABLE void sendNow();
    Q_INVOKABLE void stopWaking();

signals:
    void storeChanged();
    void redrawIntervalChanged();
    // Only when a chip differs: the view keeps its chips, and the keyboard's
    // focus on one, through every other change.
    void accountsChanged();

protected:
    void redraw() override;

private:
    Date sendTime() const;

    QPointer<AccountStore> m_store;
    // Only the account list shows here; usage answers change nothing of it.
    OncePerTurn *m_followStore = new OncePerTurn([this] { shownRedraw()->request(); }, this);
    Date m_now;
    QVariantList m_shownAccounts;
};
